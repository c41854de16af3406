// The translation direction with the stand-in engine behind the worker, and
// the input method that follows it on the process's own input panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/SessionLog.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "platform/Format.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/com/InputPanel.h"
#include "platform/user/User.h"
#include "tests/app/TranslatorAppTestFixture.h"

namespace {

// A second input method of the user's own.
constexpr CLSID kUserMethod = {
    0x5A1C0D33, 0x2B7E, 0x4F10, {0x8C, 0x44, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
constexpr CLSID kNone = {};

int g_engineCalls = 0;
int32_t (*g_stubSetLangPair)(int32_t) = nullptr;

int32_t CountingSetLangPair(int32_t direction) {
  ++g_engineCalls;
  return g_stubSetLangPair(direction);
}
int32_t RefusingSetLangPair(int32_t) {
  ++g_engineCalls;
  return 1;
}

class CDirectionTranslator : public CTestTranslator {
public:
  explicit CDirectionTranslator(const CProductInfo& product)
      : CTranslatorApp(), CTestTranslator(product) {}
  void CreateFonts() override {
    ++fontsMade;
    CTestTranslator::CreateFonts();
  }
  void UpdateSourceToolbar(bool busy) override { sourceToolbar += busy ? 100 : 1; }
  void UpdateTargetToolbar(bool busy) override { targetToolbar += busy ? 100 : 1; }
  int fontsMade = 0;
  int sourceToolbar = 0;
  int targetToolbar = 0;
};

class DirectionTest : public TranslatorAppTest {
protected:
  DirectionTest() {
    m_app = std::make_unique<CDirectionTranslator>(m_product);
    EXPECT_TRUE(m_app->CreateWindows());
    ShowWindow(m_app->m_mainWindow, SW_SHOW);
    SetActiveWindow(m_app->m_mainWindow);
    Pump();
    m_app->m_worker = std::make_unique<CTranslateWorker>(m_app.get());
    EXPECT_TRUE(m_app->m_worker->LoadEngine(Utf8ToUtf16(KESTRELON_STUB_ENGINE).c_str()));
    m_library = m_app->m_worker->library;
    g_stubSetLangPair = m_app->m_worker->kvSetLangPair;
    m_app->m_worker->kvSetLangPair = CountingSetLangPair;
    g_engineCalls = 0;
    App().fontsMade = App().sourceToolbar = App().targetToolbar = 0;
    m_log = m_folder / "session.log";
    std::u16string logPath = Utf8ToUtf16(m_log.string());
    for (char16_t& c : logPath)
      if (c == u'/')
        c = u'\\';
    SessionLog().SetFileName(logPath.c_str());
  }
  ~DirectionTest() override {
    SessionLog().SetFileName(nullptr);
    m_app->m_worker.reset();
    if (m_library != nullptr)
      FreeLibrary(m_library);
    g_stubSetLangPair = nullptr;
    if (m_other != nullptr)
      DestroyWindow(m_other);
    UnregisterClassW(u"DirectionOther", nullptr);
    ResetInputPanelState();
  }

  CDirectionTranslator& App() { return static_cast<CDirectionTranslator&>(*m_app); }

  // A class the shell takes for an input method.
  static void RegisterMethod(const CLSID& clsid, const std::u16string& name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (u"CLSID\\" + GuidToString(clsid)).c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)));
    HKEY marker = nullptr;
    RegCreateKeyExW(key, u"IsSIPInputMethod", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &marker,
                    nullptr);
    RegCloseKey(marker);
    RegCloseKey(key);
  }

  static CLSID CurrentMethod() {
    CLSID clsid{};
    EXPECT_TRUE(SipGetCurrentIM(&clsid));
    return clsid;
  }
  // The user picks an input method (the shell tells every window).
  static void Pick(const CLSID& clsid) {
    CLSID wanted = clsid;
    EXPECT_TRUE(SipSetCurrentIM(&wanted));
  }
  // Another program's window comes to the front.
  void ActivateOther() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"DirectionOther";
    RegisterClassW(&cls);
    m_other = CreateWindowExW(0, u"DirectionOther", u"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
    SetActiveWindow(m_other);
    Pump();
    ASSERT_EQ(GetActiveWindow(), m_other);
  }

