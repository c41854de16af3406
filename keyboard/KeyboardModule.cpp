#include "keyboard/KeyboardModule.h"

#include <algorithm>

#include "keyboard/KeyboardDialog.h"
#include "keyboard/KeyboardIds.h"
#include "keyboard/KeyboardPanel.h"
#include "platform/Clock.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Trackbar.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/ShellDialog.h"

namespace {

constexpr COLORREF kNormalMask = 0x808080;
constexpr COLORREF kLargeMask = 0xFFFFFF;

// The controls that character repeat enables.
constexpr int kRepeatControls[] = {IDC_REPEAT_DELAY, IDC_REPEAT_RATE, IDC_DELAY_LABEL, IDC_DELAY_LONG,
                                   IDC_DELAY_SHORT,  IDC_RATE_LABEL,  IDC_RATE_SLOW,   IDC_RATE_FAST};

void EnableRepeatControls(HWND dialog, bool enable) {
  for (int id : kRepeatControls)
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

bool OffersAutobind(LANGID language) { return language == 1025 || language == 1065; }

}  // namespace

int CKeyboardModule::NextPanelIndex() {
  const int next = m_currentPanel + 1;
  return next >= GetPanelCount() ? 0 : next;
}

void CKeyboardModule::LoadImageLists() {
  const int smaller = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  m_large = smaller >= 480;
  const COLORREF mask = m_large ? kLargeMask : kNormalMask;
  m_narrowImages = ImageList_LoadBitmapW(m_instance, MAKEINTRESOURCEW(GetImageId(false)), m_large ? 32 : 16, 1, mask);
  m_wideImages = ImageList_LoadBitmapW(m_instance, MAKEINTRESOURCEW(GetImageId(true)), m_large ? 64 : 32, 1, mask);
  for (int i = 0; i < GetPanelCount(); ++i)
    GetPanel(i)->Initialise();
}

UINT CKeyboardModule::GetImageId(bool wide) {
  if (m_large)
    return wide ? IDB_SIP_WIDE_LARGE : IDB_SIP_NARROW_LARGE;
  return wide ? IDB_SIP_WIDE : IDB_SIP_NARROW;
}

LRESULT CKeyboardModule::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    CurrentPanel()->Paint(dc, paint);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_TIMER:
    OnTimer(wParam);
    return 0;
  case WM_MOUSEMOVE:
    CurrentPanel()->OnPenMove(x, y);
    return 0;
  case WM_LBUTTONDOWN:
    CurrentPanel()->OnPenDown(x, y);
    return 0;
  case WM_LBUTTONUP:
    CurrentPanel()->OnPenUp(x, y);
    return 0;
  case WM_LBUTTONDBLCLK:
    CurrentPanel()->OnDoubleTap(x, y);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

void CKeyboardModule::OnTimer(UINT_PTR id) { CurrentPanel()->OnTimer(id); }

void CKeyboardModule::Select() {
  LoadImageLists();
  CurrentPanel()->Select();
}

void CKeyboardModule::Deselect() {
  CurrentPanel()->Deselect();
  if (m_narrowImages != nullptr)
    ImageList_Destroy(m_narrowImages);
  if (m_wideImages != nullptr)
    ImageList_Destroy(m_wideImages);
  m_narrowImages = nullptr;
  m_wideImages = nullptr;
}

void CKeyboardModule::Showing() { CurrentPanel()->Showing(); }
void CKeyboardModule::Hiding() { CurrentPanel()->Hiding(); }

void CKeyboardModule::PlaceWindow() {
  const bool visible = m_window != nullptr && (GetWindowLongW(m_window, GWL_STYLE) & WS_VISIBLE) != 0;
  CPanelBase* panel = CurrentPanel();
  const int width = panel->GetWidth();
  const int height = panel->GetHeight();
  if (m_callback != nullptr) {
    IMINFO info{};
    info.cbSize = 40;
    info.hImageNarrow = m_narrowImages;
    info.hImageWide = m_wideImages;
    info.fdwFlags = SIPF_DOCKED | (visible ? SIPF_ON : 0);
    RECT& r = info.rcSipRect;
    r.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    r.bottom = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYMENU);
    r.top = r.bottom - height;
    r.right = r.left + width;
    m_callback->SetImInfo(&info);
  }
  if (m_window != nullptr)
    MoveWindow(m_window, 0, 0, width, height, TRUE);
}

