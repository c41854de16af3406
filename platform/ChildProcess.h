// Starting other programs by their device path, and waiting for them.
#pragma once

#include "platform/File.h"
#include "platform/Types.h"

#include <string>
#include <vector>

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts the program at the device path `application` with every word of
// the command line as an argument, or, when it is null, the program named by
// the command line's first word with the words after it (split as
// GetCommandLineW joins them). Both handles of `information` can be waited on and are
// signalled when the program has ended; close both. FALSE with
// ERROR_FILE_NOT_FOUND when the program is not there or cannot run. The
// device's browser, help viewer and mail program start their desktop
// stand-ins (platform/DevicePrograms.h); every start is logged there. The
// security, inheritance, flags, environment, folder and start-up
// information are accepted and not used.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentFolder, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information);
// STILL_ACTIVE while it runs; the exit status, or 128 + the signal number
// for a program ended by a signal.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// The words of a command line, split by the rules GetCommandLineW joins by.
void SplitCommandLine(const std::u16string& line, std::vector<std::u16string>& words);
