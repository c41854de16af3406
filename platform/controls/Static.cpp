#include "platform/controls/Static.h"

#include <string>

#include "platform/controls/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Image.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

namespace {

// The state lives in the window's extra bytes: the font, the picture, and
// whether the static loaded the picture itself (from the template's
// resource number) and so deletes it.
constexpr int kFontOffset = 0;
constexpr int kImageOffset = static_cast<int>(sizeof(LONG_PTR));
constexpr int kOwnsOffset = 2 * static_cast<int>(sizeof(LONG_PTR));

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(GetWindowLongPtrW(window, kFontOffset)); }
HGDIOBJ ImageOf(HWND window) { return reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(window, kImageOffset)); }
bool OwnsImage(HWND window) { return GetWindowLongPtrW(window, kOwnsOffset) != 0; }
void KeepImage(HWND window, HGDIOBJ image, bool owns) {
  SetWindowLongPtrW(window, kImageOffset, reinterpret_cast<LONG_PTR>(image));
  SetWindowLongPtrW(window, kOwnsOffset, owns ? 1 : 0);
}

DWORD TypeOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK; }

bool ShowsImage(DWORD type) { return type == SS_BITMAP || type == SS_ICON; }

void Notify(HWND window, WORD code) {
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
               reinterpret_cast<LPARAM>(window));
}

SIZE ImageSize(HGDIOBJ image) {
  BITMAP info{};
  if (image == nullptr || GetObjectW(image, sizeof info, &info) == 0)
    return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// A bitmap static takes the picture's size, unless it centres it.
void FitToImage(HWND window, HGDIOBJ image) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  if (image == nullptr || (style & SS_CENTERIMAGE))
    return;
  const SIZE size = ImageSize(image);
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  SetWindowPos(window, nullptr, 0, 0, size.cx + (outer.right - outer.left) - inner.right,
               size.cy + (outer.bottom - outer.top) - inner.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HANDLE SetImage(HWND window, HGDIOBJ image) {
  HGDIOBJ old = ImageOf(window);
  // A picture the static loaded itself is its own to delete.
  if (OwnsImage(window) && old != nullptr) {
    DeleteObject(old);
    old = nullptr;
  }
  KeepImage(window, image, false);
  FitToImage(window, image);
  InvalidateRect(window, nullptr, TRUE);
  return old;
}

HBRUSH AskBrush(HWND window, HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
  SetBkColor(dc, GetSysColor(COLOR_STATIC));
  SetBkMode(dc, TRANSPARENT);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_STATIC);
}

void PaintImage(HWND window, HDC dc, const RECT& client, HGDIOBJ image) {
  if (image == nullptr)
    return;
  const SIZE size = ImageSize(image);
  int x = 0, y = 0;
  if (GetWindowLongW(window, GWL_STYLE) & SS_CENTERIMAGE) {
    x = (client.right - size.cx) / 2;
    y = (client.bottom - size.cy) / 2;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, image);
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void PaintText(HWND window, HDC dc, const RECT& client, DWORD style) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  if (!IsWindowEnabled(window))
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  UINT format = DT_WORDBREAK;
  switch (style & SS_TYPEMASK) {
  case SS_CENTER:
    format = DT_CENTER | DT_WORDBREAK;
    break;
  case SS_RIGHT:
    format = DT_RIGHT | DT_WORDBREAK;
    break;
  case SS_SIMPLE:
    format = DT_LEFT | DT_SINGLELINE;
    break;
  case SS_LEFTNOWORDWRAP:
    format = DT_LEFT | DT_EXPANDTABS;
    break;
  default:
    break;
  }
  if (style & SS_NOPREFIX)
    format |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE)
    format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  HFONT font = FontOf(window);
  HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  RECT area = client;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  SelectObject(dc, old);
}

void Paint(HWND window, HDC dc) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  RECT client{};
  GetClientRect(window, &client);
  switch (style & SS_TYPEMASK) {
  case SS_BLACKRECT:
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    return;
  case SS_GRAYRECT:
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  case SS_WHITERECT:
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    return;
  case SS_BLACKFRAME:
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    return;
  case SS_GRAYFRAME:
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  case SS_WHITEFRAME:
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    return;
  case SS_OWNERDRAW: {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_STATIC;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
    draw.hwndItem = window;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessageW(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  default:
    break;
  }
  FillRect(dc, &client, AskBrush(window, dc));
  if (ShowsImage(style & SS_TYPEMASK))
    PaintImage(window, dc, client, ImageOf(window));
  else
    PaintText(window, dc, client, style);
}

// A template's number for the text of a picture static names the resource.
void LoadTemplateImage(HWND window, const CREATESTRUCTW* create) {
  if (create == nullptr || create->lpszName == nullptr)
    return;
  LPCWSTR name = create->lpszName;
  if (name[0] == 0xFFFF)
    name = MAKEINTRESOURCEW(name[1]);
  else if (name[0] == 0)
    return;
  HBITMAP image = LoadBitmapW(create->hInstance, name);
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  if (image == nullptr)
    return;
  KeepImage(window, image, true);
  FitToImage(window, image);
}

}  // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    if (ShowsImage(TypeOf(window)))
      LoadTemplateImage(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    return 0;
  case WM_NCDESTROY:
    if (OwnsImage(window) && ImageOf(window) != nullptr)
      DeleteObject(ImageOf(window));
    KeepImage(window, nullptr, false);
    return DefWindowProcW(window, message, wParam, lParam);
  case WM_ERASEBKGND:
    return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr)
      Paint(window, dc);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_PRINTCLIENT:
    Paint(window, reinterpret_cast<HDC>(wParam));
    return 0;
  case WM_SETTEXT: {
    const LRESULT done = DefWindowProcW(window, message, wParam, lParam);
    if (!ShowsImage(TypeOf(window)))
      InvalidateRect(window, nullptr, TRUE);
    return done;
  }
  case WM_SETFONT:
    SetWindowLongPtrW(window, kFontOffset, static_cast<LONG_PTR>(wParam));
    if (lParam)
      InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(FontOf(window));
  case WM_ENABLE:
    if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY)
      Notify(window, wParam ? STN_ENABLE : STN_DISABLE);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case STM_SETIMAGE:
  case STM_SETICON:
    if (!ShowsImage(TypeOf(window)))
      return 0;
    if (message == STM_SETIMAGE && wParam != IMAGE_BITMAP && wParam != IMAGE_ICON)
      return 0;
    return reinterpret_cast<LRESULT>(SetImage(window, reinterpret_cast<HGDIOBJ>(message == STM_SETICON ? wParam : lParam)));
  case STM_GETIMAGE:
  case STM_GETICON:
    return reinterpret_cast<LRESULT>(ShowsImage(TypeOf(window)) ? ImageOf(window) : nullptr);
  case WM_LBUTTONDOWN:
    if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY)
      Notify(window, STN_CLICKED);
    return 0;
  case WM_LBUTTONDBLCLK:
    if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY)
      Notify(window, STN_DBLCLK);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_STATIC;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}
