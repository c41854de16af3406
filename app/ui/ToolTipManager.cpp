#include "app/ui/ToolTipManager.h"

#include <algorithm>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kClassSaveBits = 0x0800;  // CS_SAVEBITS
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW;
// Popup size beyond the text: one pixel of frame and two of spacing down,
// eight pixels each side across.
constexpr int kExtraHeight = 3;
constexpr int kExtraWidth = 16;

std::map<HWND, CToolTipManager*>& OwnerMap() {
  static std::map<HWND, CToolTipManager*> map;
  return map;
}

// A pen went down on a tip and has not come up yet.
bool g_tipPressed = false;

bool RegisterTipClass() {
  WNDCLASSW existing{};
  if (GetClassInfoW(nullptr, kToolTipClass, &existing))
    return true;
  WNDCLASSW cls{};
  cls.style = CS_VREDRAW | CS_HREDRAW | kClassSaveBits;
  cls.lpfnWndProc = CToolTipManager::WindowProc;
  cls.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  cls.lpszClassName = kToolTipClass;
  return RegisterClassW(&cls) != 0;
}

int Length(const std::u16string& text) { return static_cast<int>(text.size()); }

}  // namespace

CToolTipManager::CToolTipManager() : m_wideScreen(GetSystemMetrics(SM_CXSCREEN) >= 480) {}

CToolTipManager::~CToolTipManager() {
  // A tip that is gone must not be found through the map any more.
  for (auto entry = OwnerMap().begin(); entry != OwnerMap().end();)
    entry = entry->second == this ? OwnerMap().erase(entry) : std::next(entry);
  if (m_window != nullptr && IsWindow(m_window)) {
    KillTimer(m_window, kToolTipHoverTimer);
    SetWindowLongPtrW(m_window, GWL_USERDATA, 0);
    DestroyWindow(m_window);
  }
  m_window = nullptr;
}

bool CToolTipManager::Create(HWND owner, int32_t topLimit, int32_t bottomLimit) {
  if (m_window != nullptr) {
    HWND old = m_window;
    SetWindowLongPtrW(old, GWL_USERDATA, 0);
    m_window = nullptr;
    if (IsWindow(old))
      DestroyWindow(old);
  }
  if (!RegisterTipClass())
    return false;
  HWND window = CreateWindowExW(kPopupExStyle, kToolTipClass, u"", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, this);
  if (window == nullptr)
    return false;
  m_window = window;
  m_owner = owner;
  m_topLimit = topLimit;
  m_bottomLimit = bottomLimit != 0 ? bottomLimit : GetSystemMetrics(SM_CYSCREEN);
  return true;
}

bool CToolTipManager::Register(bool keepNotify) {
  if (m_owner == nullptr)
    return false;
  if (!keepNotify)
    m_notify = m_owner;
  OwnerMap()[m_owner] = this;
  return true;
}

bool CToolTipManager::Unregister() {
  auto entry = OwnerMap().find(m_owner);
  if (entry != OwnerMap().end() && entry->second == this)
    OwnerMap().erase(entry);
  return true;
}

CToolTipManager* CToolTipManager::FindForWindow(HWND window) {
  if (window == nullptr)
    return nullptr;
  auto entry = OwnerMap().find(window);
  return entry != OwnerMap().end() ? entry->second : nullptr;
}

bool CToolTipManager::AddLine(LPCWSTR text, HFONT font, COLORREF textColour, COLORREF backColour, UINT flags) {
  ToolTipLine line;
  if (text != nullptr)
    line.text = text;
  line.font = font;
  line.textColour = textColour;
  line.backColour = backColour;
  line.flags = flags;
  line.index = static_cast<int32_t>(m_lines.size());
  m_lines.push_back(std::move(line));
  return true;
}

void CToolTipManager::ClearLines() { m_lines.clear(); }

