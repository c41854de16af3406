// The two hook libraries loaded from a device tree as the installer loads
// them: the questions asked, the shortcuts of an earlier installation, the
// two-phase uninstallation of the keyboard package around a restart, the
// translator package's version question, fonts and uninstall program.
#include "platform/File.h"
#include "platform/gdi/FaceTable.h"
#include "setup/Dawnrun.h"
#include "setup/SetupSteps.h"
#include "tests/setup/SetupFixture.h"

namespace {

using InstallInit = int (*)(HWND, BOOL, BOOL, LPCWSTR);
using InstallExit = int (*)(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD);
using UninstallInit = int (*)(HWND, LPCWSTR);
using UninstallExit = int (*)(HWND);
using ServerEntry = HRESULT (*)();

constexpr char16_t kKeypadFolder[] = u"\\Program Files\\Keypad Es";
constexpr char16_t kTranslatorFolder[] = u"\\Program Files\\Pembrolite Translator";
constexpr char16_t kKeypadClass[] = u"CLSID\\{09EE5F37-9A10-4060-BA20-D81361B0DEE9}";
constexpr char16_t kRestartQuestion[] =
    u"You should restart your device for new settings to take effect. Do you want to restart your device now?";

struct SHooks {
  InstallInit installInit = nullptr;
  InstallExit installExit = nullptr;
  UninstallInit uninstallInit = nullptr;
  UninstallExit uninstallExit = nullptr;
};

class HookLibraryTest : public SetupFixture {
protected:
  SHooks Load(const char* buildFile, const std::string& name) {
    SHooks hooks;
    HMODULE library = LoadFromDevice(buildFile, name);
    EXPECT_NE(library, nullptr);
    if (library == nullptr)
      return hooks;
    hooks.installInit = reinterpret_cast<InstallInit>(GetProcAddress(library, "Install_Init"));
    hooks.installExit = reinterpret_cast<InstallExit>(GetProcAddress(library, "Install_Exit"));
    hooks.uninstallInit = reinterpret_cast<UninstallInit>(GetProcAddress(library, "Uninstall_Init"));
    hooks.uninstallExit = reinterpret_cast<UninstallExit>(GetProcAddress(library, "Uninstall_Exit"));
    EXPECT_TRUE(hooks.installInit && hooks.installExit && hooks.uninstallInit && hooks.uninstallExit);
    return hooks;
  }
  // The keyboard in \Windows\, registered by its own DllRegisterServer.
  void InstallKeyboard() {
    std::filesystem::copy_file(KESTRELON_KEYPAD, m_root / "device" / "Windows" / "Keypad_Es.dll");
    HMODULE keypad = LoadLibraryW(u"\\Windows\\Keypad_Es.dll");
    ASSERT_NE(keypad, nullptr);
    auto enroll = reinterpret_cast<ServerEntry>(GetProcAddress(keypad, "DllRegisterServer"));
    ASSERT_NE(enroll, nullptr);
    ASSERT_EQ(enroll(), S_OK);
    FreeLibrary(keypad);
  }
  static bool KeyExists(HKEY root, const std::u16string& key) {
    HKEY open = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS)
      return false;
    RegCloseKey(open);
    return true;
  }
  std::vector<EDeviceStartRequest> Requests() const {
    std::vector<EDeviceStartRequest> kinds;
    for (const SDeviceRequest& request : m_requests)
      kinds.push_back(request.request);
    return kinds;
  }
};

