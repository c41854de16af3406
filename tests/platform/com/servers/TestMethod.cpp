// An input method that records the host's calls, places itself through
// the callback on Select, and types on request. Its second class fails
// Select.
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "platform/Module.h"
#include "platform/com/InputMethod.h"
#include "platform/com/RegistryScript.h"
#include "tests/platform/com/servers/TestMethodIds.h"

namespace {

std::atomic<LONG> g_live{0};
std::string g_calls;
IIMCallback* g_callback = nullptr;
HWND g_panel = nullptr;

HMODULE Self() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&g_live), &self);
  return self;
}

void Record(const char* call) {
  g_calls += call;
  g_calls += ';';
}

constexpr RECT kPlace = {10, 200, 230, 280};

class CTestMethod final : public IInputMethod2 {
public:
  explicit CTestMethod(bool failSelect) : m_failSelect(failSelect) { ++g_live; }
  ~CTestMethod() { --g_live; }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IInputMethod) || IsEqualIID(iid, IID_IInputMethod2)) {
      *object = static_cast<IInputMethod2*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0)
      delete this;
    return left;
  }
  HRESULT Select(HWND panel) override {
    Record("Select");
    if (m_failSelect)
      return E_FAIL;
    g_panel = panel;
    if (g_callback != nullptr) {
      IMINFO info{};
      info.cbSize = sizeof(IMINFO);
      info.fdwFlags = SIPF_DOCKED;
      info.rcSipRect = kPlace;
      g_callback->SetImInfo(&info);
    }
    return S_OK;
  }
  HRESULT Deselect() override {
    Record("Deselect");
    g_panel = nullptr;
    return S_OK;
  }
  HRESULT Showing() override {
    Record("Showing");
    return S_OK;
  }
  HRESULT Hiding() override {
    Record("Hiding");
    return S_OK;
  }
  HRESULT GetInfo(IMINFO* info) override {
    Record("GetInfo");
    if (info == nullptr)
      return E_POINTER;
    info->fdwFlags = SIPF_DOCKED;
    info->rcSipRect = kPlace;
    return S_OK;
  }
  HRESULT ReceiveSipInfo(SIPINFO*) override { return S_OK; }
  HRESULT RegisterCallback(IIMCallback* callback) override {
    Record("RegisterCallback");
    g_callback = callback;
    return S_OK;
  }
  HRESULT GetImData(DWORD, void*) override { return S_OK; }
  HRESULT SetImData(DWORD size, void* data) override {
    Record("SetImData");
    static const char16_t kUnload[] = u"Unload";
    if (size > 13 && data != nullptr && std::u16string(static_cast<const char16_t*>(data)) == kUnload)
      Record("Unload");
    return S_OK;
  }
  HRESULT UserOptionsDlg(HWND) override {
    Record("UserOptionsDlg");
    return S_OK;
  }
  HRESULT SetIMMActiveContext(HWND, BOOL, DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT RegisterCallback2(IIMCallback2* callback) override {
    Record("RegisterCallback2");
    g_callback = callback;
    return S_OK;
  }

private:
  std::atomic<ULONG> m_references{1};
  bool m_failSelect;
};

class CTestFactory final : public IClassFactory {
public:
  explicit CTestFactory(bool failSelect) : m_failSelect(failSelect) {}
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
    auto* created = new (std::nothrow) CTestMethod(m_failSelect);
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

private:
  bool m_failSelect;
};

CTestFactory g_factory{false};
CTestFactory g_failingFactory{true};

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (IsEqualCLSID(clsid, CLSID_TestMethod))
    return g_factory.QueryInterface(iid, object);
  if (IsEqualCLSID(clsid, CLSID_FailingMethod))
    return g_failingFactory.QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return g_live == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT DllRegisterServer() { return UpdateRegistryFromResource(Self(), 1, TRUE); }

extern "C" HRESULT DllUnregisterServer() { return UpdateRegistryFromResource(Self(), 1, FALSE); }

extern "C" const char* TestMethodCalls() { return g_calls.c_str(); }

extern "C" void TestMethodClear() { g_calls.clear(); }

extern "C" HWND TestMethodPanel() { return g_panel; }

extern "C" HRESULT TestMethodType(const char16_t* text) {
  if (g_callback == nullptr || g_panel == nullptr)
    return E_UNEXPECTED;
  for (; *text != 0; ++text) {
    UINT character = *text;
    UINT state = KEY_STATE_PRESS;
    HRESULT result = g_callback->SendCharEvents(0, KEY_STATE_PRESS, 1, &state, &character);
    if (FAILED(result))
      return result;
    state = KEY_STATE_RELEASE;
    result = g_callback->SendCharEvents(0, KEY_STATE_RELEASE, 1, &state, &character);
    if (FAILED(result))
      return result;
  }
  return S_OK;
}
