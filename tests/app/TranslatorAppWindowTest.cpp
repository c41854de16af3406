// The main window's layout: the splitter's clamps on small and wide
// screens, the settings written back, the bar's five bands and a drag.
#include "tests/app/TranslatorAppTestFixture.h"

#include "platform/gdi/Gdi.h"

namespace {

TEST(PlaceSplit, ClampsTheBarIntoTheWindow) {
  struct Case {
    int bottom, right, y, x;
    bool wide;
    int wantY, wantX, thickness;
  };
  // Scroll bars 13 wide: x stays within [39, right - 47].
  for (auto c : {Case{268, 240, 1000, 120, false, 227, 120, 4}, {268, 240, 10, 120, false, 40, 120, 4},
                 {588, 480, 10, 240, true, 80, 240, 8}, {588, 480, 1000, 240, true, 506, 240, 8},
                 {268, 240, 150, 0, false, 150, 39, 4}, {268, 240, 150, 500, false, 150, 193, 4},
                 {60, 240, 100, 120, false, 40, 120, 4}}) {
    const SSplitPlace place = PlaceSplit(RECT{0, 0, c.right, c.bottom}, c.y, c.x, 13, c.wide);
    EXPECT_EQ(place.y, c.wantY) << c.bottom << " " << c.y;
    EXPECT_EQ(place.x, c.wantX) << c.right << " " << c.x;
    EXPECT_EQ(place.thickness, c.thickness);
  }
}

TEST_F(TranslatorAppTest, LayoutClampsAndWritesTheSplitBack) {
  CTestTranslator& app = MakeApp();
  CAppSettings& settings = app.GetSettings();
  RECT client{};
  GetClientRect(app.m_mainWindow, &client);
  ASSERT_GT(client.bottom, 100);

  settings.MiddleYNoKbd = 1000;
  settings.MiddleX = 0;
  app.LayoutPanes();
  EXPECT_EQ(settings.MiddleYNoKbd.Value(), client.bottom - 41);
  EXPECT_EQ(settings.MiddleX.Value(), 3 * GetSystemMetrics(SM_CXVSCROLL));
  settings.MiddleYNoKbd = 10;
  app.LayoutPanes();
  EXPECT_EQ(settings.MiddleYNoKbd.Value(), 40);

  // With the panel hidden the with-panel position stays above the other.
  settings.MiddleYKbd = 150;
  settings.MiddleYNoKbd = 120;
  app.LayoutPanes();
  EXPECT_EQ(settings.MiddleYKbd.Value(), 120);

  // Written at once: a fresh read of the key sees the clamped values.
  CAppSettings reread(m_product.settingsKeyName.Get(), 240);
  EXPECT_EQ(reread.MiddleYNoKbd.Value(), 120);
  EXPECT_EQ(reread.MiddleYKbd.Value(), 120);
  EXPECT_EQ(reread.MiddleX.Value(), 3 * GetSystemMetrics(SM_CXVSCROLL));

  // The panes and the bar where the split says.
  RECT bar{};
  GetWindowRect(app.m_splitterWindow, &bar);
  MapWindowPoints(nullptr, app.m_mainWindow, reinterpret_cast<LPPOINT>(&bar), 2);
  EXPECT_EQ(bar.top, 120);
  EXPECT_EQ(bar.bottom - bar.top, 4);
  EXPECT_EQ(bar.right - bar.left, client.right);
}

TEST_F(TranslatorAppTest, TheBarIsPaintedInFiveBands) {
  CTestTranslator& app = MakeApp();
  app.GetSettings().MiddleYNoKbd = 120;
  app.LayoutPanes();
  Pump();
  InvalidateRect(app.m_splitterWindow, nullptr, TRUE);
  UpdateWindow(app.m_splitterWindow);
  POINT origin{0, 0};
  ClientToScreen(app.m_splitterWindow, &origin);
  const int x = origin.x + 50;
  EXPECT_EQ(m_screen.Backend().ScreenPixel(x, origin.y), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(m_screen.Backend().ScreenPixel(x, origin.y + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(m_screen.Backend().ScreenPixel(x, origin.y + 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(m_screen.Backend().ScreenPixel(x, origin.y + 3), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(TranslatorAppTest, DraggingBeyondTheBottomIsClampedOnEveryMove) {
  CTestTranslator& app = MakeApp();
  CAppSettings& settings = app.GetSettings();
  settings.MiddleYNoKbd = 120;
  app.LayoutPanes();
  RECT client{};
  GetClientRect(app.m_mainWindow, &client);
  HWND bar = app.m_splitterWindow;
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 2));
  EXPECT_EQ(GetCapture(), bar);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 32));
  EXPECT_EQ(settings.MiddleYNoKbd.Value(), 150) << "moved by 30 with the grab offset kept";
  for (int y = 100; y <= 1000; y += 100) {
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, static_cast<WORD>(y)));
    EXPECT_LE(settings.MiddleYNoKbd.Value(), client.bottom - 41) << y;
  }
  EXPECT_EQ(settings.MiddleYNoKbd.Value(), client.bottom - 41);
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(30, 1000));
  EXPECT_EQ(GetCapture(), nullptr);
  const int kept = settings.MiddleYNoKbd.Value();
  SendMessageW(bar, WM_MOUSEMOVE, 0, MAKELPARAM(30, 5));
  EXPECT_EQ(settings.MiddleYNoKbd.Value(), kept) << "no drag after the release";
}

class WideTranslatorAppTest : public TranslatorAppTest {
protected:
  WideTranslatorAppTest() : TranslatorAppTest(SIZE{480, 640}) {}
};

TEST_F(WideTranslatorAppTest, WideScreensDoubleTheClamps) {
  CTestTranslator& app = MakeApp();
  EXPECT_TRUE(app.m_wideScreen);
  app.GetSettings().MiddleYNoKbd = 10;
  app.LayoutPanes();
  EXPECT_EQ(app.GetSettings().MiddleYNoKbd.Value(), 80);
  RECT bar{};
  GetWindowRect(app.m_splitterWindow, &bar);
  EXPECT_EQ(bar.bottom - bar.top, 8);
}

}  // namespace