void CKeyboardModule::GetKeyboardRect(RECT& rect) {
  CPanelBase* panel = CurrentPanel();
  rect.left = (GetSystemMetrics(SM_CXSCREEN) - panel->GetWidth()) / 2;
  rect.bottom = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYMENU);
  rect.top = rect.bottom - panel->GetHeight();
  rect.right = rect.left + panel->GetWidth() - 1;
}

void CKeyboardModule::ResetPanels() {
  for (int i = 0; i < GetPanelCount(); ++i)
    GetPanel(i)->DropBitmaps();
}

void CKeyboardModule::SwitchPanel() {
  CurrentPanel()->Deselect();
  m_currentPanel = NextPanelIndex();
  CurrentPanel()->Select();
  PlaceWindow();
}

UINT CKeyboardModule::ModifierFlags(bool shift, bool alt, bool caps, bool ctrl) {
  return (shift ? KEY_STATE_SHIFT : 0) | (alt ? KEY_STATE_ALT : 0) | (caps ? KEY_STATE_CAPITAL : 0) |
         (ctrl ? KEY_STATE_CTRL : 0);
}

void CKeyboardModule::SendKey(WCHAR character, bool shift, bool alt, bool caps, bool ctrl) {
  if (character == 0 || m_callback == nullptr)
    return;
  const UINT modifiers = ModifierFlags(shift, alt, caps, ctrl);
  UINT code = character;
  UINT flags = KEY_STATE_PRESS | modifiers;
  m_callback->SendCharEvents(0, flags, 1, &flags, &code);
  Sleep(0);
  flags = KEY_STATE_RELEASE | modifiers;
  m_callback->SendCharEvents(0, flags, 1, &flags, &code);
  Sleep(0);
}

void CKeyboardModule::SendCodeKey(UINT virtualKey, UINT modifierFlags) {
  if (m_callback == nullptr)
    return;
  UINT code = virtualKey;
  UINT flags = KEY_STATE_PRESS | modifierFlags;
  m_callback->SendCharEvents(virtualKey, flags, 1, &flags, &code);
  flags = KEY_STATE_RELEASE | modifierFlags;
  m_callback->SendCharEvents(virtualKey, flags, 1, &flags, &code);
}

void CKeyboardModule::SendBareKey(UINT virtualKey, UINT modifierFlags) {
  if (m_callback == nullptr)
    return;
  UINT flags = KEY_STATE_PRESS | modifierFlags;
  m_callback->SendCharEvents(virtualKey, flags, 0, &flags, nullptr);
  flags = KEY_STATE_RELEASE | modifierFlags;
  m_callback->SendCharEvents(virtualKey, flags, 0, &flags, nullptr);
}

void CKeyboardModule::SendVirtualKey(BYTE virtualKey, DWORD flags) {
  if (m_callback != nullptr)
    m_callback->SendVirtualKey(virtualKey, flags);
}

void CKeyboardModule::SendText(LPCWSTR text, bool shift, bool alt, bool caps, bool ctrl) {
  if (text == nullptr)
    return;
  for (; *text != 0; ++text) {
    if (text[0] == u'\r' && text[1] == u'\n') {
      SendCodeKey(0x0D, 0);
      ++text;
    } else if (text[0] == u'\n') {
      SendCodeKey(0x0D, 0);
    } else if (text[0] == u'\t') {
      SendCodeKey(0x09, 0);
    } else {
      SendKey(text[0], shift, alt, caps, ctrl);
    }
  }
}

LRESULT CKeyboardModule::WindowThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* module = reinterpret_cast<CKeyboardModule*>(GetWindowLongW(window, GWL_USERDATA));
  if (module == nullptr)
    return 1;
  return module->WindowProc(window, message, wParam, lParam);
}

