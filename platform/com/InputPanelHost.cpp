#include "platform/com/InputPanelHost.h"

#include <map>

#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr int kPanelHeight = 80;
constexpr WCHAR kPlainKeysClass[] = u"KestrelonPlainKeys";

// The panel's place when the method names none: the full width of the
// screen, just above the menu bar.
RECT DefaultPanelRect() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYMENU);
  return RECT{0, bottom - kPanelHeight, width, bottom};
}

LPARAM KeyData(bool up) { return up ? static_cast<LPARAM>(0xC0000001u) : 1; }

void Deliver(UINT message, WPARAM wParam, bool up) {
  HWND focus = GetFocus();
  if (focus != nullptr)
    SendMessageW(focus, message, wParam, KeyData(up));
}

class CPanelCallback final : public IIMCallback2 {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IIMCallback) || IsEqualIID(iid, IID_IIMCallback2)) {
      *object = static_cast<IIMCallback2*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The host owns the callback for as long as it runs.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SetImInfo(IMINFO* info) override;
  HRESULT SendVirtualKey(BYTE virtualKey, DWORD flags) override {
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    Deliver(up ? WM_KEYUP : WM_KEYDOWN, virtualKey, up);
    return S_OK;
  }
  HRESULT SendCharEvents(UINT virtualKey, UINT keyFlags, UINT count, UINT* shiftStates,
                         UINT* characters) override {
    if (count != 0 && characters == nullptr)
      return E_POINTER;
    const bool up = (keyFlags & KEY_STATE_UP) != 0;
    if (up) {
      if (virtualKey != 0)
        Deliver(WM_KEYUP, virtualKey, true);
      return S_OK;
    }
    if (virtualKey != 0)
      Deliver(WM_KEYDOWN, virtualKey, false);
    for (UINT i = 0; i < count; ++i) {
      if (shiftStates != nullptr && (shiftStates[i] & KEY_STATE_UP) != 0)
        continue;
      Deliver(WM_CHAR, characters[i], false);
    }
    return S_OK;
  }
  HRESULT SendString(WCHAR* text, DWORD count) override {
    if (count != 0 && text == nullptr)
      return E_POINTER;
    for (DWORD i = 0; i < count; ++i)
      Deliver(WM_CHAR, text[i], false);
    return S_OK;
  }
  HRESULT SendAlternatives2(void*) override { return E_NOTIMPL; }
};

// The built-in standard keyboard: four rows of keys drawn in its window;
// a tap types the key's character through the callback.
constexpr const char16_t* kRows[] = {u"1234567890", u"qwertyuiop", u"asdfghjkl\b", u"zxcvbnm,. "};
constexpr int kRowCount = 4;
constexpr int kColumnCount = 10;

