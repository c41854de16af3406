#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

namespace {

struct SBoxButton {
  int id;
  const WCHAR* text;
};

// The buttons of each MB_ type, left to right.
struct SBoxKind {
  UINT type;
  SBoxButton buttons[3];
  int count;
};
constexpr SBoxKind kKinds[] = {
    {MB_OK, {{IDOK, u"OK"}}, 1},
    {MB_OKCANCEL, {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}}, 2},
    {MB_ABORTRETRYIGNORE, {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}}, 3},
    {MB_YESNOCANCEL, {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}}, 3},
    {MB_YESNO, {{IDYES, u"Yes"}, {IDNO, u"No"}}, 2},
    {MB_RETRYCANCEL, {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}}, 2},
};

struct SMessageBox {
  const WCHAR* text;
  UINT type;
  const SBoxKind* kind;
  RECT icon{};
};

void Put16(std::vector<BYTE>& out, unsigned value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

void Put32(std::vector<BYTE>& out, DWORD value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A template with no items: the box lays itself out in pixels when it
// starts, from the text it measures.
std::vector<BYTE> BoxTemplate(const WCHAR* caption, UINT type) {
  std::vector<BYTE> bytes;
  DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER | DS_MODALFRAME | DS_CENTER;
  if (type & MB_SETFOREGROUND)
    style |= DS_SETFOREGROUND;
  Put32(bytes, style);
  Put32(bytes, (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
  Put16(bytes, 0);
  for (int i = 0; i < 4; ++i)
    Put16(bytes, 0);
  Put16(bytes, 0);
  Put16(bytes, 0);
  for (const WCHAR* at = caption; *at != 0; ++at)
    Put16(bytes, *at);
  Put16(bytes, 0);
  return bytes;
}

int Units(HWND dialog, int x, bool vertical) {
  RECT rect{0, 0, x, x};
  MapDialogRect(dialog, &rect);
  return vertical ? rect.bottom : rect.right;
}

void Layout(HWND dialog, SMessageBox& box) {
  const int margin = Units(dialog, 7, false);
  const int gap = Units(dialog, 4, false);
  const int buttonHeight = Units(dialog, 14, true);
  int buttonWidth = Units(dialog, 40, false);
  const bool hasIcon = (box.type & MB_ICONMASK) != 0;
  const int iconSize = hasIcon ? GetSystemMetrics(SM_CXICON) : 0;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int widest = (work.right - work.left) * 7 / 8;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  for (int i = 0; i < box.kind->count; ++i) {
    SIZE extent{};
    const WCHAR* label = box.kind->buttons[i].text;
    GetTextExtentPoint32W(dc, label, static_cast<int>(std::char_traits<char16_t>::length(label)), &extent);
    buttonWidth = std::max(buttonWidth, static_cast<int>(extent.cx) + 2 * gap);
  }
  const int textRoom = std::max(widest - 2 * margin - (hasIcon ? iconSize + margin : 0), 8);
  RECT text{0, 0, textRoom, 0};
  DrawTextW(dc, box.text, -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);

  const int row = box.kind->count * buttonWidth + (box.kind->count - 1) * gap;
  const int contentWidth = (hasIcon ? iconSize + margin : 0) + static_cast<int>(text.right);
  const int width = std::max(row, contentWidth) + 2 * margin;
  const int contentHeight = std::max(iconSize, static_cast<int>(text.bottom));
  const int height = margin + contentHeight + margin + buttonHeight + margin;

  RECT outer{}, inner{};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  const int frameWidth = width + (outer.right - outer.left) - inner.right;
  const int frameHeight = height + (outer.bottom - outer.top) - inner.bottom;
  SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - frameWidth) / 2,
               work.top + (work.bottom - work.top - frameHeight) / 2, frameWidth, frameHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);

  box.icon = RECT{margin, margin, margin + iconSize, margin + iconSize};
  const int textLeft = margin + (hasIcon ? iconSize + margin : 0);
  const int textTop = margin + (contentHeight - static_cast<int>(text.bottom)) / 2;
  HINSTANCE instance = nullptr;
  HWND label = CreateWindowExW(0, u"STATIC", box.text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft,
                               textTop, text.right, text.bottom, dialog,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(kMessageBoxTextId)), instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  int defaultIndex = static_cast<int>((box.type & MB_DEFMASK) >> 8);
  if (defaultIndex >= box.kind->count)
    defaultIndex = 0;
  int x = (width - row) / 2;
  const int y = height - margin - buttonHeight;
  HWND focus = nullptr;
  for (int i = 0; i < box.kind->count; ++i) {
    const SBoxButton& button = box.kind->buttons[i];
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND made = CreateWindowExW(0, u"BUTTON", button.text, style, x, y, buttonWidth, buttonHeight, dialog,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(button.id)), instance, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == defaultIndex) {
      SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(button.id), 0);
      focus = made;
    }
    x += buttonWidth + gap;
  }
  if (focus != nullptr)
    SetFocus(focus);
}

