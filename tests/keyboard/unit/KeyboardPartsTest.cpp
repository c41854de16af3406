// The keyboard's parts with a module of the test's own and a callback that
// records what the keyboard sends: the text and key output, dead keys and
// Ctrl, the settings and their refresh, the key tables and the help page.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "keyboard/InputMethodServer.h"
#include "keyboard/KeyboardDialog.h"
#include "keyboard/KeyboardModule.h"
#include "keyboard/LayoutPanels.h"
#include "platform/FileSystemRoot.h"
#include "platform/Registry.h"
#include "platform/Thread.h"

namespace {

// What reached the program: "c:x" a character press (its release is left
// out), "k:NN" a key press with its code, "v:NN+"/"v:NN-" SendVirtualKey.
class CRecorder final : public IIMCallback {
public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SetImInfo(IMINFO* info) override {
    last = *info;
    return S_OK;
  }
  HRESULT SendVirtualKey(BYTE key, DWORD flags) override {
    events.push_back("v:" + std::to_string(key) + ((flags & 2) != 0 ? "-" : "+"));
    return S_OK;
  }
  HRESULT SendCharEvents(UINT key, UINT flags, UINT count, UINT*, UINT* characters) override {
    if ((flags & KEY_STATE_UP) != 0)
      return S_OK;
    if (count == 0) {
      events.push_back("k:" + std::to_string(key));
    } else {
      std::string event = key != 0 ? "k:" + std::to_string(key) + "=" : "c:";
      event += characters[0] < 128 ? std::string(1, static_cast<char>(characters[0]))
                                   : "U+" + std::to_string(characters[0]);
      if ((flags & KEY_STATE_SHIFT) != 0)
        event += "(shift)";
      if ((flags & KEY_STATE_CTRL) != 0)
        event += "(ctrl)";
      events.push_back(event);
    }
    return S_OK;
  }
  HRESULT SendString(WCHAR*, DWORD) override { return S_OK; }
  std::string Take() {
    std::string out;
    for (const std::string& event : events)
      out += event + " ";
    events.clear();
    return out;
  }
  std::vector<std::string> events;
  IMINFO last{};
};

class CTestModule final : public CKeyboardModule {
public:
  CTestModule() : m_settings(u"Software\\Tesvar\\Keypad Es") {}
  LPCWSTR GetName() override { return u"Keypad Es"; }
  LPCWSTR GetDescription() override { return u"Test"; }
  CLSID GetClsid() override { return CLSID_KeypadEs; }
  int GetPanelCount() override { return 2; }
  CPanelBase* GetPanel(int index) override { return index == 1 ? static_cast<CPanelBase*>(&en) : &es; }
  LANGID GetLanguageId() override { return 1034; }
  CKeyboardSettings& GetSettings() override { return m_settings; }
  CEsPanel es;
  CEnPanel en;

private:
  CKeyboardSettings m_settings;
};

CTestModule* g_module = nullptr;

}  // namespace

CKeyboardModule& TheKeyboardModule() { return *g_module; }

namespace {

class KeyboardPartsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kskpXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "registry").c_str());
  }
  void TearDown() override {
    delete g_module;
    g_module = nullptr;
    RunThreadEndHooks();
    SetFileSystemRoot(nullptr);
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }
  CTestModule& Module() {
    if (g_module == nullptr) {
      g_module = new CTestModule;
      g_module->SetCallback(&m_recorder);
    }
    return *g_module;
  }
  // A tap on a key of the Spanish panel: its output, then what follows it.
  void Press(int key, bool upward = false) {
    Module().es.PressKey(key, upward);
    Module().es.ToggleModifier();
  }
  static void SetValue(const char16_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tesvar\\Keypad Es", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  static void SetDword(const char16_t* name, DWORD value) { SetValue(name, REG_DWORD, &value, sizeof(value)); }

  std::filesystem::path m_root;
  CRecorder m_recorder;
};

