#include "app/ui/EmbeddedScrollBar.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

// Extended style of the canvas: top-most tool window.
constexpr DWORD kCanvasExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// Command ids the canvas answers with a line scroll.
constexpr WORD kLineUpCommand = 100;
constexpr WORD kLineDownCommand = 101;

int SignedLow(LPARAM value) { return static_cast<int16_t>(LOWORD(static_cast<DWORD_PTR>(value))); }
int SignedHigh(LPARAM value) { return static_cast<int16_t>(HIWORD(static_cast<DWORD_PTR>(value))); }

bool RegisterCanvasClass(HINSTANCE instance) {
  WNDCLASSW existing{};
  if (GetClassInfoW(instance, kScrollBarCanvasClass, &existing))
    return true;
  WNDCLASSW cls{};
  cls.style = CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = CEmbeddedScrollBar::WindowProc;
  cls.hInstance = instance;
  cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  cls.lpszClassName = kScrollBarCanvasClass;
  return RegisterClassW(&cls) != 0;
}

HBITMAP LoadPartBitmap(HINSTANCE instance, UINT id) {
  if (id == 0 || id > 0xFFFF)
    return nullptr;
  return LoadBitmapW(instance, MAKEINTRESOURCEW(static_cast<WORD>(id)));
}

// Copies the bitmap's top-left width x height pixels to (x, y); a missing
// bitmap draws nothing.
void DrawBitmap(HDC dc, HDC memory, HBITMAP bitmap, int x, int y, int width, int height) {
  if (bitmap == nullptr || width <= 0 || height <= 0)
    return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
}

}  // namespace

CEmbeddedScrollBar::CEmbeddedScrollBar(HINSTANCE instance)
    : m_instance(instance), m_width(GetSystemMetrics(SM_CXVSCROLL)) {}

CEmbeddedScrollBar::~CEmbeddedScrollBar() {
  for (ScrollBarPart& part : m_parts)
    DeletePartBitmaps(part);
  if (m_canvas != nullptr && IsWindow(m_canvas)) {
    // The canvas must not reach this object once it is gone.
    SetWindowLongPtrW(m_canvas, GWL_USERDATA, 0);
    DestroyWindow(m_canvas);
  }
}

void CEmbeddedScrollBar::DeletePartBitmaps(ScrollBarPart& part) {
  if (part.pressed != nullptr && part.pressed != part.normal)
    DeleteObject(part.pressed);
  if (part.disabled != nullptr && part.disabled != part.normal)
    DeleteObject(part.disabled);
  if (part.normal != nullptr)
    DeleteObject(part.normal);
  part.normal = part.pressed = part.disabled = nullptr;
}

bool CEmbeddedScrollBar::SetPartBitmaps(int part, UINT normalId, UINT pressedId, UINT disabledId, int32_t width,
                                        int32_t height) {
  if (part < 0 || part >= kScrollBarPartCount)
    return false;
  ScrollBarPart& slot = m_parts[part];
  DeletePartBitmaps(slot);
  slot.normalId = normalId;
  slot.pressedId = pressedId;
  slot.disabledId = disabledId;
  slot.width = width;
  slot.height = height;
  slot.isPressed = false;
  if (normalId == 0 || width <= 0 || height <= 0)
    return false;
  slot.normal = LoadPartBitmap(m_instance, normalId);
  if (slot.normal == nullptr)
    return false;
  slot.pressed = pressedId == normalId ? nullptr : LoadPartBitmap(m_instance, pressedId);
  if (slot.pressed == nullptr)
    slot.pressed = slot.normal;
  slot.disabled = disabledId == normalId ? nullptr : LoadPartBitmap(m_instance, disabledId);
  if (slot.disabled == nullptr)
    slot.disabled = slot.normal;
  return true;
}

bool CEmbeddedScrollBar::SetPaneParts(bool wideScreen) {
  bool all = true;
  for (int part = 0; part < kScrollBarPartCount; ++part)
    all = SetPartBitmaps(part, kPaneScrollBarParts[wideScreen ? 1 : 0][part]) && all;
  return all;
}

