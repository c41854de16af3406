// The exported names of Keypad_Es.dll (the component layer's server entry
// points).
#include <string>

#include "keyboard/InputMethodServer.h"
#include "keyboard/KeyboardModule.h"
#include "platform/Registry.h"
#include "platform/com/InputPanel.h"

#define KEYPAD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr char16_t kSharedKey[] = u"Software\\Apps\\Shared";

std::u16string LibraryPath() {
  std::u16string path;
  if (!GetLibraryFileName(TheKeyboardModule().Instance(), path) || path.size() > MAX_PATH)
    return std::u16string();
  return path;
}

void SetDefault(HKEY key, LPCWSTR subKey, const std::u16string& value) {
  HKEY child = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &child,
                      &disposition) != ERROR_SUCCESS)
    return;
  RegSetValueExW(child, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(child);
}

void SetString(HKEY key, LPCWSTR name, const std::u16string& value) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}


}  // namespace

KEYPAD_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(clsid, TheKeyboardModule().GetClsid()))
    return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) CInputMethodFactory;
  if (factory == nullptr)
    return E_OUTOFMEMORY;
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}

KEYPAD_EXPORT HRESULT DllCanUnloadNow() { return TheKeyboardModule().ObjectCount() == 0 ? S_OK : S_FALSE; }

KEYPAD_EXPORT HRESULT DllRegisterServer() {
  CKeyboardModule& module = TheKeyboardModule();
  const std::u16string id = GuidToString(module.GetClsid());
  const std::u16string path = LibraryPath();
  HKEY classes = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_ALL_ACCESS, &classes) != ERROR_SUCCESS) {
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &classes, &disposition) != ERROR_SUCCESS)
      return S_OK;
  }
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(classes, id.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) == ERROR_SUCCESS) {
    SetString(key, nullptr, module.GetName());
    SetString(key, u"Desc", module.GetDescription());
    SetDefault(key, u"IsSIPInputMethod", u"1");
    SetDefault(key, u"InProcServer32", path);
    SetDefault(key, u"DefaultIcon", path + u",0");
    RegCloseKey(key);
  }
  RegCloseKey(classes);
  return S_OK;
}

KEYPAD_EXPORT HRESULT DllUnregisterServer() {
  CKeyboardModule& module = TheKeyboardModule();
  HKEY shared = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_READ, &shared) == ERROR_SUCCESS) {
    const std::u16string path = LibraryPath();
    DWORD type = 0;
    DWORD count = 0;
    DWORD size = sizeof(count);
    const bool read = RegQueryValueExW(shared, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&count),
                                       &size) == ERROR_SUCCESS &&
                      type == REG_DWORD && size == sizeof(count);
    RegCloseKey(shared);
    if (read && count > 1)
      return S_OK;
  }
  CLSID current = GUID_NULL;
  if (SipGetCurrentIM(&current) && IsEqualCLSID(current, module.GetClsid())) {
    CLSID standard = CLSID_StandardKeyboard;
    SipSetCurrentIM(&standard);
  }
  HKEY classes = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_ALL_ACCESS, &classes) == ERROR_SUCCESS) {
    RegDeleteKeyW(classes, GuidToString(module.GetClsid()).c_str());
    RegCloseKey(classes);
  }
  return S_OK;
}
