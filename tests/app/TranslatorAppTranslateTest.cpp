// The core's side of a translation, with the stand-in engine behind the
// worker and the two panes in a plain main window.
#include <gtest/gtest.h>

#include <string>

#include "app/SessionLog.h"
#include "app/TranslationText.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "platform/Module.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Edit.h"
#include "platform/user/User.h"
#include "tests/app/AppTestSupport.h"

namespace {

class CTranslateCoreTest : public CAppFolderTest {
protected:
  void SetUp() override {
    CAppFolderTest::SetUp();
    m_screen = std::make_unique<CHeadlessScreen>(SIZE{240, 320});
    RegisterControlClasses();
    InitCommonControls();
    const std::string line = "ProductID=MT-RUDI-ENES-T-1114";
    m_product.ReadBytes(reinterpret_cast<const BYTE*>(line.data()), line.size());
    m_app = std::make_unique<CTranslatorProduct>(m_product);
    s_app = m_app.get();
    WNDCLASSW cls{};
    cls.lpfnWndProc = MainProcedure;
    cls.lpszClassName = u"CoreTestMain";
    RegisterClassW(&cls);
    m_app->m_mainWindow =
        CreateWindowExW(0, u"CoreTestMain", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    // The scroll bars' pictures are not needed here: the panes' other
    // windows are.
    m_app->m_sourcePane->Create(m_app->m_mainWindow, 0, 0, 240, 150);
    m_app->m_targetPane->Create(m_app->m_mainWindow, 0, 150, 240, 150);
    ASSERT_TRUE(m_app->m_sourcePane->IsCreated());
    ASSERT_TRUE(m_app->m_targetPane->IsCreated());
    m_logPath = InRoot("mt_wendrel.log");
    SessionLog().SetFileName(m_logPath.c_str());
  }
  void TearDown() override {
    SessionLog().SetFileName(nullptr);
    m_app->m_worker.reset();
    DestroyWindow(m_app->m_mainWindow);
    m_app.reset();
    s_app = nullptr;
    for (HMODULE library : m_libraries)
      FreeLibrary(library);
    RunThreadEndHooks();
    UnregisterClassW(u"CoreTestMain", nullptr);
    UnregisterClassW(kTextEntryClass, nullptr);
    UninitCommonControls();
    UnregisterControlClasses();
    m_screen.reset();
    CAppFolderTest::TearDown();
  }

  static LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_app != nullptr && (message == kTranslationDoneMessage || message == kTranslationFailedMessage)) {
      LRESULT answer = s_app->OnTranslationDone(message, wParam, lParam);
      PostMessageW(window, WM_NULL, 0, 0);
      return answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void StartEngine() {
    m_app->m_worker = std::make_unique<CTranslateWorker>(m_app.get());
    std::u16string engine = Utf8ToUtf16(KESTRELON_STUB_ENGINE);
    ASSERT_TRUE(m_app->m_worker->LoadEngine(engine.c_str()));
    m_libraries.push_back(m_app->m_worker->library);
  }
  // The message loop until no request is pending.
  void WaitForResult() {
    MSG msg;
    while (m_app->m_sourceTextCopy != nullptr && GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  std::u16string Target() {
    WCHAR text[256];
    m_app->m_targetPane->GetText(text, 256);
    return text;
  }
  std::u16string Log() const {
    std::string bytes = ReadBytes("mt_wendrel.log");
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<BYTE>(bytes[i]) | static_cast<BYTE>(bytes[i + 1]) << 8));
    return text;
  }
  std::vector<std::pair<int, int>> Marks() {
    std::vector<std::pair<int, int>> out;
    CRangeArray& marks = m_app->m_targetPane->Marks();
    for (int32_t i = 0; i < marks.GetSize(); ++i)
      out.emplace_back(marks.GetAt(i).start, marks.GetAt(i).end);
    return out;
  }

  inline static CTranslatorApp* s_app = nullptr;
  std::unique_ptr<CHeadlessScreen> m_screen;
  CProductInfo m_product;
  std::unique_ptr<CTranslatorProduct> m_app;
  std::u16string m_logPath;
  std::vector<HMODULE> m_libraries;
};

TEST_F(CTranslateCoreTest, TheWholeTextGoesOutAndTheUnknownWordIsUnderlined) {
  StartEngine();
  m_app->m_sourcePane->SetText(u"One flurb. Two.");
  m_app->Translate(false);
  ASSERT_NE(m_app->m_sourceTextCopy, nullptr);
  // A second request while the first is pending does nothing.
  m_app->Translate(false);
  WaitForResult();
  EXPECT_EQ(Target(), u"ONE FLURB. TWO.");
  EXPECT_EQ(Marks(), (std::vector<std::pair<int, int>>{{4, 8}}));
  EXPECT_TRUE(m_app->m_targetPane->IsModified());
  EXPECT_TRUE(m_app->m_sourceTranslated);
  EXPECT_EQ(Log(), u">>Run translating:\r\nOne flurb. Two.\r\n\r\n>>Translating complete:\r\nONE FLURB. TWO.\r\n");
}

TEST_F(CTranslateCoreTest, OnlyTheSelection) {
  StartEngine();
  m_app->m_sourcePane->SetText(u"Hola mundo");
  SendMessageW(m_app->m_sourcePane->Edit(), EM_SETSEL, 3, 7);
  m_app->Translate(true);
  WaitForResult();
  EXPECT_EQ(Target(), u"A MU");
  EXPECT_EQ(Log(), u">>Run translating:\r\na mu\r\n\r\n>>Translating complete:\r\nA MU\r\n");
  // Without a selection the whole text.
  SendMessageW(m_app->m_sourcePane->Edit(), EM_SETSEL, 2, 2);
  m_app->Translate(true);
  WaitForResult();
  EXPECT_EQ(Target(), u"HOLA MUNDO");
}

TEST_F(CTranslateCoreTest, BracketsWhenTheSettingSaysSo) {
  StartEngine();
  m_app->GetSettings().UnfoundSelection = kMarkBrackets;
  m_app->m_sourcePane->SetText(u"a flurbx b.");
  m_app->Translate(false);
  WaitForResult();
  EXPECT_EQ(Target(), u"A [FLURBX] B.");
  EXPECT_TRUE(Marks().empty());
}

TEST_F(CTranslateCoreTest, NothingStartsWithoutTextOrEngine) {
  m_app->m_sourcePane->SetText(u"Text.");
  m_app->Translate(false);  // no worker
  EXPECT_EQ(m_app->m_sourceTextCopy, nullptr);
  m_app->m_worker = std::make_unique<CTranslateWorker>(m_app.get());
  m_app->Translate(false);  // a worker without an engine
  EXPECT_EQ(m_app->m_sourceTextCopy, nullptr);
  m_app->m_worker.reset();
  StartEngine();
  m_app->m_sourcePane->SetText(u"");
  m_app->Translate(false);
  EXPECT_EQ(m_app->m_sourceTextCopy, nullptr);
  EXPECT_EQ(ReadBytes("mt_wendrel.log"), "");
}

TEST_F(CTranslateCoreTest, AFailureLeavesTheTargetAsItWas) {
  m_app->m_targetPane->SetText(u"before");
  m_app->m_sourceTextCopy = new WCHAR[4]{u'a', u'b', u'c', 0};
  EXPECT_EQ(m_app->OnTranslationDone(kTranslationFailedMessage, 0, 1), 0);
  EXPECT_EQ(m_app->m_sourceTextCopy, nullptr);
  EXPECT_EQ(Target(), u"before");
  EXPECT_TRUE(m_app->m_sourceTranslated);
  EXPECT_EQ(Log(), u"\r\n>>Translating complete with error(s)\r\n");
}

TEST_F(CTranslateCoreTest, CaptionFontsAndCodePages) {
  EXPECT_EQ(std::u16string(m_app->GetCaption()), u"Translator Eng-Spa");
  m_app->GetSettings().LangIndex = 1;
  EXPECT_EQ(std::u16string(m_app->GetCaption()), u"Translator Spa-Eng");
  m_app->GetSettings().LangIndex = 5;
  EXPECT_EQ(std::u16string(m_app->GetCaption()), u"");

  m_app->SetFontSettings(1, u"Arial", 20, true);
  WCHAR face[32];
  int size = 0;
  bool clearType = false;
  m_app->GetFontSettings(2, face, &size, &clearType);
  EXPECT_EQ(std::u16string(face), u"Arial");
  EXPECT_EQ(size, 20);
  EXPECT_TRUE(clearType);
  m_app->GetFontSettings(0, face, &size, nullptr);
  EXPECT_EQ(std::u16string(face), u"Tahoma");
  EXPECT_EQ(size, 14);

  EXPECT_EQ(m_app->DirectionCount(), 2);
  EXPECT_EQ(m_app->CodePageOf(0), 1252u);
  EXPECT_EQ(m_app->CodePageOf(7), 1252u);
  WCHAR out[8] = {};
  EXPECT_EQ(m_app->MbToWide(65001, "\xE2\x82\xAC", 3, out, 8), 1);
  EXPECT_EQ(out[0], 0x20AC);
  EXPECT_EQ(m_app->MbToWide(1252, "\x80", 1, out, 8), 1);
  EXPECT_EQ(out[0], 0x20AC);
  char bytes[4] = {};
  EXPECT_EQ(m_app->WideToMb(1252, u"\u20AC", 1, bytes, 4), 1);
  EXPECT_EQ(static_cast<BYTE>(bytes[0]), 0x80);
  EXPECT_EQ(m_app->Cp1252ToUnicode(0x9F), 0x0178);
  EXPECT_EQ(m_app->UnicodeToCp1252(0x0178), 0x9F);
  EXPECT_EQ(m_app->RequiredMemory(), 1000000u);
  EXPECT_EQ(std::u16string(m_app->GetHelpPageStem()), u"mtEnEs");
}

TEST_F(CTranslateCoreTest, InterfaceLibraryIsLoadedAndFreedAgain) {
  WriteBytes("prog/mt_loc_ger_8.dll", "german resources");
  std::u16string program = InRoot("prog/mt_wendrel.exe");
  SetModuleFileNameForTests(program.c_str());
  EXPECT_TRUE(m_app->LoadInterfaceLanguage(1031, false));
  EXPECT_TRUE(GetDataFileImage(m_app->m_resourceModule, nullptr, nullptr));
  EXPECT_FALSE(m_app->LoadInterfaceLanguage(2057, true));
  EXPECT_EQ(m_app->m_resourceModule, nullptr);
  EXPECT_FALSE(m_app->LoadInterfaceLanguage(1033, true));
  EXPECT_EQ(m_app->m_resourceModule, nullptr);
  EXPECT_EQ(m_app->GetUiLanguage(1)->languageId, 1031u);
  EXPECT_EQ(m_app->GetUiLanguage(10), nullptr);
}

TEST_F(CTranslateCoreTest, LoadEngineNeedsAWorkerAndTheEditionsLibrary) {
  EXPECT_FALSE(m_app->LoadEngine());
  m_app->m_worker = std::make_unique<CTranslateWorker>(m_app.get());
  // KV_ENES.dll is not beside the test program.
  EXPECT_FALSE(m_app->LoadEngine());
  EXPECT_EQ(m_app->m_worker->kvTranslate, nullptr);
}

}  // namespace

namespace {

TEST_F(CTranslateCoreTest, IdleTimerOnlyWithItsSetting) {
  m_app->ArmIdleTimer(true);
  EXPECT_FALSE(m_app->m_idleTimerArmed);
  EXPECT_EQ(m_app->m_idleTimerId, 0u);
  m_app->GetSettings().AutoTranslateTimer = true;
  m_app->ArmIdleTimer(true);
  EXPECT_TRUE(m_app->m_idleTimerArmed);
  EXPECT_NE(m_app->m_idleTimerId, 0u);
  m_app->ArmIdleTimer(false);
  EXPECT_FALSE(m_app->m_idleTimerArmed);
  EXPECT_EQ(m_app->m_idleTimerId, 0u);
}

}  // namespace
