#include "app/ui/WordGrabber.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Module.h"
#include "platform/backend/InputTranslation.h"
#include "platform/shell/TaskBar.h"
#include "tests/platform/user/UserFixture.h"
#include "tests/support/Golden.h"

namespace {

constexpr int kPopupX = 20;
constexpr int kPopupY = 60;
// The small screen's strip: two frames of 30 x 18.
constexpr int kPopupWidth = 30;
constexpr int kPopupHeight = 18;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A grab is seen by the program in front: it gets the composition end
// that GrabSelection sends to every top-level window.
int GrabsSeenBy(HWND window) {
  int grabs = 0;
  for (const SLogged& entry : g_log.entries)
    if (entry.window == window && entry.message == WM_IME_ENDCOMPOSITION)
      ++grabs;
  return grabs;
}

// The translator's main window and another program's window in front of
// it (one of ours, active), the task bar and the popup floating at
// (20, 60), shown as the core shows it when the translator loses the
// activation.
class WordGrabberTest : public UserTest {
protected:
  WordGrabberTest() {
    RegisterWordGrabberClass(GetModuleHandleW(nullptr));
    m_taskBar = CreateTaskBar(nullptr);
    m_owner = Make(u"Translator", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294);
    m_front = Make(u"Notes", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294);
    SetForegroundWindow(m_front);
    Pump();
  }
  ~WordGrabberTest() override {
    m_grabber.Destroy();
    DestroyWindow(m_front);
    DestroyWindow(m_owner);
    if (m_taskBar != nullptr)
      DestroyWindow(m_taskBar);
    Pump();
    UnregisterTaskBarClass();
    UnregisterWordGrabberClass();
  }

  void CreateShown(bool docked = false, int x = kPopupX, int y = kPopupY) {
    ASSERT_TRUE(m_grabber.Create(m_owner, 515, x, y, docked, kWhite));
    m_grabber.Show();
    Pump();
  }
  void Pen(EPointerAction action, int x, int y) {
    GetWindowSystem()->PointerInput(action, POINT{x, y});
    Pump();
  }
  void Down(int x, int y) {
    Pen(EPointerAction::Move, x, y);
    Pen(EPointerAction::Down, x, y);
  }
  RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }
  int Grabs() { return GrabsSeenBy(m_front); }
  // The screen point of a client point of the floating popup.
  POINT OnPopup(int x, int y) { return POINT{m_grabber.X() + x, m_grabber.Y() + y}; }

  HWND m_taskBar = nullptr;
  HWND m_owner = nullptr;
  HWND m_front = nullptr;
  CWordGrabber m_grabber;
};

}  // namespace

TEST_F(WordGrabberTest, CreatesBothWindowsHiddenAtTheGivenPlace) {
  ASSERT_TRUE(m_grabber.Create(m_owner, 515, kPopupX, kPopupY, false, kWhite));
  ASSERT_NE(m_grabber.FloatingWindow(), nullptr);
  ASSERT_NE(m_grabber.DockedWindow(), nullptr);
  EXPECT_FALSE(Visible(m_grabber.FloatingWindow()));
  EXPECT_FALSE(Visible(m_grabber.DockedWindow()));
  EXPECT_EQ(GetParent(m_grabber.DockedWindow()), m_taskBar);
  const RECT place = ScreenRect(m_grabber.FloatingWindow());
  EXPECT_EQ(place.left, kPopupX);
  EXPECT_EQ(place.top, kPopupY);
  EXPECT_EQ(place.right - place.left, kPopupWidth);
  EXPECT_EQ(place.bottom - place.top, kPopupHeight);
  EXPECT_EQ(m_grabber.TaskBarHeight(), ScreenRect(m_taskBar).bottom);
  m_grabber.Show();
  EXPECT_TRUE(Visible(m_grabber.FloatingWindow()));
  EXPECT_FALSE(Visible(m_grabber.DockedWindow()));
  EXPECT_EQ(GetActiveWindow(), m_front) << "showing the popup takes no activation";
  m_grabber.Hide();
  EXPECT_FALSE(Visible(m_grabber.FloatingWindow()));
  EXPECT_FALSE(Visible(m_grabber.DockedWindow()));
}