LRESULT PlainKeysProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CPlainKeyboard final : public IInputMethod2 {
public:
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
    RECT area{};
    GetClientRect(panel, &area);
    m_window = CreateWindowExW(0, kPlainKeysClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom,
                               panel, nullptr, nullptr, nullptr);
    if (m_window == nullptr)
      return E_FAIL;
    SetWindowLongW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return S_OK;
  }
  HRESULT Deselect() override {
    if (m_window != nullptr)
      DestroyWindow(m_window);
    m_window = nullptr;
    return S_OK;
  }
  HRESULT Showing() override { return S_OK; }
  HRESULT Hiding() override { return S_OK; }
  HRESULT GetInfo(IMINFO* info) override {
    if (info == nullptr)
      return E_POINTER;
    info->hImageNarrow = nullptr;
    info->hImageWide = nullptr;
    info->iNarrow = 0;
    info->iWide = 0;
    info->fdwFlags = SIPF_DOCKED;
    info->rcSipRect = DefaultPanelRect();
    return S_OK;
  }
  HRESULT ReceiveSipInfo(SIPINFO*) override { return S_OK; }
  HRESULT RegisterCallback(IIMCallback* callback) override {
    m_callback = callback;
    return S_OK;
  }
  HRESULT GetImData(DWORD, void*) override { return E_NOTIMPL; }
  HRESULT SetImData(DWORD, void*) override { return S_OK; }
  HRESULT UserOptionsDlg(HWND) override { return S_OK; }
  HRESULT SetIMMActiveContext(HWND, BOOL, DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT RegisterCallback2(IIMCallback2* callback) override {
    m_callback = callback;
    return S_OK;
  }

  // The key under a point of the window; 0 for none.
  char16_t KeyAt(HWND window, int x, int y) const {
    RECT area{};
    GetClientRect(window, &area);
    if (area.right <= 0 || area.bottom <= 0 || x < 0 || y < 0 || x >= area.right || y >= area.bottom)
      return 0;
    const int row = y * kRowCount / area.bottom;
    const int column = x * kColumnCount / area.right;
    return kRows[row][column];
  }
  void Tap(HWND window, int x, int y) {
    const char16_t key = KeyAt(window, x, y);
    if (key == 0 || m_callback == nullptr)
      return;
    UINT character = key;
    UINT virtualKey = key;
    if (key >= u'a' && key <= u'z')
      virtualKey = key - u'a' + u'A';
    else if (key == u',' || key == u'.')
      virtualKey = key == u',' ? 0xBC : 0xBE;
    UINT state = KEY_STATE_PRESS;
    m_callback->SendCharEvents(virtualKey, KEY_STATE_PRESS, 1, &state, &character);
    state = KEY_STATE_RELEASE;
    m_callback->SendCharEvents(virtualKey, KEY_STATE_RELEASE, 1, &state, &character);
  }
  static void Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT area{};
    GetClientRect(window, &area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < kRowCount; ++row) {
      for (int column = 0; column < kColumnCount; ++column) {
        const RECT key{column * area.right / kColumnCount, row * area.bottom / kRowCount,
                       (column + 1) * area.right / kColumnCount, (row + 1) * area.bottom / kRowCount};
        FrameRect(dc, &key, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const char16_t label = kRows[row][column] == u'\b' ? u'<' : kRows[row][column];
        TextOutW(dc, key.left + 3, key.top + 2, &label, 1);
      }
    }
    EndPaint(window, &paint);
  }

private:
  ULONG m_references = 0;
  HWND m_window = nullptr;
  IIMCallback* m_callback = nullptr;  // no reference, as the device's methods hold it
};

