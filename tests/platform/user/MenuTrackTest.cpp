// The tracked popup menu on the headless screen: the owner-draw protocol
// and the answers to taps and keys.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/InputTranslation.h"
#include "tests/support/Golden.h"
#include "tests/platform/user/UserFixture.h"

namespace {

// One message to the owner. WM_INITMENUPOPUP: the position in `item`;
// WM_MENUSELECT: the command or position in `item`, the flags in `state`;
// `menu` is 0 for the fixture's menu, 1 for its submenu, -1 for none.
struct SStep {
  UINT message;
  UINT item;
  UINT action;
  UINT state;
  int menu = 0;
  bool operator==(const SStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SStep& step) {
  return out << "{" << step.message << " " << step.item << " " << step.action << " " << step.state << " "
             << step.menu << "}";
}

CHeadlessBackend* g_screen = nullptr;
RECT g_itemRects[32];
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
    g_log.answer = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
      if (window != m_owner)
        return false;
      auto which = [this](HMENU menu) { return menu == m_menu ? 0 : menu == m_sub ? 1 : -1; };
      if (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP) {
        EXPECT_EQ(wParam, static_cast<WPARAM>(TRUE));
        m_steps.push_back(SStep{message, 0, 0, 0});
      } else if (message == WM_INITMENUPOPUP) {
        m_steps.push_back(SStep{message, LOWORD(lParam), 0, 0, which(reinterpret_cast<HMENU>(wParam))});
      } else if (message == WM_UNINITMENUPOPUP) {
        m_steps.push_back(SStep{message, 0, 0, 0, which(reinterpret_cast<HMENU>(wParam))});
      } else if (message == WM_MENUSELECT) {
        m_steps.push_back(SStep{message, LOWORD(wParam), 0, HIWORD(wParam), which(reinterpret_cast<HMENU>(lParam))});
      } else if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(measure->CtlType, ODT_MENU);
        EXPECT_EQ(measure->itemData, ItemData(measure->itemID));
        measure->itemWidth = 90;
        measure->itemHeight = 20;
        m_steps.push_back(SStep{message, measure->itemID, 0, 0, measure->itemID >= 20 ? 1 : 0});
        answer = TRUE;
        return true;
      } else if (message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(draw->CtlType, ODT_MENU);
        EXPECT_EQ(draw->itemData, ItemData(draw->itemID));
        g_itemRects[draw->itemID - 10] = draw->rcItem;
        m_steps.push_back(SStep{message, draw->itemID, draw->itemAction, draw->itemState,
                                which(reinterpret_cast<HMENU>(draw->hwndItem))});
        answer = TRUE;
        return true;
      }
      return false;
    };
    Pump();
  }
  ~MenuTrackTest() override {
    DestroyMenu(m_menu);
    DestroyMenu(m_sub);
    DestroyWindow(m_owner);
  }

  UINT Track() {
    SetTimer(nullptr, 0, 50, ActOnPopup);
    return static_cast<UINT>(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 40, 60, m_owner, nullptr));
  }

  // Owner-drawn items 11.. carry 0xA1.., the submenu's 21.. 0xB1...
  static ULONG_PTR ItemData(UINT id) { return id >= 20 ? 0xB0u + id - 20 : 0xA0u + id - 10; }

  HWND m_owner = nullptr;
  HMENU m_menu = CreatePopupMenu();
  HMENU m_sub = CreatePopupMenu();
  std::vector<SStep> m_steps;
};

}  // namespace

