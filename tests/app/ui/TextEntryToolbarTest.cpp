// The pane toolbar on the pane host: press-and-hold names, the Say
// button's Mute picture and reloaded button names.
#include "app/ui/TextEntry.h"

#include <algorithm>

#include "tests/app/ui/TextEntryTestFixture.h"

TEST_F(PaneHostTest, HoldingTranslateOneSecondShowsItsNameAboveTheButton) {
  CTextEntry& source = m_host.Source();
  const POINT translate = ButtonCentre(source, 1);
  PenDown(source, translate);
  EXPECT_EQ(source.PressedButton(), 1);
  Wait(999);
  EXPECT_FALSE(TipShown());
  Wait(1);
  ASSERT_TRUE(TipShown());
  ASSERT_EQ(source.ToolTip().Lines().size(), 1u);
  EXPECT_EQ(source.ToolTip().Lines()[0].text, u"Translate");
  RECT button{};
  Send(source.Toolbar(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&button));
  MapWindowPoints(source.Toolbar(), nullptr, reinterpret_cast<LPPOINT>(&button), 2);
  RECT tip{};
  GetWindowRect(source.ToolTip().Window(), &tip);
  EXPECT_EQ(tip.bottom, button.top);
  // Centred on the button, kept on the screen (Translate is near its edge).
  EXPECT_EQ(tip.left, std::max<LONG>(0, (button.left + button.right) / 2 - (tip.right - tip.left) / 2));
  // Lifting the pen hides the name; the tap still is a command.
  PenUp(source, translate);
  Pump();
  EXPECT_FALSE(TipShown());
  ASSERT_FALSE(m_host.Commands().empty());
  EXPECT_EQ(m_host.Commands().back(), u"source 651");
}

TEST_F(PaneHostTest, SlidingToAnotherButtonFirstShowsNothing) {
  CTextEntry& source = m_host.Source();
  PenDown(source, ButtonCentre(source, 1));
  Wait(500);
  PenMove(source, ButtonCentre(source, 2));
  Wait(1000);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(source.PressedButton(), 1);  // kept until the next pen-down
  PenUp(source, ButtonCentre(source, 2));
  // Pressing past the last button: no button, and the wait shows nothing.
  RECT last{};
  Send(source.Toolbar(), TB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&last));
  const POINT beyond{last.right + 5, (last.top + last.bottom) / 2};
  PenDown(source, beyond);
  EXPECT_EQ(source.PressedButton(), -1);
  Wait(1000);
  EXPECT_FALSE(TipShown());
  PenUp(source, beyond);
}

TEST_F(PaneHostTest, SayShowsTheMutePictureOnBothPanesUntilSpeechEnds) {
  EXPECT_EQ(m_host.Source().GetButtonImage(kCommandSay), 7);
  EXPECT_EQ(m_host.Target().GetButtonImage(kCommandSay), 5);
  Send(m_host.Source().Container(), WM_COMMAND, MAKEWPARAM(kCommandSay, 0));
  EXPECT_EQ(m_host.Source().GetButtonImage(kCommandSay), 8);
  EXPECT_EQ(m_host.Target().GetButtonImage(kCommandSay), 6);
  Send(m_host.Target().Container(), WM_COMMAND, MAKEWPARAM(kCommandSay, 0));
  EXPECT_EQ(m_host.Source().GetButtonImage(kCommandSay), 7);
  EXPECT_EQ(m_host.Target().GetButtonImage(kCommandSay), 5);
  EXPECT_EQ(m_host.Commands(), (std::vector<std::u16string>{u"source 45054", u"target 45054"}));
  EXPECT_EQ(m_host.Source().GetButtonImage(12345), -1);
}

TEST_F(PaneHostTest, ReloadedNamesReplaceTheOldWithoutTouchingTheButtons) {
  CTextEntry& source = m_host.Source();
  EXPECT_EQ(std::u16string(source.ToolTipText(5)), u"Save Source text");
  source.LoadToolTipTexts(nullptr, 57700);
  EXPECT_EQ(std::u16string(source.ToolTipText(0)), u"Cut");
  EXPECT_EQ(std::u16string(source.ToolTipText(5)), u"Say");
  EXPECT_EQ(std::u16string(source.ToolTipText(6)), u"");  // no such string
  EXPECT_EQ(source.ToolTipText(12), nullptr);
  EXPECT_EQ(Send(source.Toolbar(), TB_BUTTONCOUNT), 8);
  EXPECT_EQ(source.GetButtonImage(kCommandTranslate), 1);
}

TEST_F(PaneHostTest, ToolbarCommandsActOnTheirPane) {
  CTextEntry& target = m_host.Target();
  ASSERT_EQ(target.Marks().GetSize(), 3);
  Send(m_host.Source().Container(), WM_COMMAND, MAKEWPARAM(kCommandClear, 0));
  EXPECT_EQ(m_host.Source().GetTextLength(), 0);
  EXPECT_EQ(target.Marks().GetSize(), 3);
  Send(target.Container(), WM_COMMAND, MAKEWPARAM(kCommandClear, 0));
  EXPECT_EQ(target.GetTextLength(), 0);
  EXPECT_EQ(target.Marks().GetSize(), 0);
  Send(m_host.Source().Container(), WM_COMMAND, MAKEWPARAM(kCommandTranslate, 0));
  EXPECT_EQ(target.Marks().GetSize(), 3);
  WCHAR title[64];
  GetWindowTextW(m_host.Window(), title, 64);
  EXPECT_EQ(std::u16string(title), u"Panes: source 651");
}