INT_PTR CKeyboardModule::DialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    SetWindowLongW(dialog, GWL_USERDATA, lParam);
  auto* module = reinterpret_cast<CKeyboardModule*>(GetWindowLongW(dialog, GWL_USERDATA));
  if (module == nullptr)
    return FALSE;
  return module->OptionsDialogProc(dialog, message, wParam, lParam);
}

bool CKeyboardModule::ShowOptionsDialog(HWND parent) {
  return DialogBoxParamW(m_instance, MAKEINTRESOURCEW(IDD_OPTIONS), parent, &CKeyboardModule::DialogThunk,
                         reinterpret_cast<LPARAM>(this)) == IDOK;
}

void CKeyboardModule::LocaliseDialog(HWND dialog, int dialogId, int language) {
  if (language == 1025 || language == 1037 || language == 1065)
    MirrorDialog(dialog);
  ApplyControlTexts(dialog, dialogId, language, DialogTextTable());
}

INT_PTR CKeyboardModule::OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  CKeyboardSettings& settings = GetSettings();
  switch (message) {
  case WM_INITDIALOG: {
    SHINITDLGINFO init{};
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = dialog;
    init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&init);
    CheckDlgButton(dialog, IDC_REPEAT, settings.m_repeat.Get() ? BST_CHECKED : BST_UNCHECKED);
    EnableRepeatControls(dialog, settings.m_repeat.Get());
    if (OffersAutobind(GetLanguageId())) {
      ShowWindow(GetDlgItem(dialog, IDC_AUTOBIND), SW_SHOW);
      CheckDlgButton(dialog, IDC_AUTOBIND, settings.m_autobind.Get() ? BST_CHECKED : BST_UNCHECKED);
    } else {
      ShowWindow(GetDlgItem(dialog, IDC_AUTOBIND), SW_HIDE);
    }
    SendDlgItemMessageW(dialog, IDC_REPEAT_DELAY, TBM_SETRANGE, FALSE, MAKELONG(0, 8));
    SendDlgItemMessageW(dialog, IDC_REPEAT_DELAY, TBM_SETPOS, TRUE, settings.m_repeatDelay.Get());
    SendDlgItemMessageW(dialog, IDC_REPEAT_RATE, TBM_SETRANGE, FALSE, MAKELONG(0, 8));
    SendDlgItemMessageW(dialog, IDC_REPEAT_RATE, TBM_SETPOS, TRUE, settings.m_repeatRate.Get());
    CheckDlgButton(dialog, IDC_COLORED, settings.m_colored.Get() ? BST_CHECKED : BST_UNCHECKED);
    LocaliseDialog(dialog, IDD_OPTIONS, settings.m_interfaceLanguage.Get());
    return TRUE;
  }
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDOK:
      settings.m_repeat.Set(IsDlgButtonChecked(dialog, IDC_REPEAT) == BST_CHECKED);
      settings.m_repeatDelay.Set(
          static_cast<int>(SendDlgItemMessageW(dialog, IDC_REPEAT_DELAY, TBM_GETPOS, 0, 0)));
      settings.m_repeatRate.Set(static_cast<int>(SendDlgItemMessageW(dialog, IDC_REPEAT_RATE, TBM_GETPOS, 0, 0)));
      settings.m_colored.Set(IsDlgButtonChecked(dialog, IDC_COLORED) == BST_CHECKED);
      if (OffersAutobind(GetLanguageId()))
        settings.m_autobind.Set(IsDlgButtonChecked(dialog, IDC_AUTOBIND) != BST_UNCHECKED);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDC_REPEAT:
      EnableRepeatControls(dialog, IsDlgButtonChecked(dialog, IDC_REPEAT) == BST_CHECKED);
      return TRUE;
    default:
      return FALSE;
    }
  case WM_PAINT: {
    WCHAR title[64] = {};
    GetDlgItemTextW(dialog, IDC_TITLE, title, 32);
    std::u16string text(title);
    text += GetName();
    DrawDialogHeader(text.c_str(), dialog);
    return TRUE;
  }
  case WM_HELP:
    OpenHelp(u"keyboard", settings.m_interfaceLanguage.Get());
    return 0;
  default:
    return FALSE;  // the dialog manager's default handling
  }
}
