#include "platform/shell/Version.h"

#include "platform/Error.h"

namespace {

constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 2;
constexpr DWORD kBuildNumber = 1;

DWORD g_testMajor = 0;
DWORD g_testMinor = 0;

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwMajorVersion = g_testMajor != 0 ? g_testMajor : kMajorVersion;
  info->dwMinorVersion = g_testMajor != 0 ? g_testMinor : kMinorVersion;
  info->dwBuildNumber = kBuildNumber;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return TRUE;
}

void SetVersionForTests(DWORD major, DWORD minor) {
  g_testMajor = major;
  g_testMinor = minor;
}
