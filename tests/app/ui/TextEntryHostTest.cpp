// The pane host's look: both panes with the source active and the
// target's marks, on the small and the wide screen, the name of a held
// button, and the target scrolled to its end.
#include <string>

#include "tests/app/ui/TextEntryTestFixture.h"
#include "tests/support/Golden.h"

namespace {

std::string Golden(const char* name) { return std::string(KESTRELON_PANE_GOLDEN_DIR) + "/" + name; }

class WidePaneHostTest : public PaneHostTest {
protected:
  WidePaneHostTest() : PaneHostTest(SIZE{480, 640}) {}
};

}  // namespace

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