TEST_F(MenuTrackTest, OwnerDrawnItemsAreMeasuredThenDrawnAndATapAnswersTheCommand) {
  g_tapInItem = true;
  g_tapItem = 3;
  EXPECT_EQ(Track(), 13u);
  const std::vector<SStep> expected = {
      {WM_ENTERMENULOOP, 0, 0, 0},
      {WM_INITMENUPOPUP, 0, 0, 0},
      {WM_MEASUREITEM, 11, 0, 0},
      {WM_MEASUREITEM, 12, 0, 0},
      {WM_MEASUREITEM, 13, 0, 0},
      {WM_DRAWITEM, 11, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 12, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 13, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 13, ODA_SELECT, ODS_SELECTED},
      {WM_MENUSELECT, 13, 0, MF_HILITE | MF_OWNERDRAW},
      {WM_UNINITMENUPOPUP, 0, 0, 0},
      {WM_MENUSELECT, 0, 0, 0xFFFF, -1},
      {WM_EXITMENULOOP, 0, 0, 0},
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
  ASSERT_GE(m_steps.size(), 2u);
  EXPECT_EQ(m_steps[1], (SStep{WM_INITMENUPOPUP, 0, 0, 0, -1}));
  EXPECT_TRUE(MatchesGolden(g_shot, std::string(KESTRELON_GOLDEN_DIR) + "/menu-strings-240x320.png"));
  DestroyMenu(menu);
}

namespace {

// Steps run one a timer tick while the menu is up.
std::vector<std::function<void()>> g_actions;
size_t g_nextAction = 0;

// With the steps done a menu still up is ended, so that a test whose
// steps do not leave it fails instead of waiting for ever.
void RunNextAction(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_nextAction >= g_actions.size()) {
    KillTimer(nullptr, id);
    EndMenu();
    return;
  }
  g_actions[g_nextAction++]();
}

// The popups of the menu from the topmost (the deepest level) down.
std::vector<HWND> MenuPopups() {
  std::vector<HWND> popups;
  HWND any = FindWindowW(kPopupMenuClass, nullptr);
  if (any == nullptr)
    return popups;
  for (HWND window = GetWindow(any, GW_HWNDFIRST); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    WCHAR name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::u16string(name) == kPopupMenuClass)
      popups.push_back(window);
  }
  return popups;
}

// A tap on the middle of the owner-drawn item: 21.. in the submenu's
// popup (the topmost), the others in the first.
std::function<void()> TapItem(UINT id) {
  return [id] {
    std::vector<HWND> popups = MenuPopups();
    ASSERT_FALSE(popups.empty());
    const RECT& r = g_itemRects[id - 10];
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(id >= 20 ? popups.front() : popups.back(), &at);
    g_screen->Tap(at);
  };
}

std::function<void()> Press(BYTE key) {
  return [key] {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  };
}

// The fixture's menu with a fifth item, owner-drawn 14, holding the
// submenu of owner-drawn 21 and 22.
class CascadeTest : public MenuTrackTest {
protected:
  CascadeTest() {
    AppendMenuW(m_sub, MF_OWNERDRAW, 21, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xB1)));
    AppendMenuW(m_sub, MF_OWNERDRAW, 22, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xB2)));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    info.fType = MFT_OWNERDRAW;
    info.wID = 14;
    info.hSubMenu = m_sub;
    info.dwItemData = 0xA4;
    EXPECT_TRUE(InsertMenuItemW(m_menu, 99, TRUE, &info));
    g_actions.clear();
    g_nextAction = 0;
  }
  ~CascadeTest() override { g_actions.clear(); }

  UINT Run(std::vector<std::function<void()>> actions, UINT flags = TPM_RETURNCMD) {
    g_actions = std::move(actions);
    g_nextAction = 0;
    m_steps.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, RunNextAction);
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(m_menu, flags, 40, 60, m_owner, nullptr));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(MenuPopups().empty());
    return command;
  }
  std::vector<SStep> Only(std::initializer_list<UINT> messages) const {
    std::vector<SStep> out;
    for (const SStep& step : m_steps)
      if (std::find(messages.begin(), messages.end(), step.message) != messages.end())
        out.push_back(step);
    return out;
  }
};

}  // namespace

