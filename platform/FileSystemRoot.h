// Where the device's file system lives on this machine, and the test hooks
// of the file calls (platform/File.h).
//
// The device has a single tree rooted at '\'. Here it is a POSIX folder,
// "/" unless a host or a test chooses another one, so that a test can lay
// out a whole device tree in a temporary folder.
#pragma once

#include <string>

#include "platform/Types.h"

// Sets the POSIX folder that stands for '\' (UTF-8; null or "" restores
// "/"). A trailing '/' is dropped.
void SetFileSystemRoot(const char* posixFolder);
// The POSIX folder that stands for '\'.
std::string GetFileSystemRoot();

// Test hook: CreateFileW refuses with ERROR_TOO_MANY_OPEN_FILES while
// `limit` file handles are open (0 = no limit, the default).
void SetOpenHandleLimit(DWORD limit);
DWORD GetOpenHandleLimit();
// Number of file handles open now.
DWORD GetOpenFileHandleCount();

// Test hook, a full disk: after `skip` further WriteFile calls succeed, the
// next `count` calls (count < 0: every one until cleared) write nothing and
// fail with ERROR_WRITE_FAULT.
void SetWriteFailure(long skip, long count);
void ClearWriteFailure();
// Number of writes refused by the hook since the last Set/Clear.
long GetRefusedWrites();

// Sets a write-failure window for the lifetime of the object.
class CWriteFailureScope {
public:
  explicit CWriteFailureScope(long skip = 0, long count = -1) { SetWriteFailure(skip, count); }
  ~CWriteFailureScope() { ClearWriteFailure(); }
  CWriteFailureScope(const CWriteFailureScope&) = delete;
  CWriteFailureScope& operator=(const CWriteFailureScope&) = delete;
};

// Frees the root ("/" again) and the list of open files (file handles
// must be destroyed first: ReleasePlatformObjects). Only for the end of
// the platform (ReleasePlatformState).
void ReleaseFileState();

// The POSIX path a Windows-style path resolves to (folders and the last
// name found without regard to case); false when a folder on the way is
// missing.
bool MapToPosixPath(LPCWSTR path, std::string& posix);