void CToolTipManager::ShowAt(int x, int y) {
  if (m_lines.empty() || m_window == nullptr)
    return;
  HDC dc = GetDC(m_window);
  int widest = 0;
  int height = 0;
  for (const ToolTipLine& line : m_lines) {
    HGDIOBJ oldFont = line.font != nullptr ? SelectObject(dc, line.font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32W(dc, line.text.c_str(), Length(line.text), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
    height += extent.cy;
    if (oldFont != nullptr)
      SelectObject(dc, oldFont);
  }
  ReleaseDC(m_window, dc);
  height += kExtraHeight;
  const int width = widest + kExtraWidth;

  POINT at{x == -1 ? 0 : x, y == -1 ? 0 : y};
  if (m_owner != nullptr)
    ClientToScreen(m_owner, &at);
  int left = std::max(0, static_cast<int>(at.x) - width / 2);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  if (left + width > screenWidth)
    left = screenWidth - width;
  const int top = std::max(static_cast<int>(at.y) - height, static_cast<int>(m_topLimit));
  m_lastPosition = static_cast<uint32_t>(MAKELONG(static_cast<WORD>(left), static_cast<WORD>(top)));
  SetWindowPos(m_window, HWND_TOPMOST, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(m_window, nullptr, TRUE);
}

void CToolTipManager::Hide() {
  if (m_window != nullptr)
    ShowWindow(m_window, SW_HIDE);
}

void CToolTipManager::Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const COLORREF infoColour = GetSysColor(COLOR_INFOBK);
  HBRUSH infoBrush = CreateSolidBrush(infoColour);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, infoBrush);
  const int right = client.right;
  const int bottom = client.bottom;

  HBRUSH lineBrush = nullptr;  // the current line's own brush, when it has a colour
  int y = 0;
  for (const ToolTipLine& line : m_lines) {
    if (lineBrush != nullptr)
      DeleteObject(lineBrush);
    lineBrush = line.backColour != kToolTipDefaultColour ? CreateSolidBrush(line.backColour) : nullptr;
    HBRUSH brush = lineBrush != nullptr ? lineBrush : infoBrush;
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldFont = line.font != nullptr ? SelectObject(dc, line.font) : nullptr;

    SIZE extent{};
    GetTextExtentPoint32W(dc, line.text.c_str(), Length(line.text), &extent);
    RECT area{0, y, right - 1, y + extent.cy};
    FillRect(dc, &area, brush);
    SetBkColor(dc, line.backColour != kToolTipDefaultColour ? line.backColour : infoColour);
    SetTextColor(dc, line.textColour != kToolTipDefaultColour ? line.textColour : RGB(0, 0, 0));
    area.left += m_wideScreen ? 4 : 2;
    if ((line.flags & kToolTipAlignRight) != 0)
      area.left = area.right - extent.cx;
    DrawTextW(dc, line.text.c_str(), Length(line.text), &area, DT_CENTER | DT_NOCLIP);
    y += extent.cy;

    SelectObject(dc, oldBrush);
    if (oldFont != nullptr)
      SelectObject(dc, oldFont);
  }
  if (y < bottom) {
    const RECT rest{0, y, right, bottom};
    FillRect(dc, &rest, lineBrush != nullptr ? lineBrush : infoBrush);
  }

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const POINT frame[5] = {{0, bottom - 1}, {0, 0}, {right - 1, 0}, {right - 1, bottom - 1}, {0, bottom - 1}};
  Polyline(dc, frame, 5);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (lineBrush != nullptr)
    DeleteObject(lineBrush);
  DeleteObject(infoBrush);
  EndPaint(window, &paint);
}

void CToolTipManager::BeginHover(HWND window, WPARAM, LPARAM position) {
  CToolTipManager* tip = FindForWindow(window);
  if (tip == nullptr)
    return;
  SetCapture(window);
  tip->m_hovering = true;
  if (tip->m_window != nullptr)
    SetTimer(tip->m_window, kToolTipHoverTimer, kToolTipHoverDelay, nullptr);
  tip->m_lastPosition = static_cast<uint32_t>(position);
}

void CToolTipManager::EndHover(HWND window) {
  CToolTipManager* tip = FindForWindow(window);
  if (tip == nullptr)
    return;
  ReleaseCapture();
  tip->Hide();
  tip->m_hovering = false;
  if (tip->m_window != nullptr)
    KillTimer(tip->m_window, kToolTipHoverTimer);
  tip->m_lastPosition = 0xFFFFFFFF;
}

void CToolTipManager::OnHoverTimer() {
  KillTimer(m_window, kToolTipHoverTimer);
  if (!m_hovering)
    return;
  m_hovering = false;
  if (m_notify != nullptr)
    SendMessageW(m_notify, kToolTipHoverMessage, reinterpret_cast<WPARAM>(m_owner),
                 static_cast<LPARAM>(m_lastPosition));
  ShowAt(-1, -1);
}

LRESULT CToolTipManager::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* created = static_cast<CToolTipManager*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(created));
    if (created != nullptr)
      created->m_window = window;
  }
  auto* tip = reinterpret_cast<CToolTipManager*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (tip == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);

  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE)
        tip->Hide();
      return 0;
    case WM_PAINT:
      tip->Paint(window);
      return 0;
    case WM_SETTINGCHANGE:
      SetWindowPos(window, tip->m_owner, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      tip->Hide();
      break;
    case WM_CANCELMODE:
      tip->Hide();
      break;
    case WM_TIMER:
      if (wParam == kToolTipHoverTimer)
        tip->OnHoverTimer();
      break;
    case WM_LBUTTONDOWN:
      g_tipPressed = true;
      SetCapture(window);
      break;
    case WM_LBUTTONUP:
      if (g_tipPressed) {
        ReleaseCapture();
        tip->Hide();
        g_tipPressed = false;
      }
      break;
    case WM_NCDESTROY:
      if (tip->m_window == window)
        tip->m_window = nullptr;
      SetWindowLongPtrW(window, GWL_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
