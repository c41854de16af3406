#include "app/ui/ToolTipManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Toolbar.h"
#include "tests/platform/user/UserFixture.h"

namespace {

// A toolbar that names its buttons when the pen rests on one for a
// second, as the text pane's toolbar does: timer 10 starts at pen-down,
// a move off the pressed button or the pen-up ends the wait and hides
// the tip.
struct SHoldState {
  CToolTipManager* tip = nullptr;
  HWND container = nullptr;
  WNDPROC toolbarClass = nullptr;
  std::vector<std::u16string> names;
  int pressed = -1;
};
SHoldState g_hold;
constexpr UINT_PTR kHoldTimer = 10;
constexpr UINT kHoldTime = 1000;

int ButtonAt(HWND toolbar, int x, int y) {
  const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT item{};
    SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (x >= item.left && x <= item.right && y >= item.top && y <= item.bottom)
      return i;
  }
  return -1;
}

void ShowPressedName(HWND toolbar) {
  g_hold.tip->ClearLines();
  if (g_hold.pressed >= 0)
    g_hold.tip->AddLine(g_hold.names[static_cast<size_t>(g_hold.pressed)].c_str());
  if (g_hold.tip->Lines().empty())
    return;
  RECT item{};
  SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(g_hold.pressed), reinterpret_cast<LPARAM>(&item));
  POINT at{(item.left + item.right) / 2, item.top};
  MapWindowPoints(toolbar, g_hold.container, &at, 1);
  g_hold.tip->ShowAt(at.x, at.y);
}

LRESULT HoldingToolbar(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD_PTR>(lParam)));
  const int y = static_cast<int16_t>(HIWORD(static_cast<DWORD_PTR>(lParam)));
  switch (message) {
    case WM_LBUTTONDOWN:
      SetTimer(toolbar, kHoldTimer, kHoldTime, nullptr);
      g_hold.pressed = ButtonAt(toolbar, x, y);
      break;
    case WM_TIMER:
      KillTimer(toolbar, kHoldTimer);
      ShowPressedName(toolbar);
      break;
    case WM_MOUSEMOVE:
      if (g_hold.pressed < 0 || ButtonAt(toolbar, x, y) != g_hold.pressed) {
        KillTimer(toolbar, kHoldTimer);
        g_hold.tip->Hide();
      }
      break;
    case WM_LBUTTONUP:
      KillTimer(toolbar, kHoldTimer);
      g_hold.tip->Hide();
      break;
    default:
      break;
  }
  return CallWindowProcW(g_hold.toolbarClass, toolbar, message, wParam, lParam);
}

// An owner window at (0, 40) of the 240 x 320 screen, so that client and
// screen points differ.
class ToolTipManagerTest : public UserTest {
protected:
  ToolTipManagerTest() {
    RegisterControlClasses();
    m_owner = Make(u"owner", WS_POPUP | WS_VISIBLE, 0, 40, 240, 280);
    Pump();
  }
  ~ToolTipManagerTest() override {
    m_tip.reset();
    DestroyWindow(m_owner);
    RunThreadEndHooks();
    UnregisterClassW(kToolTipClass, nullptr);
    UnregisterControlClasses();
    g_hold = SHoldState{};
  }

  CToolTipManager& Tip(int topLimit = 0, HWND owner = nullptr) {
    m_tip = std::make_unique<CToolTipManager>();
    EXPECT_TRUE(m_tip->Create(owner != nullptr ? owner : m_owner, topLimit, 0));
    return *m_tip;
  }
  SIZE Extent(const std::u16string& text) const {
    HDC dc = GetDC(m_tip->Window());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ReleaseDC(m_tip->Window(), dc);
    return extent;
  }
  RECT TipRect() const {
    RECT rect{};
    GetWindowRect(m_tip->Window(), &rect);
    return rect;
  }
  bool Shown() const { return IsWindowVisible(m_tip->Window()) != FALSE; }
  void Pen(EPointerAction action, POINT screen) {
    GetWindowSystem()->PointerInput(action, screen);
    Pump();
  }
  void Wait(DWORD milliseconds) {
    Sleep(milliseconds);
    Pump();
  }

  HWND m_owner = nullptr;
  std::unique_ptr<CToolTipManager> m_tip;
};

