// Type-library registration from a server's TYPELIB resource.
//
// The resource is this layer's own small description of a library, not a
// full type library, little-endian:
//
//   "KTLB"            4 bytes
//   major, minor      16 bits each, the library's version
//   LIBID             32 + 16 + 16 bits, then 8 bytes (the GUID's fields)
//   lcid              32 bits, the locale (0: neutral)
//   flags             16 bits
//   name length       16 bits, then that many UTF-16 units (1 to 255)
//
// and nothing after it. Registration writes, below
// HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<major>.<minor> (hexadecimal numbers),
// the name as the default value, and the keys FLAGS (the flags in
// decimal), HELPDIR (the module's folder) and <lcid in hex>\win32 (the
// module's path).
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/com/Com.h"

struct STypeLibraryInfo {
  GUID libid;
  WORD major;
  WORD minor;
  DWORD lcid;
  WORD flags;
  std::u16string name;
};

// Reads the resource's bytes; false when they do not have the form above.
bool ParseTypeLibraryResource(const BYTE* bytes, size_t size, STypeLibraryInfo& info);

// The name of the version key: "<major>.<minor>" in hexadecimal.
std::u16string TypeLibraryVersionKey(const STypeLibraryInfo& info);

// Registers the TYPELIB resource `index` (1 for the first library) of the
// loaded library. TYPE_E_INVALIDSTATE when the resource is missing or
// damaged, E_FAIL when the module's path is unknown, the registry's
// failure as HRESULT_FROM_WIN32.
HRESULT RegisterTypeLibraryResource(HMODULE module, WORD index);
// Removes the version key, and the library's key when nothing else is in
// it.
HRESULT UnregisterTypeLibraryResource(HMODULE module, WORD index);
