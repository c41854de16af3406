// Documents: the save-changes prompt, the panes' text files in both
// encodings, new document and the command line.
#include <functional>
#include <string>

#include "app/SessionLog.h"
#include "app/TranslatorAppDocuments.h"
#include "app/ui/SaveChangesDialog.h"
#include "platform/PathNames.h"
#include "platform/backend/InputTranslation.h"
#include "platform/user/Clipboard.h"
#include "tests/app/TranslatorAppTestFixture.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/IdleStep.h"

namespace {

// Records the session log's texts and answers code page 1252.
class CRecordingHost : public CTextFileHost {
public:
  void LogText(LPCWSTR text) override { log += text; }
  UINT SourceCodePage() override { return 1252; }
  std::u16string log;
};

class DocumentsTest : public TranslatorAppTest {
protected:
  std::u16string Device(const std::string& name) const {
    std::u16string path = Utf8ToUtf16((m_folder / name).string());
    for (char16_t& c : path)
      if (c == u'/')
        c = u'\\';
    return path;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(m_folder / name, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::u16string PaneText(CTextEntry& pane) {
    std::u16string text(static_cast<size_t>(pane.GetTextLength()) + 1, u'\0');
    text.resize(static_cast<size_t>(pane.GetText(text.data(), static_cast<int32_t>(text.size()))));
    return text;
  }
  static bool Posted(HWND window, WPARAM command) {
    MSG msg;
    bool found = false;
    while (PeekMessageW(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      found = found || msg.wParam == command;
    return found;
  }
  static void EmptyTheClipboard() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
  CRecordingHost m_host;
};

// --- Text files ---

struct SLoadCase {
  const char* name;
  std::string bytes;
  std::u16string text;
  bool converted;
};

TEST_F(DocumentsTest, FilesLoadAsUtf16AfterTheMarkAndOtherwiseAs1252) {
  CTestTranslator& app = MakeApp();
  const SLoadCase cases[] = {
      {"utf16", std::string("\xFF\xFE", 2) + Utf16Bytes(u"Hola"), u"Hola", false},
      {"8-bit", "caf\xE9", u"caf\u00E9", true},
      {"big-endian mark is 8-bit", "\xFE\xFF" "a", u"\u00FE\u00FF" u"a", true},
      {"undefined 1252 bytes kept", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D", true},
      {"odd utf16 byte dropped", std::string("\xFF\xFE" "a\0b", 5), u"a", false},
  };
  for (const SLoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.txt", c.bytes);
    m_host.log.clear();
    app.m_sourcePane->Marks().Add(TextRange{0, 1});
    const std::u16string path = Device("in.txt");
    EXPECT_EQ(CTextEntry::LoadFromFile(m_host, app.m_sourcePane.get(), nullptr, true, path.c_str()),
              c.bytes.size());
    EXPECT_EQ(PaneText(*app.m_sourcePane), c.text);
    EXPECT_EQ(app.m_sourcePane->Marks().GetSize(), 0);
    EXPECT_EQ(app.m_sourcePane->FileName(), path);
    std::u16string expected = u">>Attempt to get text from " + path + u"\r\n";
    if (c.converted)
      expected += u">>UNICODE label not found, converting (codepage 1252)";
    expected += c.text + u"\r\n";
    EXPECT_EQ(m_host.log, expected);
  }
}

TEST_F(DocumentsTest, AnEmptyOrMissingFileLeavesThePaneAsItWas) {
  CTestTranslator& app = MakeApp();
  app.m_sourcePane->SetText(u"kept");
  app.m_sourcePane->SetFileName(u"\\old.txt");
  Write("empty.txt", "");
  const std::u16string empty = Device("empty.txt");
  EXPECT_EQ(CTextEntry::LoadFromFile(m_host, app.m_sourcePane.get(), nullptr, true, empty.c_str()), 0u);
  EXPECT_EQ(m_host.log, u">>Attempt to get text from " + empty + u"\r\n\r\n>>0 byte readed\r\n");
  m_host.log.clear();
  const std::u16string missing = Device("missing.txt");
  EXPECT_EQ(CTextEntry::LoadFromFile(m_host, app.m_sourcePane.get(), nullptr, true, missing.c_str()), 0u);
  EXPECT_EQ(m_host.log, u">>Attempt to get text from " + missing + u"\r\n") << "nothing beyond the attempt";
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"kept");
  EXPECT_EQ(app.m_sourcePane->FileName(), u"\\old.txt");
}

TEST_F(DocumentsTest, SavingWritesTheMarkAndUtf16AndRoundTrips) {
  CTestTranslator& app = MakeApp();
  app.m_targetPane->SetText(u"abc");
  const std::u16string path = Device("out.txt");
  EXPECT_EQ(CTextEntry::SaveToFile(m_host, app.m_targetPane.get(), nullptr, 0, true, path.c_str()), 6u);
  EXPECT_EQ(Read("out.txt"), std::string("\xFF\xFE" "a\0b\0c\0", 8));
  EXPECT_EQ(m_host.log, u">>Save text to file " + path + u"\r\nabc\r\n");
  EXPECT_EQ(app.m_targetPane->FileName(), path);

  // The given text, to the remembered file; then read back.
  const std::u16string text = u"\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(CTextEntry::SaveToCurrentFile(m_host, app.m_targetPane.get(), text.c_str(),
                                          static_cast<DWORD>(text.size()), false),
            text.size() * 2);
  std::u16string back;
  EXPECT_EQ(CTextEntry::LoadFromFile(m_host, nullptr, &back, false, path.c_str()), text.size() * 2 + 2);
  EXPECT_EQ(back, text);

  // 8-bit in, UTF-16 out, 8-bit text read back the same.
  Write("latin.txt", "ni\xF1o");
  const std::u16string latin = Device("latin.txt");
  CTextEntry::LoadFromFile(m_host, app.m_sourcePane.get(), nullptr, true, latin.c_str());
  EXPECT_EQ(CTextEntry::SaveToCurrentFile(m_host, app.m_sourcePane.get(), nullptr, 0, true), 8u);
  EXPECT_EQ(Read("latin.txt"), std::string("\xFF\xFE") + Utf16Bytes(u"ni\u00F1o"));

  m_host.log.clear();
  EXPECT_EQ(CTextEntry::SaveToFile(m_host, app.m_targetPane.get(), nullptr, 0, false, path.c_str()), 0u)
      << "nothing to write";
  const std::u16string nowhere = Device("no/such/folder.txt");
  EXPECT_EQ(CTextEntry::SaveToFile(m_host, app.m_targetPane.get(), nullptr, 0, true, nowhere.c_str()), 0u);
  EXPECT_EQ(m_host.log, u"") << "no log line for a file not created";
  app.m_targetPane->ForgetFileName();
  EXPECT_EQ(CTextEntry::SaveToCurrentFile(m_host, app.m_targetPane.get(), nullptr, 0, true), 0u);
}

TEST_F(DocumentsTest, ATenMegabyteFileLoadsWhole) {
  CTestTranslator& app = MakeApp();
  std::string bytes(10u << 20, 'a');
  for (size_t i = 79; i < bytes.size(); i += 80)
    bytes[i] = '\n';
  Write("huge.txt", bytes);
  const std::u16string path = Device("huge.txt");
  EXPECT_EQ(CTextEntry::LoadFromFile(m_host, app.m_sourcePane.get(), nullptr, true, path.c_str()), bytes.size());
  EXPECT_EQ(static_cast<size_t>(app.m_sourcePane->GetTextLength()), bytes.size()) << "WM_SETTEXT is not limited";
}

// --- The save-changes prompt ---

struct SPromptCase {
  const char* name;
  LPCWSTR message;
  std::function<void(HWND)> act;
  int answer;
};

TEST_F(DocumentsTest, ThePromptShowsItsTextsAndEndsWithTheButton) {
  CTestTranslator& app = MakeApp();
  auto press = [](int id) { return [id](HWND dialog) { SendMessageW(dialog, WM_COMMAND, id, 0); }; };
  const SPromptCase cases[] = {
      {"Yes", u"Do you want to save changes to 'a.txt'?", press(6), 6},
      {"No", nullptr, press(7), 7},
      {"Cancel", nullptr, press(2), 2},
      {"Save As", nullptr, press(9), 9},
      {"Escape",
       nullptr,
       [](HWND) {
         keybd_event(VK_ESCAPE, 0, 0, 0);
         keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
       },
       2},
  };
  for (const SPromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR caption[64] = {};
    WCHAR message[128] = {};
    bool openAfterOther = false;
    WhenIdle([&] {
      HWND dialog = GetActiveWindow();
      GetWindowTextW(dialog, caption, 64);
      GetDlgItemTextW(dialog, IDC_SAVE_CHANGES_TEXT, message, 128);
      SendMessageW(dialog, WM_COMMAND, 5, 0);
      openAfterOther = IsWindowVisible(dialog) != FALSE;
      c.act(dialog);
    });
    EXPECT_EQ(ShowSaveChangesPrompt(kSaveChangesTemplate, SDialogHost{nullptr, app.m_mainWindow},
                                    c.message != nullptr ? u"Source field" : nullptr, c.message),
              c.answer);
    EXPECT_EQ(std::u16string(caption), c.message != nullptr ? u"Source field" : u"Pembrolite Translator 2008");
    EXPECT_EQ(std::u16string(message), c.message != nullptr ? c.message : u"Do you want to save changes?");
    EXPECT_TRUE(openAfterOther) << "another command leaves it open";
  }
}

TEST_F(DocumentsTest, ThePromptLooksAsItShould) {
  CTestTranslator& app = MakeApp();
  ::testing::AssertionResult same = ::testing::AssertionFailure() << "the prompt never ran";
  WhenIdle([&] {
    HWND dialog = GetActiveWindow();
    Pump();
    same = MatchesGolden(m_screen.Backend().Composite(), std::string(KESTRELON_APP_GOLDEN_DIR) +
                                                             "/save-prompt-240x320.png");
    SendMessageW(dialog, WM_COMMAND, 2, 0);
  });
  ShowSaveChangesPrompt(kSaveChangesTemplate, SDialogHost{nullptr, app.m_mainWindow}, u"Source field",
                        u"Do you want to save changes to 'a.txt'?");
  EXPECT_TRUE(same);
}

TEST_F(DocumentsTest, NewDocumentAsksAboutAModifiedSourceAndEmptiesBothPanes) {
  CTestTranslator& app = MakeApp();
  app.m_sourcePane->SetText(u"uno");
  app.m_targetPane->SetText(u"one");
  app.m_sourcePane->SetFileName(u"\\My Documents\\a.txt");
  app.m_sourcePane->SetModified(false);
  EXPECT_TRUE(app.NewDocument(false)) << "no question for an unmodified source";
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"");
  EXPECT_EQ(PaneText(*app.m_targetPane), u"");
  EXPECT_TRUE(app.m_sourcePane->FileName().empty());

  app.m_sourcePane->SetText(u"dos");
  app.m_sourcePane->SetFileName(u"\\My Documents\\b.txt");
  app.m_sourcePane->SetModified(true);
  WCHAR caption[64] = {};
  WCHAR message[128] = {};
  WhenIdle([&] {
    HWND dialog = GetActiveWindow();
    GetWindowTextW(dialog, caption, 64);
    GetDlgItemTextW(dialog, IDC_SAVE_CHANGES_TEXT, message, 128);
    SendMessageW(dialog, WM_COMMAND, 2, 0);
  });
  EXPECT_FALSE(app.NewDocument(false)) << "cancelled";
  EXPECT_EQ(std::u16string(caption), u"Source field");
  EXPECT_EQ(std::u16string(message), u"Do you want to save changes to 'b.txt'?");
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"dos");

