#include "platform/com/TypeLibrary.h"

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

bool ParseTypeLibraryResource(const BYTE* bytes, size_t size, STypeLibraryInfo& info) {
  constexpr size_t kFixed = 4 + 2 + 2 + 16 + 4 + 2 + 2;
  if (bytes == nullptr || size < kFixed || bytes[0] != 'K' || bytes[1] != 'T' || bytes[2] != 'L' ||
      bytes[3] != 'B')
    return false;
  const BYTE* at = bytes + 4;
  info.major = Read16(at);
  info.minor = Read16(at + 2);
  info.libid.Data1 = Read32(at + 4);
  info.libid.Data2 = Read16(at + 8);
  info.libid.Data3 = Read16(at + 10);
  for (int i = 0; i < 8; ++i)
    info.libid.Data4[i] = at[12 + i];
  info.lcid = Read32(at + 20);
  info.flags = Read16(at + 24);
  const size_t length = Read16(at + 26);
  if (length == 0 || length > 255 || size != kFixed + length * 2)
    return false;
  info.name.clear();
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = Read16(bytes + kFixed + i * 2);
    if (unit == 0)
      return false;
    info.name.push_back(unit);
  }
  return true;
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