TEST_F(WordGrabberTest, ClassRegistersOnceAndCreateLeavesNothingOnFailure) {
  EXPECT_FALSE(RegisterWordGrabberClass(GetModuleHandleW(nullptr))) << "registered by the fixture already";
  EXPECT_FALSE(m_grabber.Create(m_owner, 9999, kPopupX, kPopupY, false, kWhite)) << "no such bitmap";
  EXPECT_EQ(Screen().FindByClass(kWordGrabberClass), nullptr);
  UnregisterWordGrabberClass();
  EXPECT_FALSE(m_grabber.Create(m_owner, 515, kPopupX, kPopupY, false, kWhite)) << "no class";
  EXPECT_EQ(Screen().FindByClass(kWordGrabberClass), nullptr);
  EXPECT_TRUE(RegisterWordGrabberClass(GetModuleHandleW(nullptr)));
  EXPECT_TRUE(m_grabber.Create(m_owner, 515, kPopupX, kPopupY, false, kWhite));
}

TEST_F(WordGrabberTest, WithoutTaskBarThePopupFloatsOnly) {
  DestroyWindow(m_taskBar);
  m_taskBar = nullptr;
  Pump();
  CreateShown(true);
  EXPECT_EQ(m_grabber.DockedWindow(), nullptr);
  EXPECT_FALSE(m_grabber.Docked());
  EXPECT_TRUE(Visible(m_grabber.FloatingWindow()));
  Down(kPopupX + 4, kPopupY + 8);
  Pen(EPointerAction::Move, kPopupX + 4, 2);
  Pen(EPointerAction::Up, kPopupX + 4, 2);
  EXPECT_FALSE(m_grabber.Docked());
  EXPECT_EQ(ScreenRect(m_grabber.FloatingWindow()).top, 2 - 8);
}

TEST_F(WordGrabberTest, TapOnTheGripNeitherGrabsNorMoves) {
  CreateShown();
  const RECT before = ScreenRect(m_grabber.FloatingWindow());
  Down(kPopupX + 4, kPopupY + 9);
  Pen(EPointerAction::Up, kPopupX + 4, kPopupY + 9);
  Sleep(1500);
  Pump();
  const RECT after = ScreenRect(m_grabber.FloatingWindow());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(Grabs(), 0);
  EXPECT_FALSE(m_grabber.PressedLook());
  EXPECT_EQ(GetActiveWindow(), m_front);
}

TEST_F(WordGrabberTest, DraggingUpPastTheTaskBarDocksCentredAndDownAgainFloats) {
  CreateShown();
  const int barHeight = m_grabber.TaskBarHeight();
  ASSERT_GT(barHeight, 0);
  Down(kPopupX + 4, kPopupY + 9);
  // Still below the bar's edge: the popup follows the pen.
  Pen(EPointerAction::Move, kPopupX + 14, barHeight + 9 + 3);
  EXPECT_FALSE(m_grabber.Docked());
  EXPECT_EQ(ScreenRect(m_grabber.FloatingWindow()).left, kPopupX + 10);
  EXPECT_EQ(ScreenRect(m_grabber.FloatingWindow()).top, barHeight + 3);
  // Past it: docked, centred in the bar at the pen's left edge.
  Pen(EPointerAction::Move, kPopupX + 24, barHeight + 9 - 1);
  EXPECT_TRUE(m_grabber.Docked());
  EXPECT_TRUE(Visible(m_grabber.DockedWindow()));
  EXPECT_FALSE(Visible(m_grabber.FloatingWindow()));
  EXPECT_EQ(GetCapture(), m_grabber.DockedWindow());
  const RECT docked = ScreenRect(m_grabber.DockedWindow());
  EXPECT_EQ(docked.left, kPopupX + 20);
  EXPECT_EQ(docked.top, barHeight / 2 - kPopupHeight / 2);
  // Sideways in the bar it stays centred.
  Pen(EPointerAction::Move, kPopupX + 34, barHeight / 2);
  EXPECT_TRUE(m_grabber.Docked());
  EXPECT_EQ(ScreenRect(m_grabber.DockedWindow()).left, kPopupX + 30);
  EXPECT_EQ(ScreenRect(m_grabber.DockedWindow()).top, barHeight / 2 - kPopupHeight / 2);
  EXPECT_EQ(m_grabber.X(), kPopupX + 30);
  // Down again past the edge: floating where the pen took it.
  Pen(EPointerAction::Move, kPopupX + 34, barHeight + 40);
  EXPECT_FALSE(m_grabber.Docked());
  EXPECT_TRUE(Visible(m_grabber.FloatingWindow()));
  EXPECT_FALSE(Visible(m_grabber.DockedWindow()));
  EXPECT_EQ(GetCapture(), m_grabber.FloatingWindow());
  Pen(EPointerAction::Up, kPopupX + 34, barHeight + 40);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Grabs(), 0);
  EXPECT_EQ(GetActiveWindow(), m_front);
}

