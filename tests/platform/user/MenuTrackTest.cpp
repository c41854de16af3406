// The tracked popup menu on the headless screen: the owner-draw protocol
// and the answers to taps and keys.
#include <string>
#include <vector>

#include "platform/backend/InputTranslation.h"
#include "tests/support/Golden.h"
#include "tests/platform/user/UserFixture.h"

namespace {

struct SStep {
  UINT message;
  UINT item;
  UINT action;
  UINT state;
  bool operator==(const SStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SStep& step) {
  return out << "{" << step.message << " " << step.item << " " << step.action << " " << step.state << "}";
}

CHeadlessBackend* g_screen = nullptr;
RECT g_itemRects[4];
std::vector<BYTE> g_keys;
POINT g_tapAt{};
bool g_tapInItem = false;
int g_tapItem = 0;

// Runs once the popup is up: taps (an item's middle, or a screen point)
// or types the keys.
void ActOnPopup(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND popup = FindWindowW(kPopupMenuClass, nullptr);
  ASSERT_NE(popup, nullptr);
  for (BYTE key : g_keys) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  }
  if (!g_keys.empty())
    return;
  POINT at = g_tapAt;
  if (g_tapInItem) {
    const RECT& r = g_itemRects[g_tapItem];
    at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(popup, &at);
  }
  g_screen->Tap(at);
}

class MenuTrackTest : public UserTest {
protected:
  MenuTrackTest() {
    g_screen = &Screen();
    g_keys.clear();
    g_tapInItem = false;
    m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    // Three owner-drawn items and a separator before the last.
    AppendMenuW(m_menu, MF_OWNERDRAW, 11, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xA1)));
    AppendMenuW(m_menu, MF_OWNERDRAW, 12, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xA2)));
    AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m_menu, MF_OWNERDRAW, 13, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xA3)));
    g_log.answer = [this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& answer) {
      if (window != m_owner)
        return false;
      if (message == WM_INITMENUPOPUP) {
        m_steps.push_back(SStep{message, 0, 0, 0});
      } else if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(measure->CtlType, ODT_MENU);
        EXPECT_EQ(measure->itemData, 0xA0u + measure->itemID - 10);
        measure->itemWidth = 90;
        measure->itemHeight = 20;
        m_steps.push_back(SStep{message, measure->itemID, 0, 0});
        answer = TRUE;
        return true;
      } else if (message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(draw->CtlType, ODT_MENU);
        EXPECT_EQ(draw->hwndItem, reinterpret_cast<HWND>(m_menu));
        EXPECT_EQ(draw->itemData, 0xA0u + draw->itemID - 10);
        g_itemRects[draw->itemID - 10] = draw->rcItem;
        m_steps.push_back(SStep{message, draw->itemID, draw->itemAction, draw->itemState});
        answer = TRUE;
        return true;
      }
      return false;
    };
    Pump();
  }
  ~MenuTrackTest() override {
    DestroyMenu(m_menu);
    DestroyWindow(m_owner);
  }

  UINT Track() {
    SetTimer(nullptr, 0, 50, ActOnPopup);
    return static_cast<UINT>(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 40, 60, m_owner, nullptr));
  }

  HWND m_owner = nullptr;
  HMENU m_menu = CreatePopupMenu();
  std::vector<SStep> m_steps;
};

}  // namespace

