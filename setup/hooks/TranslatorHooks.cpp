// setup_mt.dll: the hooks of the translator package. They warn on devices
// older than version 4, ask for the programs that load the browser
// integration to be closed, register Dawnrun in the start-up list, install
// the package's fonts, activate the input methods of "config.ini" and,
// when the translator goes, start the uninstallation of the product that
// file names.
#include <string>

#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Version.h"
#include "platform/user/User.h"
#include "setup/SetupSteps.h"
#include "setup/hooks/HookLibrary.h"

namespace {

constexpr char16_t kOldDeviceCaption[] = u"Installation";
constexpr char16_t kOldDeviceQuestion[] =
    u"This program was not designed for PocketPC 2000,2002 devices. Do you wish to continue the installation?";
constexpr char16_t kCloseCaption[] = u"Pembrolite Installation";
constexpr char16_t kCloseNotice[] =
    u"To install the integration module, you should close these applications: Pocket Internet Explorer, Pocket "
    u"File Explorer, Pocket Word, or restart the device.";
constexpr char16_t kCompletedCaption[] = u"Pembrolite Translator 2008";
constexpr char16_t kCompleted[] = u"Uninstallation completed";

bool g_previouslyInstalled = false;

std::u16string ConfigPath(const std::u16string& folder) { return FolderWithoutSlash(folder) + u"\\config.ini"; }

void ProcessConfigAndRemoveStartup(const std::u16string& folder, bool uninstallMode) {
  ProcessConfigFile(ConfigPath(folder), uninstallMode);
  RemoveStartupEntry(folder);
}

}  // namespace

SETUP_EXPORT int Install_Init(HWND parent, BOOL, BOOL previouslyInstalled, LPCWSTR installFolder) {
  g_previouslyInstalled = previouslyInstalled != FALSE;
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExW(&version) && version.dwMajorVersion < 4 &&
      MessageBoxW(parent, kOldDeviceQuestion, kOldDeviceCaption,
                  MB_YESNO | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST) == IDNO)
    return kHookCancel;
  if (g_previouslyInstalled)
    ProcessConfigAndRemoveStartup(folder, false);
  MessageBoxW(parent, kCloseNotice, kCloseCaption, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  return kHookContinue;
}

SETUP_EXPORT int Install_Exit(HWND, LPCWSTR installFolder, WORD, WORD, WORD, WORD, WORD) {
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  // This build's registration first acts on the install data file, so
  // that its input methods are activated now.
  ProcessConfigAndRemoveStartup(folder, false);
  RegisterStartupEntry(folder);
  if (!g_previouslyInstalled)
    InstallFonts(HookModule(), true, SFontBuild{true, true});
  return 0;
}

SETUP_EXPORT int Uninstall_Init(HWND, LPCWSTR installFolder) {
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  ProcessConfigAndRemoveStartup(folder, true);
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return kHookContinue;
}

SETUP_EXPORT int Uninstall_Exit(HWND parent) {
  MessageBoxW(parent, kCompleted, kCompletedCaption, MB_OK | MB_ICONINFORMATION);
  SetCursor(nullptr);
  return 0;
}
