#include "app/ui/WordGrabber.h"

#include <string_view>

#include "app/ui/DisplayUtils.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/backend/InputTranslation.h"
#include "platform/Thread.h"
#include "platform/shell/TaskBar.h"
#include "platform/user/User.h"

namespace {

constexpr DWORD kFloatingStyle = WS_POPUP | 0x00000001;
constexpr int kClassNameCapacity = 100;

// Process-wide: the class, the module it was registered with, and the two
// shapes every popup window gets copies of.
bool g_classRegistered = false;
HINSTANCE g_module = nullptr;
HRGN g_normalShape = nullptr;
HRGN g_pressedShape = nullptr;

void FreeShapes() {
  if (g_normalShape != nullptr)
    DeleteObject(g_normalShape);
  if (g_pressedShape != nullptr)
    DeleteObject(g_pressedShape);
  g_normalShape = nullptr;
  g_pressedShape = nullptr;
}

int SignedLow(LPARAM value) { return static_cast<short>(LOWORD(static_cast<DWORD>(value))); }
int SignedHigh(LPARAM value) { return static_cast<short>(HIWORD(static_cast<DWORD>(value))); }

void CutPixel(HRGN shape, int x, int y) {
  HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
  if (pixel == nullptr)
    return;
  CombineRgn(shape, shape, pixel, RGN_DIFF);
  DeleteObject(pixel);
}

// The task bar when it is a window of this program (a child can only
// live in a window of its own process); null otherwise.
HWND OwnTaskBar() {
  HWND bar = FindWindowW(kTaskBarClass, nullptr);
  if (bar == nullptr)
    return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(bar, &process);
  return process == GetCurrentProcessId() ? bar : nullptr;
}

}  // namespace

bool RegisterWordGrabberClass(HINSTANCE module) {
  if (g_classRegistered)
    return false;
  WNDCLASSW cls{};
  cls.style = CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE;
  cls.lpfnWndProc = CWordGrabber::Procedure;
  cls.hInstance = module;
  cls.lpszClassName = kWordGrabberClass;
  if (RegisterClassW(&cls) == 0)
    return false;
  g_classRegistered = true;
  g_module = module;
  return true;
}

void UnregisterWordGrabberClass() {
  if (g_classRegistered)
    UnregisterClassW(kWordGrabberClass, g_module);
  g_classRegistered = false;
  g_module = nullptr;
  FreeShapes();
}

HRGN MakeWordGrabberShape(const RECT& client, bool pressed) {
  const int l = client.left, t = client.top, r = client.right, b = client.bottom;
  HRGN shape = CreateRectRgn(l, t, r, b);
  if (shape == nullptr)
    return nullptr;
  const POINT cuts[] = {{l, t},         {l, b - 1},     {r - 2, t},     {r - 1, t},
                        {r - 1, t + 1}, {r - 1, b - 1}, {l + 9, t},     {l + 9, b - 1}};
  for (const POINT& cut : cuts)
    CutPixel(shape, cut.x, cut.y);
  if (pressed) {
    CutPixel(shape, l + 10, b - 1);
    HRGN top = CreateRectRgn(l + 10, t, r - 2, t + 1);
    if (top != nullptr) {
      CombineRgn(shape, shape, top, RGN_DIFF);
      DeleteObject(top);
    }
  }
  return shape;
}

void GrabSelection(HWND owner) {
  if (HWND front = GetForegroundWindow(); front != nullptr) {
    WCHAR name[kClassNameCapacity + 1] = {};
    GetClassNameW(front, name, kClassNameCapacity);
    if (std::u16string_view(name) == u"IExplore")
      SendMessageW(front, WM_COMMAND, kBrowserGrabCommand, 0);
  }
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  SendMessageW(HWND_BROADCAST, WM_IME_ENDCOMPOSITION, 0, 0);
  Sleep(kGrabSelectionWaitMs);
  if (OpenClipboard(owner)) {
    GetClipboardData(CF_UNICODETEXT);
    CloseClipboard();
  }
}

CWordGrabber::~CWordGrabber() { Destroy(); }

