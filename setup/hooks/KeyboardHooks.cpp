// setup_kbd.dll: the hooks of the keyboard package. They remove an earlier
// installation's shortcuts and start-up entry, unload a keyboard still
// loaded so its library can be replaced, register Dawnrun to run at every
// device start, offer a restart, and make uninstallation two phases around
// a restart.
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Registry.h"
#include "platform/Resource.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Version.h"
#include "platform/user/User.h"
#include "setup/InstallDataFile.h"
#include "setup/SetupSteps.h"
#include "setup/hooks/HookLibrary.h"

namespace {

constexpr char16_t kCaption[] = u"Pembrolite Installation";
constexpr char16_t kOldDeviceCaption[] = u"Installation";
constexpr char16_t kOldDeviceQuestion[] =
    u"This program was not designed for PocketPC 2000 devices. Do you wish to continue the installation?";
constexpr char16_t kRestartQuestion[] =
    u"You should restart your device for new settings to take effect. Do you want to restart your device now?";
constexpr char16_t kRestartNotice[] =
    u"You need to restart your device to complete uninstallation. Save all unsaved documents and press OK to "
    u"restart.";
constexpr char16_t kCompleted[] = u"Uninstallation completed";
constexpr char16_t kShortcuts[] = u"\\Windows\\Start Menu\\Programs\\*.lnk";
constexpr char16_t kShortcutFolder[] = u"\\Windows\\Start Menu\\Programs\\";
constexpr DWORD kUnloadWait = 3000;
constexpr DWORD kSecondPhaseWait = 2000;
constexpr UINT kQuestionStyle = MB_SETFOREGROUND | MB_TOPMOST;

bool g_previouslyInstalled = false;

bool IsPocketPc2000() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version) || version.dwMajorVersion != 3)
    return false;
  WCHAR platform[260] = {};
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof platform, platform, 0))
    return false;
  return std::u16string(platform) == u"Palm PC2";
}

std::vector<BYTE> ReadWholeFile(const std::u16string& path) {
  std::vector<BYTE> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return bytes;
  BYTE chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  CloseHandle(file);
  return bytes;
}

// Whether the shortcut's bytes, read as code page 1252, hold the folder
// (letter case counts).
bool ShortcutHolds(const std::vector<BYTE>& bytes, const std::u16string& folder) {
  if (folder.empty() || bytes.size() < folder.size())
    return false;
  for (size_t at = 0; at + folder.size() <= bytes.size(); ++at) {
    size_t i = 0;
    while (i < folder.size() && AnsiByteToWide(bytes[at + i]) == folder[i])
      ++i;
    if (i == folder.size())
      return true;
  }
  return false;
}

void DeleteShortcutsHolding(const std::u16string& folder) {
  std::vector<std::u16string> doomed;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(kShortcuts, &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::u16string path = std::u16string(kShortcutFolder) + found.cFileName;
    if (ShortcutHolds(ReadWholeFile(path), folder))
      doomed.push_back(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::u16string& path : doomed)
    DeleteFileW(path.c_str());
}

std::u16string InputMethodIds() {
  WCHAR room[1024] = {};
  const int length = LoadStringW(HookModule(), kInputMethodsString, room, 1024);
  return std::u16string(room, static_cast<size_t>(length > 0 ? length : 0));
}

void UnloadKeyboards(bool remove) {
  const std::u16string ids = InputMethodIds();
  for (size_t at = 0; at + kGuidTextLength <= ids.size(); at += kGuidTextLength) {
    const std::u16string text = ids.substr(at, kGuidTextLength);
    CLSID id{};
    if (!ParseGuid(text, id))
      continue;
    const std::u16string classKey = u"CLSID\\" + text;
    HKEY server = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey + u"\\InProcServer32").c_str(), 0, KEY_READ, &server) !=
        ERROR_SUCCESS)
      continue;
    BYTE data[260] = {};
    DWORD size = sizeof data - 2;
    DWORD type = 0;
    if (RegQueryValueExW(server, nullptr, nullptr, &type, data, &size) == ERROR_SUCCESS && type == REG_SZ) {
      std::u16string library;
      for (DWORD i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
          break;
        library.push_back(unit);
      }
      HANDLE file = CreateFileW(library.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        // In use: the input method is loaded. It unloads itself on "Unload".
        SipSetCurrentIM(&id);
        char16_t unload[] = u"Unload";
        SIPINFO info{};
        info.cbSize = sizeof info;
        SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
        info.dwImDataSize = 14;
        info.pvImData = unload;
        SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
        CLSID standard = CLSID_StandardKeyboard;
        SipSetCurrentIM(&standard);
        Sleep(kUnloadWait);
      } else {
        CloseHandle(file);
      }
      if (remove)
        DeleteFileW(library.c_str());
    }
    RegCloseKey(server);
    if (remove)
      RegDeleteKeyW(HKEY_CLASSES_ROOT, classKey.c_str());
  }
}