TEST_F(HookLibraryTest, AFirstKeyboardInstallationAsksOnlyTheRestartQuestion) {
  const SHooks hooks = Load(KESTRELON_SETUP_KBD, "setup_kbd.dll");
  ASSERT_NE(hooks.installInit, nullptr);
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, FALSE, kKeypadFolder), 0);
  EXPECT_TRUE(m_asked.empty());
  m_answers = {IDNO};
  EXPECT_EQ(hooks.installExit(nullptr, kKeypadFolder, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_EQ(m_asked[0].caption, u"Pembrolite Installation");
  EXPECT_EQ(m_asked[0].text, kRestartQuestion);
  EXPECT_EQ(m_asked[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  const auto values = StartupValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, u"Launch2");
  EXPECT_EQ(LaunchLog(), "");  // No: Dawnrun is not started

  // Yes starts Dawnrun from the install folder with "Reboot".
  PutFile("Program Files/Keypad Es/Dawnrun.exe", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(m_root / "device" / "Program Files" / "Keypad Es" / "Dawnrun.exe",
                               std::filesystem::perms::owner_all);
  m_answers = {IDYES};
  EXPECT_EQ(hooks.installExit(nullptr, u"\\Program Files\\Keypad Es\\", 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(LaunchLog(), "\\Program Files\\Keypad Es\\Dawnrun.exe\t" + (m_root / "device").string() +
                             "/Program Files/Keypad Es/Dawnrun.exe\tReboot\n");
  EXPECT_EQ(StartupValues().size(), 2u);  // registered once
}

TEST_F(HookLibraryTest, AReinstallationDeletesTheShortcutsThatHoldTheFolderInItsCase) {
  PutFile("Windows/Start Menu/Programs/Keypad.lnk", "37#\"\\Program Files\\Keypad Es\\Help.exe\"");
  PutFile("Windows/Start Menu/Programs/Other case.lnk", "37#\"\\program files\\keypad es\\Help.exe\"");
  PutFile("Windows/Start Menu/Programs/Cut.lnk", "5#\"\\Program Files\\Keypad E");
  PutFile("Windows/Start Menu/Programs/Keypad.txt", "\\Program Files\\Keypad Es");
  SetStartupString(u"Launch60", u"\\Program Files\\Keypad Es\\Dawnrun.exe");
  SetStartupBinary(u"Depend60", {50, 0});
  const SHooks hooks = Load(KESTRELON_SETUP_KBD, "setup_kbd.dll");
  ASSERT_NE(hooks.installInit, nullptr);
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, TRUE, kKeypadFolder), 0);
  EXPECT_FALSE(Exists("Windows/Start Menu/Programs/Keypad.lnk"));
  EXPECT_TRUE(Exists("Windows/Start Menu/Programs/Other case.lnk"));
  EXPECT_TRUE(Exists("Windows/Start Menu/Programs/Cut.lnk"));
  EXPECT_TRUE(Exists("Windows/Start Menu/Programs/Keypad.txt"));
  EXPECT_TRUE(StartupValues().empty());
}

TEST_F(HookLibraryTest, UninstallingTheCurrentKeyboardTakesTwoPhasesAroundARestart) {
  InstallKeyboard();
  CLSID keypad{};
  ASSERT_TRUE(ParseGuid(u"{09EE5F37-9A10-4060-BA20-D81361B0DEE9}", keypad));
  ASSERT_TRUE(SipSetCurrentIM(&keypad));
  PutFile("Program Files/Keypad Es/config.txt", "ProductName=Keypad Es\n");
  const SHooks hooks = Load(KESTRELON_SETUP_KBD, "setup_kbd.dll");
  ASSERT_NE(hooks.uninstallInit, nullptr);
  ASSERT_EQ(RegisterStartupEntry(kKeypadFolder), 1);

  // First phase: marked, the restart message, the restart; the installer stops.
  EXPECT_EQ(hooks.uninstallInit(nullptr, kKeypadFolder), 1);
  EXPECT_EQ(GetFile("Program Files/Keypad Es/config.txt"), "ProductName=Keypad Es\nUninstall=1\n");
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_EQ(m_asked[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(Requests(), (std::vector<EDeviceStartRequest>{EDeviceStartRequest::Reboot}));
  EXPECT_TRUE(Exists("Windows/Keypad_Es.dll"));

  // The restart: Dawnrun of the start-up list finds the mark and starts
  // the uninstall program for the product, then reports launch 2 started.
  RunDawnrun(u"2", u"\\Program Files\\Keypad Es\\Dawnrun.exe");
  EXPECT_NE(LaunchLog().find("\\Windows\\unload.exe\t"), std::string::npos);
  EXPECT_NE(LaunchLog().find("\tKeypad\tEs\n"), std::string::npos) << LaunchLog();
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_EQ(m_requests[1].request, EDeviceStartRequest::Started);
  EXPECT_EQ(m_requests[1].number, 2u);

  // Second phase: the installer removes the files; the keyboard goes.
  const DWORD start = GetTickCount();
  EXPECT_EQ(hooks.uninstallInit(nullptr, kKeypadFolder), 0);
  EXPECT_GE(GetTickCount() - start, 2000u);
  EXPECT_TRUE(StartupValues().empty());
  EXPECT_EQ(hooks.uninstallExit(nullptr), 0);
  EXPECT_FALSE(Exists("Windows/Keypad_Es.dll"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kKeypadClass));
  ASSERT_EQ(m_asked.size(), 2u);
  EXPECT_EQ(m_asked[1].text, u"Uninstallation completed");
}

TEST_F(HookLibraryTest, TheRestartMessageCancelledSkipsTheRestartButStopsTheInstaller) {
  std::filesystem::create_directories(m_root / "device" / "Program Files" / "Keypad Es");
  const SHooks hooks = Load(KESTRELON_SETUP_KBD, "setup_kbd.dll");
  ASSERT_NE(hooks.uninstallInit, nullptr);
  m_answers = {IDCANCEL};
  EXPECT_EQ(hooks.uninstallInit(nullptr, kKeypadFolder), 1);
  EXPECT_TRUE(m_requests.empty());
  EXPECT_EQ(GetFile("Program Files/Keypad Es/config.txt"), "Uninstall=1\n");
}

TEST_F(HookLibraryTest, OnAVersion3DeviceTheTranslatorAsksFirstAndNoStops) {
  SetVersionForTests(3, 0);
  const SHooks hooks = Load(KESTRELON_SETUP_MT, "setup_mt.dll");
  ASSERT_NE(hooks.installInit, nullptr);
  m_answers = {IDNO};
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, FALSE, kTranslatorFolder), 1);
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_EQ(m_asked[0].caption, u"Installation");
  m_asked.clear();
  m_answers = {IDYES};
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, FALSE, kTranslatorFolder), 0);
  ASSERT_EQ(m_asked.size(), 2u);
  EXPECT_EQ(m_asked[1].caption, u"Pembrolite Installation");
  SetVersionForTests(0, 0);
  m_asked.clear();
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, FALSE, kTranslatorFolder), 0);
  EXPECT_EQ(m_asked.size(), 1u);  // 5.2: only the notice
}