TEST_F(CascadeTest, ATapOpensTheSubmenuWithTheProtocolAndATapInItAnswersItsCommand) {
  EXPECT_EQ(Run({TapItem(14), TapItem(22)}), 22u);
  const UINT popupFlags = MF_HILITE | MF_POPUP | MF_OWNERDRAW;
  const std::vector<SStep> expected = {
      {WM_ENTERMENULOOP, 0, 0, 0},
      {WM_INITMENUPOPUP, 0, 0, 0},
      {WM_MEASUREITEM, 11, 0, 0},
      {WM_MEASUREITEM, 12, 0, 0},
      {WM_MEASUREITEM, 13, 0, 0},
      {WM_MEASUREITEM, 14, 0, 0},
      {WM_DRAWITEM, 11, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 12, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 13, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 14, ODA_DRAWENTIRE, 0},
      {WM_DRAWITEM, 14, ODA_SELECT, ODS_SELECTED},
      {WM_MENUSELECT, 4, 0, popupFlags},
      {WM_INITMENUPOPUP, 4, 0, 0, 1},
      {WM_MEASUREITEM, 21, 0, 0, 1},
      {WM_MEASUREITEM, 22, 0, 0, 1},
      {WM_DRAWITEM, 21, ODA_DRAWENTIRE, 0, 1},
      {WM_DRAWITEM, 22, ODA_DRAWENTIRE, 0, 1},
      {WM_DRAWITEM, 22, ODA_SELECT, ODS_SELECTED, 1},
      {WM_MENUSELECT, 22, 0, MF_HILITE | MF_OWNERDRAW, 1},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 1},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 0},
      {WM_MENUSELECT, 0, 0, 0xFFFF, -1},
      {WM_EXITMENULOOP, 0, 0, 0},
  };
  EXPECT_EQ(m_steps, expected);
}

TEST_F(CascadeTest, TheSubmenuOpensBesideItsItem) {
  RECT parent{}, child{};
  EXPECT_EQ(Run({TapItem(14),
                 [&] {
                   std::vector<HWND> popups = MenuPopups();
                   ASSERT_EQ(popups.size(), 2u);
                   GetWindowRect(popups[0], &child);
                   GetWindowRect(popups[1], &parent);
                 },
                 Press(VK_ESCAPE), Press(VK_ESCAPE)}),
            0u);
  POINT item{0, g_itemRects[4].top};
  // The item's top in screen terms: the parent's client starts inside its border.
  item.y += parent.top + GetSystemMetrics(SM_CXBORDER);
  EXPECT_EQ(child.top, item.y - GetSystemMetrics(SM_CXBORDER));
  EXPECT_LT(child.left, parent.right);
  EXPECT_GT(child.left, parent.right - 8);
}

TEST_F(CascadeTest, KeysOpenAndCloseLevels) {
  struct Case { const char* what; std::vector<BYTE> keys; UINT command; };
  const std::vector<Case> cases = {
      {"Right opens with the first item selected", {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 22},
      {"Enter opens", {VK_UP, VK_RETURN, VK_RETURN}, 21},
      {"Left closes", {VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 13},
      {"Escape closes one level", {VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN}, 13},
      {"Escape twice leaves", {VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, 0},
      {"Right on a command does nothing", {VK_DOWN, VK_RIGHT, VK_RETURN}, 11},
      {"End and Home", {VK_END, VK_RIGHT, VK_END, VK_HOME, VK_RETURN}, 21},
      {"Home skips nothing selectable", {VK_END, VK_HOME, VK_RETURN}, 11},
  };
  for (const Case& c : cases) {
    std::vector<std::function<void()>> actions;
    for (BYTE key : c.keys)
      actions.push_back(Press(key));
    EXPECT_EQ(Run(actions), c.command) << c.what;
  }
}

TEST_F(CascadeTest, TheSelectionIsReportedAsItMovesAndWhenTheMenuCloses) {
  EXPECT_EQ(Run({Press(VK_UP), Press(VK_RIGHT), Press(VK_DOWN), Press(VK_ESCAPE), Press(VK_ESCAPE)}), 0u);
  const std::vector<SStep> expected = {
      {WM_INITMENUPOPUP, 0, 0, 0},
      {WM_MENUSELECT, 4, 0, MF_HILITE | MF_POPUP | MF_OWNERDRAW},
      {WM_INITMENUPOPUP, 4, 0, 0, 1},
      {WM_MENUSELECT, 21, 0, MF_HILITE | MF_OWNERDRAW, 1},
      {WM_MENUSELECT, 22, 0, MF_HILITE | MF_OWNERDRAW, 1},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 1},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 0},
      {WM_MENUSELECT, 0, 0, 0xFFFF, -1},
  };
  EXPECT_EQ(Only({WM_MENUSELECT, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP}), expected);
}

TEST_F(CascadeTest, ATapOutsideEveryOpenPopupAnswersNothingAndATapOnTheParentClosesTheSubmenu) {
  EXPECT_EQ(Run({TapItem(14), [] { g_screen->Tap(POINT{230, 310}); }}), 0u);
  EXPECT_EQ(Run({TapItem(14), [] { EXPECT_EQ(MenuPopups().size(), 2u); }, TapItem(12)}), 12u);
  const std::vector<SStep> expected = {
      {WM_MENUSELECT, 4, 0, MF_HILITE | MF_POPUP | MF_OWNERDRAW},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 1},
      {WM_MENUSELECT, 12, 0, MF_HILITE | MF_OWNERDRAW},
      {WM_UNINITMENUPOPUP, 0, 0, 0, 0},
      {WM_MENUSELECT, 0, 0, 0xFFFF, -1},
  };
  EXPECT_EQ(Only({WM_MENUSELECT, WM_UNINITMENUPOPUP}), expected);
}

