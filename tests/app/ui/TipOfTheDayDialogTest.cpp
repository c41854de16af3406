#include "app/ui/TipOfTheDayDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "tests/platform/user/UserFixture.h"
#include "tests/support/Golden.h"

namespace {

// Runs a script at the end of the dialog's initialisation, then closes it
// with the given command (the caption's button sends IDCANCEL).
class CScriptedTips : public CTipOfTheDayDialog {
public:
  CScriptedTips(int language, std::function<void(CScriptedTips&)> script, WORD close = IDCANCEL)
      : CTipOfTheDayDialog(language), m_script(std::move(script)), m_close(close) {}
  INT_PTR OnInitDialog(LPARAM userValue) override {
    const INT_PTR answer = CTipOfTheDayDialog::OnInitDialog(userValue);
    if (m_script)
      m_script(*this);
    PostMessageW(GetWindow(), WM_COMMAND, m_close, 0);
    return answer;
  }
  HWND Area() const { return GetDlgItem(GetWindow(), kTipArea); }
  void Command(int id) { SendMessageW(GetWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

private:
  std::function<void(CScriptedTips&)> m_script;
  WORD m_close;
};

std::u16string TextOf(HWND window) {
  WCHAR text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

class CTipOfTheDayTest : public UserTest {
protected:
  INT_PTR Run(CScriptedTips& dialog) {
    dialog.LoadTips(nullptr, kFirstTipString, kTipStringCount, nullptr);
    m_owner = Make(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300);
    const INT_PTR answer = dialog.DoModal(kTipDialogTemplate, m_owner, nullptr, 0);
    DestroyWindow(m_owner);
    return answer;
  }
  HWND m_owner = nullptr;
};

}  // namespace

TEST(CTipOfTheDayTexts, GroupByLanguage) {
  struct Case {
    int language;
    UINT first;
  };
  for (const Case c : {Case{12, 20300}, Case{10, 20304}, Case{7, 20308}, Case{25, 20312},
                       Case{9, 20316}, Case{3, 20316}, Case{19, 20420}, Case{31, 20436},
                       Case{0, 0}})
    EXPECT_EQ(TipTextGroup(c.language), c.first) << c.language;
}

TEST_F(CTipOfTheDayTest, LoadsTipsInOrderAndSkipsMissingOnes) {
  CTipOfTheDayDialog dialog(0);
  dialog.LoadTips(nullptr, kFirstTipString, kTipStringCount, nullptr);
  ASSERT_EQ(dialog.TipCount(), 8);
  EXPECT_EQ(dialog.Tip(4), u"In order to translate text, place it into source text window and "
                           u"click \"Translate\" button.");
  // Two identifiers before the tips hold nothing: skipped, the rest keep
  // their order; loading again drops what was held.
  dialog.LoadTips(nullptr, kFirstTipString - 2, 4, nullptr);
  ASSERT_EQ(dialog.TipCount(), 2);
  EXPECT_EQ(dialog.Tip(1).substr(0, 12), u"You can mark");
}

TEST_F(CTipOfTheDayTest, NoTipsShowsNothingAndKeepsTheSetting) {
  uint8_t showTips = 1;
  EXPECT_EQ(ShowTipsDialog(kTipDialogTemplate, nullptr, nullptr, 64000, 8, nullptr, &showTips, 9), 0);
  EXPECT_EQ(showTips, 1);
}

TEST_F(CTipOfTheDayTest, OpensOnATipWithTheCheckBoxAndFitsTheOwner) {
  CScriptedTips dialog(0, [](CScriptedTips& d) {
    EXPECT_GE(d.CurrentTip(), 0);
    EXPECT_LT(d.CurrentTip(), 8);
    EXPECT_EQ(TextOf(d.Area()), d.Tip(d.CurrentTip()));
    EXPECT_EQ(IsDlgButtonChecked(d.GetWindow(), kTipShowTipsBox), BST_CHECKED);
    EXPECT_EQ(TextOf(d.GetWindow()), u"Tip of the Day");
    RECT r{};
    GetWindowRect(d.GetWindow(), &r);
    // 240 x 300: 15 off the sides, 18 + 10 off the top, 18 off the bottom.
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 28);
    EXPECT_EQ(r.right, 225);
    EXPECT_EQ(r.bottom, 282);
  });
  dialog.m_showTips = 1;
  EXPECT_EQ(Run(dialog), 1);
}

TEST_F(CTipOfTheDayTest, TextsFollowTheInterfaceLanguage) {
  CScriptedTips russian(25, [](CScriptedTips& d) {
    EXPECT_EQ(TextOf(d.GetWindow()), u"Совет дня");
    EXPECT_EQ(TextOf(GetDlgItem(d.GetWindow(), kTipNextButton)), u"Следующий >>");
    EXPECT_EQ(TextOf(GetDlgItem(d.GetWindow(), kTipPreviousButton)), u"<< Предыдущий");
    EXPECT_EQ(TextOf(GetDlgItem(d.GetWindow(), kTipShowTipsBox)), u"Показывать подсказки");
  });
  Run(russian);
  CScriptedTips other(3, [](CScriptedTips& d) {
    EXPECT_EQ(TextOf(d.GetWindow()), u"Tip of the Day");
  });
  Run(other);
}

TEST_F(CTipOfTheDayTest, NextAndPreviousWrapRound) {
  CScriptedTips dialog(0, [](CScriptedTips& d) {
    while (d.CurrentTip() != 7)
      d.Command(kTipNextButton);
    d.Command(kTipNextButton);
    EXPECT_EQ(d.CurrentTip(), 0);
    d.Command(kTipPreviousButton);
    EXPECT_EQ(d.CurrentTip(), 7);
    d.Command(kTipShowTipsBox + 100);  // unknown: nothing
    EXPECT_EQ(d.CurrentTip(), 7);
  });
  Run(dialog);
}

TEST_F(CTipOfTheDayTest, ClosingStoresTheCheckBoxLikeOk) {
  for (const WORD close : {WORD{IDOK}, WORD{IDCANCEL}})
    for (const bool checked : {false, true}) {
      CScriptedTips dialog(
          0,
          [checked](CScriptedTips& d) {
            CheckDlgButton(d.GetWindow(), kTipShowTipsBox, checked ? BST_CHECKED : BST_UNCHECKED);
          },
          close);
      dialog.m_showTips = checked ? 0 : 1;
      EXPECT_EQ(Run(dialog), 1);
      EXPECT_EQ(dialog.m_showTips, checked ? 1 : 0) << close;
    }
}

TEST_F(CTipOfTheDayTest, SlideOutThenInOnTheAreasTimer) {
  CScriptedTips dialog(0, [](CScriptedTips& d) {
    RECT area{};
    GetClientRect(d.Area(), &area);
    ASSERT_GT(area.right, 10);
    d.Command(kTipNextButton);
    EXPECT_TRUE(d.Slide().Running());
    EXPECT_EQ(d.SlidePhase(), 0);
    EXPECT_EQ(d.Slide().Distance(), -area.right);  // forwards: the old tip leaves on the right
    int ticks = 0;
    while (d.SlidePhase() == 0 && ticks < 100) {
      SendMessageW(d.Area(), WM_TIMER, kSlideTimer, 0);
      ++ticks;
    }
    // The first half takes ten steps of a tenth (and one more when the
    // width is not a multiple of ten); the second half starts at once.
    EXPECT_EQ(ticks, area.right % 10 == 0 ? 10 : 11);
    EXPECT_TRUE(d.Slide().Running());
    EXPECT_EQ(d.Slide().Distance(), area.right);  // the new one comes in the other way
    UpdateWindow(d.Area());
    while (d.Slide().Running() && ticks < 100) {
      SendMessageW(d.Area(), WM_TIMER, kSlideTimer, 0);
      ++ticks;
    }
    EXPECT_EQ(d.SlidePhase(), 0);
    EXPECT_FALSE(KillTimer(d.Area(), kSlideTimer));
    // Another timer on the area is answered and changes nothing.
    EXPECT_EQ(SendMessageW(d.Area(), WM_TIMER, 99, 0), 0);
    UpdateWindow(d.Area());
  });
  Run(dialog);
}

TEST_F(CTipOfTheDayTest, GoldenHalfwayThroughTheNewTip) {
  CScriptedTips dialog(0, [this](CScriptedTips& d) {
    ShowWindow(d.GetWindow(), SW_SHOW);
    UpdateWindow(d.GetWindow());
    do
      d.Command(kTipNextButton);
    while (d.CurrentTip() != 3);
    while (d.SlidePhase() == 0)
      SendMessageW(d.Area(), WM_TIMER, kSlideTimer, 0);
    for (int i = 0; i < 5; ++i)
      SendMessageW(d.Area(), WM_TIMER, kSlideTimer, 0);
    RedrawWindow(d.GetWindow(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(MatchesGolden(Screen().Composite(),
                              std::string(KESTRELON_PANE_GOLDEN_DIR) + "/tips-halfway.png"));
  });
  Run(dialog);
}