TEST_F(WordGrabberTest, PressSlideOffAndReleaseDoesNothing) {
  CreateShown();
  Down(kPopupX + 20, kPopupY + 9);
  EXPECT_TRUE(m_grabber.PressedLook());
  Pen(EPointerAction::Move, kPopupX + 20, kPopupY + 60);
  EXPECT_FALSE(m_grabber.PressedLook());
  Pen(EPointerAction::Up, kPopupX + 20, kPopupY + 60);
  Sleep(1500);
  Pump();
  EXPECT_EQ(Grabs(), 0);
  EXPECT_EQ(GetActiveWindow(), m_front);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WordGrabberTest, SlidingBackOnGrabsAndActivatesThoughTheHoldTimerStopped) {
  CreateShown();
  Down(kPopupX + 20, kPopupY + 9);
  Pen(EPointerAction::Move, kPopupX + 20, kPopupY + 60);
  Pen(EPointerAction::Move, kPopupX + 20, kPopupY + 9);
  EXPECT_TRUE(m_grabber.PressedLook());
  // The hold timer went with the slide off: nothing at a second.
  Sleep(1500);
  Pump();
  EXPECT_EQ(Grabs(), 0);
  Pen(EPointerAction::Up, kPopupX + 20, kPopupY + 9);
  EXPECT_EQ(Grabs(), 1);
  EXPECT_EQ(GetActiveWindow(), m_owner);
  EXPECT_EQ(GetForegroundWindow(), m_owner);
  EXPECT_FALSE(m_grabber.PressedLook());
}

TEST_F(WordGrabberTest, TapOnTheButtonTypesCtrlCIntoTheProgramInFront) {
  CreateShown();
  SetFocus(m_front);
  g_log.Clear();
  Down(kPopupX + 20, kPopupY + 9);
  GetWindowSystem()->PointerInput(EPointerAction::Up, POINT{kPopupX + 20, kPopupY + 9});
  MSG msg;
  while (PeekMessageW(&msg, m_grabber.FloatingWindow(), 0, 0, PM_REMOVE))
    DispatchMessageW(&msg);
  // The keys were queued for the program in front before the translator
  // came forward; read them from its queue.
  std::vector<std::pair<UINT, WPARAM>> keys;
  while (PeekMessageW(&msg, m_front, 0, 0, PM_REMOVE))
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
      keys.emplace_back(msg.message, msg.wParam);
  Pump();
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'}, {WM_KEYUP, 'C'}, {WM_KEYUP, VK_CONTROL}};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(Grabs(), 1);
  EXPECT_EQ(GetActiveWindow(), m_owner);
}

TEST_F(WordGrabberTest, HoldingASecondGrabsOnceWithoutActivating) {
  CreateShown();
  Down(kPopupX + 20, kPopupY + 9);
  Sleep(999);
  Pump();
  EXPECT_EQ(Grabs(), 0);
  Sleep(1);
  Pump();
  EXPECT_EQ(Grabs(), 1);
  EXPECT_FALSE(m_grabber.PressedLook());
  EXPECT_EQ(GetActiveWindow(), m_front);
  Sleep(2000);
  Pen(EPointerAction::Up, kPopupX + 20, kPopupY + 9);
  EXPECT_EQ(Grabs(), 1) << "releasing after the hold does nothing more";
  EXPECT_EQ(GetActiveWindow(), m_front);
}

TEST_F(WordGrabberTest, DraggedPastTheLeftEdgeReportsANegativeX) {
  CreateShown();
  Down(kPopupX + 4, kPopupY + 9);
  Pen(EPointerAction::Move, 0, kPopupY + 9);
  Pen(EPointerAction::Move, -3, kPopupY + 9);
  Pen(EPointerAction::Up, -3, kPopupY + 9);
  EXPECT_EQ(m_grabber.X(), -7);
  EXPECT_EQ(m_grabber.Y(), kPopupY);
  EXPECT_FALSE(m_grabber.Docked());
}

TEST_F(WordGrabberTest, BrowserInFrontGetsItsGrabCommandFirst) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = LoggedProcedure;
  for (const char16_t* name : {u"IExplore", u"IExplorer"}) {
    cls.lpszClassName = name;
    RegisterClassW(&cls);
    HWND browser = Make(u"Page", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, 0, 0, name);
    SetForegroundWindow(browser);
    g_log.Clear();
    GrabSelection(m_owner);
    int commands = 0;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == browser && entry.message == WM_COMMAND && entry.wParam == kBrowserGrabCommand &&
          entry.lParam == 0)
        ++commands;
    EXPECT_EQ(commands, std::u16string(name) == u"IExplore" ? 1 : 0) << std::string(name, name + 9);
    DestroyWindow(browser);
    UnregisterClassW(name, nullptr);
  }
}