bool CWordGrabber::Create(HWND owner, UINT bitmapId, int x, int y, bool docked, COLORREF maskColour) {
  HWND taskBar = OwnTaskBar();
  if (!g_classRegistered || m_floatingWindow != nullptr)
    return false;
  m_owner = owner;
  m_bitmap = LoadBitmapW(g_module, MAKEINTRESOURCEW(bitmapId));
  if (m_bitmap == nullptr)
    return false;
  BITMAP info{};
  GetObjectW(m_bitmap, sizeof(info), &info);
  m_width = info.bmWidth / 2;
  m_height = info.bmHeight;
  m_floatingWindow = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kWordGrabberClass, nullptr, kFloatingStyle, x, y,
                                     m_width, m_height, nullptr, nullptr, g_module, this);
  if (m_floatingWindow == nullptr) {
    DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    return false;
  }
  if (taskBar != nullptr) {
    m_dockedWindow = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kWordGrabberClass, nullptr, WS_CHILD, x, y,
                                     m_width, m_height, taskBar, nullptr, g_module, this);
    if (m_dockedWindow == nullptr) {
      DeleteObject(m_bitmap);
      m_bitmap = nullptr;
      HWND floating = m_floatingWindow;
      m_floatingWindow = nullptr;
      DestroyWindow(floating);
      return false;
    }
  }
  HDC screen = GetDC(m_floatingWindow);
  m_memoryDc = CreateCompatibleDC(screen);
  m_memoryBitmap = CreateCompatibleBitmap(screen, m_width, m_height);
  ReleaseDC(m_floatingWindow, screen);
  if (m_memoryDc != nullptr && m_memoryBitmap != nullptr)
    m_memoryPrevious = SelectObject(m_memoryDc, m_memoryBitmap);
  RECT client{};
  GetClientRect(m_floatingWindow, &client);
  FreeShapes();
  g_normalShape = MakeWordGrabberShape(client, false);
  g_pressedShape = MakeWordGrabberShape(client, true);
  GiveShape(false, false);
  m_images = ImageList_Create(m_width, m_height, ILC_MASK | ILC_COLOR24, 2, 2);
  if (m_images != nullptr)
    ImageList_AddMasked(m_images, m_bitmap, maskColour);
  if (taskBar != nullptr) {
    RECT bar{};
    GetWindowRect(taskBar, &bar);
    m_taskBarHeight = bar.bottom - bar.top;
  } else {
    m_taskBarHeight = 0;
  }
  m_docked = docked && m_dockedWindow != nullptr;
  m_x = x;
  m_y = y;
  m_dragging = false;
  m_pressed = false;
  m_pressedLook = false;
  return true;
}

int CWordGrabber::Show() {
  if (m_docked && m_dockedWindow != nullptr) {
    ShowWindow(m_dockedWindow, SW_SHOWNOACTIVATE);
    ShowWindow(m_floatingWindow, SW_HIDE);
  } else if (m_floatingWindow != nullptr) {
    ShowWindow(m_floatingWindow, SW_SHOWNOACTIVATE);
    if (m_dockedWindow != nullptr)
      ShowWindow(m_dockedWindow, SW_HIDE);
  }
  return 1;
}

int CWordGrabber::Hide() {
  if (m_floatingWindow != nullptr)
    ShowWindow(m_floatingWindow, SW_HIDE);
  if (m_dockedWindow != nullptr)
    ShowWindow(m_dockedWindow, SW_HIDE);
  return 1;
}

int CWordGrabber::Destroy() {
  StopHoldTimer();
  if (m_memoryDc != nullptr) {
    if (m_memoryPrevious != nullptr)
      SelectObject(m_memoryDc, m_memoryPrevious);
    DeleteDC(m_memoryDc);
  }
  if (m_memoryBitmap != nullptr)
    DeleteObject(m_memoryBitmap);
  m_memoryDc = nullptr;
  m_memoryBitmap = nullptr;
  m_memoryPrevious = nullptr;
  if (m_bitmap != nullptr)
    DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  if (m_images != nullptr)
    ImageList_Destroy(m_images);
  m_images = nullptr;
  // The windows own their shapes; the masters go here.
  FreeShapes();
  HWND floating = m_floatingWindow;
  HWND docked = m_dockedWindow;
  m_floatingWindow = nullptr;
  m_dockedWindow = nullptr;
  if (docked != nullptr && IsWindow(docked))
    DestroyWindow(docked);
  if (floating != nullptr && IsWindow(floating))
    DestroyWindow(floating);
  m_dragging = false;
  m_pressed = false;
  m_pressedLook = false;
  return 1;
}

void CWordGrabber::GiveShape(bool pressed, bool redraw) {
  for (HWND window : {m_floatingWindow, m_dockedWindow}) {
    if (window == nullptr || g_normalShape == nullptr || g_pressedShape == nullptr)
      continue;
    HRGN normal = nullptr;
    HRGN pressedCopy = nullptr;
    if (CopyPopupRegions(g_normalShape, g_pressedShape, normal, pressedCopy) == 0)
      continue;
    SetWindowRgn(window, pressed ? pressedCopy : normal, redraw ? TRUE : FALSE);
    DeleteObject(pressed ? normal : pressedCopy);
  }
}

void CWordGrabber::StopHoldTimer() {
  if (m_floatingWindow != nullptr)
    KillTimer(m_floatingWindow, kWordGrabberTimerId);
  if (m_dockedWindow != nullptr)
    KillTimer(m_dockedWindow, kWordGrabberTimerId);
}

