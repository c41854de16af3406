#include "keyboard/InputMethodServer.h"

#include <cstdio>
#include <new>

#include "keyboard/KeyboardModule.h"
#include "keyboard/KeyboardPanel.h"
#include "platform/Clock.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr char16_t kUnload[] = u"Unload";
constexpr DWORD kUnloadDelayMs = 1000;

}  // namespace

std::u16string GuidToString(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  std::u16string out;
  for (const char* c = text; *c != 0; ++c)
    out += static_cast<char16_t>(*c);
  return out;
}

DWORD UnloadThread(LPVOID) {
  Sleep(kUnloadDelayMs);
  FreeLibraryAndExitThread(TheKeyboardModule().Instance(), 0);
}

// --- The class factory ---

CInputMethodFactory::~CInputMethodFactory() {
  if (m_method != nullptr)
    m_method->Release();
}

HRESULT CInputMethodFactory::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    AddRef();
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CInputMethodFactory::AddRef() { return static_cast<ULONG>(++m_references); }

ULONG CInputMethodFactory::Release() {
  const LONG left = --m_references;
  if (left == 0)
    delete this;
  return static_cast<ULONG>(left);
}

HRESULT CInputMethodFactory::CreateInstance(IUnknown*, REFIID iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (m_method == nullptr) {
    m_method = new (std::nothrow) CInputMethod;
    if (m_method == nullptr)
      return E_OUTOFMEMORY;
    m_method->AddRef();
  }
  return m_method->QueryInterface(iid, object);
}

HRESULT CInputMethodFactory::LockServer(BOOL lock) {
  if (lock)
    InterlockedIncrement(&TheKeyboardModule().ObjectCount());
  else
    InterlockedDecrement(&TheKeyboardModule().ObjectCount());
  return S_OK;
}

// --- The input-method object ---

CInputMethod::CInputMethod() { ++TheKeyboardModule().ObjectCount(); }
CInputMethod::~CInputMethod() { --TheKeyboardModule().ObjectCount(); }

HRESULT CInputMethod::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IInputMethod2) || IsEqualIID(iid, IID_IInputMethod) || IsEqualIID(iid, IID_IUnknown)) {
    *object = static_cast<IInputMethod2*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CInputMethod::AddRef() { return static_cast<ULONG>(++m_references); }

ULONG CInputMethod::Release() {
  const LONG left = --m_references;
  if (left == 0)
    delete this;
  return static_cast<ULONG>(left);
}

HRESULT CInputMethod::Select(HWND panel) {
  CKeyboardModule& module = TheKeyboardModule();
  WNDCLASSW cls{};
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = &CKeyboardModule::WindowThunk;
  cls.hInstance = module.Instance();
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  cls.lpszClassName = module.GetName();
  const ATOM atom = RegisterClassW(&cls);
  module.SetClassAtom(atom);
  CPanelBase* current = module.CurrentPanel();
  HWND window = CreateWindowExW(WS_EX_TOPMOST, atom != 0 ? MAKEINTATOM(atom) : module.GetName(), u"", WS_CHILD, 0, 0,
                                current->GetWidth(), current->GetHeight(), panel, nullptr, module.Instance(), &module);
  module.SetWindow(window);
  module.Select();
  module.PlaceWindow();
  return S_OK;
}

HRESULT CInputMethod::Deselect() {
  CKeyboardModule& module = TheKeyboardModule();
  module.Deselect();
  if (module.Window() != nullptr)
    DestroyWindow(module.Window());
  module.SetWindow(nullptr);
  if (module.ClassAtom() != 0)
    UnregisterClassW(MAKEINTATOM(module.ClassAtom()), module.Instance());
  module.SetClassAtom(0);
  return S_OK;
}

HRESULT CInputMethod::Showing() {
  CKeyboardModule& module = TheKeyboardModule();
  HWND window = module.Window();
  if (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0)
    return S_OK;
  if (module.GetSettings().Reload())
    module.ResetPanels();
  if (window != nullptr)
    ShowWindow(window, SW_SHOW);
  module.Showing();
  return S_OK;
}

HRESULT CInputMethod::Hiding() {
  CKeyboardModule& module = TheKeyboardModule();
  module.Hiding();
  if (module.Window() != nullptr)
    ShowWindow(module.Window(), SW_HIDE);
  return S_OK;
}

HRESULT CInputMethod::GetInfo(IMINFO* info) {
  if (info == nullptr)
    return E_POINTER;
  CKeyboardModule& module = TheKeyboardModule();
  HWND window = module.Window();
  info->hImageNarrow = module.NarrowImages();
  info->hImageWide = module.WideImages();
  info->iNarrow = 0;
  info->iWide = 0;
  info->fdwFlags =
      SIPF_DOCKED | (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0 ? SIPF_ON : 0);
  module.GetKeyboardRect(info->rcSipRect);
  return S_OK;
}

HRESULT CInputMethod::ReceiveSipInfo(SIPINFO*) { return S_OK; }

HRESULT CInputMethod::RegisterCallback(IIMCallback* callback) {
  TheKeyboardModule().SetCallback(callback);
  TheKeyboardModule().PlaceWindow();
  return S_OK;
}

HRESULT CInputMethod::RegisterCallback2(IIMCallback2* callback) {
  TheKeyboardModule().SetCallback(callback);
  TheKeyboardModule().PlaceWindow();
  return S_OK;
}

HRESULT CInputMethod::GetImData(DWORD, void*) { return S_OK; }

HRESULT CInputMethod::SetImData(DWORD size, void* data) {
  if (size <= 13 || data == nullptr)
    return S_OK;
  // Read no further than the size given.
  const auto* text = static_cast<const char16_t*>(data);
  const DWORD units = size / sizeof(char16_t);
  std::u16string given;
  for (DWORD i = 0; i < units && text[i] != 0; ++i)
    given += text[i];
  if (given != kUnload)
    return S_OK;
  if (HANDLE thread = CreateThread(nullptr, 0, &UnloadThread, nullptr, 0, nullptr))
    CloseHandle(thread);
  return S_OK;
}

HRESULT CInputMethod::UserOptionsDlg(HWND parent) {
  CKeyboardModule& module = TheKeyboardModule();
  if (module.GetSettings().Reload())
    module.ResetPanels();
  if (module.ShowOptionsDialog(parent))
    module.ResetPanels();
  return S_OK;
}

HRESULT CInputMethod::SetIMMActiveContext(HWND, BOOL, DWORD, DWORD, DWORD) { return S_OK; }