  std::u16string Target() {
    WCHAR text[256];
    m_app->m_targetPane->GetText(text, 256);
    return text;
  }
  std::u16string Caption() {
    WCHAR text[256];
    GetWindowTextW(m_app->m_mainWindow, text, 256);
    return text;
  }
  std::u16string Log() const {
    std::ifstream in(m_log, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<BYTE>(bytes[i]) |
                                           static_cast<BYTE>(bytes[i + 1]) << 8));
    return text;
  }
  void PutTranslation() {
    m_app->m_targetPane->SetText(u"LAS CASAS");
    m_app->m_targetPane->SetFileName(u"\\My Documents\\t.txt");
    m_app->m_targetPane->Marks().Add(0, 3);
  }

  HMODULE m_library = nullptr;
  HWND m_other = nullptr;
  std::filesystem::path m_log;
};

TEST_F(DirectionTest, TheSameDirectionAgainAppliesTheRestWithoutTheEngine) {
  CDirectionTranslator& app = App();
  PutTranslation();
  SetWindowTextW(app.m_mainWindow, u"stale");
  // Putting the translation in place refreshes the target's toolbar once;
  // only what the direction change does is counted.
  app.sourceToolbar = 0;
  app.targetToolbar = 0;
  app.SetDirection(0);
  EXPECT_EQ(g_engineCalls, 0);
  EXPECT_EQ(Log().find(u">>Setting codepage"), std::u16string::npos);
  EXPECT_EQ(Target(), u"LAS CASAS");
  EXPECT_EQ(app.m_targetPane->FileName(), u"\\My Documents\\t.txt");
  EXPECT_EQ(app.m_targetPane->Marks().GetSize(), 1);
  EXPECT_EQ(app.LangIndex.Value(), 0);
  EXPECT_EQ(app.TargLangIndex.Value(), 1);
  EXPECT_EQ(app.fontsMade, 1);
  EXPECT_EQ(Caption(), std::u16string(app.GetCaption()));
  EXPECT_EQ(app.sourceToolbar, 1);
  EXPECT_EQ(app.targetToolbar, 1);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));
}

TEST_F(DirectionTest, SwitchingBothWaysSelectsTheEngineDirectionAndEmptiesTheTranslation) {
  CDirectionTranslator& app = App();
  const std::u16string forwardCaption = app.GetCaption();
  PutTranslation();
  app.SetDirection(1);
  EXPECT_EQ(g_engineCalls, 1);
  auto engineDirection =
      reinterpret_cast<int32_t (*)()>(GetProcAddress(m_library, "StubEngineDirection"));
  ASSERT_NE(engineDirection, nullptr);
  EXPECT_EQ(engineDirection(), 1);
  EXPECT_EQ(app.TargLangIndex.Value(), 0);
  EXPECT_EQ(app.LangIndex.Value(), 1);
  EXPECT_EQ(Target(), u"");
  EXPECT_EQ(app.m_targetPane->FileName(), u"");
  EXPECT_EQ(app.m_targetPane->Marks().GetSize(), 0);
  EXPECT_EQ(app.fontsMade, 1);
  EXPECT_EQ(Caption(), std::u16string(app.GetCaption()));
  EXPECT_NE(Caption(), forwardCaption);
  EXPECT_EQ(app.sourceToolbar, 1);
  WCHAR line[64];
  wsprintfW(line, u">>Setting codepage %d\r\n", static_cast<int>(app.CodePageOf(1)));
  EXPECT_NE(Log().find(line), std::u16string::npos);

  // The settings were written as they were assigned.
  app.LangIndex.Reload();
  app.TargLangIndex.Reload();
  EXPECT_EQ(app.LangIndex.Value(), 1);
  EXPECT_EQ(app.TargLangIndex.Value(), 0);

  PutTranslation();
  app.SetDirection(0);
  EXPECT_EQ(g_engineCalls, 2);
  EXPECT_EQ(engineDirection(), 0);
  EXPECT_EQ(app.TargLangIndex.Value(), 1);
  EXPECT_EQ(app.LangIndex.Value(), 0);
  EXPECT_EQ(Target(), u"");
  EXPECT_EQ(Caption(), forwardCaption);
}