  WhenIdle([] { SendMessageW(GetActiveWindow(), WM_COMMAND, 7, 0); });
  EXPECT_TRUE(app.NewDocument(true)) << "No: go on";
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"dos") << "the text kept";

  // Yes saves into the remembered file.
  app.m_sourcePane->SetFileName(Device("b.txt"));
  app.m_sourcePane->SetModified(true);
  WhenIdle([] { SendMessageW(GetActiveWindow(), WM_COMMAND, 6, 0); });
  EXPECT_TRUE(app.NewDocument(false));
  EXPECT_EQ(Read("b.txt"), std::string("\xFF\xFE") + Utf16Bytes(u"dos"));
  EXPECT_FALSE(app.m_sourcePane->IsModified());
}

// --- The command line ---

TEST_F(DocumentsTest, TheCommandLineLoadsAFileAndAsksForATranslation) {
  CTestTranslator& app = MakeApp();
  EmptyTheClipboard();
  Pump();
  CAppSettings& settings = app.GetSettings();
  settings.Popup_Enabled = true;
  settings.AutoTranslate = true;
  Write("a.txt", std::string("\xFF\xFE", 2) + Utf16Bytes(u"The house."));
  app.m_targetPane->SetText(u"old");
  const std::u16string line = u"1 " + Device("a.txt");
  EXPECT_TRUE(app.CTranslatorApp::ProcessCommandLine(line.c_str()));
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"The house.");
  EXPECT_EQ(PaneText(*app.m_targetPane), u"");
  EXPECT_TRUE(Posted(app.m_mainWindow, wendrel::kCmdTranslate));

  settings.AutoTranslate = false;
  EXPECT_FALSE(app.CTranslatorApp::ProcessCommandLine(line.c_str())) << "loaded, no translation asked";
  EXPECT_FALSE(Posted(app.m_mainWindow, wendrel::kCmdTranslate));

  settings.AutoTranslate = true;
  Write("empty.txt", "");
  const std::u16string emptyLine = u"0 " + Device("empty.txt");
  EXPECT_FALSE(app.CTranslatorApp::ProcessCommandLine(emptyLine.c_str())) << "an empty file is a failed load";
  EXPECT_EQ(PaneText(*app.m_sourcePane), u"The house.");
  EXPECT_FALSE(Posted(app.m_mainWindow, wendrel::kCmdTranslate));
}

