#include "platform/shell/MenuBar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"

#include "tests/platform/controls/ControlsFixture.h"

namespace {

constexpr UINT kMenuBar = 45052;
constexpr UINT kLyingMenuBar = 45053;
constexpr WORD kTools = 45049;
constexpr WORD kEdit = 45048;

HWND SipButtonOf(HWND bar) {
  const HWND child = GetWindow(bar, GW_CHILD);
  WCHAR name[32] = {};
  if (child == nullptr || GetClassNameW(child, name, 32) == 0)
    return nullptr;
  return std::u16string(name) == kSipButtonClass ? child : nullptr;
}

class MenuBarTest : public ControlsTest {
protected:
  MenuBarTest() { m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320); }
  ~MenuBarTest() override {
    if (m_bar != nullptr)
      DestroyWindow(m_bar);
    RunThreadEndHooks();
    UnregisterMenuBarClasses();
  }
  BOOL Create(UINT id, DWORD flags) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = m_owner;
    info.dwFlags = flags;
    info.nToolBarId = id;
    info.hInstRes = nullptr;
    info.hwndMB = reinterpret_cast<HWND>(1);
    const BOOL made = SHCreateMenuBar(&info);
    m_bar = info.hwndMB;
    return made;
  }
  HMENU SubmenuOf(WORD command) const {
    return reinterpret_cast<HMENU>(SendMessageW(m_bar, SHCMBM_GETSUBMENU, 0, command));
  }
  HWND m_owner = nullptr;
  HWND m_bar = nullptr;
};

TEST_F(MenuBarTest, TheBarLiesAtTheBottomWithItsSubmenusAndTheInputPanelButton) {
  ASSERT_TRUE(Create(kMenuBar, 0));
  ASSERT_NE(m_bar, nullptr);
  RECT bar{};
  GetWindowRect(m_bar, &bar);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, 240);
  EXPECT_EQ(bar.bottom, 320);
  EXPECT_EQ(bar.bottom - bar.top, GetSystemMetrics(SM_CYMENU));
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(m_bar, SHCMBM_GETMENU, 0, 0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(SubmenuOf(kTools), GetSubMenu(menu, 0));
  EXPECT_EQ(SubmenuOf(kEdit), GetSubMenu(menu, 1));
  EXPECT_EQ(SubmenuOf(45000), nullptr);
  const HWND sip = SipButtonOf(m_bar);
  ASSERT_NE(sip, nullptr);
  RECT button{};
  GetWindowRect(sip, &button);
  EXPECT_EQ(button.right, 240);
  // A tap on it tells the parent.
  g_log.Clear();
  TapOn(sip);
  Pump();
  const std::vector<UINT> got = g_log.MessagesOf(m_owner);
  EXPECT_NE(std::find(got.begin(), got.end(), kSipButtonTapped), got.end());
}

TEST_F(MenuBarTest, TheToolsButtonOpensSubmenuZeroAfterInitMenuPopupNamingIt) {
  ASSERT_TRUE(Create(kMenuBar, 0));
  const HMENU tools = SubmenuOf(kTools);
  RECT bar{};
  GetWindowRect(m_bar, &bar);
  g_log.Clear();
  int popups = 0;
  WhenIdle({[&] { Screen().Tap(POINT{bar.left + 10, (bar.top + bar.bottom) / 2}); },
            [&] {
              popups = FindWindowW(kPopupMenuClass, nullptr) != nullptr ? 1 : 0;
              EndMenu();
            }});
  // Until the menu ends.
  MSG msg;
  while (g_whenIdle.size() > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Pump();
  EXPECT_EQ(popups, 1);
  std::vector<SLogged> inits;
  for (const SLogged& entry : g_log.entries)
    if (entry.window == m_owner && entry.message == WM_INITMENUPOPUP)
      inits.push_back(entry);
  // The bar's own notice comes first, before the menu loop's.
  ASSERT_FALSE(inits.empty());
  EXPECT_EQ(reinterpret_cast<HMENU>(inits[0].wParam), tools);
  EXPECT_EQ(LOWORD(inits[0].lParam), 45049);
}

TEST_F(MenuBarTest, RecordsThatLieAreRefusedAndAnEmptyBarNeedsNone) {
  EXPECT_FALSE(Create(kLyingMenuBar, 0));
  EXPECT_EQ(m_bar, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_FALSE(Create(45999, 0));
  EXPECT_EQ(m_bar, nullptr);
  ASSERT_TRUE(Create(0, SHCMBF_EMPTYBAR | SHCMBF_HIDESIPBUTTON));
  ASSERT_NE(m_bar, nullptr);
  EXPECT_EQ(SipButtonOf(m_bar), nullptr);
  EXPECT_EQ(SendMessageW(m_bar, SHCMBM_GETMENU, 0, 0), 0);
}

}  // namespace
