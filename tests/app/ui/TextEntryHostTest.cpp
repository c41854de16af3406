// The pane host's look: both panes with the source active and the
// target's marks, on the small and the wide screen, the name of a held
// button, the target scrolled to its end, and the scroll bar of each pane
// on screen beside text that keeps clear of it.
#include <string>

#include "tests/app/ui/TextEntryTestFixture.h"
#include "tests/support/Golden.h"

namespace {

std::string Golden(const char* name) { return std::string(KESTRELON_PANE_GOLDEN_DIR) + "/" + name; }

class WidePaneHostTest : public PaneHostTest {
protected:
  WidePaneHostTest() : PaneHostTest(SIZE{480, 640}) {}
};

// Every pixel of the part's normal bitmap, as it lies at (x, y) of the
// canvas, is on the screen.
::testing::AssertionResult PartOnScreen(const CSurface& screen, const CEmbeddedScrollBar& bar,
                                        int part, int y) {
  const ScrollBarPart& picture = bar.Part(part);
  if (picture.normal == nullptr)
    return ::testing::AssertionFailure() << "part " << part << " has no bitmap";
  POINT origin{0, y};
  ClientToScreen(bar.Canvas(), &origin);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, picture.normal);
  int wrong = 0;
  for (int py = 0; py < picture.height; ++py)
    for (int px = 0; px < picture.width; ++px)
      if (GetPixel(memory, px, py) !=
          CSurface::ToColorRef(screen.Pixel(origin.x + px, origin.y + py)))
        ++wrong;
  SelectObject(memory, old);
  DeleteDC(memory);
  if (wrong != 0)
    return ::testing::AssertionFailure()
           << wrong << " pixels of part " << part << " missing from the screen";
  return ::testing::AssertionSuccess();
}

// Both panes: the bar lies over the right edge of the edit, its arrows
// are on the screen, and the edit's formatting rectangle ends left of it.
void ExpectBarsBesideTheText(CPaneHost& host, CHeadlessBackend& backend, int barWidth) {
  const CSurface screen = backend.Composite();
  for (CTextEntry* pane : {&host.Source(), &host.Target()}) {
    SCOPED_TRACE(pane == &host.Source() ? "source" : "target");
    const CEmbeddedScrollBar& bar = *pane->ScrollBar();
    ASSERT_TRUE(IsWindowVisible(bar.Canvas()));
    RECT edit{}, canvas{};
    GetWindowRect(pane->Edit(), &edit);
    GetWindowRect(bar.Canvas(), &canvas);
    EXPECT_EQ(canvas.right - canvas.left, barWidth);
    EXPECT_EQ(canvas.right, edit.right);
    EXPECT_EQ(canvas.top, edit.top);
    EXPECT_EQ(canvas.bottom, edit.bottom);
    EXPECT_TRUE(PartOnScreen(screen, bar, kScrollBarUpArrow, 0));
    EXPECT_TRUE(PartOnScreen(screen, bar, kScrollBarDownArrow,
                             bar.CanvasHeight() - bar.Part(kScrollBarDownArrow).height));
    RECT format{};
    SendMessageW(pane->Edit(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    MapWindowPoints(pane->Edit(), nullptr, reinterpret_cast<LPPOINT>(&format), 2);
    EXPECT_GT(format.right, format.left);
    EXPECT_LE(format.right, canvas.left);
  }
}

}  // namespace

TEST_F(PaneHostTest, BarsBesideTheTextOnTheSmallScreen) {
  ExpectBarsBesideTheText(m_host, Screen(), 14);
}

TEST_F(WidePaneHostTest, BarsBesideTheTextOnTheWideScreen) {
  ExpectBarsBesideTheText(m_host, Screen(), 28);
}

TEST_F(PaneHostTest, SourceActiveAndTheTranslationMarked) {
  EXPECT_TRUE(m_host.Source().IsActive());
  EXPECT_FALSE(m_host.Target().IsActive());
  EXPECT_EQ(m_host.Target().Marks().GetSize(), 3);
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), Golden("panes-240x320.png")));
}

TEST_F(WidePaneHostTest, WideScreenDoublesPenButtonsAndBar) {
  EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(Send(m_host.Source().Toolbar(), TB_GETBUTTONSIZE))), 32);
  EXPECT_EQ(m_host.Source().ScrollBar()->Width(), 28);
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), Golden("panes-480x640.png")));
}

TEST_F(PaneHostTest, TheNameOfTheHeldTranslateButton) {
  const POINT translate = ButtonCentre(m_host.Source(), 1);
  PenDown(m_host.Source(), translate);
  Wait(1000);
  ASSERT_TRUE(TipShown());
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), Golden("panes-tooltip.png")));
  PenUp(m_host.Source(), translate);
}

TEST_F(PaneHostTest, TheTargetScrolledToItsEnd) {
  SendMessageW(m_host.Window(), kPaneHostScrollTarget, 0, 0);
  Pump();
  const int lines = static_cast<int>(Send(m_host.Target().Edit(), EM_GETLINECOUNT));
  EXPECT_GT(Send(m_host.Target().Edit(), EM_GETFIRSTVISIBLELINE), 0);
  EXPECT_LT(Send(m_host.Target().Edit(), EM_GETFIRSTVISIBLELINE), lines);
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), Golden("panes-target-end.png")));
}