TEST_F(KeyboardPartsTest, SendTextTurnsLineEndsAndTabsIntoKeys) {
  Module().SendText(u"a\r\nb\tc\rd\ne", false, false, false, false);
  EXPECT_EQ(m_recorder.Take(), "c:a k:13=\r c:b k:9=\t c:c c:\r c:d k:13=\r c:e ");
  Module().SendKey(0, false, false, false, false);
  EXPECT_EQ(m_recorder.Take(), "") << "a character 0 sends nothing";
  Module().SetCallback(nullptr);
  Module().SendText(u"abc", false, false, false, false);
  Module().SetCallback(&m_recorder);
  EXPECT_EQ(m_recorder.Take(), "") << "nothing without a callback";
}

TEST_F(KeyboardPartsTest, GesturesSendTheirKeysWithoutModifiers) {
  Press(40);  // Shift on: the gestures leave it as it is
  m_recorder.Take();
  Module().es.GestureSpace();
  Module().es.GestureBackspace();
  Module().es.GestureEnter();
  EXPECT_EQ(m_recorder.Take(), "k:32=  k:8=\b k:13=\r ");
  EXPECT_TRUE(Module().es.ShiftOn());
}

TEST_F(KeyboardPartsTest, CtrlSendsTheKeyLettersAsVirtualKeys) {
  Press(52);  // Ctrl on
  Press(37);  // ñ: the key letter ';'
  EXPECT_EQ(m_recorder.Take(), "v:17+ v:59+ v:59- v:17- ");
  Press(40);  // Shift
  Press(52);
  Press(15);  // q with Shift and Ctrl: Shift is let go around the letter
  EXPECT_EQ(m_recorder.Take(), "v:16+ v:17+ v:16- v:81+ v:81- v:16+ v:16- v:17- ");
}

TEST_F(KeyboardPartsTest, AnUpwardStrokeShiftsWithoutCaps) {
  Press(27);  // Caps on
  m_recorder.Take();
  Press(15, true);
  Press(15, false);
  EXPECT_EQ(m_recorder.Take(), "c:Q(shift) c:Q ");
}

TEST_F(KeyboardPartsTest, KeysTheEsTablesGive) {
  CEsPanel& es = Module().es;
  const struct {
    bool shift, alt, caps;
    int key;
    const char16_t* label;
  } cases[] = {
      {false, false, false, 0, u"\u00BA"}, {true, false, false, 3, u"\u00B7"}, {false, true, false, 5, u"\u20AC"},
      {false, true, false, 17, u"\u20AC"}, {false, false, true, 37, u"\u00D1"}, {true, false, true, 37, u"\u00F1"},
      {true, false, false, 54, u">"},     {true, true, false, 15, u""},        {false, true, false, 39, u"}"},
  };
  for (const auto& entry : cases) {
    WCHAR text[10] = {};
    es.KeyLabel(entry.key, entry.shift, entry.alt, entry.caps, text, 10);
    EXPECT_EQ(std::u16string(text), entry.label) << entry.key;
  }
  EXPECT_EQ(es.KeyDefAt(13, false, false, true).virtualKey, 0x2E) << "Caps alone: Delete";
  EXPECT_EQ(es.KeyDefAt(13, true, false, true).virtualKey, 0x08) << "both: Backspace";
  EXPECT_EQ(es.KeyDefAt(4, false, true, false).kind, kDeadKey) << "~ with Alt";
}

TEST_F(KeyboardPartsTest, HitTestsFollowTheRectangles) {
  CKeyboardPanel& es = Module().es;
  CKeyboardPanel& en = Module().en;
  EXPECT_EQ(es.HitTest(238, 8), 13);
  EXPECT_EQ(es.HitTest(239, 8), -1);
  EXPECT_EQ(es.HitTest(17, 8), -1);
  EXPECT_EQ(es.HitTest(72, 70), 55);
  EXPECT_EQ(en.HitTest(72, 70), 55);
  EXPECT_EQ(es.HitTest(160, 70), 56);
  EXPECT_EQ(en.HitTest(160, 70), 55);
  EXPECT_EQ(en.HitTest(230, 48), 39) << "the En Enter's upper half reaches row 4";
}

