#include "app/ui/DisplayUtils.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/Registry.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlClasses.h"
#include "tests/platform/user/UserFixture.h"

namespace {

std::u16string Shaped(std::u16string text) {
  ShapeArabic(text.data());
  return std::u16string(text.c_str());
}

std::u16string Unshaped(std::u16string text, size_t room) {
  text.resize(room, u'\0');
  UnshapeArabic(text.data(), room);
  return std::u16string(text.c_str());
}

}  // namespace

TEST(DisplayUtils, FindTextNoCase) {
  const char16_t* text = u"abcABC";
  EXPECT_EQ(FindTextNoCase(text, u"CA"), text + 2);
  EXPECT_EQ(FindTextNoCase(text, u""), text);
  EXPECT_EQ(FindTextNoCase(text, nullptr), text);
  EXPECT_EQ(FindTextNoCase(text, u"cb"), nullptr);
  EXPECT_EQ(FindTextNoCase(nullptr, u"a"), nullptr);
  const char16_t* accented = u"x\u00C9T\u00C9";
  EXPECT_EQ(FindTextNoCase(accented, u"\u00E9t\u00E9"), accented + 1);
}

TEST(DisplayUtils, ArabicFormsFromTheTable) {
  struct Case {
    char16_t c;
    int form;
    char16_t answer;
  };
  for (const Case c : {Case{0x0628, kArabicIsolated, 0xFE8F}, Case{0x0628, kArabicFinal, 0xFE90},
                       Case{0x0628, kArabicInitial, 0xFE91}, Case{0x0628, kArabicMedial, 0xFE92},
                       Case{0xFE92, kArabicLetter, 0x0628}, Case{0x0627, kArabicMedial, 0xFE8E},
                       Case{0x0627, kArabicInitial, 0xFE8D}, Case{0x0621, kArabicFinal, 0xFE80},
                       Case{0x0649, kArabicInitial, 0x0649}, Case{0x064B, kArabicFinal, 0x064B},
                       Case{u'x', kArabicFinal, u'x'}, Case{0xFEFB, kArabicFinal, 0xFEFC}})
    EXPECT_EQ(GetArabicForm(c.c, c.form), c.answer) << std::hex << static_cast<int>(c.c) << " " << c.form;
  EXPECT_TRUE(IsArabicNonJoiner(u'a'));
  EXPECT_TRUE(IsArabicNonJoiner(0x0627));
  EXPECT_FALSE(IsArabicNonJoiner(0x0628));
}

TEST(DisplayUtils, ShapingMakesLigaturesAndKeepsLatinWords) {
  // Alef then lam, logically lam (0644) then alef (0627) as typed.
  EXPECT_EQ(Shaped(u"\u0644\u0627"), u"\uFEFB");
  EXPECT_EQ(Unshaped(u"\uFEFB", 4), u"\u0644\u0627");
  // Beh beh: visual order puts the logical first at the right, joined.
  EXPECT_EQ(Shaped(u"\u0628\u0628"), u"\uFE90\uFE91");
  EXPECT_EQ(Shaped(u"\u0628 abc \u0628"), u"\uFE8F abc \uFE8F");
  // A ligature that does not fit its room is cut, never written past it.
  EXPECT_EQ(Unshaped(u"\uFEFB\u0628", 3), u"\u0628\u0644");
}