bool CEmbeddedScrollBar::Attach(HWND edit) {
  if (edit == nullptr || !IsWindow(edit) || m_canvas != nullptr)
    return false;
  for (const ScrollBarPart& part : m_parts)
    m_width = std::max(m_width, part.width);
  if (!RegisterCanvasClass(m_instance))
    return false;
  m_edit = edit;
  HWND canvas = CreateWindowExW(kCanvasExStyle, kScrollBarCanvasClass, u"", WS_CHILD, 0, 0, 0, 0, GetParent(edit),
                                nullptr, m_instance, this);
  if (canvas == nullptr) {
    m_edit = nullptr;
    return false;
  }
  m_canvas = canvas;
  Reposition();
  return true;
}

void CEmbeddedScrollBar::Reposition() {
  if (m_canvas == nullptr || m_edit == nullptr)
    return;
  m_width = std::max(m_width, GetSystemMetrics(SM_CXVSCROLL));
  RECT edit{};
  GetWindowRect(m_edit, &edit);
  const int border = (GetWindowLongW(m_edit, GWL_STYLE) & WS_BORDER) != 0 ? GetSystemMetrics(SM_CXBORDER) : 0;
  POINT corners[2] = {{edit.right - m_width - border, edit.top + border}, {0, edit.bottom - border}};
  corners[1].x = corners[0].x + m_width;
  MapWindowPoints(nullptr, GetParent(m_edit), corners, 2);
  SetWindowPos(m_canvas, HWND_TOP, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
               corners[1].y - corners[0].y, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CEmbeddedScrollBar::Update() {
  m_inactive = IsInactive();
  if (m_canvas != nullptr)
    RedrawWindow(m_canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool CEmbeddedScrollBar::IsInactive() const {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (m_edit == nullptr || !GetScrollInfo(m_edit, SB_VERT, &info))
    return true;
  if (info.nMax == 0)
    return true;
  return static_cast<UINT>(info.nMax - info.nMin) < info.nPage;
}

int CEmbeddedScrollBar::ThumbTop() const {
  const int up = m_parts[kScrollBarUpArrow].height;
  const int down = m_parts[kScrollBarDownArrow].height;
  const int thumb = m_parts[kScrollBarThumb].height;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (m_edit != nullptr)
    GetScrollInfo(m_edit, SB_VERT, &info);
  if (info.nMax == 0)
    return up;
  const int64_t span = m_canvasHeight - up - down - thumb;
  int top = up + static_cast<int>(span * (info.nMin + info.nPos) / info.nMax);
  // On the last page the thumb rests on the down arrow.
  if (static_cast<int64_t>(info.nMin) + info.nPos + info.nPage > info.nMax && top + thumb < m_canvasHeight - down)
    top = m_canvasHeight - down - thumb;
  return top;
}

int CEmbeddedScrollBar::PositionFromY(int y) const {
  const int up = m_parts[kScrollBarUpArrow].height;
  const int down = m_parts[kScrollBarDownArrow].height;
  const int thumb = m_parts[kScrollBarThumb].height;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (m_edit != nullptr)
    GetScrollInfo(m_edit, SB_VERT, &info);
  if (info.nMax == 0)
    return 0;
  const int offset = y - thumb / 2 - up;
  const int span = m_canvasHeight - up - thumb - down;
  // A canvas too short for a track has no position to give.
  if (offset <= 0 || span <= 0)
    return 0;
  return static_cast<int>(static_cast<int64_t>(info.nMax) * offset / span) - info.nMin;
}

int CEmbeddedScrollBar::HitTest(int, int y) {
  const int up = m_parts[kScrollBarUpArrow].height;
  const int down = m_parts[kScrollBarDownArrow].height;
  const int thumb = m_parts[kScrollBarThumb].height;
  const int top = ThumbTop();
  if (y >= 0 && y <= up) {
    m_pressedAction = kScrollActionLineUp;
    return kScrollBarUpArrow;
  }
  if (y <= top) {
    m_pressedAction = kScrollActionPageUp;
    return kScrollBarTrack;
  }
  if (y <= top + thumb) {
    m_pressedAction = kScrollActionThumb;
    return kScrollBarThumb;
  }
  if (y > m_canvasHeight - down) {
    m_pressedAction = kScrollActionLineDown;
    return kScrollBarDownArrow;
  }
  m_pressedAction = kScrollActionPageDown;
  return kScrollBarTrack;
}

bool CEmbeddedScrollBar::PartContains(int action, int thumbTop, int x, int y) const {
  const int up = m_parts[kScrollBarUpArrow].height;
  const int down = m_parts[kScrollBarDownArrow].height;
  const int thumb = m_parts[kScrollBarThumb].height;
  const int height = m_canvasHeight;
  RECT area{};
  switch (action) {
    case kScrollActionLineUp:
      area = RECT{0, 0, m_parts[kScrollBarUpArrow].width, up};
      break;
    case kScrollActionPageUp:
      area = RECT{0, up, m_parts[kScrollBarTrack].width, thumbTop};
      break;
    case kScrollActionThumb:
      area = RECT{0, thumbTop, m_parts[kScrollBarThumb].width, thumbTop + thumb};
      break;
    case kScrollActionPageDown:
      area = RECT{0, thumbTop + thumb, m_parts[kScrollBarTrack].width, height - down};
      break;
    case kScrollActionLineDown:
      area = RECT{0, height - down, m_parts[kScrollBarDownArrow].width, height};
      break;
    default:
      return false;
  }
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

void CEmbeddedScrollBar::SendScroll(WORD request, int position) const {
  if (m_edit != nullptr)
    SendMessageW(m_edit, WM_VSCROLL, MAKEWPARAM(request, static_cast<WORD>(position)), 0);
}

void CEmbeddedScrollBar::ScrollStep() {
  switch (m_pressedAction) {
    case kScrollActionLineUp:
      m_parts[kScrollBarUpArrow].isPressed = true;
      SendScroll(SB_LINEUP, 0);
      break;
    case kScrollActionPageUp:
      SendScroll(SB_PAGEUP, 0);
      break;
    case kScrollActionThumb: {
      m_dragging = true;
      SendScroll(SB_THUMBTRACK, m_edit != nullptr ? GetScrollPos(m_edit, SB_VERT) : 0);
      break;
    }
    case kScrollActionPageDown:
      SendScroll(SB_PAGEDOWN, 0);
      break;
    case kScrollActionLineDown:
      m_parts[kScrollBarDownArrow].isPressed = true;
      SendScroll(SB_LINEDOWN, 0);
      break;
    default:
      return;
  }
  Update();
}

void CEmbeddedScrollBar::EndPress(int, int y) {
  const int position = PositionFromY(y);
  if (m_dragging) {
    SendScroll(SB_THUMBPOSITION, position);
    m_dragging = false;
    RepaintTrack();
  } else {
    Update();
  }
  SendScroll(SB_ENDSCROLL, position);
}

void CEmbeddedScrollBar::RepaintTrack() {
  if (m_canvas == nullptr)
    return;
  const RECT track{0, m_parts[kScrollBarUpArrow].height, m_parts[kScrollBarTrack].width,
                   m_canvasHeight - m_parts[kScrollBarDownArrow].height};
  RedrawWindow(m_canvas, &track, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CEmbeddedScrollBar::Paint(HDC dc) {
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr)
    return;
  const ScrollBarPart& tile = m_parts[kScrollBarTrack];
  if (tile.width > 0 && tile.height > 0) {
    const int columns = std::max(1, (m_canvasWidth + tile.width - 1) / tile.width);
    const int rows = std::max(1, (m_canvasHeight + tile.height - 1) / tile.height);
    HBITMAP bitmap = m_inactive ? tile.disabled : tile.normal;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        DrawBitmap(dc, memory, bitmap, column * tile.width, row * tile.height, tile.width, tile.height);
  }
  const auto arrowBitmap = [this](const ScrollBarPart& arrow) {
    return arrow.isPressed ? arrow.pressed : m_inactive ? arrow.disabled : arrow.normal;
  };
  const ScrollBarPart& up = m_parts[kScrollBarUpArrow];
  DrawBitmap(dc, memory, arrowBitmap(up), 0, 0, up.width, up.height);
  const ScrollBarPart& down = m_parts[kScrollBarDownArrow];
  DrawBitmap(dc, memory, arrowBitmap(down), 0, m_canvasHeight - down.height, down.width, down.height);
  if (!m_inactive) {
    const ScrollBarPart& thumb = m_parts[kScrollBarThumb];
    DrawBitmap(dc, memory, m_dragging ? thumb.pressed : thumb.normal, 0, ThumbTop(), thumb.width, thumb.height);
  }
  DeleteDC(memory);
}

void CEmbeddedScrollBar::StopTimer() {
  if (m_timer != 0 && m_canvas != nullptr)
    KillTimer(m_canvas, m_timer);
  m_timer = 0;
}

void CEmbeddedScrollBar::StartTimer(UINT_PTR id, UINT milliseconds) {
  if (m_canvas != nullptr && SetTimer(m_canvas, id, milliseconds, nullptr) != 0)
    m_timer = id;
}

LRESULT CEmbeddedScrollBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* created = static_cast<CEmbeddedScrollBar*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(created));
    if (created != nullptr)
      created->m_canvas = window;
  }
  auto* bar = reinterpret_cast<CEmbeddedScrollBar*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (bar == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);

  switch (message) {
    case WM_SIZE:
      bar->m_canvasWidth = LOWORD(static_cast<DWORD_PTR>(lParam));
      bar->m_canvasHeight = HIWORD(static_cast<DWORD_PTR>(lParam));
      bar->m_inactive = bar->IsInactive();
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP picture = CreateCompatibleBitmap(dc, std::max(1L, static_cast<long>(client.right)),
                                               std::max(1L, static_cast<long>(client.bottom)));
      if (memory != nullptr && picture != nullptr) {
        HGDIOBJ old = SelectObject(memory, picture);
        bar->Paint(memory);
        const RECT& dirty = paint.rcPaint;
        BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory, dirty.left,
               dirty.top, SRCCOPY);
        SelectObject(memory, old);
      }
      if (picture != nullptr)
        DeleteObject(picture);
      if (memory != nullptr)
        DeleteDC(memory);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!bar->m_inactive) {
        bar->HitTest(SignedLow(lParam), SignedHigh(lParam));
        SetCapture(window);
        bar->ScrollStep();
        bar->Update();
        bar->StopTimer();
        if (bar->m_pressedAction != kScrollActionThumb)
          bar->StartTimer(kScrollFirstRepeatTimer, kScrollFirstRepeatDelay);
      }
      break;
    case WM_TIMER:
      if (wParam == kScrollFirstRepeatTimer) {
        bar->StopTimer();
        bar->StartTimer(kScrollRepeatTimer, kScrollRepeatInterval);
      } else if (wParam == kScrollRepeatTimer) {
        bar->ScrollStep();
      }
      return 0;
    case WM_MOUSEMOVE: {
      if ((wParam & MK_LBUTTON) == 0 || bar->m_inactive || (!bar->m_dragging && bar->m_timer == 0))
        break;
      const int x = SignedLow(lParam);
      const int y = SignedHigh(lParam);
      if (bar->m_timer != 0 && (x < 0 || !bar->PartContains(bar->m_pressedAction, bar->ThumbTop(), x, y)))
        bar->StopTimer();
      if (bar->m_dragging) {
        if (x < 0 || x >= bar->m_parts[kScrollBarThumb].width) {
          // Leaving the bar sideways ends the drag where the pen left it.
          ReleaseCapture();
          bar->EndPress(x, y);
          break;
        }
        bar->SendScroll(SB_THUMBTRACK, bar->PositionFromY(y));
        bar->RepaintTrack();
      }
      break;
    }
    case WM_LBUTTONUP:
      // Only the end of a press that went down on the bar.
      if (!bar->m_inactive && GetCapture() == window) {
        bar->StopTimer();
        ReleaseCapture();
        bar->m_parts[kScrollBarUpArrow].isPressed = false;
        bar->m_parts[kScrollBarDownArrow].isPressed = false;
        bar->EndPress(SignedLow(lParam), SignedHigh(lParam));
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kLineUpCommand)
        bar->SendScroll(SB_LINEUP, 0);
      else if (LOWORD(wParam) == kLineDownCommand)
        bar->SendScroll(SB_LINEDOWN, 0);
      break;
    case WM_NCDESTROY:
      bar->m_canvas = nullptr;
      bar->m_timer = 0;
      SetWindowLongPtrW(window, GWL_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
