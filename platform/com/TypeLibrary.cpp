#include "platform/com/TypeLibrary.h"

#include <atomic>
#include <new>

#include "platform/Registry.h"
#include "platform/Resource.h"

namespace {

uint16_t Read16(const BYTE* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Read32(const BYTE* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

std::u16string Hex(DWORD value) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

std::u16string Decimal(DWORD value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

HRESULT ReadResource(HMODULE module, WORD index, STypeLibraryInfo& info) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(index), u"TYPELIB");
  if (found == nullptr)
    return TYPE_E_INVALIDSTATE;
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  try {
    if (!ParseTypeLibraryResource(bytes, SizeofResource(module, found), info))
      return TYPE_E_INVALIDSTATE;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

LONG SetText(HKEY parent, const std::u16string& subKey, const std::u16string& text) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(parent, subKey.empty() ? nullptr : subKey.c_str(), 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS)
    return result;
  result = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return result;
}

}  // namespace

namespace {

GUID ReadGuid(const BYTE* at) {
  GUID guid;
  guid.Data1 = Read32(at);
  guid.Data2 = Read16(at + 4);
  guid.Data3 = Read16(at + 6);
  for (int i = 0; i < 8; ++i)
    guid.Data4[i] = at[8 + i];
  return guid;
}

// A 16-bit length and that many units, none of them NUL, 1 to 255 of them.
bool ReadName(const BYTE* bytes, size_t size, size_t& at, std::u16string& name) {
  if (size - at < 2)
    return false;
  const size_t length = Read16(bytes + at);
  at += 2;
  if (length == 0 || length > 255 || (size - at) / 2 < length)
    return false;
  name.clear();
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = Read16(bytes + at + i * 2);
    if (unit == 0)
      return false;
    name.push_back(unit);
  }
  at += length * 2;
  return true;
}

constexpr size_t kMaxInterfaces = 64;

}  // namespace

bool ParseTypeLibraryResource(const BYTE* bytes, size_t size, STypeLibraryInfo& info) {
  constexpr size_t kFixed = 4 + 2 + 2 + 16 + 4 + 2;
  if (bytes == nullptr || size < kFixed || bytes[0] != 'K' || bytes[1] != 'T' || bytes[2] != 'L' ||
      bytes[3] != 'B')
    return false;
  const BYTE* at = bytes + 4;
  info.major = Read16(at);
  info.minor = Read16(at + 2);
  info.libid = ReadGuid(at + 4);
  info.lcid = Read32(at + 20);
  info.flags = Read16(at + 24);
  size_t offset = kFixed;
  if (!ReadName(bytes, size, offset, info.name))
    return false;
  info.interfaces.clear();
  if (offset == size)
    return true;
  if (size - offset < 2)
    return false;
  const size_t count = Read16(bytes + offset);
  offset += 2;
  if (count == 0 || count > kMaxInterfaces)
    return false;
  for (size_t i = 0; i < count; ++i) {
    if (size - offset < 18)
      return false;
    STypeInterfaceInfo entry;
    entry.iid = ReadGuid(bytes + offset);
    entry.flags = Read16(bytes + offset + 16);
    offset += 18;
    if (!ReadName(bytes, size, offset, entry.name))
      return false;
    info.interfaces.push_back(std::move(entry));
  }
  return offset == size;
}

std::u16string TypeLibraryVersionKey(const STypeLibraryInfo& info) {
  return Hex(info.major) + u"." + Hex(info.minor);
}

HRESULT RegisterTypeLibraryResource(HMODULE module, WORD index) {
  try {
    STypeLibraryInfo info;
    HRESULT read = ReadResource(module, index, info);
    if (FAILED(read))
      return read;
    std::u16string path;
    if (!GetLibraryFileName(module, path))
      return E_FAIL;
    const size_t slash = path.rfind(u'\\');
    const std::u16string folder = slash == std::u16string::npos ? u"" : path.substr(0, slash);
    const std::u16string version =
        u"TypeLib\\" + GuidToString(info.libid) + u"\\" + TypeLibraryVersionKey(info);
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, version.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
      return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    result = SetText(key, u"", info.name);
    if (result == ERROR_SUCCESS)
      result = SetText(key, u"FLAGS", Decimal(info.flags));
    if (result == ERROR_SUCCESS)
      result = SetText(key, u"HELPDIR", folder);
    if (result == ERROR_SUCCESS)
      result = SetText(key, Hex(info.lcid) + u"\\win32", path);
    RegCloseKey(key);
    const std::u16string versionText = Hex(info.major) + u"." + Hex(info.minor);
    for (const STypeInterfaceInfo& entry : info.interfaces) {
      if (result != ERROR_SUCCESS)
        break;
      const std::u16string interfaceKey = u"Interface\\" + GuidToString(entry.iid);
      result = SetText(HKEY_CLASSES_ROOT, interfaceKey, entry.name);
      if (result == ERROR_SUCCESS)
        result = SetText(HKEY_CLASSES_ROOT, interfaceKey + u"\\TypeLib", GuidToString(info.libid));
      if (result == ERROR_SUCCESS) {
        HKEY typeLib = nullptr;
        result = RegOpenKeyExW(HKEY_CLASSES_ROOT, (interfaceKey + u"\\TypeLib").c_str(), 0, KEY_ALL_ACCESS,
                               &typeLib);
        if (result == ERROR_SUCCESS) {
          result = RegSetValueExW(typeLib, u"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(versionText.c_str()),
                                  static_cast<DWORD>((versionText.size() + 1) * sizeof(WCHAR)));
          RegCloseKey(typeLib);
        }
      }
    }
    return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT UnregisterTypeLibraryResource(HMODULE module, WORD index) {
  try {
    STypeLibraryInfo info;
    HRESULT read = ReadResource(module, index, info);
    if (FAILED(read))
      return read;
    for (const STypeInterfaceInfo& entry : info.interfaces) {
      const LONG removed = RegDeleteKeyW(HKEY_CLASSES_ROOT, (u"Interface\\" + GuidToString(entry.iid)).c_str());
      if (removed != ERROR_SUCCESS && removed != static_cast<LONG>(ERROR_FILE_NOT_FOUND))
        return HRESULT_FROM_WIN32(static_cast<DWORD>(removed));
    }
    const std::u16string library = u"TypeLib\\" + GuidToString(info.libid);
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CLASSES_ROOT, library.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (result == static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      return S_OK;
    if (result != ERROR_SUCCESS)
      return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    result = RegDeleteKeyW(key, TypeLibraryVersionKey(info).c_str());
    if (result == static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      result = ERROR_SUCCESS;
    DWORD subKeys = 0;
    DWORD values = 0;
    if (result == ERROR_SUCCESS)
      result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (result == ERROR_SUCCESS && subKeys == 0 && values == 0)
      result = RegDeleteKeyW(HKEY_CLASSES_ROOT, library.c_str());
    return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

namespace {

class CTypeInfo final : public TComObject<ITypeInfo, IID_ITypeInfo> {
public:
  CTypeInfo(const STypeLibraryInfo& library, const STypeInterfaceInfo& entry)
      : m_libid(library.libid), m_major(library.major), m_minor(library.minor), m_entry(entry) {}

  HRESULT GetInterfaceId(IID* iid) override {
    if (iid == nullptr)
      return E_POINTER;
    *iid = m_entry.iid;
    return S_OK;
  }
  HRESULT GetTypeFlags(WORD* flags) override {
    if (flags == nullptr)
      return E_POINTER;
    *flags = m_entry.flags;
    return S_OK;
  }
  HRESULT GetName(LPWSTR name, UINT room) override {
    if (name == nullptr || room == 0)
      return E_POINTER;
    const size_t copied = m_entry.name.size() < room ? m_entry.name.size() : room - 1;
    m_entry.name.copy(name, copied);
    name[copied] = 0;
    return copied == m_entry.name.size() ? S_OK : S_FALSE;
  }
  HRESULT GetLibrary(GUID* libid, WORD* major, WORD* minor) override {
    if (libid != nullptr)
      *libid = m_libid;
    if (major != nullptr)
      *major = m_major;
    if (minor != nullptr)
      *minor = m_minor;
    return S_OK;
  }

private:
  ~CTypeInfo() = default;

  GUID m_libid;
  WORD m_major;
  WORD m_minor;
  STypeInterfaceInfo m_entry;
};

}  // namespace

HRESULT LoadTypeInfoFromResource(HMODULE module, WORD index, REFIID iid, ITypeInfo** info) {
  if (info == nullptr)
    return E_POINTER;
  *info = nullptr;
  try {
    STypeLibraryInfo library;
    const HRESULT read = ReadResource(module, index, library);
    if (FAILED(read))
      return read;
    for (const STypeInterfaceInfo& entry : library.interfaces) {
      if (IsEqualIID(entry.iid, iid)) {
        *info = new CTypeInfo(library, entry);
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