TEST(DisplayUtils, HebrewPointsStrippedAndComposed) {
  std::u16string text = u"\u05E9\u05C1\u05B8";
  StripHebrewPoints(text.data());
  EXPECT_EQ(std::u16string(text.c_str()), u"\u05E9");
  std::u16string leading = u"\u05B8\u05B8\u05D0";
  StripHebrewPoints(leading.data());
  EXPECT_EQ(std::u16string(leading.c_str()), u"\u05D0");

  char16_t out[8];
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05E9\u05BC\u05C1", out, 8)), u"\uFB2C");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05E9\u05BC", out, 8)), u"\uFB49");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"\u05D0\u05DC!", out, 8)), u"\uFB4F!");
  EXPECT_EQ(std::u16string(ComposeHebrew(u"abcdef", out, 4)), u"abc");

  EXPECT_EQ(HebrewFormOfPair(0x05E9, 0x05C1), 0xFB2A);
  EXPECT_EQ(HebrewFormOfPair(0x05D9, 0x05B4), 0);
  EXPECT_EQ(HebrewFormOfTriple(0x05E9, 0x05C2, 0x05BC), 0xFB2D);
  int offset = 0;
  ASSERT_TRUE(HebrewPointOffset(0x05D0, 0x05B0, offset));
  EXPECT_EQ(offset, 627);
  ASSERT_TRUE(HebrewPointOffset(0x05D0, 0x05B7, offset));
  EXPECT_EQ(offset, 0);
  ASSERT_TRUE(HebrewPointOffset(0x05E9, 0x05C4, offset));
  EXPECT_EQ(offset, 1218 + 1460);
  EXPECT_FALSE(HebrewPointOffset(0x05D0, 0x05BF, offset));
}

// --- The helpers on a screen, with a registry and a device tree of their own ---

namespace {

constexpr COLORREF kLight = RGB(250, 250, 250);
constexpr COLORREF kDark = RGB(10, 20, 30);
constexpr COLORREF kPaper = RGB(0, 128, 0);
const char16_t* const kIeKey = u"SOFTWARE\\Microsoft\\Internet Explorer\\International";

class DisplayUtilsScreen : public UserTest {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kdisXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "device");
    std::filesystem::create_directories(m_root / "registry");
    SetRegistryFolder((m_root / "registry").c_str());
    SetFileSystemRoot((m_root / "device").c_str());
  }
  void TearDown() override {
    ResetInputPanelState();
    SetFileSystemRoot(nullptr);
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  static bool ReadDword(HKEY root, DWORD& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kIeKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    DWORD size = sizeof(value);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, u"Default_CodePage", nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD;
  }
  static void Store(HKEY root, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, kIeKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Default_CodePage", 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  std::filesystem::path m_root;
};

// A memory context on a 20 x 12 bitmap painted kPaper.
class CCanvas {
public:
  CCanvas() {
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, 20, 12);
    ReleaseDC(nullptr, screen);
    m_old = SelectObject(m_dc, m_bitmap);
    FillRectXYWH(m_dc, 0, 0, 20, 12, kPaper);
  }
  ~CCanvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC Dc() const { return m_dc; }

private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

}  // namespace

TEST_F(DisplayUtilsScreen, FontFaceKeptWhenPresentElseTahoma) {
  EXPECT_EQ(std::u16string(GetAvailableFontFace(u"tahoma").c_str()), u"tahoma");
  EXPECT_EQ(std::u16string(GetAvailableFontFace(u"Courier New").c_str()), u"Courier New");
  EXPECT_EQ(std::u16string(GetAvailableFontFace(u"No Such Face").c_str()), u"Tahoma");
  EXPECT_EQ(std::u16string(GetAvailableFontFace(u"Tahom").c_str()), u"Tahoma");
  EXPECT_EQ(std::u16string(GetAvailableFontFace(nullptr).c_str()), u"Tahoma");
  EXPECT_TRUE(CWStr(nullptr).IsEmpty());
}

TEST_F(DisplayUtilsScreen, FontsGoIntoTheComboInEnumerationOrder) {
  ASSERT_TRUE(RegisterControlClasses());
  HWND owner = Make(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 150, 100, owner, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  HDC screen = GetDC(nullptr);
  std::vector<std::u16string> faces;
  EnumFontsW(
      screen, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
        reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces));
  EnumFontsIntoCombo(screen, combo);
  ReleaseDC(nullptr, screen);
  ASSERT_FALSE(faces.empty());
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) {
    WCHAR text[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), faces[i]);
  }
  DestroyWindow(owner);
}

TEST_F(DisplayUtilsScreen, InputPanelShownAndHidden) {
  EXPECT_FALSE(IsSipVisible());
  ShowSip(true);
  EXPECT_TRUE(IsSipVisible());
  SIPINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SipGetInfo(&info));
  EXPECT_EQ(info.fdwFlags, SIPF_ON);
  ShowSip(false);
  EXPECT_FALSE(IsSipVisible());
}