LRESULT PlainKeysProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* keyboard = reinterpret_cast<CPlainKeyboard*>(GetWindowLongW(window, GWLP_USERDATA));
  switch (message) {
  case WM_PAINT:
    CPlainKeyboard::Paint(window);
    return 0;
  case WM_LBUTTONDOWN:
    if (keyboard != nullptr)
      keyboard->Tap(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return 0;
  case WM_MOUSEACTIVATE:
    return MA_NOACTIVATE;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

class CPlainKeyboardFactory final : public IClassFactory {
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
    auto* keyboard = new CPlainKeyboard;
    keyboard->AddRef();
    const HRESULT result = keyboard->QueryInterface(iid, object);
    keyboard->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

struct SHost {
  bool running = false;
  HINSTANCE instance = nullptr;
  HWND panel = nullptr;
  bool shown = false;
  bool loading = false;
  DWORD factoryCookie = 0;
  CLSID loaded = GUID_NULL;
  IInputMethod* method = nullptr;
  IInputMethod2* method2 = nullptr;
  CPanelCallback callback;
  CPlainKeyboardFactory plainFactory;
  std::map<HWND, WNDPROC> watchedDialogs;  // SIPPREF parents and their procedures
};

SHost& Host() {
  static SHost* host = new SHost;
  return *host;
}

void PlacePanel(const RECT& place) {
  SHost& host = Host();
  MoveWindow(host.panel, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  if (!SipGetInfo(&info))
    return;
  info.rcSipRect = place;
  info.rcVisibleDesktop = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                               (info.fdwFlags & SIPF_ON) != 0 ? place.top
                                                              : GetSystemMetrics(SM_CYSCREEN) -
                                                                    GetSystemMetrics(SM_CYMENU)};
  SipSetInfo(&info);
}

HRESULT CPanelCallback::SetImInfo(IMINFO* info) {
  if (info == nullptr)
    return E_POINTER;
  const RECT& place = info->rcSipRect;
  if (place.right <= place.left || place.bottom <= place.top)
    return E_INVALIDARG;
  PlacePanel(place);
  return S_OK;
}

void Unload() {
  SHost& host = Host();
  if (host.method == nullptr)
    return;
  if (host.shown)
    host.method->Hiding();
  host.method->Deselect();
  if (host.method2 != nullptr)
    host.method2->Release();
  host.method->Release();
  host.method = nullptr;
  host.method2 = nullptr;
  host.loaded = GUID_NULL;
}

// Creates and selects one method; false (with nothing kept) on failure.
bool LoadMethod(REFCLSID clsid) {
  SHost& host = Host();
  IInputMethod2* method2 = nullptr;
  IInputMethod* method = nullptr;
  if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod2,
                                 reinterpret_cast<void**>(&method2)))) {
    method = method2;
    method->AddRef();
  } else if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod,
                                     reinterpret_cast<void**>(&method)))) {
    return false;
  }
  if (method2 != nullptr)
    method2->RegisterCallback2(&host.callback);
  else
    method->RegisterCallback(&host.callback);
  if (FAILED(method->Select(host.panel))) {
    method->Deselect();
    if (method2 != nullptr)
      method2->Release();
    method->Release();
    return false;
  }
  host.method = method;
  host.method2 = method2;
  host.loaded = clsid;
  IMINFO info{};
  info.cbSize = sizeof(IMINFO);
  if (SUCCEEDED(method->GetInfo(&info)) && info.rcSipRect.right > info.rcSipRect.left &&
      info.rcSipRect.bottom > info.rcSipRect.top)
    PlacePanel(info.rcSipRect);
  if (host.shown)
    method->Showing();
  return true;
}

void LoadCurrent() {
  SHost& host = Host();
  host.loading = true;
  Unload();
  CLSID current = CLSID_StandardKeyboard;
  SipGetCurrentIM(&current);
  if (!LoadMethod(current) && !IsEqualCLSID(current, CLSID_StandardKeyboard)) {
    CLSID standard = CLSID_StandardKeyboard;
    SipSetCurrentIM(&standard);
    LoadMethod(standard);
  }
  host.loading = false;
}

void ShowPanel(bool show) {
  SHost& host = Host();
  if (show == host.shown)
    return;
  host.shown = show;
  if (show) {
    if (host.method != nullptr)
      host.method->Showing();
    ShowWindow(host.panel, SW_SHOWNOACTIVATE);
  } else {
    if (host.method != nullptr)
      host.method->Hiding();
    ShowWindow(host.panel, SW_HIDE);
  }
}

void Listen(UINT action) {
  SHost& host = Host();
  if (!host.running || host.loading)
    return;
  if (action == SPI_SETCURRENTIM) {
    CLSID current = GUID_NULL;
    SipGetCurrentIM(&current);
    if (!IsEqualCLSID(current, host.loaded))
      LoadCurrent();
    return;
  }
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  if (SipGetInfo(&info))
    ShowPanel((info.fdwFlags & SIPF_ON) != 0);
}

LRESULT PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE)
    return MA_NOACTIVATE;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A dialog holding a SIPPREF window: its edits raise the panel when they