TEST_F(CascadeTest, StringCascadesAreDrawnWithArrowsAndLettersChooseThroughThem) {
  HMENU menu = CreatePopupMenu();
  HMENU recent = CreatePopupMenu();
  AppendMenuW(recent, MF_STRING, 31, u"&First");
  AppendMenuW(recent, MF_STRING | MF_CHECKED, 32, u"&Second");
  AppendMenuW(menu, MF_STRING, 30, u"&Open");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 33, u"&Save");
  auto track = [&](std::vector<std::function<void()>> actions) {
    g_actions = std::move(actions);
    g_nextAction = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, RunNextAction);
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 30, 40, m_owner, nullptr));
    KillTimer(nullptr, timer);
    return command;
  };
  EXPECT_EQ(track({Press('R'), Press('S')}), 32u);
  EXPECT_EQ(track({Press('O')}), 30u);
  EXPECT_EQ(track({Press('Q'), Press('S'), Press(VK_ESCAPE)}), 0u);  // no such letter; grayed
  CSurface shot;
  EXPECT_EQ(track({Press('R'), Press(VK_DOWN), [&] { shot = g_screen->Composite(); }, Press(VK_ESCAPE),
                   Press(VK_ESCAPE)}),
            0u);
  EXPECT_TRUE(MatchesGolden(shot, std::string(KESTRELON_GOLDEN_DIR) + "/menu-cascade-240x320.png"));
  DestroyMenu(menu);
}

TEST_F(CascadeTest, TheOwnerAnswersLettersOfTheItemsItDraws) {
  // 'e' executes the item at the position the owner names, 's' selects
  // it, 'q' closes the menu, others are ignored.
  std::vector<std::pair<WCHAR, bool>> asked;
  auto answer = g_log.answer;
  g_log.answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (window == m_owner && message == WM_MENUCHAR) {
      asked.emplace_back(static_cast<WCHAR>(LOWORD(wParam)), (HIWORD(wParam) & MF_POPUP) != 0);
      const WCHAR typed = static_cast<WCHAR>(LOWORD(wParam));
      const bool inSubmenu = reinterpret_cast<HMENU>(lParam) == m_sub;
      result = typed == u'e'   ? MAKELPARAM(inSubmenu ? 1 : 3, MNC_EXECUTE)
               : typed == u's' ? MAKELPARAM(4, MNC_SELECT)
               : typed == u'q' ? MAKELPARAM(0, MNC_CLOSE)
                               : 0;
      return true;
    }
    return answer(window, message, wParam, lParam, result);
  };
  struct Case { std::vector<BYTE> keys; UINT command; };
  for (const Case& c : {Case{{'E'}, 13}, {{'X', 'E'}, 13}, {{'S', VK_RETURN, 'E'}, 22}, {{'Q'}, 0}}) {
    std::vector<std::function<void()>> actions;
    for (BYTE key : c.keys)
      actions.push_back(Press(key));
    EXPECT_EQ(Run(actions), c.command) << c.keys.size();
  }
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[4], (std::pair<WCHAR, bool>{u'e', true}));
  EXPECT_EQ(asked[0], (std::pair<WCHAR, bool>{u'e', false}));
  g_log.answer = answer;
}