// The icon: a disc in the icon's colour with its sign.
void PaintIcon(HDC dc, const SMessageBox& box) {
  const UINT icon = box.type & MB_ICONMASK;
  if (icon == 0)
    return;
  COLORREF fill = RGB(0x00, 0x00, 0xC0);
  const WCHAR* sign = u"i";
  COLORREF ink = RGB(0xFF, 0xFF, 0xFF);
  if (icon == MB_ICONERROR) {
    fill = RGB(0xC0, 0x00, 0x00);
    sign = u"X";
  } else if (icon == MB_ICONQUESTION) {
    sign = u"?";
  } else if (icon == MB_ICONWARNING) {
    fill = RGB(0xFF, 0xD0, 0x00);
    sign = u"!";
    ink = RGB(0x00, 0x00, 0x00);
  }
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, box.icon.left, box.icon.top, box.icon.right + 1, box.icon.bottom + 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  RECT area = box.icon;
  DrawTextW(dc, sign, 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

bool HasButton(const SMessageBox& box, int id) {
  for (int i = 0; i < box.kind->count; ++i)
    if (box.kind->buttons[i].id == id)
      return true;
  return false;
}

INT_PTR MessageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<SMessageBox*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
  case WM_INITDIALOG:
    box = reinterpret_cast<SMessageBox*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    Layout(dialog, *box);
    return FALSE;
  case WM_PAINT: {
    if (box == nullptr)
      return FALSE;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (dc != nullptr)
      PaintIcon(dc, *box);
    EndPaint(dialog, &paint);
    return TRUE;
  }
  case WM_COMMAND: {
    if (box == nullptr)
      return FALSE;
    const int id = LOWORD(wParam);
    if (HasButton(*box, id))
      EndDialog(dialog, id);
    else if (id == IDCANCEL && box->kind->count == 1)
      EndDialog(dialog, box->kind->buttons[0].id);
    return TRUE;
  }
  default:
    return FALSE;
  }
}

}  // namespace

namespace {

MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (Answerer()) {
    const MessageBoxAnswerer answerer = Answerer();
    return answerer(owner, text != nullptr ? std::u16string(text) : std::u16string(),
                    caption != nullptr ? std::u16string(caption) : std::u16string(), type);
  }
  const SBoxKind* kind = nullptr;
  for (const SBoxKind& each : kKinds)
    if (each.type == (type & MB_TYPEMASK))
      kind = &each;
  if (kind == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SMessageBox box{text != nullptr ? text : u"", type, kind};
  const std::vector<BYTE> bytes = BoxTemplate(caption != nullptr ? caption : u"Error", type);
  const INT_PTR answer = DialogBoxIndirectParamSized(nullptr, bytes.data(), bytes.size(), owner, MessageBoxProcedure,
                                                     reinterpret_cast<LPARAM>(&box));
  return answer < 0 ? 0 : static_cast<int>(answer);
}
