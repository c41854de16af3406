// What the text pane tests share: a headless screen of a chosen size on
// the virtual clock, the control classes, a parent window that records
// the WM_COMMAND messages it gets, pixel reads and the end of the test's
// windows and classes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/ui/TextEntry.h"
#include "tools/panehost/PaneHost.h"
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ReBar.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

inline std::vector<WPARAM> g_parentCommands;

inline LRESULT RecordingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND)
    g_parentCommands.push_back(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

class TextEntryTest : public ::testing::Test {
protected:
  explicit TextEntryTest(SIZE screen = SIZE{240, 320}, bool makeParent = true) : m_screen(screen) {
    g_parentCommands.clear();
    RegisterControlClasses();
    InitCommonControls();
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingParentProc;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = u"PaneParent";
    RegisterClassW(&cls);
    if (makeParent)
      m_parent = CreateWindowExW(0, u"PaneParent", u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, screen.cx, screen.cy,
                                 nullptr, nullptr, nullptr, nullptr);
    Pump();
  }
  ~TextEntryTest() override {
    if (m_parent != nullptr && IsWindow(m_parent))
      DestroyWindow(m_parent);
    Pump();
    RunThreadEndHooks();
    UnregisterClassW(u"PaneParent", nullptr);
    UnregisterClassW(kTextEntryClass, nullptr);
    UninitCommonControls();
    UnregisterControlClasses();
    g_parentCommands.clear();
  }

  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Lets `ms` of virtual clock pass, handling what becomes due.
  static void Wait(DWORD ms) {
    Sleep(ms);
    Pump();
  }
  static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window, message, wParam, lParam);
  }
  // A window's rectangle in its parent's client area as (x, y, width, height).
  static RECT PlaceOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<LPPOINT>(&r), 2);
    return RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  COLORREF ClientPixel(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    return m_screen.Backend().ScreenPixel(at.x, at.y);
  }
  CHeadlessBackend& Screen() { return m_screen.Backend(); }

  // Eight buttons with the commands 200..207.
  static std::vector<TBBUTTON> Buttons(int count) {
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < count; ++i)
      buttons.push_back(TBBUTTON{i, 200 + i, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0});
    return buttons;
  }

  CHeadlessScreen m_screen;
  HWND m_parent = nullptr;
};

[[maybe_unused]] static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// The pane host on a screen of its own, shown and painted.
class PaneHostTest : public TextEntryTest {
protected:
  explicit PaneHostTest(SIZE screen = SIZE{240, 320}) : TextEntryTest(screen, false) {
    EXPECT_TRUE(m_host.Create(nullptr, SW_SHOW));
    Pump();
  }
  ~PaneHostTest() override {
    m_host.Destroy();
    Pump();
    UnregisterClassW(kPaneHostClass, nullptr);
    UnregisterClassW(kPaneHostSplitterClass, nullptr);
  }
  // The centre of a toolbar button, in toolbar coordinates.
  static POINT ButtonCentre(CTextEntry& pane, int index) {
    RECT r{};
    SendMessageW(pane.Toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static void PenDown(CTextEntry& pane, POINT at) {
    SendMessageW(pane.Toolbar(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  static void PenMove(CTextEntry& pane, POINT at) {
    SendMessageW(pane.Toolbar(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  static void PenUp(CTextEntry& pane, POINT at) {
    SendMessageW(pane.Toolbar(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  bool TipShown() {
    HWND tip = m_host.Source().ToolTip().Window();
    return tip != nullptr && IsWindowVisible(tip);
  }

  CPaneHost m_host;
};
