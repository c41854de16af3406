// The work area the task bar and the menu bars leave, as programs read it.
#include "platform/shell/WorkArea.h"

#include <gtest/gtest.h>

#include "platform/shell/MenuBar.h"
#include "platform/shell/TaskBar.h"
#include "tests/platform/user/UserFixture.h"

namespace {

class WorkAreaTest : public UserTest {
protected:
  ~WorkAreaTest() override {
    if (IsWindow(m_menuBar))
      DestroyWindow(m_menuBar);
    if (IsWindow(m_taskBar))
      DestroyWindow(m_taskBar);
    if (IsWindow(m_owner))
      DestroyWindow(m_owner);
    UnregisterMenuBarClasses();
    UnregisterTaskBarClass();
  }
  static RECT Work() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  void MakeBars(DWORD menuFlags = SHCMBF_EMPTYBAR) {
    m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    m_taskBar = CreateTaskBar(nullptr);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = m_owner;
    info.dwFlags = menuFlags;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    m_menuBar = info.hwndMB;
  }

  HWND m_owner = nullptr;
  HWND m_taskBar = nullptr;
  HWND m_menuBar = nullptr;
};

void ExpectRect(const RECT& seen, const RECT& wanted) {
  EXPECT_EQ(seen.left, wanted.left);
  EXPECT_EQ(seen.top, wanted.top);
  EXPECT_EQ(seen.right, wanted.right);
  EXPECT_EQ(seen.bottom, wanted.bottom);
}

TEST_F(WorkAreaTest, TheBarsThatShowShrinkIt) {
  ExpectRect(Work(), RECT{0, 0, 240, 320});
  MakeBars();
  const int top = GetSystemMetrics(SM_CYCAPTION);
  const int bottom = 320 - GetSystemMetrics(SM_CYMENU);
  ExpectRect(Work(), RECT{0, top, 240, bottom});

  ShowWindow(m_menuBar, SW_HIDE);
  ExpectRect(Work(), RECT{0, top, 240, 320});
  ShowWindow(m_menuBar, SW_SHOW);
  ExpectRect(Work(), RECT{0, top, 240, bottom});
  ShowWindow(m_taskBar, SW_HIDE);
  ExpectRect(Work(), RECT{0, 0, 240, bottom});
  ShowWindow(m_taskBar, SW_SHOW);

  // A window placed by default takes the work area.
  HWND placed = CreateWindowExW(0, u"Plain", u"placed", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT at{};
  GetWindowRect(placed, &at);
  ExpectRect(at, RECT{0, top, 240, bottom});
  DestroyWindow(placed);

  // With the bars gone the screen is the work area again.
  DestroyWindow(m_menuBar);
  ExpectRect(Work(), RECT{0, top, 240, 320});
  DestroyWindow(m_taskBar);
  ExpectRect(Work(), RECT{0, 0, 240, 320});
}

TEST_F(WorkAreaTest, AHiddenMenuBarLeavesTheBottom) {
  MakeBars(SHCMBF_EMPTYBAR | SHCMBF_HIDDEN);
  ExpectRect(Work(), RECT{0, GetSystemMetrics(SM_CYCAPTION), 240, 320});
  // Its owner gone, the bar goes too, and so does its strip.
  DestroyWindow(m_owner);
  DestroyWindow(m_taskBar);
  ExpectRect(Work(), RECT{0, 0, 240, 320});
}

}  // namespace