namespace {

struct SShapeCase {
  int x;
  int y;
  bool normal;
  bool pressed;
};

}  // namespace

TEST(WordGrabberShape, CutCornersSeamNotchAndPressedTopRow) {
  const RECT client{0, 0, 30, 18};
  HRGN normal = MakeWordGrabberShape(client, false);
  HRGN pressed = MakeWordGrabberShape(client, true);
  const SShapeCase cases[] = {
      {0, 0, false, false},    {0, 17, false, false},  {28, 0, false, false},  {29, 0, false, false},
      {29, 1, false, false},   {29, 17, false, false}, {9, 0, false, false},   {9, 17, false, false},
      {10, 17, true, false},   {10, 0, true, false},   {20, 0, true, false},   {27, 0, true, false},
      {1, 0, true, true},      {8, 0, true, true},     {28, 1, true, true},    {28, 17, true, true},
      {9, 1, true, true},      {0, 1, true, true},     {11, 17, true, true},   {15, 9, true, true},
      {30, 5, false, false},   {5, 18, false, false},
  };
  for (const SShapeCase& c : cases) {
    EXPECT_EQ(PtInRegion(normal, c.x, c.y) != FALSE, c.normal) << "normal " << c.x << "," << c.y;
    EXPECT_EQ(PtInRegion(pressed, c.x, c.y) != FALSE, c.pressed) << "pressed " << c.x << "," << c.y;
  }
  DeleteObject(normal);
  DeleteObject(pressed);
}

TEST_F(WordGrabberTest, OnTheScreenTheCutPixelsShowWhatLiesBelow) {
  CreateShown();
  const COLORREF behind = Screen().ScreenPixel(kPopupX - 1, kPopupY);  // the program in front's background
  EXPECT_EQ(Screen().ScreenPixel(kPopupX, kPopupY), behind) << "cut corner";
  EXPECT_EQ(Screen().ScreenPixel(kPopupX + 9, kPopupY + 17), behind) << "seam notch";
  EXPECT_NE(Screen().ScreenPixel(kPopupX + 1, kPopupY), behind) << "the grip";
  EXPECT_NE(Screen().ScreenPixel(kPopupX + 12, kPopupY), behind) << "the button's top row";
  Down(kPopupX + 20, kPopupY + 9);
  Pump();
  EXPECT_EQ(Screen().ScreenPixel(kPopupX + 12, kPopupY), behind) << "pressed: the top row goes";
  EXPECT_EQ(Screen().ScreenPixel(kPopupX + 10, kPopupY + 17), behind);
  EXPECT_NE(Screen().ScreenPixel(kPopupX + 12, kPopupY + 1), behind);
  Pen(EPointerAction::Move, kPopupX + 20, kPopupY + 60);
  Pen(EPointerAction::Up, kPopupX + 20, kPopupY + 60);
  EXPECT_NE(Screen().ScreenPixel(kPopupX + 12, kPopupY), behind) << "normal again after the release";
}

#ifdef KESTRELON_GRABBER_GOLDEN_DIR
TEST_F(WordGrabberTest, GoldenFloatingNormalAndPressed) {
  CreateShown();
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GRABBER_GOLDEN_DIR) + "/grabber-240x320.png"));
  Down(kPopupX + 20, kPopupY + 9);
  Pump();
  EXPECT_TRUE(
      MatchesGolden(Screen().Composite(), std::string(KESTRELON_GRABBER_GOLDEN_DIR) + "/grabber-pressed-240x320.png"));
  Pen(EPointerAction::Move, kPopupX + 20, kPopupY + 60);
  Pen(EPointerAction::Up, kPopupX + 20, kPopupY + 60);
}

TEST_F(WordGrabberTest, GoldenDockedInTheTaskBar) {
  CreateShown(true, 150, GetSystemMetrics(SM_CYCAPTION) / 2 - kPopupHeight / 2);
  EXPECT_TRUE(m_grabber.Docked());
  EXPECT_TRUE(Visible(m_grabber.DockedWindow()));
  Sleep(kTaskBarRefreshMilliseconds);
  Pump();
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GRABBER_GOLDEN_DIR) + "/grabber-docked-240x320.png"));
}
#endif