TEST_F(DisplayUtilsScreen, SolidFillKeepsTheBackgroundColour) {
  CCanvas canvas;
  FillRectSolid(canvas.Dc(), RECT{2, 3, 5, 4}, kDark);
  EXPECT_EQ(GetBkColor(canvas.Dc()), kDark);
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 3), kDark);
  EXPECT_EQ(GetPixel(canvas.Dc(), 4, 3), kDark);
  EXPECT_EQ(GetPixel(canvas.Dc(), 5, 3), kPaper);
  EXPECT_EQ(GetPixel(canvas.Dc(), 2, 4), kPaper);
}

TEST_F(DisplayUtilsScreen, Frame3DPixels) {
  CCanvas canvas;
  DrawFrame3D(canvas.Dc(), 2, 2, 10, 6, kLight, kDark);
  // Rows 1 to 8 of columns 1 to 12: '.' paper, 'L' light, 'D' dark.
  const char* const expected[] = {
      "............",  //
      ".LLLLLLLLLD.",  //
      ".L........D.",  //
      ".L........D.",  //
      ".L........D.",  //
      ".L........D.",  //
      ".DDDDDDDDDD.",  //
      "............",
  };
  for (int row = 0; row < 8; ++row) {
    std::string seen;
    for (int column = 0; column < 12; ++column) {
      const COLORREF pixel = GetPixel(canvas.Dc(), column + 1, row + 1);
      seen += pixel == kLight ? 'L' : pixel == kDark ? 'D' : pixel == kPaper ? '.' : '?';
    }
    EXPECT_EQ(seen, expected[row]) << "row " << row + 1;
  }
}

TEST_F(DisplayUtilsScreen, PlatformIsThePocketPc) {
  EXPECT_TRUE(IsPocketPcPlatform());
  EXPECT_FALSE(IsPalmPc2Platform());
}

TEST_F(DisplayUtilsScreen, IeCodePageLivesUnderTheMachineRoot) {
  // Nothing stored yet, or stored for the user only: the default.
  EXPECT_EQ(ReadIeDefaultCodePage(), kDefaultIeCodePage);
  const DWORD user = 1253;
  Store(HKEY_CURRENT_USER, REG_DWORD, &user, sizeof(user));
  EXPECT_EQ(ReadIeDefaultCodePage(), kDefaultIeCodePage);

  HWND top = Make(u"top", WS_POPUP, 0, 0, 10, 10);
  g_log.Clear();
  EXPECT_EQ(WriteIeDefaultCodePage(65001), 1);
  EXPECT_EQ(ReadIeDefaultCodePage(), 65001u);
  DWORD value = 0;
  ASSERT_TRUE(ReadDword(HKEY_LOCAL_MACHINE, value));
  EXPECT_EQ(value, 65001u);
  ASSERT_TRUE(ReadDword(HKEY_CURRENT_USER, value));
  EXPECT_EQ(value, user);
  Pump();
  bool told = false;
  for (const SLogged& entry : g_log.entries)
    told = told || (entry.window == top && entry.message == WM_SETTINGCHANGE && entry.wParam == 0 && entry.lParam == 1);
  EXPECT_TRUE(told);
  DestroyWindow(top);
}

TEST_F(DisplayUtilsScreen, IeCodePageOfTheWrongTypeReadsAsTheDefault) {
  const char16_t text[] = u"1250";
  Store(HKEY_LOCAL_MACHINE, REG_SZ, text, sizeof(text));
  EXPECT_EQ(ReadIeDefaultCodePage(), kDefaultIeCodePage);
  const BYTE shortValue[2] = {0xE2, 0x04};
  Store(HKEY_LOCAL_MACHINE, REG_BINARY, shortValue, sizeof(shortValue));
  EXPECT_EQ(ReadIeDefaultCodePage(), kDefaultIeCodePage);
}

