// Files and directory searches of the device's system interface.
//
// Paths are Windows-style ('\' between names) and live below the file
// system root (platform/FileSystemRoot.h); folders and names are found
// without regard to case, wildcard patterns match without regard to case.
// Sharing modes are honoured between the handles of this process: an open
// that would conflict with an open handle fails with
// ERROR_SHARING_VIOLATION. Files are limited to 32-bit sizes and
// positions here.
#pragma once

#include "platform/Handle.h"
#include "platform/Types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001u;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002u;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001u;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002u;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004u;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020u;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Asynchronous transfers do not exist on the device; the argument must be
// null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// Opens or creates a file. Dispositions: CREATE_NEW fails with
// ERROR_FILE_EXISTS on an existing file, CREATE_ALWAYS empties an existing
// one (last error ERROR_ALREADY_EXISTS, as OPEN_ALWAYS on an existing
// file), OPEN_EXISTING and TRUNCATE_EXISTING fail with
// ERROR_FILE_NOT_FOUND on a missing one. A folder cannot be opened
// (ERROR_ACCESS_DENIED). INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reading at or past the end succeeds with 0 bytes read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               LPOVERLAPPED overlapped);

// Moves the file pointer; answers the new position (low 32 bits, the high
// ones in *distanceToMoveHigh when given) or INVALID_SET_FILE_POINTER with
// the last error set. Without distanceToMoveHigh the distance is a signed
// 32-bit value. A position before the start fails with
// ERROR_INVALID_PARAMETER; one past the end is allowed.
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod);
// The size (low 32 bits; the high ones in *fileSizeHigh when given), or
// INVALID_FILE_SIZE with the last error set.
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);

BOOL DeleteFileW(LPCWSTR fileName);
// Renames or moves a file or folder; fails with ERROR_ALREADY_EXISTS when
// the new name exists.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file
// (with FILE_ATTRIBUTE_READONLY when it cannot be written); the root folder
// answers FILE_ATTRIBUTE_DIRECTORY. INVALID_FILE_ATTRIBUTES when absent.
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// Copies a file's bytes and its permission bits (a program stays one);
// with failIfExists an existing new name fails with ERROR_FILE_EXISTS,
// else it is written over. A folder cannot be copied (ERROR_ACCESS_DENIED).
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
// Removes an empty folder: ERROR_DIR_NOT_EMPTY when it holds anything,
// ERROR_ACCESS_DENIED for a file or the root, ERROR_PATH_NOT_FOUND when
// it is not there.
BOOL RemoveDirectoryW(LPCWSTR pathName);

// Searches a folder for the entries whose names match the last name of the
// pattern ('*' and '?' as wildcards, without regard to case). Entries come
// in byte order of their on-disk names; "." and ".." are not reported.
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches,
// ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData);
BOOL FindClose(HANDLE findFile);
