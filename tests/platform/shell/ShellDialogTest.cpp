#include "platform/shell/ShellDialog.h"

#include <gtest/gtest.h>

#include "platform/shell/MenuBar.h"
#include "platform/shell/TaskBar.h"
#include "tests/platform/controls/ControlsFixture.h"

namespace {

constexpr WORD kOptionsDialog = 2006;

class ShellDialogTest : public ControlsTest {
protected:
  ShellDialogTest() { m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320); }
  // Runs the dialog with SHInitDialog(flags) in WM_INITDIALOG, the steps
  // once it waits.
  INT_PTR Run(DWORD mask, DWORD flags, std::vector<std::function<void()>> steps) {
    g_dialogLog.handle = [mask, flags](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR& answer) {
      if (message != WM_INITDIALOG)
        return false;
      SHINITDLGINFO info{mask, dialog, flags};
      EXPECT_TRUE(SHInitDialog(&info));
      answer = TRUE;
      return true;
    };
    WhenIdle(std::move(steps));
    return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kOptionsDialog), m_owner, LoggedDialogProcedure, 0);
  }
  static HWND TheDialog() {
    for (const SLogged& entry : g_dialogLog.entries)
      if (entry.message == WM_INITDIALOG)
        return entry.window;
    return nullptr;
  }
  HWND m_owner = nullptr;
};

TEST_F(ShellDialogTest, DoneInTheCaptionSendsIdOkAndTheDialogFillsTheWorkArea) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT placed{}, button{};
  const INT_PTR answer = Run(SHIDIM_FLAGS, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN,
                             {[&] {
                                GetWindowRect(TheDialog(), &placed);
                                ASSERT_TRUE(GetCaptionButtonRect(TheDialog(), &button));
                                Screen().Tap(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
                              }});
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(placed.left, work.left);
  EXPECT_EQ(placed.top, work.top);
  EXPECT_EQ(placed.right, work.right);
  EXPECT_EQ(placed.bottom, work.bottom);
  // At the right end of the caption strip.
  EXPECT_EQ(button.right, work.right - 1);
  EXPECT_EQ(button.top, work.top + 1);
  EXPECT_EQ(button.bottom - button.top, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(g_dialogLog.Commands(), std::vector<WPARAM>{MAKEWPARAM(IDOK, 0)});
}

TEST_F(ShellDialogTest, ATapBesideDoneOrWithoutFlagsSendsNothing) {
  RECT placed{}, button{};
  BOOL hasButton = TRUE;
  const INT_PTR answer = Run(0, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN,
                             {[&] {
                                GetWindowRect(TheDialog(), &placed);
                                hasButton = GetCaptionButtonRect(TheDialog(), &button);
                                // The right end of the caption strip, where Done would be.
                                Screen().Tap(POINT{placed.right - 4, placed.top + 4});
                              },
                              [&] { EndDialog(TheDialog(), IDCANCEL); }});
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_FALSE(hasButton);
  EXPECT_TRUE(g_dialogLog.Commands().empty());
  // Not resized without the mask: the template's size.
  EXPECT_LT(placed.right - placed.left, 240);
  SHINITDLGINFO none{SHIDIM_FLAGS, nullptr, SHIDIF_DONEBUTTON};
  EXPECT_FALSE(SHInitDialog(&none));
  EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(ShellDialogTest, TheCaptionBesideDoneIsStillTheCaption) {
  RECT button{};
  const INT_PTR answer = Run(SHIDIM_FLAGS, SHIDIF_DONEBUTTON,
                             {[&] {
                                ASSERT_TRUE(GetCaptionButtonRect(TheDialog(), &button));
                                Screen().Tap(POINT{button.left - 3, (button.top + button.bottom) / 2});
                              },
                              [&] { EndDialog(TheDialog(), IDCANCEL); }});
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_TRUE(g_dialogLog.Commands().empty());
}

TEST_F(ShellDialogTest, FullScreenKeepsClearOfTheBarsUnlessWithoutMenuBar) {
  HWND taskBar = CreateTaskBar(nullptr);
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = m_owner;
  bar.dwFlags = SHCMBF_EMPTYBAR;
  ASSERT_TRUE(SHCreateMenuBar(&bar));
  const LONG top = GetSystemMetrics(SM_CYCAPTION);
  const LONG bottom = 320 - GetSystemMetrics(SM_CYMENU);
  struct Case {
    DWORD flags;
    LONG bottom;
  };
  for (const Case c : {Case{SHIDIF_SIZEDLGFULLSCREEN, bottom}, Case{SHIDIF_SIZEDLG, bottom},
                       Case{SHIDIF_FULLSCREENNOMENUBAR, 320}}) {
    RECT placed{};
    Run(SHIDIM_FLAGS, c.flags, {[&] {
          GetWindowRect(TheDialog(), &placed);
          EndDialog(TheDialog(), IDCANCEL);
        }});
    EXPECT_EQ(placed.top, top) << c.flags;
    EXPECT_EQ(placed.bottom, c.bottom) << c.flags;
    EXPECT_EQ(placed.right - placed.left, 240) << c.flags;
    g_dialogLog = SDialogLog{};
  }
  DestroyWindow(bar.hwndMB);
  DestroyWindow(taskBar);
  UnregisterMenuBarClasses();
  UnregisterTaskBarClass();
}

}  // namespace