TEST_F(ToolTipManagerTest, PlacedAboveThePointAndKeptOnTheScreen) {
  struct Case {
    int x, y;  // owner client
    int topLimit;
    const char* where;
  };
  for (const Case& c : {Case{120, 100, 0, "centred above"},
                        Case{5, 100, 0, "left edge"},
                        Case{235, 100, 0, "right edge"},
                        Case{120, -35, 0, "screen top"},
                        Case{120, 0, 30, "top limit"},
                        Case{-1, -1, 0, "-1 is 0"}}) {
    CToolTipManager& tip = Tip(c.topLimit);
    tip.AddLine(u"Translate");
    const SIZE text = Extent(u"Translate");
    const int width = text.cx + 16;
    const int height = text.cy + 3;
    tip.ShowAt(c.x, c.y);
    const int screenX = c.x == -1 ? 0 : c.x;
    const int screenY = (c.y == -1 ? 0 : c.y) + 40;
    int left = screenX - width / 2;
    if (left < 0)
      left = 0;
    if (left + width > 240)
      left = 240 - width;
    const int top = std::max(screenY - height, c.topLimit);
    const RECT rect = TipRect();
    EXPECT_EQ(rect.left, left) << c.where;
    EXPECT_EQ(rect.top, top) << c.where;
    EXPECT_EQ(rect.right - rect.left, width) << c.where;
    EXPECT_EQ(rect.bottom - rect.top, height) << c.where;
    EXPECT_EQ(tip.LastPosition(), static_cast<uint32_t>(MAKELONG(static_cast<WORD>(left), static_cast<WORD>(top))))
        << c.where;
    EXPECT_TRUE(Shown()) << c.where;
    EXPECT_NE(GetActiveWindow(), tip.Window()) << c.where;
  }
  // The cases that the arithmetic above could hide.
  Tip().AddLine(u"Translate");
  m_tip->ShowAt(5, 100);
  EXPECT_EQ(TipRect().left, 0);
  m_tip->ShowAt(235, 100);
  EXPECT_EQ(TipRect().right, 240);
  m_tip->ShowAt(120, 100);
  EXPECT_EQ(TipRect().bottom, 140);
  Tip(30).AddLine(u"Translate");
  m_tip->ShowAt(120, 0);
  EXPECT_EQ(TipRect().top, 30);
  EXPECT_GT(TipRect().bottom, 40);  // it covers the point
}

