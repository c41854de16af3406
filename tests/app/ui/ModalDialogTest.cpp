// The modal dialog bases: the shared procedures' tables, the creation
// record, the screen flags and a missing template.
#include "app/ui/ModalDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/ControlClasses.h"
#include "platform/user/User.h"
#include "tests/support/IdleStep.h"

namespace {

constexpr UINT kTemplate = 31111;

class CRecordingDialog : public CModalDialog {
public:
  INT_PTR OnInitDialog(LPARAM userValue) override {
    seenUserValue = userValue;
    windowAtInit = m_window;
    return TRUE;
  }
  INT_PTR OnCommand(WPARAM wParam, LPARAM) override {
    messages.push_back(WM_COMMAND);
    if (LOWORD(wParam) == 1)
      EndDialog(m_window, 42);
    return TRUE;
  }
  INT_PTR OnSize(WPARAM, LPARAM) override { return Seen(WM_SIZE); }
  INT_PTR OnNotify(WPARAM, LPARAM) override { return Seen(WM_NOTIFY); }
  INT_PTR OnHelp(WPARAM, LPARAM) override { return Seen(WM_HELP); }
  INT_PTR OnDestroy() override { return Seen(WM_DESTROY); }
  INT_PTR Seen(UINT message) {
    messages.push_back(message);
    return TRUE;
  }
  LPARAM seenUserValue = 0;
  HWND windowAtInit = nullptr;
  std::vector<UINT> messages;
};

class CRecordingDialogEx : public CModalDialogEx {
public:
  INT_PTR OnInitDialog(LPARAM userValue) override {
    seenUserValue = userValue;
    wideAtInit = m_wideScreen;
    squareAtInit = m_square320;
    return TRUE;
  }
  INT_PTR OnCommand(WPARAM wParam, LPARAM) override {
    if (LOWORD(wParam) == 1)
      EndDialog(m_window, 7);
    return TRUE;
  }
  INT_PTR OnDestroy() override {
    destroyed = true;
    return TRUE;
  }
  INT_PTR OnUser100(WPARAM wParam, LPARAM) override {
    user100 = wParam;
    return TRUE;
  }
  INT_PTR OnMouseMove(WPARAM, LPARAM) override {
    ++mouseMoves;
    return TRUE;
  }
  LPARAM seenUserValue = 0;
  bool wideAtInit = false;
  bool squareAtInit = false;
  bool destroyed = false;
  WPARAM user100 = 0;
  int mouseMoves = 0;
};

class ModalDialogTest : public ::testing::Test {
protected:
  ModalDialogTest() { RegisterControlClasses(); }
  ~ModalDialogTest() override {
    DestroyWindow(m_owner);
    UnregisterControlClasses();
  }
  void MakeOwner() {
    m_owner = CreateWindowExW(0, u"STATIC", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  }
  CHeadlessScreen m_screen{SIZE{240, 320}};
  HWND m_owner = nullptr;
};

TEST_F(ModalDialogTest, TheSharedProcedureHandsTheTableToTheObjectAndEndsWithItsValue) {
  MakeOwner();
  CRecordingDialog dialog;
  HWND during = nullptr;
  WhenIdle([&] {
    during = GetActiveWindow();
    SendMessageW(during, WM_SIZE, 0, 0);
    SendMessageW(during, WM_NOTIFY, 0, 0);
    SendMessageW(during, WM_HELP, 0, 0);
    EXPECT_EQ(SendMessageW(during, WM_MOUSEMOVE, 0, 0), 0) << "outside the table";
    SendMessageW(during, WM_COMMAND, 1, 0);
  });
  EXPECT_EQ(dialog.DoModal(kTemplate, SDialogHost{nullptr, m_owner}, 0x5A5A), 42);
  EXPECT_EQ(dialog.seenUserValue, 0x5A5A);
  EXPECT_EQ(dialog.GetTemplateId(), kTemplate);
  EXPECT_EQ(dialog.GetHost().owner, m_owner);
  ASSERT_NE(dialog.windowAtInit, nullptr);
  EXPECT_EQ(dialog.windowAtInit, during);
  const std::vector<UINT> expected{WM_SIZE, WM_NOTIFY, WM_HELP, WM_COMMAND, WM_DESTROY};
  EXPECT_EQ(dialog.messages, expected);
}

TEST_F(ModalDialogTest, AMissingTemplateAnswersTheFailureValue) {
  MakeOwner();
  CRecordingDialog dialog;
  EXPECT_EQ(dialog.DoModal(31112, SDialogHost{nullptr, m_owner}, 0), -1);
  CRecordingDialogEx dialogEx;
  EXPECT_EQ(dialogEx.DoModal(31112, m_owner, nullptr, 0), -1);
  EXPECT_EQ(dialog.windowAtInit, nullptr);
}

TEST_F(ModalDialogTest, TheExtendedBaseDispatchesMouseAndUser100ButNotDestroy) {
  MakeOwner();
  CRecordingDialogEx dialog;
  WhenIdle([&] {
    HWND window = GetActiveWindow();
    SendMessageW(window, WM_MODALDIALOG_USER100, 77, 0);
    SendMessageW(window, WM_MOUSEMOVE, 0, 0);
    SendMessageW(window, WM_COMMAND, 1, 0);
  });
  EXPECT_EQ(dialog.DoModal(kTemplate, m_owner, nullptr, 9), 7);
  EXPECT_EQ(dialog.seenUserValue, 9);
  EXPECT_EQ(dialog.user100, 77u);
  EXPECT_GE(dialog.mouseMoves, 1);
  EXPECT_FALSE(dialog.destroyed);
}

struct SScreenCase {
  SIZE screen;
  bool wide;
  bool square;
};

class ModalDialogExScreenTest : public ::testing::TestWithParam<SScreenCase> {};

TEST_P(ModalDialogExScreenTest, TheFlagsAreSetBeforeTheDialogIsMade) {
  const SScreenCase& c = GetParam();
  CHeadlessScreen screen(c.screen);
  RegisterControlClasses();
  CRecordingDialogEx dialog;
  WhenIdle([] { SendMessageW(GetActiveWindow(), WM_COMMAND, 1, 0); });
  EXPECT_EQ(dialog.DoModal(kTemplate, nullptr, nullptr, 0), 7);
  EXPECT_EQ(dialog.wideAtInit, c.wide);
  EXPECT_EQ(dialog.squareAtInit, c.square);
  EXPECT_EQ(dialog.IsWideScreen(), c.wide);
  EXPECT_EQ(dialog.IsSquare320(), c.square);
  UnregisterControlClasses();
}

INSTANTIATE_TEST_SUITE_P(Screens, ModalDialogExScreenTest,
                         ::testing::Values(SScreenCase{SIZE{320, 320}, false, true},
                                           SScreenCase{SIZE{480, 640}, true, false},
                                           SScreenCase{SIZE{240, 320}, false, false}));

}  // namespace