std::u16string ConfigPath(const std::u16string& folder) { return FolderWithoutSlash(folder) + u"\\config.txt"; }

bool ReadUninstallFlag(const std::u16string& folder) {
  CInstallDataFile file;
  if (!file.Read(ConfigPath(folder).c_str()))
    return false;
  return file.Has("Uninstall") && file.Bytes("Uninstall") != "0";
}

void MarkUninstallPending(const std::u16string& folder) {
  HANDLE file = CreateFileW(ConfigPath(folder).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  const char line[] = "Uninstall=1\n";
  DWORD written = 0;
  WriteFile(file, line, sizeof line - 1, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

SETUP_EXPORT int Install_Init(HWND parent, BOOL, BOOL previouslyInstalled, LPCWSTR installFolder) {
  g_previouslyInstalled = previouslyInstalled != FALSE;
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  if (IsPocketPc2000() &&
      MessageBoxW(parent, kOldDeviceQuestion, kOldDeviceCaption, MB_YESNO | MB_ICONEXCLAMATION | kQuestionStyle) ==
          IDNO)
    return kHookCancel;
  if (g_previouslyInstalled) {
    DeleteShortcutsHolding(folder);
    RemoveStartupEntry(folder);
  }
  UnloadKeyboards(false);
  return kHookContinue;
}

SETUP_EXPORT int Install_Exit(HWND parent, LPCWSTR installFolder, WORD, WORD, WORD, WORD, WORD) {
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  RegisterStartupEntry(folder);
  if (parent != nullptr)
    ShowWindow(parent, SW_HIDE);
  if (!g_previouslyInstalled)
    InstallFonts(HookModule(), true, SFontBuild{});
  if (MessageBoxW(parent, kRestartQuestion, kCaption, MB_YESNO | MB_ICONQUESTION | kQuestionStyle) == IDYES) {
    const std::u16string program = FolderWithoutSlash(folder) + u"\\Dawnrun.exe";
    char16_t commandLine[] = u"Reboot";
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  return 0;
}

SETUP_EXPORT int Uninstall_Init(HWND parent, LPCWSTR installFolder) {
  const std::u16string folder = installFolder != nullptr ? installFolder : u"";
  if (ReadUninstallFlag(folder)) {
    Sleep(kSecondPhaseWait);
    RemoveStartupEntry(folder);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return kHookContinue;
  }
  InstallFonts(HookModule(), false, SFontBuild{});
  MarkUninstallPending(folder);
  if (MessageBoxW(parent, kRestartNotice, kCaption, MB_OK | MB_ICONINFORMATION | kQuestionStyle) != IDCANCEL)
    RebootDevice();
  return kHookCancel;
}

SETUP_EXPORT int Uninstall_Exit(HWND parent) {
  UnloadKeyboards(true);
  MessageBoxW(parent, kCompleted, kCaption, MB_OK | MB_ICONINFORMATION);
  SetCursor(nullptr);
  return 0;
}
