// Pages of the address space (VirtualAlloc) and local memory blocks
// (LocalAlloc).
#pragma once

#include "platform/Error.h"
#include "platform/Types.h"

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_DECOMMIT = 0x4000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// MEM_RESERVE takes a range of pages (at `address` rounded down to a page
// when given, else where the system finds room) that holds nothing yet;
// MEM_COMMIT makes pages of a reserved range usable, zero at their first
// commit and unchanged when committed again; both at once (or MEM_COMMIT
// with a null address) do the two. The size is rounded up to whole pages.
// Protections: PAGE_READWRITE, PAGE_READONLY, PAGE_NOACCESS. Null with
// ERROR_INVALID_ADDRESS for a commit outside a reserved range,
// ERROR_NOT_ENOUGH_MEMORY when the system refuses, ERROR_INVALID_PARAMETER
// for other types or protections. Answers the first page.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_DECOMMIT gives the pages of a committed range back (a later commit
// finds them zero); MEM_RELEASE, with the address that VirtualAlloc
// answered and size 0, gives back the whole range. FALSE with
// ERROR_INVALID_PARAMETER or ERROR_INVALID_ADDRESS for anything else.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// A block of the process heap (so the allocation-failure hook reaches it);
// the handle is the block's address. Only fixed blocks: null with
// ERROR_INVALID_PARAMETER for other flags, ERROR_NOT_ENOUGH_MEMORY when
// refused.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null when freed (also for null); the handle itself, with
// ERROR_INVALID_HANDLE, for a block of a private heap.
HLOCAL LocalFree(HLOCAL block);
// The size asked for a block; 0 with ERROR_INVALID_HANDLE for null or a
// block of a private heap.
SIZE_T LocalSize(HLOCAL block);
