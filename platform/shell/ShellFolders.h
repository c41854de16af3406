// The shell's named folders and its request to close programs for memory.
#pragma once

#include "platform/Types.h"

inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;

// Writes the device path of the folder (at most MAX_PATH characters with
// the terminator): "\My Documents", "\Windows" or "\Program Files"; with
// `create`, makes the folder when it is missing. FALSE with
// ERROR_INVALID_PARAMETER for a null buffer or another folder, with the
// file system's error when the folder could not be made.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);

// Asks other programs to close until `memoryWanted` bytes are free. The
// programs here share the machine's memory, so there is nothing to close:
// always TRUE.
BOOL SHCloseApps(DWORD memoryWanted);
