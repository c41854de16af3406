#include "platform/controls/Dialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Error.h"
#include "platform/Resource.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlErrors.h"
#include "platform/controls/DialogItems.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"

namespace {

// What a modal dialog's loop watches.
struct SModalRun {
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner = nullptr;  // enabled again when the dialog ends
};

struct SDialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 0;
  int baseY = 0;
  int defaultId = 0;
  HWND focus = nullptr;  // the item to give the focus back to
  bool ended = false;
  INT_PTR result = 0;
  SModalRun* modal = nullptr;
};

// Dialogs by window. A state is made when the dialog's window is and goes
// at its WM_NCDESTROY.
struct SDialogs {
  std::mutex lock;
  std::unordered_map<HWND, std::unique_ptr<SDialogState>> states;
};

SDialogs& Dialogs() {
  static SDialogs* dialogs = new SDialogs;
  return *dialogs;
}

SDialogState* StateOf(HWND dialog) {
  SDialogs& dialogs = Dialogs();
  std::lock_guard<std::mutex> guard(dialogs.lock);
  auto found = dialogs.states.find(dialog);
  return found != dialogs.states.end() ? found->second.get() : nullptr;
}

void ForgetState(HWND dialog) {
  std::unique_ptr<SDialogState> gone;
  {
    SDialogs& dialogs = Dialogs();
    std::lock_guard<std::mutex> guard(dialogs.lock);
    auto found = dialogs.states.find(dialog);
    if (found == dialogs.states.end())
      return;
    gone = std::move(found->second);
    dialogs.states.erase(found);
  }
  if (gone->ownsFont && gone->font != nullptr)
    DeleteObject(gone->font);
}

// value * numerator / denominator, rounded half away from zero.
int Scaled(int value, int numerator, int denominator) {
  if (denominator == 0)
    return 0;
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool AnswersDirectly(UINT message) {
  switch (message) {
  case WM_INITDIALOG:
  case WM_CTLCOLORMSGBOX:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLORDLG:
  case WM_CTLCOLORSCROLLBAR:
  case WM_CTLCOLORSTATIC:
    return true;
  default:
    return false;
  }
}

// Calls the dialog procedure; true when it handled the message.
bool CallDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  const DWORD error = GetLastError();
  const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  SetLastError(error);
  if (procedure == nullptr)
    return false;
  const INT_PTR handled = procedure(dialog, message, wParam, lParam);
  if (handled == 0)
    return false;
  answer = AnswersDirectly(message) ? handled : (IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0);
  return true;
}

// The dialog's direct child that holds the window (null when none does).
HWND ItemHolding(HWND dialog, HWND window) {
  while (window != nullptr && window != dialog) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0)
      return nullptr;
    HWND parent = GetParent(window);
    if (parent == dialog)
      return window;
    window = parent;
  }
  return nullptr;
}

bool CanTakeFocus(HWND item) { return IsWindowVisible(item) && IsWindowEnabled(item); }

LRESULT DialogCode(HWND item, const MSG* message) {
  return SendMessageW(item, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                      reinterpret_cast<LPARAM>(message));
}

bool IsRadio(HWND item) { return (DialogCode(item, nullptr) & DLGC_RADIOBUTTON) != 0; }

constexpr UINT kEditSetSelection = 0x00B1;  // EM_SETSEL

void FocusItem(HWND item) {
  if (item == nullptr)
    return;
  SetFocus(item);
  if (DialogCode(item, nullptr) & DLGC_HASSETSEL)
    SendMessageW(item, kEditSetSelection, 0, -1);
}

void SaveFocus(HWND dialog) {
  SDialogState* state = StateOf(dialog);
  HWND item = ItemHolding(dialog, GetFocus());
  if (state != nullptr && item != nullptr)
    state->focus = GetFocus();
}

void RestoreFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (focus != nullptr && ItemHolding(dialog, focus) != nullptr)
    return;
  SDialogState* state = StateOf(dialog);
  HWND target = state != nullptr ? state->focus : nullptr;
  if (target == nullptr || ItemHolding(dialog, target) == nullptr || !CanTakeFocus(target))
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target != nullptr)
    FocusItem(target);
}

// The text of an item: a number in a template stands for a resource, which
// the control finds itself from the text 0xFFFF, number.
std::u16string ItemTitle(const SDialogName& title) {
  if (!title.isNumber)
    return title.text;
  std::u16string text;
  text.push_back(static_cast<char16_t>(0xFFFF));
  text.push_back(static_cast<char16_t>(title.number));
  return text;
}

HWND TopLevelOfWindow(HWND window) {
  while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0)
    window = GetParent(window);
  return window;
}