// get the focus and lower it when they lose it.
LRESULT WatchedDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SHost& host = Host();
  const auto found = host.watchedDialogs.find(window);
  if (found == host.watchedDialogs.end())
    return DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC previous = found->second;
  if (message == WM_COMMAND && lParam != 0) {
    if (HIWORD(wParam) == EN_SETFOCUS)
      SipShowIM(SIPF_ON);
    else if (HIWORD(wParam) == EN_KILLFOCUS)
      SipShowIM(SIPF_OFF);
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

void UnwatchDialog(HWND dialog) {
  SHost& host = Host();
  const auto found = host.watchedDialogs.find(dialog);
  if (found == host.watchedDialogs.end())
    return;
  if (IsWindow(dialog) &&
      GetWindowLongW(dialog, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WatchedDialogProcedure))
    SetWindowLongW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second));
  host.watchedDialogs.erase(found);
}

LRESULT SipPreferenceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SHost& host = Host();
  switch (message) {
  case WM_CREATE: {
    HWND dialog = GetParent(window);
    if (dialog != nullptr && host.watchedDialogs.find(dialog) == host.watchedDialogs.end()) {
      host.watchedDialogs[dialog] = reinterpret_cast<WNDPROC>(GetWindowLongW(dialog, GWLP_WNDPROC));
      SetWindowLongW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedDialogProcedure));
    }
    return 0;
  }
  case WM_DESTROY:
    UnwatchDialog(GetParent(window));
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterHostClass(LPCWSTR name, WNDPROC procedure, HINSTANCE instance) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = procedure;
  cls.hInstance = instance;
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  cls.lpszClassName = name;
  RegisterClassW(&cls);
}

}  // namespace

BOOL StartInputPanelHost(HINSTANCE instance) {
  SHost& host = Host();
  if (host.running)
    return FALSE;
  RegisterHostClass(kInputPanelClass, PanelProcedure, instance);
  RegisterHostClass(kPlainKeysClass, PlainKeysProcedure, instance);
  RegisterHostClass(kSipPreferenceClass, SipPreferenceProcedure, instance);
  const RECT place = DefaultPanelRect();
  // Never activated: a tap on the panel leaves the focus in the program.
  host.panel = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kInputPanelClass, u"", WS_POPUP, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, nullptr, nullptr, instance,
                               nullptr);
  if (host.panel == nullptr) {
    UnregisterClassW(kInputPanelClass, instance);
    UnregisterClassW(kPlainKeysClass, instance);
    UnregisterClassW(kSipPreferenceClass, instance);
    return FALSE;
  }
  host.instance = instance;
  host.running = true;
  host.shown = false;
  CoRegisterClassObject(CLSID_StandardKeyboard, &host.plainFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &host.factoryCookie);
  SetInputPanelListener(&Listen);
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  if (SipGetInfo(&info) && (info.fdwFlags & SIPF_ON) != 0)
    ShowPanel(true);
  LoadCurrent();
  return TRUE;
}

void StopInputPanelHost() {
  SHost& host = Host();
  if (!host.running)
    return;
  SetInputPanelListener(nullptr);
  Unload();
  while (!host.watchedDialogs.empty())
    UnwatchDialog(host.watchedDialogs.begin()->first);
  if (host.factoryCookie != 0)
    CoRevokeClassObject(host.factoryCookie);
  DestroyWindow(host.panel);
  UnregisterClassW(kInputPanelClass, host.instance);
  UnregisterClassW(kPlainKeysClass, host.instance);
  UnregisterClassW(kSipPreferenceClass, host.instance);
  host.panel = nullptr;
  host.factoryCookie = 0;
  host.shown = false;
  host.running = false;
  host.instance = nullptr;
}

HWND GetInputPanelWindow() { return Host().panel; }

CLSID GetLoadedInputMethod() { return Host().loaded; }

HRESULT InputPanelGetInfo(IMINFO* info) {
  SHost& host = Host();
  return host.method == nullptr ? E_UNEXPECTED : host.method->GetInfo(info);
}

HRESULT InputPanelSetImData(DWORD size, void* data) {
  SHost& host = Host();
  return host.method == nullptr ? E_UNEXPECTED : host.method->SetImData(size, data);
}

HRESULT InputPanelOptions(HWND parent) {
  SHost& host = Host();
  return host.method == nullptr ? E_UNEXPECTED : host.method->UserOptionsDlg(parent);
}