void CWordGrabber::Repaint(bool now) {
  for (HWND window : {m_floatingWindow, m_dockedWindow}) {
    if (window == nullptr)
      continue;
    InvalidateRect(window, nullptr, FALSE);
    if (now)
      UpdateWindow(window);
  }
}

LRESULT CWordGrabber::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  auto* grabber = reinterpret_cast<CWordGrabber*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (grabber == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return grabber->OnMessage(window, message, wParam, lParam);
}

LRESULT CWordGrabber::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_MOVE:
    m_x = SignedLow(lParam);
    m_y = SignedHigh(lParam);
    return 0;
  case WM_PAINT:
    Paint(window);
    return 0;
  case WM_LBUTTONDOWN:
    OnPenDown(window, SignedLow(lParam), SignedHigh(lParam));
    return 0;
  case WM_MOUSEMOVE:
    OnPenMove(window, SignedLow(lParam), SignedHigh(lParam));
    return 0;
  case WM_TIMER:
    if (wParam == kWordGrabberTimerId) {
      OnLongPress(window);
      return 0;
    }
    break;
  case WM_LBUTTONUP:
    OnPenUp(window);
    return 0;
  case WM_DESTROY:
    // A window that goes on its own (its parent, the task bar, went
    // first) is forgotten, so that nothing reaches it again.
    KillTimer(window, kWordGrabberTimerId);
    SetWindowLongPtrW(window, GWL_USERDATA, 0);
    if (window == m_floatingWindow)
      m_floatingWindow = nullptr;
    if (window == m_dockedWindow) {
      m_dockedWindow = nullptr;
      m_docked = false;
    }
    return 0;
  default:
    break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void CWordGrabber::Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  if (m_memoryDc != nullptr && m_memoryBitmap != nullptr) {
    FillRect(m_memoryDc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (m_images != nullptr)
      ImageList_Draw(m_images, m_pressedLook ? 1 : 0, m_memoryDc, 0, 0, ILD_TRANSPARENT);
    BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, m_memoryDc, 0, 0, SRCCOPY);
  }
  EndPaint(window, &paint);
}

void CWordGrabber::OnPenDown(HWND window, int x, int y) {
  m_penDownX = x;
  m_penDownY = y;
  SetCapture(window);
  if (x < kWordGrabberGripWidth) {
    m_dragging = true;
    return;
  }
  GiveShape(true, true);
  m_pressed = true;
  m_pressedLook = true;
  Repaint(false);
  SetTimer(window, kWordGrabberTimerId, kWordGrabberHoldMs, nullptr);
}

void CWordGrabber::OnPenMove(HWND window, int x, int y) {
  if (m_dragging) {
    RECT place{};
    GetWindowRect(window, &place);
    POINT corner{place.left, place.top};
    if (HWND parent = GetParent(window); parent != nullptr)
      ScreenToClient(parent, &corner);
    const int left = corner.x + x - m_penDownX;
    const int top = corner.y + y - m_penDownY;
    if (!m_docked && m_dockedWindow != nullptr && top < m_taskBarHeight) {
      m_docked = true;
      ReleaseCapture();
      Show();
      SetCapture(m_dockedWindow);
    } else if (m_docked && top > m_taskBarHeight) {
      m_docked = false;
      ReleaseCapture();
      Show();
      SetCapture(m_floatingWindow);
    }
    if (m_docked)
      MoveWindow(m_dockedWindow, left, m_taskBarHeight / 2 - m_height / 2, m_width, m_height, FALSE);
    else
      MoveWindow(m_floatingWindow, left, top, m_width, m_height, FALSE);
    return;
  }
  if (!m_pressed)
    return;
  RECT client{};
  GetClientRect(window, &client);
  const bool inside = x >= client.left && x <= client.right && y >= client.top && y <= client.bottom;
  if (inside != m_pressedLook) {
    StopHoldTimer();
    m_pressedLook = inside;
    Repaint(false);
  }
}

void CWordGrabber::OnLongPress(HWND window) {
  KillTimer(window, kWordGrabberTimerId);
  m_pressed = false;
  m_pressedLook = false;
  GiveShape(false, true);
  Repaint(true);
  GrabSelection(m_owner);
}

void CWordGrabber::OnPenUp(HWND) {
  ReleaseCapture();
  if (m_dragging) {
    m_dragging = false;
    return;
  }
  if (!m_pressed)
    return;
  GiveShape(false, true);
  StopHoldTimer();
  m_pressed = false;
  Repaint(false);
  if (m_pressedLook) {
    m_pressedLook = false;
    Repaint(true);
    GrabSelection(m_owner);
    SetActiveWindow(m_owner);
    SetForegroundWindow(m_owner);
  }
}