TEST_F(KeyboardPartsTest, TheSwitchKeyNamesTheOtherPanelAndDeadKeysMarkTheSpace) {
  CTestModule& module = Module();
  EXPECT_EQ(module.NextPanelIndex(), 1);
  module.SwitchPanel();
  EXPECT_EQ(module.CurrentPanelIndex(), 1);
  EXPECT_EQ(module.NextPanelIndex(), 0);
  module.SwitchPanel();
  Press(38);
  WCHAR text[10] = {};
  EXPECT_TRUE(module.es.KeyLabel(28, false, false, false, text, 10));
  EXPECT_EQ(std::u16string(text), u"\u00E1");
  EXPECT_FALSE(module.es.KeyLabel(29, false, false, false, text, 10));
  EXPECT_EQ(module.es.PendingAccent(), u'\u00B4');
}

TEST_F(KeyboardPartsTest, KeyColoursByKind) {
  EXPECT_EQ(CharacterColour(u'7'), kKeyGreen);
  EXPECT_EQ(CharacterColour(u','), kKeyYellow);
  EXPECT_EQ(CharacterColour(u'\u20AC'), kKeyYellow);
  EXPECT_EQ(CharacterColour(u'q'), kKeyWhite);
  EXPECT_EQ(CharacterColour(u'\u00F1'), kKeyWhite);
}

TEST_F(KeyboardPartsTest, AFreshRegistryGivesTheDefaults) {
  CKeyboardSettings& settings = Module().GetSettings();
  EXPECT_TRUE(settings.m_repeat.Get());
  EXPECT_EQ(settings.RepeatDelayMs(), 400u);
  EXPECT_EQ(settings.RepeatRateMs(), 140u);
  EXPECT_TRUE(settings.m_colored.Get());
  EXPECT_EQ(settings.m_interfaceLanguage.Get(), 1033);
  EXPECT_FALSE(settings.Reload());
}

TEST_F(KeyboardPartsTest, AnOutOfRangeDelayIsClampedAndReportedOnEveryReload) {
  SetDword(u"KbdRepeatDelay", 12);
  CKeyboardSettings& settings = Module().GetSettings();
  EXPECT_EQ(settings.m_repeatDelay.Get(), 9);
  EXPECT_EQ(settings.RepeatDelayMs(), 200u);
  EXPECT_TRUE(settings.Reload());
  EXPECT_TRUE(settings.Reload()) << "12 stays in the registry";
  EXPECT_EQ(settings.m_repeatDelay.Get(), 9);
}

TEST_F(KeyboardPartsTest, AValueOfAnotherTypeReadsAsMissing) {
  const char16_t text[] = u"0";
  SetValue(u"KbdRepeat", REG_SZ, text, sizeof(text));
  CKeyboardSettings& settings = Module().GetSettings();
  EXPECT_TRUE(settings.m_repeat.Get());
  EXPECT_FALSE(settings.Reload());
  SetDword(u"KbdColored", 0);
  EXPECT_TRUE(settings.Reload());
  EXPECT_FALSE(settings.m_colored.Get());
}

TEST_F(KeyboardPartsTest, TheHelpPageOfTheLanguageOrTheEnglishOne) {
  std::filesystem::create_directories(m_root / "device" / "windows");
  SetFileSystemRoot((m_root / "device").c_str());
  EXPECT_EQ(BuildHelpUrl(u"keyboard", 1049), u"file:kqENU.htm#keyboard") << "no Russian page";
  { std::FILE* page = std::fopen((m_root / "device" / "windows" / "kqRUS.htm").c_str(), "w"); std::fclose(page); }
  EXPECT_EQ(BuildHelpUrl(u"keyboard", 1049), u"file:\\windows\\kqRUS.htm#keyboard");
  EXPECT_EQ(HelpCodePage(1049), 1251u);
  EXPECT_EQ(HelpCodePage(1032), 1253u);
  EXPECT_EQ(HelpCodePage(1034), 1252u);
}

TEST_F(KeyboardPartsTest, GuidsInRegistryForm) {
  EXPECT_EQ(GuidToString(CLSID_KeypadEs), u"{09EE5F37-9A10-4060-BA20-D81361B0DEE9}");
}

}  // namespace
