// Modules of the process.
#pragma once

#include "platform/Types.h"

using HMODULE = HANDLE;
using HINSTANCE = HANDLE;

// The full Windows-style path of the module's file; a null module is the
// host program. The path is the program's POSIX path below the file system
// root (platform/FileSystemRoot.h) with '\' for '/'. Answers the number of
// units stored without the NUL; a buffer that is too small receives the
// start of the path, NUL-terminated, and the answer is size with
// ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_INVALID_HANDLE for any module
// other than the host program.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Test hook: the path that GetModuleFileNameW answers for the host program
// (Windows-style; null restores the real one).
void SetModuleFileNameForTests(LPCWSTR path);
