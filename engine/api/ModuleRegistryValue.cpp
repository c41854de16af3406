#include "engine/api/ModuleRegistryValue.h"

#include "platform/Error.h"
#include "platform/Registry.h"

namespace {

constexpr DWORD kValueRoom = 2048;

}  // namespace

CWideString ModuleRegistryValueName(const CWideString& modulePath, const CWideString& valueName) {
  CWideString name(u"MTAPI\\Servers\\");
  const int32_t length = modulePath.GetLength();
  for (int32_t i = 0; i < length; ++i) {
    WCHAR unit = modulePath.CharAt(i);
    name.AppendChar(unit == u'\\' ? u'/' : unit);
  }
  name.AppendChar(u'\\');
  name.Append(valueName);
  return name;
}

CWideString ModuleRegistryValue(const CWideString& modulePath, const CWideString& valueName) {
  const CWideString name = ModuleRegistryValueName(modulePath, valueName);
  // Room for the data and one NUL unit after it, whatever the data holds.
  WCHAR data[kValueRoom / sizeof(WCHAR) + 1] = {};
  DWORD size = kValueRoom;
  DWORD type = REG_NONE;
  if (RegQueryValueExW(HKEY_CLASSES_ROOT, name.GetText(), nullptr, &type,
                       reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    return CWideString();
  data[size / sizeof(WCHAR)] = 0;
  return CWideString(data);
}
