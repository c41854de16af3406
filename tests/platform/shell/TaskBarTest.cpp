#include "platform/shell/TaskBar.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/user/UserFixture.h"

namespace {

class TaskBarTest : public UserTest {
protected:
  ~TaskBarTest() override {
    if (m_bar != nullptr)
      DestroyWindow(m_bar);
    UnregisterTaskBarClass();
  }
  // Lets the bar look at the foreground window again.
  void Refresh() {
    Sleep(kTaskBarRefreshMilliseconds + 1);
    Pump();
  }
  static std::u16string TextOf(HWND window) {
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
  }
  HWND m_bar = nullptr;
};

TEST_F(TaskBarTest, TheBarAtTheTopShowsTheForegroundWindowsTitle) {
  const HWND main = Make(u"Translator", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268);
  SetForegroundWindow(main);
  m_bar = CreateTaskBar(nullptr);
  ASSERT_NE(m_bar, nullptr);
  EXPECT_EQ(FindWindowW(u"HHTaskBar", nullptr), m_bar);
  EXPECT_EQ(CreateTaskBar(nullptr), m_bar);
  RECT bar{};
  GetWindowRect(m_bar, &bar);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.right, 240);
  EXPECT_EQ(bar.bottom, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(TextOf(m_bar), u"Translator");
  // It never becomes the foreground window itself.
  EXPECT_EQ(GetForegroundWindow(), main);

  const HWND other = Make(u"Word grabber", WS_POPUP | WS_VISIBLE, 0, 26, 240, 100);
  SetForegroundWindow(other);
  Refresh();
  EXPECT_EQ(TextOf(m_bar), u"Word grabber");
  SetWindowTextW(other, u"Grabber");
  Refresh();
  EXPECT_EQ(TextOf(m_bar), u"Grabber");
  DestroyWindow(other);
  DestroyWindow(main);
}

}  // namespace
