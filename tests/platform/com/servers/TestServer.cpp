// An in-process server with one class: an object that answers 42.
#include <atomic>
#include <new>

#include "platform/Module.h"
#include "platform/com/Com.h"
#include "platform/com/RegistryScript.h"
#include "platform/com/TypeLibrary.h"
#include "tests/platform/com/servers/TestServerIds.h"

namespace {

std::atomic<LONG> g_live{0};

HMODULE Self() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&g_live), &self);
  return self;
}

class CTestObject final : public TComObject<ITestValue, IID_ITestValue> {
public:
  CTestObject() { ++g_live; }
  ~CTestObject() override { --g_live; }
  HRESULT GetValue(LONG* value) override {
    if (value == nullptr)
      return E_POINTER;
    *value = 42;
    return S_OK;
  }
};

class CTestFactory final : public IClassFactory {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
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
    if (outer != nullptr)
      return CLASS_E_NOAGGREGATION;
    auto* created = new (std::nothrow) CTestObject;
    if (created == nullptr)
      return E_OUTOFMEMORY;
    const HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    return result;
  }
  HRESULT LockServer(BOOL lock) override {
    g_live += lock ? 1 : -1;
    return S_OK;
  }
};

CTestFactory g_factory;

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_TestObject))
    return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return g_live == 0 ? S_OK : S_FALSE; }

extern "C" LONG TestServerLiveCount() { return g_live; }

extern "C" HRESULT DllRegisterServer() {
  const HRESULT result = UpdateRegistryFromResource(Self(), 1, TRUE);
  return FAILED(result) ? result : RegisterTypeLibraryResource(Self(), 1);
}

extern "C" HRESULT DllUnregisterServer() {
  const HRESULT result = UnregisterTypeLibraryResource(Self(), 1);
  return FAILED(result) ? result : UpdateRegistryFromResource(Self(), 1, FALSE);
}