struct SLineCase {
  LPCWSTR line;
  bool popupEnabled;
  bool sourceEmptiedAndPasted;
};

TEST_F(DocumentsTest, TheClipboardFormsOfTheCommandLine) {
  CTestTranslator& app = MakeApp();
  EmptyTheClipboard();
  const SLineCase cases[] = {
      {u"0 MT_IE_LABEL", false, true}, {u"0 MT_IE_LABEL", true, true}, {u"", true, true},
      {u"", false, false},             {u"2 x", true, false},         {u"7", true, false},
  };
  for (const SLineCase& c : cases) {
    SCOPED_TRACE(std::string(c.line[0] ? "line" : "empty") + (c.popupEnabled ? " popup" : ""));
    app.GetSettings().Popup_Enabled = c.popupEnabled;
    app.GetSettings().AutoTranslate = true;
    app.m_sourcePane->SetText(u"before");
    EXPECT_FALSE(app.CTranslatorApp::ProcessCommandLine(c.line)) << "no clipboard text";
    EXPECT_EQ(PaneText(*app.m_sourcePane), c.sourceEmptiedAndPasted ? u"" : u"before");
    EXPECT_EQ(Posted(app.m_sourcePane->Edit(), kCmdPasteIntoEdit), c.sourceEmptiedAndPasted);
  }
}

}  // namespace

namespace {

TEST(CommandLineArgumentsTest, TheProgramIsDroppedAndTheWordsJoined) {
  EXPECT_EQ(CommandLineArguments(u"mt_wendrel.exe"), u"");
  EXPECT_EQ(CommandLineArguments(u"mt_wendrel.exe 0 MT_IE_LABEL"), u"0 MT_IE_LABEL");
  EXPECT_EQ(CommandLineArguments(u"mt_wendrel.exe 1 \"\\My Documents\\a.txt\""), u"1 \\My Documents\\a.txt");
  EXPECT_EQ(CommandLineArguments(nullptr), u"");
}

}  // namespace
