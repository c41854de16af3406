// Conversion between 8-bit code pages and UTF-16.
//
// The ANSI code page (CP_ACP) is Windows-1252 (and CP_850 the OEM code page 850) and is converted by fixed
// tables, never by the C locale. Every byte has a UTF-16 unit (the five
// bytes that 1252 leaves undefined stand for U+0081, U+008D, U+008F, U+0090
// and U+009D), so any byte text round-trips; every UTF-16 unit becomes
// exactly one byte, '?' where 1252 has no byte for it.
#pragma once

#include "platform/Types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_1252 = 1252;
// The Western European OEM code page; '?' stands for what it lacks.
inline constexpr UINT CP_850 = 850;

// Returns the number of units written (or needed when wideSize is 0),
// 0 on failure with the last error set. byteCount -1: up to and including
// the terminating NUL.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR wide,
                        int wideSize);

// Returns the number of bytes written (or needed when byteSize is 0),
// 0 on failure. wideCount -1: up to and including the terminating NUL.
// defaultChar replaces '?' when given; *usedDefault tells whether any unit
// had no byte.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR bytes,
                        int byteSize, LPCSTR defaultChar, BOOL* usedDefault);

// The UTF-16 unit of one Windows-1252 byte, and back ('?' -> false).
WCHAR AnsiByteToWide(BYTE byte);
bool WideToAnsiByte(WCHAR unit, BYTE* byte);

// The same for code page 850.
WCHAR Oem850ByteToWide(BYTE byte);
bool WideToOem850Byte(WCHAR unit, BYTE* byte);
