// Shared memory: page-file-backed file mappings, named so that other
// processes of the user open the same memory.
//
// A named mapping lives in the system's shared memory (POSIX shm) under
// "/kestrelon-<uid>-", the window session that KESTRELON_SESSION names
// followed by '@' (when it names one), and the name, each with every unit
// other than a letter, a digit, '_', '-' and '.' written as '%' and four
// hexadecimal digits, so that two sessions never share a mapping and no
// name can reach a path or another user's objects; a name that would
// become longer than the system allows is replaced by a 128-bit hash of
// it. Names compare with regard to case. The memory goes when the last
// handle of any process to it is closed; a process that ended without
// closing holds nothing.
#pragma once

#include <string>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Memory.h"
#include "platform/Types.h"

inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

// Only the page file (file INVALID_HANDLE_VALUE) backs a mapping; protect
// is PAGE_READWRITE or PAGE_READONLY; the size is not 0. Without a name (or
// with an empty one) the memory is this process's own. A name that exists
// already gives a handle to that memory (its size, not the one asked for)
// with the last error ERROR_ALREADY_EXISTS, else ERROR_SUCCESS. Null with
// ERROR_INVALID_PARAMETER or ERROR_NOT_ENOUGH_MEMORY on failure.
// CloseHandle closes it.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
// The named mapping; null with ERROR_FILE_NOT_FOUND when there is none.
// FILE_MAP_READ gives a handle that maps only for reading.
HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// Maps `bytes` (0: all up to the end) from the offset, a multiple of the
// page size (ERROR_MAPPED_ALIGNMENT otherwise). FILE_MAP_WRITE or
// FILE_MAP_ALL_ACCESS maps for writing, FILE_MAP_READ for reading. Null
// with ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED (a range past the end, or
// writing to a read-only mapping) or ERROR_NOT_ENOUGH_MEMORY. The view
// stays valid after the mapping's handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh,
                     DWORD fileOffsetLow, SIZE_T bytes);
// FALSE with ERROR_INVALID_ADDRESS for an address MapViewOfFile did not
// answer.
BOOL UnmapViewOfFile(LPCVOID baseAddress);

// The bytes a view that MapViewOfFile answered spans; 0 for any other
// address. A reader of memory another process wrote checks against it.
SIZE_T GetMappedViewSize(LPCVOID baseAddress);

// The shared-memory object a mapping name lives under (for tests).
std::string MappingObjectName(LPCWSTR name);