// Makes the dialog from a checked template; null (with the last error)
// when a class is missing or a control fails, with nothing left behind.
HWND MakeDialog(HINSTANCE instance, const void* bytes, size_t size, HWND parent, DLGPROC procedure,
                LPARAM initParam) {
  if (!RegisterControlClasses())
    return nullptr;
  SDialogTemplate tmpl;
  if (!ReadDialogTemplate(bytes, size, tmpl)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Every class first, so that a missing one makes no window at all.
  std::vector<std::u16string> classes;
  for (const SDialogItemTemplate& item : tmpl.items) {
    LPCWSTR name = item.windowClass.isNumber ? ControlClassOfAtom(item.windowClass.number)
                                             : item.windowClass.text.c_str();
    WNDCLASSW known{};
    if (name == nullptr || !GetClassInfoW(instance, name, &known)) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    classes.emplace_back(name);
  }
  std::u16string dialogClass = kDialogClass;
  if (tmpl.windowClass.isNumber || !tmpl.windowClass.text.empty()) {
    LPCWSTR name = tmpl.windowClass.isNumber ? MAKEINTATOM(tmpl.windowClass.number) : tmpl.windowClass.text.c_str();
    WNDCLASSW known{};
    if (!GetClassInfoW(instance, name, &known) || known.cbWndExtra < DLGWINDOWEXTRA) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    dialogClass = known.lpszClassName;
  }

  auto state = std::make_unique<SDialogState>();
  {
    HDC dc = CreateCompatibleDC(nullptr);
    if (tmpl.hasFont) {
      const int height = -Scaled(tmpl.pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
      state->font = CreateFontW(height, 0, 0, 0, tmpl.weight != 0 ? static_cast<int>(tmpl.weight) : FW_NORMAL,
                                tmpl.italic, 0, 0, tmpl.charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, tmpl.face.c_str());
      state->ownsFont = state->font != nullptr;
    }
    if (state->font == nullptr)
      state->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HGDIOBJ old = SelectObject(dc, state->font);
    LONG height = 0;
    state->baseX = static_cast<int>(GdiGetCharDimensions(dc, nullptr, &height));
    state->baseY = static_cast<int>(height);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  if (state->baseX <= 0 || state->baseY <= 0) {
    const LONG units = GetDialogBaseUnits();
    state->baseX = LOWORD(static_cast<DWORD>(units));
    state->baseY = HIWORD(static_cast<DWORD>(units));
  }
  const int baseX = state->baseX;
  const int baseY = state->baseY;
  auto px = [&](int units) { return Scaled(units, baseX, 4); };
  auto py = [&](int units) { return Scaled(units, baseY, 8); };

  const bool child = (tmpl.style & WS_CHILD) != 0;
  DWORD style = tmpl.style & ~WS_VISIBLE;
  DWORD exStyle = tmpl.exStyle;
  if (!child && (tmpl.style & DS_MODALFRAME))
    exStyle |= WS_EX_DLGMODALFRAME;
  HWND owner = child ? parent : TopLevelOfWindow(parent);
  const int clientWidth = px(tmpl.cx);
  const int clientHeight = py(tmpl.cy);
  HWND dialog = CreateWindowExW(exStyle, dialogClass.c_str(), tmpl.title.c_str(), style, 0, 0, clientWidth,
                                clientHeight, owner, nullptr, instance, nullptr);
  if (dialog == nullptr)
    return nullptr;
  SDialogState* kept = state.get();
  {
    // Dialogs whose thread ended went without WM_NCDESTROY: their states
    // go now.
    SDialogs& dialogs = Dialogs();
    std::lock_guard<std::mutex> guard(dialogs.lock);
    for (auto at = dialogs.states.begin(); at != dialogs.states.end();) {
      if (!IsWindow(at->first)) {
        if (at->second->ownsFont && at->second->font != nullptr)
          DeleteObject(at->second->font);
        at = dialogs.states.erase(at);
      } else {
        ++at;
      }
    }
    dialogs.states[dialog] = std::move(state);
  }
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));

  // The frame around the client area the template sizes.
  RECT outer{}, inner{};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  const int width = clientWidth + (outer.right - outer.left) - inner.right;
  const int height = clientHeight + (outer.bottom - outer.top) - inner.bottom;
  POINT at{px(tmpl.x), py(tmpl.y)};
  if (!child) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (tmpl.style & DS_CENTER) {
      at = POINT{work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2};
    } else if ((tmpl.style & DS_ABSALIGN) == 0 && owner != nullptr) {
      ClientToScreen(owner, &at);
    }
    at.x = std::max(work.left, std::min(at.x, work.right - width));
    at.y = std::max(work.top, std::min(at.y, work.bottom - height));
  }
  SetWindowPos(dialog, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

  if (tmpl.hasFont)
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(kept->font), FALSE);
  for (size_t i = 0; i < tmpl.items.size(); ++i) {
    const SDialogItemTemplate& item = tmpl.items[i];
    const std::u16string title = ItemTitle(item.title);
    HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, classes[i].c_str(), title.c_str(),
                                   (item.style | WS_CHILD) & ~WS_POPUP, px(item.x), py(item.y), px(item.cx),
                                   py(item.cy), dialog, reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)),
                                   instance, const_cast<BYTE*>(item.creationData));
    if (control == nullptr) {
      if (tmpl.style & DS_NOFAILCREATE)
        continue;
      const DWORD error = GetLastError();
      DestroyWindow(dialog);
      SetLastError(error != 0 ? error : ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(kept->font), FALSE);
    if ((DialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON) != 0 && kept->defaultId == 0)
      kept->defaultId = static_cast<int>(item.id);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dialog))
    return nullptr;
  if (setFocus != 0 && first != nullptr)
    if (SDialogState* now = StateOf(dialog))
      now->focus = first;
  return dialog;
}

