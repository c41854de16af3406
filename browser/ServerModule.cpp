#include "browser/ServerModule.h"

#include <atomic>

#include "browser/IEMenuExtent.h"
#include "browser/PExplHelper.h"
#include "browser/PagelinkGuids.h"
#include "browser/PagelinkIds.h"
#include "platform/Module.h"
#include "platform/Registry.h"
#include "platform/com/RegistryScript.h"
#include "platform/com/TypeLibrary.h"

namespace {

std::atomic<LONG> g_locks{0};

using CreateFunction = IUnknown* (*)(IUnknown* outer);

// The class object of one class: lives as long as the library.
class CMenuExtensionFactory final : public IClassFactory {
public:
  explicit CMenuExtensionFactory(CreateFunction create) : m_create(create) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    // An aggregating object must ask for the inner IUnknown.
    if (outer != nullptr && !IsEqualIID(iid, IID_IUnknown))
      return CLASS_E_NOAGGREGATION;
    IUnknown* inner = m_create(outer);
    if (inner == nullptr)
      return E_OUTOFMEMORY;
    const HRESULT result = inner->QueryInterface(iid, object);
    inner->Release();
    return result;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      LockServerModule();
    else
      UnlockServerModule();
    return S_OK;
  }

private:
  CreateFunction m_create;
};

CMenuExtensionFactory g_explorerFactory(&CPExplHelper::Create);
CMenuExtensionFactory g_browserFactory(&CIEMenuExtent::Create);

// The count of packages using the library, 0 when none is recorded (value
// names compare without regard to case).
DWORD SharedUseCount() {
  HKEY shared = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_ALL_ACCESS, &shared) != ERROR_SUCCESS)
    return 0;
  DWORD type = 0;
  DWORD count = 0;
  DWORD size = sizeof(count);
  const bool read = RegQueryValueExW(shared, kInstalledPath, nullptr, &type, reinterpret_cast<BYTE*>(&count),
                                     &size) == ERROR_SUCCESS &&
                    type == REG_DWORD && size == sizeof(count);
  RegCloseKey(shared);
  return read ? count : 0;
}

}  // namespace

HMODULE ServerModule() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&g_locks), &self);
  return self;
}

void LockServerModule() { ++g_locks; }
void UnlockServerModule() { --g_locks; }
LONG ServerLockCount() { return g_locks; }

HRESULT ServerGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (IsEqualCLSID(clsid, CLSID_PExplHelper))
    return g_explorerFactory.QueryInterface(iid, object);
  if (IsEqualCLSID(clsid, CLSID_IEMenuExtent))
    return g_browserFactory.QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerCanUnloadNow() { return g_locks == 0 ? S_OK : S_FALSE; }

HRESULT ServerRegister() {
  HMODULE self = ServerModule();
  for (const UINT script : {IDR_PEXPLHELPER, IDR_IEMENUEXTENT}) {
    const HRESULT result = UpdateRegistryFromResource(self, script, TRUE);
    if (FAILED(result))
      return result;
  }
  return RegisterTypeLibraryResource(self, IDR_TYPELIB);
}

HRESULT ServerUnregister() {
  if (SharedUseCount() > 1)
    return S_OK;
  HMODULE self = ServerModule();
  UpdateRegistryFromResource(self, IDR_PEXPLHELPER, FALSE);
  UpdateRegistryFromResource(self, IDR_IEMENUEXTENT, FALSE);
  UnregisterTypeLibraryResource(self, IDR_TYPELIB);
  return S_OK;
}