TEST_F(HookLibraryTest, TheTranslatorsFirstInstallationMovesItsFontsIntoPlace) {
  std::filesystem::copy_file("/usr/share/fonts/truetype/doulos/DoulosSIL-Regular.ttf",
                             m_root / "device" / "Windows" / "sildunir.tt_");
  PutFile("Windows/arial.ttf", "in the way");
  PutFile("Windows/arial.tt_", "not a font");
  const SHooks hooks = Load(KESTRELON_SETUP_MT, "setup_mt.dll");
  ASSERT_NE(hooks.installInit, nullptr);
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, FALSE, kTranslatorFolder), 0);
  EXPECT_EQ(hooks.installExit(nullptr, kTranslatorFolder, 0, 0, 0, 0, 0), 0);
  EXPECT_TRUE(Exists("Windows/sildunir.ttf"));
  EXPECT_FALSE(Exists("Windows/sildunir.tt_"));
  // arial.ttf was there: the moves fail and no link is written.
  EXPECT_TRUE(Exists("Windows/arial.tt_"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\FontLink\\SystemLink"));
  EXPECT_TRUE(CFaceTable::Instance().Remove((m_root / "device" / "Windows" / "sildunir.ttf").string()));
  const auto values = StartupValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, u"Launch2");
}

TEST_F(HookLibraryTest, UninstallingTheTranslatorStartsTheUninstallOfItsProductWithoutWaiting) {
  PutFile("Program Files/Pembrolite Translator/config.ini",
          "ProductName=Keypad Es\nKbdGuid={09EE5F37-9A10-4060-BA20-D81361B0DEE9}\n");
  ASSERT_EQ(RegisterStartupEntry(kTranslatorFolder), 1);
  const SHooks hooks = Load(KESTRELON_SETUP_MT, "setup_mt.dll");
  ASSERT_NE(hooks.uninstallInit, nullptr);
  const DWORD start = GetTickCount();
  EXPECT_EQ(hooks.uninstallInit(nullptr, kTranslatorFolder), 0);
  EXPECT_LT(GetTickCount() - start, 10000u);  // no activation in uninstall mode
  EXPECT_NE(LaunchLog().find("\\Windows\\unload.exe\t"), std::string::npos);
  EXPECT_NE(LaunchLog().find("\tKeypad\tEs\n"), std::string::npos) << LaunchLog();
  EXPECT_TRUE(StartupValues().empty());
  EXPECT_EQ(hooks.uninstallExit(nullptr), 0);
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_EQ(m_asked[0].caption, u"Pembrolite Translator 2008");
}

constexpr char16_t kMethod[] = u"{11111111-2222-3333-4444-555555555555}";

TEST_F(HookLibraryTest, ATranslatorReinstallationActivatesTheKeyboardsTwiceEachAfterTenSeconds) {
  RegisterInputMethod(kMethod);
  PutFile("Program Files/Pembrolite Translator/config.ini",
          "KbdGuid={11111111-2222-3333-4444-555555555555}\nFont=ignored.ttf\n");
  static std::vector<DWORD>* selections = nullptr;
  std::vector<DWORD> ticks;
  selections = &ticks;
  SetInputPanelListener([](UINT action) {
    CLSID current{};
    SipGetCurrentIM(&current);
    if (selections != nullptr && action == SPI_SETCURRENTIM && GuidText(current) == kMethod)
      selections->push_back(GetTickCount());
  });
  const SHooks hooks = Load(KESTRELON_SETUP_MT, "setup_mt.dll");
  ASSERT_NE(hooks.installInit, nullptr);
  const DWORD start = GetTickCount();
  EXPECT_EQ(hooks.installInit(nullptr, TRUE, TRUE, kTranslatorFolder), 0);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0] - start, 10000u);
  const DWORD between = GetTickCount();
  EXPECT_EQ(hooks.installExit(nullptr, kTranslatorFolder, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[1] - between, 10000u);
  selections = nullptr;
  EXPECT_EQ(StartupValues().size(), 2u);
}

}  // namespace