TEST_F(ToolTipManagerTest, TwoLinesAsWideAsTheWiderPlusSixteenEachCentred) {
  CToolTipManager& tip = Tip();
  const COLORREF blue = RGB(0, 0, 255);
  tip.AddLine(u"Cut");
  tip.AddLine(u"Save Translation", nullptr, RGB(255, 255, 255), blue);
  ASSERT_EQ(tip.Lines().size(), 2u);
  EXPECT_EQ(tip.Lines()[1].index, 1);
  const SIZE cut = Extent(u"Cut");
  const SIZE save = Extent(u"Save Translation");
  tip.ShowAt(120, 200);
  Pump();
  const RECT rect = TipRect();
  ASSERT_EQ(rect.right - rect.left, std::max(cut.cx, save.cx) + 16);
  ASSERT_EQ(rect.bottom - rect.top, cut.cy + save.cy + 3);

  CHeadlessBackend& screen = Screen();
  const auto at = [&](int x, int y) { return screen.ScreenPixel(rect.left + x, rect.top + y); };
  const int right = rect.right - rect.left;
  const int bottom = rect.bottom - rect.top;
  // The frame, the first line on the info colour, the second on its own
  // colour down to the bottom.
  for (POINT corner : {POINT{0, 0}, POINT{right - 1, 0}, POINT{0, bottom - 1}, POINT{right - 1, bottom - 1}})
    EXPECT_EQ(at(corner.x, corner.y), RGB(0, 0, 0));
  EXPECT_EQ(at(1, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(at(1, cut.cy + 1), blue);
  EXPECT_EQ(at(right / 2, bottom - 2), blue);

  // The first line's ink lies in the middle of the line's area.
  int first = right;
  int last = -1;
  for (int y = 1; y < cut.cy; ++y)
    for (int x = 1; x < right - 1; ++x)
      if (at(x, y) == RGB(0, 0, 0)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  ASSERT_LE(first, last);
  const int lineMiddle = (2 + right - 1) / 2;
  EXPECT_NEAR((first + last) / 2, lineMiddle, 2);
  EXPECT_NEAR(first, lineMiddle - cut.cx / 2, 2);
}

TEST_F(ToolTipManagerTest, HiddenWhenTappedAtPenUpAndWhenItLosesActivation) {
  CToolTipManager& tip = Tip();
  tip.AddLine(u"Translate");
  tip.ShowAt(120, 100);
  const RECT rect = TipRect();
  const POINT inside{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  Pen(EPointerAction::Move, inside);
  Pen(EPointerAction::Down, inside);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(GetCapture(), tip.Window());
  Pen(EPointerAction::Up, inside);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GetCapture(), nullptr);

  tip.ShowAt(120, 100);
  SetActiveWindow(tip.Window());
  EXPECT_TRUE(Shown());
  SetActiveWindow(m_owner);
  EXPECT_FALSE(Shown());

  for (UINT message : {WM_CANCELMODE, WM_SETTINGCHANGE}) {
    tip.ShowAt(120, 100);
    SendMessageW(tip.Window(), message, 0, 0);
    EXPECT_FALSE(Shown()) << message;
  }
  tip.ShowAt(120, 100);
  tip.Hide();
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipManagerTest, ShowingWithoutLinesChangesNothing) {
  CToolTipManager& tip = Tip();
  tip.ShowAt(50, 50);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(tip.LastPosition(), 0xFFFFFFFFu);
  tip.AddLine(u"Copy");
  tip.ShowAt(50, 50);
  const RECT shown = TipRect();
  const uint32_t position = tip.LastPosition();
  tip.ClearLines();
  tip.ShowAt(200, 250);
  EXPECT_TRUE(Shown());
  const RECT still = TipRect();
  EXPECT_EQ(still.left, shown.left);
  EXPECT_EQ(still.top, shown.top);
  EXPECT_EQ(still.right, shown.right);
  EXPECT_EQ(tip.LastPosition(), position);

  // Without a window nothing is shown or hidden.
  CToolTipManager lone;
  lone.AddLine(u"Copy");
  lone.ShowAt(10, 10);
  lone.Hide();
  EXPECT_EQ(lone.Window(), nullptr);
  EXPECT_EQ(lone.LastPosition(), 0xFFFFFFFFu);
}

TEST_F(ToolTipManagerTest, PressAndHoldOnAToolbarButtonNamesItAboveTheButton) {
  // The tip belongs to the toolbar's container, as in the text pane.
  HWND container = Make(u"", WS_CHILD | WS_VISIBLE, 0, 200, 240, 40, m_owner);
  CToolTipManager& tip = Tip(0, container);
  g_hold.tip = &tip;
  g_hold.container = container;
  g_hold.names = {u"Autotranslate", u"Translate", u"Cut", u"Copy", u"Paste", u"Save Source text", u"Clear text",
                  u"Say"};
  std::vector<TBBUTTON> buttons;
  for (int i = 0; i < 8; ++i)
    buttons.push_back(TBBUTTON{i, 650 + i, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0});
  HWND toolbar = CreateToolbarEx(container, WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN, 100, 0,
                                 nullptr, 0, buttons.data(), 8, 18, 18, 18, 18, sizeof(TBBUTTON));
  ASSERT_NE(toolbar, nullptr);
  MoveWindow(toolbar, 60, 10, 180, 30, TRUE);
  g_hold.toolbarClass =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(toolbar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HoldingToolbar)));
  Pump();
  const auto buttonRect = [&](int index) {
    RECT item{};
    SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&item), 2);
    return item;
  };
  const RECT translate = buttonRect(1);
  const POINT onTranslate{(translate.left + translate.right) / 2, (translate.top + translate.bottom) / 2};

  Pen(EPointerAction::Move, onTranslate);
  Pen(EPointerAction::Down, onTranslate);
  Wait(999);
  EXPECT_FALSE(Shown());
  Wait(1);
  ASSERT_TRUE(Shown());
  ASSERT_EQ(tip.Lines().size(), 1u);
  EXPECT_EQ(tip.Lines()[0].text, u"Translate");
  const RECT rect = TipRect();
  EXPECT_EQ(rect.bottom, translate.top);
  EXPECT_EQ(rect.left, (translate.left + translate.right) / 2 - (rect.right - rect.left) / 2);
  Pen(EPointerAction::Up, onTranslate);
  EXPECT_FALSE(Shown());

  // Sliding to the next button before the second is up shows nothing.
  const RECT cut = buttonRect(2);
  const POINT onCut{(cut.left + cut.right) / 2, (cut.top + cut.bottom) / 2};
  Pen(EPointerAction::Move, onTranslate);
  Pen(EPointerAction::Down, onTranslate);
  Wait(500);
  Pen(EPointerAction::Move, onCut);
  Wait(1500);
  EXPECT_FALSE(Shown());
  Pen(EPointerAction::Up, onCut);
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTipManagerTest, HoverWaitNotifiesAndShowsThroughTheOwnerMap) {
  CToolTipManager& tip = Tip();
  tip.AddLine(u"Translate");
  EXPECT_EQ(CToolTipManager::FindForWindow(m_owner), nullptr);
  ASSERT_TRUE(tip.Register());
  EXPECT_EQ(CToolTipManager::FindForWindow(m_owner), &tip);
  EXPECT_EQ(tip.NotifyWindow(), m_owner);
  EXPECT_EQ(CToolTipManager::FindForWindow(nullptr), nullptr);

  g_log.Clear();
  const LPARAM position = MAKELPARAM(30, 60);
  CToolTipManager::BeginHover(m_owner, 0, position);
  EXPECT_TRUE(tip.IsHovering());
  EXPECT_EQ(GetCapture(), m_owner);
  EXPECT_EQ(tip.LastPosition(), static_cast<uint32_t>(position));
  Wait(1999);
  EXPECT_FALSE(Shown());
  Wait(1);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(tip.IsHovering());
  const auto notified = std::find_if(g_log.entries.begin(), g_log.entries.end(),
                                     [](const SLogged& entry) { return entry.message == kToolTipHoverMessage; });
  ASSERT_NE(notified, g_log.entries.end());
  EXPECT_EQ(notified->window, m_owner);
  EXPECT_EQ(notified->wParam, reinterpret_cast<WPARAM>(m_owner));
  EXPECT_EQ(notified->lParam, position);
  EXPECT_EQ(TipRect().left, 0);  // shown at the owner's origin

  CToolTipManager::EndHover(m_owner);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(tip.LastPosition(), 0xFFFFFFFFu);

  // A hover ended early shows nothing; windows without a tip do nothing.
  CToolTipManager::BeginHover(m_owner, 0, position);
  CToolTipManager::EndHover(m_owner);
  Wait(2500);
  EXPECT_FALSE(Shown());
  HWND other = Make(u"other", WS_POPUP, 0, 0, 10, 10);
  CToolTipManager::BeginHover(other, 0, position);
  EXPECT_EQ(GetCapture(), nullptr);
  CToolTipManager::BeginHover(nullptr, 0, position);
  CToolTipManager::EndHover(nullptr);

  // A tip that is destroyed leaves the map.
  m_tip.reset();
  EXPECT_EQ(CToolTipManager::FindForWindow(m_owner), nullptr);
  DestroyWindow(other);
}

TEST_F(ToolTipManagerTest, CreateReplacesThePopupAndTakesTheScreenHeightForNoBottom) {
  CToolTipManager& tip = Tip(12);
  HWND first = tip.Window();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tip.TopLimit(), 12);
  EXPECT_EQ(tip.BottomLimit(), 320);
  WNDCLASSW cls{};
  ASSERT_TRUE(GetClassInfoW(nullptr, kToolTipClass, &cls));
  EXPECT_EQ(cls.style, CS_VREDRAW | CS_HREDRAW | 0x0800u);
  EXPECT_EQ(GetWindowLongW(first, GWL_STYLE) & WS_POPUP, WS_POPUP);
  EXPECT_FALSE(IsWindowVisible(first));
  ASSERT_TRUE(tip.Create(m_owner, 0, 200));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(tip.Window(), nullptr);
  EXPECT_EQ(tip.BottomLimit(), 200);
  EXPECT_FALSE(tip.IsWideScreen());
  HWND second = tip.Window();
  m_tip.reset();
  EXPECT_FALSE(IsWindow(second));
}

}  // namespace
