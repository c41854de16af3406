// Resources of the modules: strings, dialog and menu templates, bitmaps,
// accelerator tables and raw data that each program and library carries.
//
// The resource compiler (tools/rc) turns a resource script into a blob and
// a source file that holds it; linked into a program or a shared library,
// the blob registers itself when the module is loaded, and the module that
// holds it is the one FindResourceW finds it in (the null module is the
// program). A blob is checked whole when it registers: one whose sizes or
// names do not fit its bytes offers no resource.
//
// The blob, little-endian: "KRS1", the resource count (32 bits), then per
// resource its type and its name (each a 16-bit 0 and a 16-bit number, or
// a 16-bit length of 1 to 255 and that many UTF-16 units, upper case), a
// 16-bit language, the data size (32 bits), padding to a multiple of four
// bytes, the data, and padding to a multiple of four again.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

// A number that stands for a resource name or type where a text may stand.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) {
  return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCWSTR name) { return reinterpret_cast<uintptr_t>(name) >> 16 == 0; }

inline LPCWSTR const RT_CURSOR = MAKEINTRESOURCEW(1);
inline LPCWSTR const RT_BITMAP = MAKEINTRESOURCEW(2);
inline LPCWSTR const RT_ICON = MAKEINTRESOURCEW(3);
inline LPCWSTR const RT_MENU = MAKEINTRESOURCEW(4);
inline LPCWSTR const RT_DIALOG = MAKEINTRESOURCEW(5);
inline LPCWSTR const RT_STRING = MAKEINTRESOURCEW(6);
inline LPCWSTR const RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline LPCWSTR const RT_RCDATA = MAKEINTRESOURCEW(10);
inline LPCWSTR const RT_GROUP_ICON = MAKEINTRESOURCEW(14);

// One resource of a registered blob (what an HRSRC stands for).
struct SResourceEntry {
  bool typeIsId;
  WORD typeId;
  const WCHAR* typeName;  // upper case, not NUL-terminated
  WORD typeLength;
  bool nameIsId;
  WORD nameId;
  const WCHAR* nameName;
  WORD nameLength;
  WORD language;
  const BYTE* data;
  DWORD size;
};

// Checks a blob and counts its resources; false when any size, count or
// name does not fit the bytes (then count is 0). With entries (room for
// count entries, as a first call answered) the entries are filled.
bool ParseResourceBlob(const BYTE* blob, size_t size, uint32_t& count, SResourceEntry* entries);

// A blob that a module carries: made as a static object by the source the
// resource compiler writes, so the blob is known while the module is loaded.
class CResourceBlobRegistration {
public:
  CResourceBlobRegistration(const BYTE* blob, size_t size);
  ~CResourceBlobRegistration();
  CResourceBlobRegistration(const CResourceBlobRegistration&) = delete;
  CResourceBlobRegistration& operator=(const CResourceBlobRegistration&) = delete;

private:
  const BYTE* m_blob;
};

// The resource of the type and name in the module (null: the program);
// names and types are numbers (MAKEINTRESOURCEW) or texts, compared without
// case. Null with ERROR_RESOURCE_TYPE_NOT_FOUND or _NAME_NOT_FOUND.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The data of a found resource (it stays while the module is loaded).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// The string of the number (strings are kept sixteen to a block, block
// number id / 16 + 1). Copies at most max - 1 units and a NUL and answers
// the units copied; with max 0 stores a pointer to the string itself (not
// NUL-terminated) at buffer and answers its length. 0 when there is none.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max);

// The bytes from the address to the end of the registered resource data
// that holds it; 0 when it lies in none. Readers of templates that are
// handed only a pointer bound themselves with it.
size_t ResourceBytesFrom(const void* address);