void ShowDialog(HWND dialog, DWORD templateStyle) {
  SDialogState* state = StateOf(dialog);
  if (state == nullptr || state->ended)
    return;
  const bool child = (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) != 0;
  ShowWindow(dialog, child ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (!IsWindow(dialog))
    return;
  if (!child && (templateStyle & DS_SETFOREGROUND))
    SetForegroundWindow(dialog);
  if (GetActiveWindow() == TopLevelOfWindow(dialog))
    RestoreFocus(dialog);
  UpdateWindow(dialog);
}

DWORD TemplateStyle(const void* bytes, size_t size) {
  SDialogTemplate tmpl;
  return ReadDialogTemplate(bytes, size, tmpl) ? tmpl.style : 0;
}

// The bytes a template handed over by pointer may take: the rest of the
// resource that holds it, or (a program's own memory) as far as its
// fields say.
size_t BoundOf(const void* bytes) {
  const size_t inResource = ResourceBytesFrom(bytes);
  return inResource != 0 ? inResource : SIZE_MAX / 2;
}

const void* TemplateResource(HINSTANCE instance, LPCWSTR name, size_t& size) {
  HRSRC found = FindResourceW(instance, name, RT_DIALOG);
  if (found == nullptr)
    return nullptr;
  size = SizeofResource(instance, found);
  return LockResource(LoadResource(instance, found));
}

}  // namespace

HWND CreateDialogIndirectParamSized(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND parent,
                                    DLGPROC procedure, LPARAM initParam) {
  HWND dialog = MakeDialog(instance, dialogTemplate, size, parent, procedure, initParam);
  if (dialog == nullptr)
    return nullptr;
  const DWORD style = TemplateStyle(dialogTemplate, size);
  if (style & WS_VISIBLE)
    ShowDialog(dialog, style);
  return IsWindow(dialog) ? dialog : nullptr;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM initParam) {
  return CreateDialogIndirectParamSized(instance, dialogTemplate, BoundOf(dialogTemplate), parent, procedure,
                                        initParam);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC procedure, LPARAM initParam) {
  size_t size = 0;
  const void* bytes = TemplateResource(instance, name, size);
  if (bytes == nullptr)
    return nullptr;
  return CreateDialogIndirectParamSized(instance, bytes, size, parent, procedure, initParam);
}

