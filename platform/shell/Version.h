// Which system the program runs on: this layer answers as a Pocket PC
// (platform type "PocketPC", SystemParametersInfoW with
// SPI_GETPLATFORMTYPE in platform/user) of version 5.2.
#pragma once

#include "platform/Types.h"

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

inline constexpr DWORD VER_PLATFORM_WIN32_CE = 3;

// Fills `info` (whose dwOSVersionInfoSize must be its size): version 5.2
// of the CE platform, no service-pack text. FALSE with
// ERROR_INVALID_PARAMETER for a null or wrongly sized structure.
BOOL GetVersionExW(LPOSVERSIONINFOW info);

// Test hook: the major and minor version GetVersionExW answers (major 0
// restores 5.2).
void SetVersionForTests(DWORD major, DWORD minor);
