// The component layer: a new object of a class whose server is loaded
// already (the registry is asked on each call, the library is not loaded
// again).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanelHost.h"
#include "platform/com/RegistryScript.h"
#include "platform/com/TypeLibrary.h"
#include "platform/controls/ControlClasses.h"
#include "platform/user/User.h"

namespace {

// The test server's class.
constexpr CLSID kTestObject = {0x8E2C2A10, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

void CoCreateInstanceOfALoadedClass(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kcombenchXXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  SetRegistryFolder(folder.c_str());
  std::u16string server = Utf8ToUtf16(KESTRELON_COM_TEST_SERVER);
  for (char16_t& unit : server) {
    if (unit == u'/')
      unit = u'\\';
  }
  HMODULE module = LoadLibraryW(server.c_str());
  auto registerServer =
      module == nullptr ? nullptr
                        : reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, "DllRegisterServer"));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  void* object = nullptr;
  if (registerServer == nullptr || FAILED(registerServer()) ||
      FAILED(CoCreateInstance(kTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object))) {
    state.SkipWithError("the test server does not register");
  } else {
    static_cast<IUnknown*>(object)->Release();
    for (auto _ : state) {
      CoCreateInstance(kTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
      static_cast<IUnknown*>(object)->Release();
      benchmark::DoNotOptimize(object);
    }
  }
  CoUninitialize();
  if (module != nullptr) {
    UnregisterTypeLibraryResource(module, 1);
    UpdateRegistryFromResource(module, 1, FALSE);
    FreeLibrary(module);
  }
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(CoCreateInstanceOfALoadedClass);

// An input method of the program itself that keeps the host's callback.
constexpr CLSID kBenchMethod = {0x8E2C2A30, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

class CBenchMethod final : public IInputMethod2 {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IInputMethod) || IsEqualIID(iid, IID_IInputMethod2)) {
      *object = static_cast<IInputMethod2*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT Select(HWND) override { return S_OK; }
  HRESULT Deselect() override { return S_OK; }
  HRESULT Showing() override { return S_OK; }
  HRESULT Hiding() override { return S_OK; }
  HRESULT GetInfo(IMINFO*) override { return E_NOTIMPL; }
  HRESULT ReceiveSipInfo(SIPINFO*) override { return S_OK; }
  HRESULT RegisterCallback(IIMCallback* callback) override {
    m_callback = callback;
    return S_OK;
  }
  HRESULT GetImData(DWORD, void*) override { return S_OK; }
  HRESULT SetImData(DWORD, void*) override { return S_OK; }
  HRESULT UserOptionsDlg(HWND) override { return S_OK; }
  HRESULT SetIMMActiveContext(HWND, BOOL, DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT RegisterCallback2(IIMCallback2* callback) override {
    m_callback = callback;
    return S_OK;
  }
  IIMCallback* m_callback = nullptr;
};

class CBenchMethodFactory final : public IClassFactory {
public:
  explicit CBenchMethodFactory(CBenchMethod& method) : m_method(method) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = static_cast<IClassFactory*>(this);
    return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override { return m_method.QueryInterface(iid, object); }
  HRESULT LockServer(BOOL) override { return S_OK; }

private:
  CBenchMethod& m_method;
};

// One character typed through SendCharEvents (press and release) into the
// focused one-line edit, then erased the same way: two characters a round.
void SendCharEventsToTheFocusedEdit(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "ksipbenchXXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  SetRegistryFolder(folder.c_str());
  {
    CHeadlessScreen screen(SIZE{240, 320});
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterControlClasses();
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, (u"CLSID\\" + GuidToString(kBenchMethod) + u"\\IsSIPInputMethod").c_str(), 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    CBenchMethod method;
    CBenchMethodFactory factory(method);
    DWORD cookie = 0;
    CoRegisterClassObject(kBenchMethod, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    CLSID current = kBenchMethod;
    SipSetCurrentIM(&current);
    StartInputPanelHost(nullptr);
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 240, 24, nullptr,
                                nullptr, nullptr, nullptr);
    SetFocus(edit);
    if (method.m_callback == nullptr || GetFocus() != edit) {
      state.SkipWithError("the host did not load the method");
    } else {
      UINT press = KEY_STATE_PRESS;
      UINT release = KEY_STATE_RELEASE;
      UINT letter = u'x';
      UINT back = 8;
      for (auto _ : state) {
        method.m_callback->SendCharEvents(u'X', KEY_STATE_PRESS, 1, &press, &letter);
        method.m_callback->SendCharEvents(u'X', KEY_STATE_RELEASE, 1, &release, &letter);
        method.m_callback->SendCharEvents(8, KEY_STATE_PRESS, 1, &press, &back);
        method.m_callback->SendCharEvents(8, KEY_STATE_RELEASE, 1, &release, &back);
      }
      state.SetItemsProcessed(2 * state.iterations());
    }
    DestroyWindow(edit);
    StopInputPanelHost();
    CoRevokeClassObject(cookie);
    ResetInputPanelState();
    RunThreadEndHooks();
    UnregisterControlClasses();
    CoUninitialize();
  }
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(SendCharEventsToTheFocusedEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