INT_PTR DialogBoxIndirectParamSized(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND owner,
                                    DLGPROC procedure, LPARAM initParam) {
  HWND ownerTop = TopLevelOfWindow(owner);
  HWND dialog = MakeDialog(instance, dialogTemplate, size, ownerTop, procedure, initParam);
  if (dialog == nullptr)
    return -1;
  SModalRun run;
  SDialogState* state = StateOf(dialog);
  if (state == nullptr)
    return -1;
  run.ended = state->ended;
  run.result = state->result;
  state->modal = &run;
  if (!run.ended && ownerTop != nullptr && IsWindowEnabled(ownerTop)) {
    EnableWindow(ownerTop, FALSE);
    run.disabledOwner = ownerTop;
  }
  ShowDialog(dialog, TemplateStyle(dialogTemplate, size));
  while (!run.ended && IsWindow(dialog)) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      run.result = 0;
      break;
    }
    if (got < 0)
      break;
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (run.disabledOwner != nullptr && IsWindow(run.disabledOwner))
    EnableWindow(run.disabledOwner, TRUE);
  if (SDialogState* still = StateOf(dialog))
    still->modal = nullptr;
  const bool wasActive = GetActiveWindow() == dialog;
  if (IsWindow(dialog))
    DestroyWindow(dialog);
  if (wasActive && ownerTop != nullptr && IsWindowVisible(ownerTop))
    SetActiveWindow(ownerTop);
  return run.result;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
  return DialogBoxIndirectParamSized(instance, dialogTemplate, BoundOf(dialogTemplate), owner, procedure,
                                     initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM initParam) {
  size_t size = 0;
  const void* bytes = TemplateResource(instance, name, size);
  if (bytes == nullptr)
    return -1;
  return DialogBoxIndirectParamSized(instance, bytes, size, owner, procedure, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  SDialogState* state = StateOf(dialog);
  if (state == nullptr) {
    SetLastError(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (SModalRun* run = state->modal) {
    run->ended = true;
    run->result = result;
    // The owner takes the activation back when the dialog hides.
    if (run->disabledOwner != nullptr && IsWindow(run->disabledOwner))
      EnableWindow(run->disabledOwner, TRUE);
    run->disabledOwner = nullptr;
  }
  ShowWindow(dialog, SW_HIDE);
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (message != WM_NCDESTROY && CallDialogProcedure(dialog, message, wParam, lParam, answer))
    return answer;
  switch (message) {
  case WM_ERASEBKGND: {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
    if (brush == nullptr)
      brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    return 1;
  }
  case WM_CLOSE: {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel == nullptr || IsWindowEnabled(cancel))
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
  }
  case WM_ACTIVATE:
    if (LOWORD(wParam) == WA_INACTIVE)
      SaveFocus(dialog);
    else
      RestoreFocus(dialog);
    return 0;
  case WM_SETFOCUS:
    RestoreFocus(dialog);
    return 0;
  case WM_SHOWWINDOW:
    if (!wParam)
      SaveFocus(dialog);
    return DefWindowProcW(dialog, message, wParam, lParam);
  case DM_GETDEFID: {
    SDialogState* state = StateOf(dialog);
    if (state == nullptr || state->defaultId == 0)
      return 0;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID));
  }
  case DM_SETDEFID: {
    SDialogState* state = StateOf(dialog);
    if (state == nullptr)
      return FALSE;
    auto restyle = [&](int id, DWORD type) {
      HWND button = GetDlgItem(dialog, id);
      if (button == nullptr)
        return;
      const LRESULT code = DialogCode(button, nullptr);
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        SendMessageW(button, BM_SETSTYLE, type, TRUE);
    };
    if (state->defaultId != 0 && state->defaultId != static_cast<int>(wParam))
      restyle(state->defaultId, BS_PUSHBUTTON);
    state->defaultId = static_cast<int>(wParam);
    if (wParam != 0)
      restyle(static_cast<int>(wParam), BS_DEFPUSHBUTTON);
    return TRUE;
  }
  case WM_NEXTDLGCTL: {
    HWND focus = GetFocus();
    HWND target = LOWORD(static_cast<DWORD_PTR>(lParam)) != 0
                      ? reinterpret_cast<HWND>(wParam)
                      : GetNextDlgTabItem(dialog, ItemHolding(dialog, focus), wParam != 0 ? TRUE : FALSE);
    if (target != nullptr && ItemHolding(dialog, target) != nullptr)
      FocusItem(target);
    return 0;
  }
  case WM_GETFONT: {
    SDialogState* state = StateOf(dialog);
    return reinterpret_cast<LRESULT>(state != nullptr ? state->font : nullptr);
  }
  case WM_NCDESTROY: {
    CallDialogProcedure(dialog, message, wParam, lParam, answer);
    ForgetState(dialog);
    return DefWindowProcW(dialog, message, wParam, lParam);
  }
  default:
    return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
  if (message == nullptr || dialog == nullptr || !IsWindow(dialog))
    return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
    return FALSE;
  if (message->message == WM_KEYDOWN) {
    HWND item = ItemHolding(dialog, message->hwnd);
    const LRESULT code = message->hwnd != dialog ? DialogCode(message->hwnd, message) : 0;
    const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    switch (message->wParam) {
    case VK_TAB:
      if (wantsAll || (code & DLGC_WANTTAB))
        break;
      FocusItem(GetNextDlgTabItem(dialog, item, (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? TRUE : FALSE));
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (wantsAll || (code & DLGC_WANTARROWS) || item == nullptr)
        break;
      const BOOL previous = message->wParam == VK_LEFT || message->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, item, previous);
      if (next != nullptr && next != item) {
        FocusItem(next);
        if ((GetWindowLongW(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && IsRadio(next) &&
            SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
          SendMessageW(next, BM_CLICK, 0, 0);
      }
      return TRUE;
    }
    case VK_RETURN: {
      if (wantsAll)
        break;
      int id = 0;
      if (item != nullptr && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        id = GetDlgCtrlID(item);
      } else {
        const DWORD found = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
        id = HIWORD(found) == DC_HASDEFID ? LOWORD(found) : IDOK;
      }
      HWND button = GetDlgItem(dialog, id);
      if (button == nullptr || IsWindowEnabled(button))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    case VK_ESCAPE: {
      if (wantsAll)
        break;
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return TRUE;
    }
    case VK_F1: {
      HELPINFO help{};
      help.cbSize = sizeof help;
      help.iContextType = HELPINFO_WINDOW;
      HWND about = item != nullptr ? item : dialog;
      help.iCtrlId = item != nullptr ? GetDlgCtrlID(item) : 0;
      help.hItemHandle = about;
      help.MousePos = message->pt;
      SendMessageW(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
      return TRUE;
    }
    default:
      break;
    }
  }
  TranslateMessage(message);
  DispatchMessageW(message);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == id)
      return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (text != nullptr && capacity > 0)
      text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, text, capacity));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  std::u16string text;
  const bool negative = isSigned && static_cast<int>(value) < 0;
  uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(static_cast<int>(value))) : value;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative)
    text.insert(text.begin(), u'-');
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr)
    *translated = FALSE;
  WCHAR text[32];
  const UINT length = GetDlgItemTextW(dialog, id, text, 32);
  UINT at = 0;
  while (at < length && (text[at] == u' ' || text[at] == u'\t'))
    ++at;
  bool negative = false;
  if (isSigned && at < length && text[at] == u'-') {
    negative = true;
    ++at;
  }
  if (at == length)
    return 0;
  uint64_t value = 0;
  for (; at < length && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + static_cast<uint64_t>(text[at] - u'0');
    if (value > 0xFFFFFFFFull)
      return 0;
  }
  while (at < length && (text[at] == u' ' || text[at] == u'\t'))
    ++at;
  if (at != length)
    return 0;
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
    return 0;
  if (translated != nullptr)
    *translated = TRUE;
  return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr)
    return FALSE;
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (int id = first; id <= last; ++id)
    if (HWND item = GetDlgItem(dialog, id))
      SendMessageW(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> items = DialogItemsInOrder(dialog);
  const int count = static_cast<int>(items.size());
  if (count == 0)
    return nullptr;
  int at = control != nullptr ? static_cast<int>(std::find(items.begin(), items.end(), control) - items.begin()) : -1;
  if (at >= count)
    at = -1;
  const int step = previous ? -1 : 1;
  int index = at;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (previous ? count - 1 : 0) : (index + step + count) % count;
    if (index == at && control != nullptr)
      break;
    HWND candidate = items[static_cast<size_t>(index)];
    if ((GetWindowLongW(candidate, GWL_STYLE) & WS_TABSTOP) == 0 || !CanTakeFocus(candidate))
      continue;
    // Into a radio group: the checked button of the group is the stop.
    if (IsRadio(candidate) && SendMessageW(candidate, BM_GETCHECK, 0, 0) != BST_CHECKED)
      for (HWND member : GroupOfItem(candidate))
        if (IsRadio(member) && CanTakeFocus(member) && SendMessageW(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
          return member;
    return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control == nullptr || GetParent(control) != dialog)
    return GetNextDlgTabItem(dialog, nullptr, previous);
  const std::vector<HWND> group = GroupOfItem(control);
  const int count = static_cast<int>(group.size());
  const int at = static_cast<int>(std::find(group.begin(), group.end(), control) - group.begin());
  for (int step = 1; step < count; ++step) {
    const int index = previous ? (at - step + count) % count : (at + step) % count;
    HWND candidate = group[static_cast<size_t>(index)];
    if (CanTakeFocus(candidate))
      return candidate;
  }
  return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  SDialogState* state = StateOf(dialog);
  if (state == nullptr || rect == nullptr) {
    SetLastError(state == nullptr ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  rect->left = Scaled(rect->left, state->baseX, 4);
  rect->right = Scaled(rect->right, state->baseX, 4);
  rect->top = Scaled(rect->top, state->baseY, 8);
  rect->bottom = Scaled(rect->bottom, state->baseY, 8);
  return TRUE;
}
