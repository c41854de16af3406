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
// and then either nothing or the library's interfaces:
//
//   count             16 bits (1 to 64)
//   for each: IID     as the LIBID
//             flags   16 bits (TYPEFLAG_ values: dual, dispatchable ...)
//             name    16-bit length (1 to 255), then its UTF-16 units
//
// and nothing after them. Registration writes, below
// HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<major>.<minor> (hexadecimal numbers),
// the name as the default value, and the keys FLAGS (the flags in
// decimal), HELPDIR (the module's folder) and <lcid in hex>\win32 (the
// module's path); and for each interface HKEY_CLASSES_ROOT\Interface\{IID}
// with its name, and its TypeLib key naming the library (value Version).
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/com/Com.h"

inline constexpr WORD TYPEFLAG_FDUAL = 0x0040;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

struct STypeInterfaceInfo {
  IID iid;
  WORD flags;
  std::u16string name;
};

struct STypeLibraryInfo {
  GUID libid;
  WORD major;
  WORD minor;
  DWORD lcid;
  WORD flags;
  std::u16string name;
  std::vector<STypeInterfaceInfo> interfaces;
};

inline constexpr IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The description of one interface of a type library.
class ITypeInfo : public IUnknown {
public:
  virtual HRESULT GetInterfaceId(IID* iid) = 0;
  // TYPEFLAG_ values.
  virtual HRESULT GetTypeFlags(WORD* flags) = 0;
  // Copies at most room - 1 units and a NUL; E_POINTER for a null name or
  // room 0, S_FALSE when the name was cut.
  virtual HRESULT GetName(LPWSTR name, UINT room) = 0;
  virtual HRESULT GetLibrary(GUID* libid, WORD* major, WORD* minor) = 0;

protected:
  ~ITypeInfo() = default;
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
// it, and the interfaces' keys.
HRESULT UnregisterTypeLibraryResource(HMODULE module, WORD index);
// The description of the interface `iid` of the TYPELIB resource `index`:
// TYPE_E_INVALIDSTATE when the resource is missing or damaged,
// TYPE_E_ELEMENTNOTFOUND when it does not describe the interface, E_POINTER
// for a null info (*info is null on failure).
HRESULT LoadTypeInfoFromResource(HMODULE module, WORD index, REFIID iid, ITypeInfo** info);