TEST_F(CascadeTest, WithoutNotificationsTheOwnerIsOnlyAskedToMeasureAndDraw) {
  EXPECT_EQ(Run({TapItem(14), TapItem(21)}, TPM_RETURNCMD | TPM_NONOTIFY), 21u);
  ASSERT_FALSE(m_steps.empty());
  for (const SStep& step : m_steps)
    EXPECT_TRUE(step.message == WM_MEASUREITEM || step.message == WM_DRAWITEM) << step;
  EXPECT_EQ(m_steps.back(), (SStep{WM_DRAWITEM, 21, ODA_SELECT, ODS_SELECTED, 1}));
}

TEST_F(MenuTrackTest, AnOwnerDrawnSeparatorIsMeasuredAndDrawnButNeverSelected) {
  // The separator at position 2 becomes one the owner draws: id 17, data 1.
  ASSERT_TRUE(DeleteMenu(m_menu, 2, MF_BYPOSITION));
  ASSERT_TRUE(InsertMenuW(m_menu, 2, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 17,
                          reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xA7))));
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE | MIIM_DATA | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoW(m_menu, 2, TRUE, &info));
  EXPECT_EQ(info.fType, MFT_SEPARATOR | MFT_OWNERDRAW);
  EXPECT_EQ(info.dwItemData, 0xA7u);
  EXPECT_EQ(info.wID, 17u);
  g_keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
  EXPECT_EQ(Track(), 13u);
  std::vector<UINT> measured, drawn;
  for (const SStep& step : m_steps) {
    if (step.message == WM_MEASUREITEM)
      measured.push_back(step.item);
    if (step.message == WM_DRAWITEM && step.action == ODA_DRAWENTIRE)
      drawn.push_back(step.item);
  }
  EXPECT_EQ(measured, (std::vector<UINT>{11, 12, 17, 13}));
  EXPECT_EQ(drawn, (std::vector<UINT>{11, 12, 17, 13}));
}

TEST_F(CascadeTest, LiftingThePenThatOpenedTheMenuChoosesNothingAndAMouseIsFollowed) {
  // The pen is down when the menu opens (as after a tap-and-hold) and is
  // lifted over the first item; then the pointer moves, without a press,
  // onto the submenu's item and the submenu opens.
  const POINT at{41 + 45, 61 + 10};
  GetWindowSystem()->PointerInput(EPointerAction::Down, at);
  EXPECT_EQ(Run({[&] { GetWindowSystem()->PointerInput(EPointerAction::Up, at); },
                 [] { EXPECT_EQ(MenuPopups().size(), 1u); },
                 [] {
                   std::vector<HWND> popups = MenuPopups();
                   const RECT& r = g_itemRects[4];
                   POINT over{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                   ClientToScreen(popups.back(), &over);
                   GetWindowSystem()->PointerInput(EPointerAction::Move, over);
                 },
                 [] { EXPECT_EQ(MenuPopups().size(), 2u); }, Press(VK_ESCAPE), Press(VK_ESCAPE)}),
            0u);
  EXPECT_EQ(Only({WM_INITMENUPOPUP}), (std::vector<SStep>{{WM_INITMENUPOPUP, 0, 0, 0}, {WM_INITMENUPOPUP, 4, 0, 0, 1}}));
}