TEST_F(DirectionTest, ADirectionTheEngineRefusesChangesNothingButTheLogLine) {
  CDirectionTranslator& app = App();
  RegisterMethod(kSpanishKeyboardClsid, u"Keypad_Es");
  app.m_worker->kvSetLangPair = RefusingSetLangPair;
  PutTranslation();
  SetWindowTextW(app.m_mainWindow, u"before");
  app.SetDirection(1);
  EXPECT_EQ(g_engineCalls, 1);
  EXPECT_NE(Log().find(u">>Setting codepage"), std::u16string::npos);
  EXPECT_EQ(app.LangIndex.Value(), 0);
  EXPECT_EQ(app.TargLangIndex.Value(), 1);
  EXPECT_EQ(Target(), u"LAS CASAS");
  EXPECT_EQ(app.m_targetPane->Marks().GetSize(), 1);
  EXPECT_EQ(app.fontsMade, 0);
  EXPECT_EQ(Caption(), u"before");
  EXPECT_EQ(app.sourceToolbar, 0);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));

  // Without an engine the direction is refused the same way.
  app.m_worker.reset();
  app.SetDirection(1);
  EXPECT_EQ(app.LangIndex.Value(), 0);
  EXPECT_EQ(Target(), u"LAS CASAS");
}

TEST_F(DirectionTest, TheInputMethodFollowsTheDirectionAndTheUsersChoiceIsRemembered) {
  CDirectionTranslator& app = App();
  RegisterMethod(kSpanishKeyboardClsid, u"Keypad_Es");
  RegisterMethod(kUserMethod, u"User method");
  ASSERT_EQ(GetActiveWindow(), app.m_mainWindow);

  app.SetDirection(1);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), kSpanishKeyboardClsid))
      << "the Spanish keyboard for Spanish";
  EXPECT_EQ(app.m_directionFlags[1], 1) << "the program's own switch is not the user's choice";

  app.SetDirection(0);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));

  app.SetDirection(1);
  Pick(kUserMethod);
  EXPECT_EQ(app.m_directionFlags[1], 0);
  EXPECT_TRUE(IsEqualCLSID(app.m_directionInputMethods[1], kUserMethod));
  app.SetDirection(0);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));
  app.SetDirection(1);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), kUserMethod)) << "the user's choice comes back";
  EXPECT_TRUE(IsEqualCLSID(app.m_directionInputMethods[0], CLSID_StandardKeyboard));

  // The panel that was up stays up across a switch.
  ASSERT_TRUE(SipShowIM(SIPF_ON));
  app.SetDirection(0);
  SIPINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(SipGetInfo(&info));
  EXPECT_NE(info.fdwFlags & SIPF_ON, 0u);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));
}

TEST_F(DirectionTest, AKeyboardThatIsNotInstalledLeavesTheCurrentMethod) {
  CDirectionTranslator& app = App();
  app.SetDirection(1);
  EXPECT_EQ(app.LangIndex.Value(), 1);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard));
  EXPECT_TRUE(IsEqualCLSID(app.m_directionInputMethods[1], kSpanishKeyboardClsid))
      << "the wanted one is kept";

  // Once it is installed, the next activation selects it.
  RegisterMethod(kSpanishKeyboardClsid, u"Keypad_Es");
  app.UpdateSip();
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), kSpanishKeyboardClsid));
}

TEST_F(DirectionTest, InTheBackgroundNothingIsSelectedAndAPickOnlyClearsTheFlag) {
  CDirectionTranslator& app = App();
  RegisterMethod(kSpanishKeyboardClsid, u"Keypad_Es");
  RegisterMethod(kUserMethod, u"User method");
  ActivateOther();

  app.SetDirection(1);
  EXPECT_EQ(app.LangIndex.Value(), 1);
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), CLSID_StandardKeyboard)) << "another program is active";

  Pick(kUserMethod);
  EXPECT_EQ(app.m_directionFlags[1], 0) << "cleared in the background too";
  EXPECT_TRUE(IsEqualCLSID(app.m_directionInputMethods[1], kNone)) << "but nothing remembered";

  // Back in front: the all-zero method is asked for and refused, and the
  // user's method stays current.
  SetActiveWindow(app.m_mainWindow);
  Pump();
  app.UpdateSip();
  EXPECT_TRUE(IsEqualCLSID(CurrentMethod(), kUserMethod));
  EXPECT_TRUE(IsEqualCLSID(app.m_directionInputMethods[1], kNone));
  EXPECT_EQ(app.m_directionFlags[0], 1) << "the other direction is untouched";
}

}  // namespace