TEST_F(DisplayUtilsScreen, ProgramFoldersAndFiles) {
  WCHAR buffer[MAX_PATH];
  GetProgramFilesFolder(buffer);
  EXPECT_EQ(std::u16string(buffer), u"\\Program Files");
  EXPECT_FALSE(std::filesystem::exists(m_root / "device" / "Program Files"));

  WCHAR program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::u16string expected(program);
  expected.erase(expected.rfind(u'\\') + 1);
  ASSERT_TRUE(GetModuleFolderPath(buffer, u"product.ini"));
  EXPECT_EQ(std::u16string(buffer), expected + u"product.ini");
  const std::u16string tooLong(MAX_PATH, u'x');
  EXPECT_FALSE(GetModuleFolderPath(buffer, tooLong.c_str()));

  std::ofstream(m_root / "device" / "Note.txt") << "x";
  EXPECT_TRUE(CanOpenFile(u"\\note.TXT"));
  EXPECT_FALSE(CanOpenFile(u"\\missing.txt"));
  EXPECT_FALSE(CanOpenFile(nullptr));
}

TEST_F(DisplayUtilsScreen, PopupRegionCopiesAreFreshAndEqual) {
  HRGN normal = CreateRectRgn(0, 0, 30, 20);
  // The pressed shape: an L of two rectangles.
  HRGN pressed = CreateRectRgn(0, 10, 30, 20);
  HRGN upright = CreateRectRgn(20, 0, 30, 10);
  CombineRgn(pressed, pressed, upright, RGN_OR);
  DeleteObject(upright);
  HRGN normalCopy = nullptr;
  HRGN pressedCopy = nullptr;
  ASSERT_EQ(CopyPopupRegions(normal, pressed, normalCopy, pressedCopy), 1);
  ASSERT_NE(normalCopy, nullptr);
  ASSERT_NE(pressedCopy, nullptr);
  EXPECT_NE(normalCopy, normal);
  EXPECT_NE(pressedCopy, pressed);
  EXPECT_TRUE(EqualRgn(normalCopy, normal));
  EXPECT_TRUE(EqualRgn(pressedCopy, pressed));
  // The copies outlive the shapes they were made from.
  DeleteObject(normal);
  DeleteObject(pressed);
  EXPECT_TRUE(PtInRegion(normalCopy, 29, 19));
  EXPECT_FALSE(PtInRegion(pressedCopy, 0, 0));
  DeleteObject(normalCopy);
  DeleteObject(pressedCopy);
  // A shape that is no region gives no copies.
  EXPECT_EQ(CopyPopupRegions(nullptr, nullptr, normalCopy, pressedCopy), 0);
  EXPECT_EQ(normalCopy, nullptr);
  EXPECT_EQ(pressedCopy, nullptr);
}

TEST_F(DisplayUtilsScreen, PointedHebrewConsumesTheLetterAndItsPoints) {
  CCanvas canvas;
  struct Case {
    std::u16string text;
    size_t used;
  };
  for (const Case& c : {Case{u"\u05E9\u05C1\u05B8x", 3},        // shin, shin dot (a pair), qamats
                        Case{u"\u05E9\u05BC\u05C1\u05B0", 4},  // the three-unit form, then a point
                        Case{u"\u05D0\u05BF\u05B0", 3},          // a point with no column is passed over
                        Case{u"\u05D1x", 1}, Case{u"\u05D3", 1}}) {
    const WCHAR* after = DrawPointedHebrew(canvas.Dc(), 2, 0, nullptr, c.text.c_str(), 12);
    EXPECT_EQ(static_cast<size_t>(after - c.text.c_str()), c.used) << c.text.size();
  }
  // The drawing leaves the context's background mode as it was.
  EXPECT_EQ(GetBkMode(canvas.Dc()), OPAQUE);
  RECT cut{0, 0, 1, 1};
  const std::u16string alef = u"\u05D0";
  EXPECT_EQ(DrawPointedHebrew(canvas.Dc(), 2, 0, &cut, alef.c_str(), 12), alef.c_str() + 1);
}
