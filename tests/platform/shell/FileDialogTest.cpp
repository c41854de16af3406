// The file dialogs driven on the headless screen, over a temporary device
// tree.
#include "platform/shell/FileDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSystemRoot.h"
#include "platform/user/ScrollBar.h"
#include "tests/platform/controls/ControlsFixture.h"

namespace fs = std::filesystem;

namespace {

std::u16string Utf16Of(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class FileDialogTest : public ControlsTest {
protected:
  FileDialogTest() {
    // A folder of its own: tests of this program may run side by side.
    std::string pattern = (fs::temp_directory_path() / "kfiledlgXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      m_root = pattern;
    SetFileSystemRoot(m_root.string().c_str());
    Put("My Documents/notes.txt");
    Put("My Documents/data.bin");
    Put("My Documents/Sub/deep.txt");
    m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);
    m_ofn.hwndOwner = m_owner;
    m_ofn.lpstrFilter = u"Text\0*.txt\0All\0*.*\0";
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_title;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.lpstrInitialDir = u"\\My Documents";
    m_ofn.lpstrTitle = u"Pick";
  }
  ~FileDialogTest() override {
    SetFileSystemRoot(nullptr);
    fs::remove_all(m_root);
  }
  void Put(const std::string& relative) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  // Runs the dialog with the steps once it waits; the first step finds it.
  BOOL Run(bool save, std::vector<std::function<void()>> steps) {
    steps.insert(steps.begin(), [this] { m_dialog = FindWindowW(kDialogClass, u"Pick"); });
    // Whatever is left open at the end is cancelled, so a fault cannot hang.
    steps.push_back([this] {
      if (HWND box = Box())
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (IsWindow(m_dialog))
        SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    WhenIdle(std::move(steps));
    return save ? GetSaveFileNameW(&m_ofn) : GetOpenFileNameW(&m_ofn);
  }
  void Type(const std::u16string& text) {
    HWND edit = GetDlgItem(m_dialog, kFileDialogNameId);
    SetDlgItemTextW(m_dialog, kFileDialogNameId, u"");
    for (char16_t c : text)
      SendMessageW(edit, WM_CHAR, c, 0);
  }
  void Ok() { TapOn(GetDlgItem(m_dialog, IDOK)); }
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> rows;
    HWND list = GetDlgItem(m_dialog, kFileDialogListId);
    const LRESULT count = SendMessageW(list, kFileListGetCount, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      WCHAR text[MAX_PATH];
      SendMessageW(list, kFileListGetText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }
  void TapRow(const std::u16string& text) {
    const std::vector<std::u16string> rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(at, rows.end());
    HWND list = GetDlgItem(m_dialog, kFileDialogListId);
    RECT row{};
    SendMessageW(list, kFileListGetItemRect, static_cast<WPARAM>(at - rows.begin()), reinterpret_cast<LPARAM>(&row));
    POINT middle{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    ClientToScreen(list, &middle);
    Screen().Tap(middle);
  }
  std::u16string Text(int id) const {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(m_dialog, id, text, MAX_PATH);
    return text;
  }
  // The message box over the dialog, if one is open.
  HWND Box() const {
    for (HWND at = GetWindow(m_dialog, GW_HWNDFIRST); at != nullptr; at = GetWindow(at, GW_HWNDNEXT))
      if (at != m_dialog && GetWindow(at, GW_OWNER) == m_dialog)
        return at;
    return nullptr;
  }

  fs::path m_root;
  HWND m_owner = nullptr;
  HWND m_dialog = nullptr;
  WCHAR m_file[MAX_PATH] = {};
  WCHAR m_title[MAX_PATH] = {};
  OPENFILENAMEW m_ofn{};
};

TEST_F(FileDialogTest, TypingAnExistingNameOpensItWithItsFullPath) {
  m_ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  std::u16string folder;
  ASSERT_TRUE(Run(false, {[&] {
                            folder = Text(kFileDialogFolderId);
                            Type(u"NOTES.TXT");
                          },
                          [&] { Press(VK_RETURN); }}));
  EXPECT_EQ(folder, u"\\My Documents");
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\NOTES.TXT");
  EXPECT_EQ(std::u16string(m_title), u"NOTES.TXT");
  EXPECT_EQ(m_ofn.nFileOffset, 14);
  EXPECT_EQ(m_ofn.nFileExtension, 20);
  EXPECT_EQ(m_ofn.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, NamesWithAFolderPartResolveAgainstTheCurrentFolder) {
  struct SCase {
    const char16_t* typed;
    const char16_t* path;
  };
  for (const SCase& c : {SCase{u"Sub\\deep.txt", u"\\My Documents\\Sub\\deep.txt"},
                         SCase{u"..\\My Documents\\.\\notes.txt", u"\\My Documents\\notes.txt"},
                         SCase{u"\\My Documents\\data.bin", u"\\My Documents\\data.bin"}}) {
    m_ofn.Flags = OFN_FILEMUSTEXIST;
    m_file[0] = 0;  // a path left from the case before would choose the first folder
    std::u16string typed;
    ASSERT_TRUE(Run(false, {[&] {
                              Type(c.typed);
                              typed = Text(kFileDialogNameId);
                            },
                            [&] { Ok(); }}))
        << std::string(typed.begin(), typed.end());
    EXPECT_EQ(std::u16string(m_file), c.path);
  }
}

TEST_F(FileDialogTest, AnInitialPathChoosesTheFolderAndATypedFolderIsEntered) {
  std::u16string first, name, entered;
  std::vector<std::u16string> rows;
  const std::u16string initial = u"\\My Documents\\Sub\\deep.txt";
  std::copy(initial.begin(), initial.end(), m_file);
  m_ofn.lpstrInitialDir = nullptr;
  ASSERT_TRUE(Run(false, {[&] {
                            first = Text(kFileDialogFolderId);
                            name = Text(kFileDialogNameId);
                            Type(u"..");
                            Ok();
                          },
                          [&] {
                            entered = Text(kFileDialogFolderId);
                            rows = Rows();
                            Type(u"notes.txt");
                            Ok();
                          }}));
  EXPECT_EQ(first, u"\\My Documents\\Sub");
  EXPECT_EQ(name, u"deep.txt");
  EXPECT_EQ(entered, u"\\My Documents");
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"..\\", u"Sub\\", u"notes.txt"}));
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\notes.txt");
}

TEST_F(FileDialogTest, TheDefaultExtensionIsAddedToANameWithoutOne) {
  m_ofn.lpstrDefExt = u"txt";
  ASSERT_TRUE(Run(true, {[&] { Type(u"report"); }, [&] { Ok(); }}));
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\report.txt");
  EXPECT_EQ(m_ofn.nFileExtension, 21);
  ASSERT_TRUE(Run(true, {[&] { Type(u"report.log"); }, [&] { Ok(); }}));
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\report.log");
  // Without a default extension the extension offset is the end.
  m_ofn.lpstrDefExt = nullptr;
  ASSERT_TRUE(Run(true, {[&] { Type(u"plain"); }, [&] { Ok(); }}));
  EXPECT_EQ(m_ofn.nFileExtension, 19);
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndTheDialogStays) {
  m_ofn.Flags = OFN_FILEMUSTEXIST;
  HWND box = nullptr;
  bool stayed = false;
  ASSERT_TRUE(Run(false, {[&] { Type(u"missing.txt"); },
                          [&] { Ok(); },
                          [&] {
                            box = Box();
                            Press(VK_RETURN);
                          },
                          [&] {
                            stayed = IsWindow(m_dialog) && Box() == nullptr;
                            Type(u"notes.txt");
                            Ok();
                          }}));
  EXPECT_NE(box, nullptr);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\notes.txt");
}

TEST_F(FileDialogTest, AMissingFolderIsRefusedWhenThePathMustExist) {
  m_ofn.Flags = OFN_PATHMUSTEXIST;
  HWND box = nullptr;
  EXPECT_FALSE(Run(true, {[&] { Type(u"Nowhere\\x.txt"); },
                          [&] { Ok(); },
                          [&] {
                            box = Box();
                            Press(VK_RETURN);
                          }}));
  EXPECT_NE(box, nullptr);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, OverwritingAsksAndNoKeepsTheDialog) {
  m_ofn.Flags = OFN_OVERWRITEPROMPT;
  HWND firstBox = nullptr;
  bool stayed = false;
  ASSERT_TRUE(Run(true, {[&] { Type(u"notes.txt"); },
                         [&] { Ok(); },
                         [&] {
                           firstBox = Box();
                           Press(VK_TAB);
                           Press(VK_RETURN);  // No
                         },
                         [&] {
                           stayed = IsWindow(m_dialog) && Box() == nullptr;
                           Ok();
                         },
                         [&] { Press(VK_RETURN); }}));  // Yes
  EXPECT_NE(firstBox, nullptr);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\notes.txt");
  // A new name is not asked about.
  ASSERT_TRUE(Run(true, {[&] { Type(u"fresh.txt"); }, [&] { Ok(); }}));
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\fresh.txt");
}

TEST_F(FileDialogTest, CancelAnswersFalseWithoutAnError) {
  m_file[0] = u'k';
  EXPECT_FALSE(Run(false, {[&] { TapOn(GetDlgItem(m_dialog, IDCANCEL)); }}));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_file[0], u'k');
}

TEST_F(FileDialogTest, ATooSmallBufferAnswersTheSizeNeeded) {
  m_ofn.nMaxFile = 10;
  EXPECT_FALSE(Run(false, {[&] { Type(u"notes.txt"); }, [&] { Ok(); }}));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(m_file[0], 24);  // "\My Documents\notes.txt" and its terminator
  EXPECT_EQ(m_file[1], 0);
}

TEST_F(FileDialogTest, AWrongStructureSizeIsRefused) {
  for (DWORD size : {0u, static_cast<DWORD>(sizeof(OPENFILENAMEW)) - 4, static_cast<DWORD>(sizeof(OPENFILENAMEW)) + 4}) {
    m_ofn.lStructSize = size;
    EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  }
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
}

TEST_F(FileDialogTest, TheFilterChangesTheListingAndTapsMoveAndPick) {
  std::vector<std::u16string> text, all, inSub, backUp;
  std::u16string picked;
  ASSERT_TRUE(Run(false, {[&] {
                            text = Rows();
                            HWND filter = GetDlgItem(m_dialog, kFileDialogFilterId);
                            SendMessageW(filter, CB_SETCURSEL, 1, 0);
                            SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(kFileDialogFilterId, CBN_SELCHANGE),
                                         reinterpret_cast<LPARAM>(filter));
                            all = Rows();
                          },
                          [&] { TapRow(u"Sub\\"); },
                          [&] {
                            inSub = Rows();
                            TapRow(u"..\\");
                          },
                          [&] {
                            backUp = Rows();
                            TapRow(u"data.bin");
                          },
                          [&] {
                            picked = Text(kFileDialogNameId);
                            Ok();
                          }}));
  EXPECT_EQ(text, (std::vector<std::u16string>{u"..\\", u"Sub\\", u"notes.txt"}));
  EXPECT_EQ(all, (std::vector<std::u16string>{u"..\\", u"Sub\\", u"data.bin", u"notes.txt"}));
  EXPECT_EQ(inSub, (std::vector<std::u16string>{u"..\\", u"deep.txt"}));
  EXPECT_EQ(backUp, all);
  EXPECT_EQ(picked, u"data.bin");
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\data.bin");
  EXPECT_EQ(m_ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, TheRootListsTheMachinesTreeAsHost) {
  Put("HOST/hidden.txt");  // a device folder of that name is hidden by it
  m_ofn.lpstrInitialDir = u"\\";
  m_ofn.Flags = OFN_FILEMUSTEXIST;
  std::vector<std::u16string> root, host, back;
  // The notes file of this test's tree, reached through the machine's root.
  std::u16string outside = u"\\host" + Utf16Of(m_root.string()) + u"\\My Documents\\NOTES.txt";
  for (char16_t& unit : outside)
    if (unit == u'/')
      unit = u'\\';
  ASSERT_TRUE(Run(false, {[&] {
                            root = Rows();
                            TapRow(u"host\\");
                          },
                          [&] {
                            host = Rows();
                            TapRow(u"..\\");
                          },
                          [&] {
                            back = Rows();
                            Type(outside);
                            Ok();
                          }}));
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.front(), u"host\\");
  EXPECT_EQ(std::count(root.begin(), root.end(), u"host\\"), 1);
  EXPECT_EQ(std::count(root.begin(), root.end(), u"HOST\\"), 0);
  EXPECT_NE(std::find(host.begin(), host.end(), u"etc\\"), host.end());
  EXPECT_NE(std::find(host.begin(), host.end(), u"usr\\"), host.end());
  EXPECT_EQ(back, root);
  EXPECT_EQ(std::u16string(m_file), outside);
}

TEST_F(FileDialogTest, TheListScrollsAndTapsTheRowsShown) {
  for (int i = 0; i < 40; ++i)
    Put("Many/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
  m_ofn.lpstrInitialDir = u"\\Many";
  LRESULT page = 0, afterPage = 0, atBottom = 0, count = 0;
  SCROLLINFO bar{};
  std::u16string picked;
  ASSERT_TRUE(Run(false, {[&] {
                            HWND list = GetDlgItem(m_dialog, kFileDialogListId);
                            count = SendMessageW(list, kFileListGetCount, 0, 0);
                            RECT client{};
                            GetClientRect(list, &client);
                            page = client.bottom / 16;
                            SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
                            afterPage = SendMessageW(list, kFileListGetTopIndex, 0, 0);
                            SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
                            atBottom = SendMessageW(list, kFileListGetTopIndex, 0, 0);
                            bar.cbSize = sizeof(bar);
                            bar.fMask = SIF_ALL;
                            GetScrollInfo(list, SB_VERT, &bar);
                            SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
                          },
                          [&] { TapRow(u"f29.txt"); },
                          [&] {
                            picked = Text(kFileDialogNameId);
                            Ok();
                          }}));
  EXPECT_EQ(count, 41);
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 41);
  EXPECT_EQ(afterPage, page);
  EXPECT_EQ(atBottom, 41 - page);
  EXPECT_EQ(bar.nPos, 41 - page);
  EXPECT_EQ(bar.nMax, 40);
  EXPECT_EQ(bar.nPage, static_cast<UINT>(page));
  EXPECT_EQ(picked, u"f29.txt");
  EXPECT_EQ(std::u16string(m_file), u"\\Many\\f29.txt");
}

TEST_F(FileDialogTest, KeysMoveTheSelectionAndEnterPicks) {
  for (int i = 0; i < 40; ++i)
    Put("My Documents/z" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
  LRESULT afterDowns = 0, atEnd = 0, topAtEnd = 0, atHome = 0, topAtHome = 0, inSub = 0;
  std::u16string nameAtEnd, folderAfterEnter;
  HWND list = nullptr;
  auto selected = [&] { return SendMessageW(list, kFileListGetCurSel, 0, 0); };
  auto top = [&] { return SendMessageW(list, kFileListGetTopIndex, 0, 0); };
  ASSERT_TRUE(Run(false, {[&] {
                            list = GetDlgItem(m_dialog, kFileDialogListId);
                            SetFocus(list);
                            Press(VK_DOWN);
                            Press(VK_DOWN);
                            Press(VK_DOWN);
                            Press(VK_UP);
                          },
                          [&] {
                            afterDowns = selected();  // from none: 0, 1, 2, then 1
                            Press(VK_END);
                          },
                          [&] {
                            atEnd = selected();
                            topAtEnd = top();
                            nameAtEnd = Text(kFileDialogNameId);
                            Press(VK_HOME);
                          },
                          [&] {
                            atHome = selected();
                            topAtHome = top();
                            Press(VK_DOWN);
                            Press(VK_RETURN);  // "Sub\" entered
                          },
                          [&] {
                            folderAfterEnter = Text(kFileDialogFolderId);
                            inSub = selected();  // the keys go on from the first row
                            Press(VK_DOWN);
                            Press(VK_RETURN);  // "deep.txt" picked and accepted
                          }}));
  EXPECT_EQ(afterDowns, 1);
  EXPECT_EQ(atEnd, 42);  // "..", "Sub", "notes.txt", 40 files
  EXPECT_GT(topAtEnd, 0);
  EXPECT_EQ(nameAtEnd, u"z39.txt");
  EXPECT_EQ(atHome, 0);
  EXPECT_EQ(topAtHome, 0);
  EXPECT_EQ(folderAfterEnter, u"\\My Documents\\Sub");
  EXPECT_EQ(inSub, 0);
  EXPECT_EQ(std::u16string(m_file), u"\\My Documents\\Sub\\deep.txt");
}

}  // namespace