TEST_F(MenuTrackTest, OwnerDrawnItemsAreMeasuredThenDrawnAndATapAnswersTheCommand) {
  g_tapInItem = true;
  g_tapItem = 3;
  EXPECT_EQ(Track(), 13u);
  const std::vector<SStep> expected = {
      {WM_INITMENUPOPUP, 0, 0, 0},
      {WM_MEASUREITEM, 11, 0, 0},
      {WM_MEASUREITEM, 12, 0, 0},
      {WM_MEASUREITEM, 13, 0, 0},
      {WM_DRAWITEM, 11, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 12, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 13, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 13, ODA_SELECT, ODS_SELECTED},
  };
  EXPECT_EQ(m_steps, expected);
  // Items are laid out from the top at their measured sizes, the
  // separator between the second and the third.
  EXPECT_EQ(g_itemRects[1].top, 0);
  EXPECT_EQ(g_itemRects[2].top, 20);
  EXPECT_GT(g_itemRects[3].top, 40);
  EXPECT_EQ(g_itemRects[3].bottom - g_itemRects[3].top, 20);
  EXPECT_EQ(g_itemRects[3].right - g_itemRects[3].left, 90);
  // The popup is gone and nothing was posted to the owner.
  EXPECT_EQ(FindWindowW(kPopupMenuClass, nullptr), nullptr);
  g_log.Clear();
  Pump();
  EXPECT_TRUE(g_log.MessagesOf(m_owner, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}).empty());
}

TEST_F(MenuTrackTest, ATapOutsideTheMenuAnswersNothing) {
  g_tapAt = POINT{200, 300};
  EXPECT_EQ(Track(), 0u);
  EXPECT_EQ(FindWindowW(kPopupMenuClass, nullptr), nullptr);
}

TEST_F(MenuTrackTest, KeysMoveOverTheSeparatorAndEnterOrEscapeEnd) {
  struct Case { std::vector<BYTE> keys; UINT command; };
  const std::vector<Case> cases = {
      {{VK_DOWN, VK_RETURN}, 11},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 13},
      {{VK_UP, VK_UP, VK_RETURN}, 12},
      {{VK_DOWN, VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    g_keys = c.keys;
    EXPECT_EQ(Track(), c.command) << c.keys.size();
  }
}

TEST_F(MenuTrackTest, WithoutReturnCommandTheChoiceIsPostedToTheOwner) {
  EnableMenuItem(m_menu, 12, MF_BYCOMMAND | MF_GRAYED);
  g_tapInItem = true;
  g_tapItem = 2;  // grayed: a tap on it chooses nothing
  g_tapAt = POINT{200, 300};
  SetTimer(nullptr, 0, 50, ActOnPopup);
  // The grayed tap leaves the menu up; a second timer taps outside.
  SetTimer(nullptr, 0, 80, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_screen->Tap(POINT{200, 300});
  });
  EXPECT_TRUE(TrackPopupMenuEx(m_menu, 0, 40, 60, m_owner, nullptr));
  g_log.Clear();
  Pump();
  EXPECT_TRUE(g_log.MessagesOf(m_owner, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}).empty());

  g_tapItem = 1;
  SetTimer(nullptr, 0, 50, ActOnPopup);
  EXPECT_TRUE(TrackPopupMenuEx(m_menu, 0, 40, 60, m_owner, nullptr));
  g_log.Clear();
  Pump();
  const std::vector<UINT> messages = g_log.MessagesOf(m_owner, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
  ASSERT_EQ(messages, std::vector<UINT>{WM_COMMAND});
  EXPECT_EQ(g_log.entries.back().wParam, 11u);
}

TEST_F(MenuTrackTest, ABadMenuOrOwnerIsRefused) {
  EXPECT_FALSE(TrackPopupMenuEx(nullptr, TPM_RETURNCMD, 0, 0, m_owner, nullptr));
  EXPECT_FALSE(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
  EXPECT_TRUE(m_steps.empty());
}

namespace {
CSurface g_shot;
void ShootAndLeave(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_shot = g_screen->Composite();
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}
}  // namespace

TEST_F(MenuTrackTest, StringItemsAreDrawnByTheMenuWithTheirChecksAndGrayedText) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | MF_CHECKED, 1, u"Translate");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, u"Copy");
  AppendMenuW(menu, MF_STRING, 3, u"Help");
  SetTimer(nullptr, 0, 50, ShootAndLeave);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 30, 40, m_owner, nullptr), 0);
  EXPECT_TRUE(m_steps.size() == 1 && m_steps[0].message == WM_INITMENUPOPUP);
  EXPECT_TRUE(MatchesGolden(g_shot, std::string(KESTRELON_GOLDEN_DIR) + "/menu-strings-240x320.png"));
  DestroyMenu(menu);
}
