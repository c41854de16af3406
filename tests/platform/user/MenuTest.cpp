// Menus as data: items by position and command, item information, the
// ownership of submenus, and menu templates from resources and bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Resource.h"
#include "platform/user/User.h"

namespace {

MENUITEMINFOW Info(UINT mask) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  return info;
}

// A popup of: "Open" (10), a separator, an owner-drawn item (20, data
// 0x5A), a submenu "More" holding "Deep" (30).
struct SSampleMenu {
  SSampleMenu() {
    AppendMenuW(popup, MF_STRING, 10, u"Open");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_OWNERDRAW | MF_GRAYED, 20, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0x5A)));
    AppendMenuW(sub, MF_STRING | MF_CHECKED, 30, u"Deep");
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  }
  ~SSampleMenu() { DestroyMenu(popup); }
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
};

std::vector<uint8_t> Words(std::initializer_list<int> words) {
  std::vector<uint8_t> out;
  for (int word : words) {
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
  }
  return out;
}

}  // namespace

TEST(Menu, ItemsAreFoundByPositionAndByCommandThroughSubmenus) {
  SSampleMenu menu;
  EXPECT_EQ(GetMenuItemCount(menu.popup), 4);
  struct Case { int position; UINT id; };
  for (auto [position, id] : {Case{0, 10}, {1, 0}, {2, 20}, {3, static_cast<UINT>(-1)}, {4, static_cast<UINT>(-1)}})
    EXPECT_EQ(GetMenuItemID(menu.popup, position), id) << position;
  EXPECT_EQ(GetSubMenu(menu.popup, 3), menu.sub);
  EXPECT_EQ(GetSubMenu(menu.popup, 0), nullptr);
  // By command the submenu's item is reached from the top menu.
  EXPECT_EQ(CheckMenuItem(menu.popup, 30, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu.popup, 30, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(EnableMenuItem(menu.popup, 20, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu.popup, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(menu.popup, 0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu.popup, 99, MF_BYCOMMAND), -1);
  EXPECT_EQ(CheckMenuItem(menu.popup, 9, MF_BYPOSITION), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
}

TEST(Menu, ItemInformationRoundTripsAndTextIsCutToTheBuffer) {
  SSampleMenu menu;
  MENUITEMINFOW info = Info(MIIM_TYPE | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_SUBMENU);
  ASSERT_TRUE(GetMenuItemInfoW(menu.popup, 2, TRUE, &info));
  EXPECT_EQ(info.fType, MFT_OWNERDRAW);
  EXPECT_EQ(info.wID, 20u);
  EXPECT_EQ(info.dwItemData, 0x5Au);
  EXPECT_EQ(info.fState & MFS_GRAYED, MF_GRAYED);
  EXPECT_EQ(info.hSubMenu, nullptr);

  MENUITEMINFOW set = Info(MIIM_TYPE | MIIM_ID | MIIM_DATA);
  set.fType = MFT_STRING;
  std::u16string text = u"Translate";
  set.dwTypeData = text.data();
  set.wID = 21;
  set.dwItemData = 77;
  ASSERT_TRUE(SetMenuItemInfoW(menu.popup, 20, FALSE, &set));
  WCHAR small[5] = {};
  MENUITEMINFOW read = Info(MIIM_TYPE | MIIM_ID | MIIM_DATA);
  read.dwTypeData = small;
  read.cch = 5;
  ASSERT_TRUE(GetMenuItemInfoW(menu.popup, 21, FALSE, &read));
  EXPECT_EQ(std::u16string(small), u"Tran");
  EXPECT_EQ(read.cch, 4u);
  EXPECT_EQ(read.dwItemData, 77u);
  read.dwTypeData = nullptr;
  ASSERT_TRUE(GetMenuItemInfoW(menu.popup, 2, TRUE, &read));
  EXPECT_EQ(read.cch, 9u);

  MENUITEMINFOW separator = Info(MIIM_TYPE);
  ASSERT_TRUE(GetMenuItemInfoW(menu.popup, 1, TRUE, &separator));
  EXPECT_EQ(separator.fType, MFT_SEPARATOR);

  MENUITEMINFOW wrongSize = Info(MIIM_ID);
  wrongSize.cbSize = sizeof(wrongSize) - 4;
  EXPECT_FALSE(GetMenuItemInfoW(menu.popup, 0, TRUE, &wrongSize));
  EXPECT_FALSE(InsertMenuItemW(menu.popup, 0, TRUE, &wrongSize));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Menu, InsertGoesBeforeTheItemAndPastTheEndAppends) {
  HMENU menu = CreatePopupMenu();
  std::u16string a = u"A", b = u"B", c = u"C";
  MENUITEMINFOW info = Info(MIIM_TYPE | MIIM_ID);
  info.dwTypeData = a.data();
  info.wID = 1;
  ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &info));
  info.dwTypeData = c.data();
  info.wID = 3;
  ASSERT_TRUE(InsertMenuItemW(menu, 99, TRUE, &info));
  info.dwTypeData = b.data();
  info.wID = 2;
  ASSERT_TRUE(InsertMenuItemW(menu, 3, FALSE, &info));  // before command 3
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(i + 1));
  EXPECT_FALSE(InsertMenuItemW(menu, 42, FALSE, &info));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  DestroyMenu(menu);
}

TEST(Menu, RemoveLeavesTheSubmenuDeleteAndDestroyFreeIt) {
  SSampleMenu menu;
  ASSERT_TRUE(RemoveMenu(menu.popup, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(menu.sub));
  EXPECT_EQ(GetMenuItemCount(menu.popup), 3);
  ASSERT_TRUE(InsertMenuW(menu.popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(menu.sub), u"More"));
  ASSERT_TRUE(DeleteMenu(menu.popup, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(menu.sub));

  HMENU top = CreateMenu();
  HMENU inner = CreatePopupMenu();
  AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner");
  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_FALSE(IsMenu(inner));
  EXPECT_FALSE(DestroyMenu(top));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(GetMenuItemCount(top), -1);
}

TEST(Menu, ASubmenuHasOneHolderAndNoMenuHoldsItself) {
  SSampleMenu menu;
  HMENU other = CreatePopupMenu();
  // Already held by the sample's "More".
  EXPECT_FALSE(AppendMenuW(other, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.sub), u"Again"));
  // The popup below its own submenu would make a loop.
  HMENU free = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(menu.sub, MF_POPUP, reinterpret_cast<UINT_PTR>(free), u"Free"));
  EXPECT_FALSE(AppendMenuW(free, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.popup), u"Loop"));
  EXPECT_FALSE(AppendMenuW(menu.popup, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.popup), u"Self"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  DestroyMenu(other);
}

TEST(MenuTemplate, TheCompiledMenuLoadsWithItsPopupFlagsAndSeparator) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(2101));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 1), 3u);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 57601u);
  MENUITEMINFOW info = Info(MIIM_TYPE);
  ASSERT_TRUE(GetMenuItemInfoW(file, 1, TRUE, &info));
  EXPECT_EQ(info.fType, MFT_SEPARATOR);
  EXPECT_EQ(GetMenuState(file, 57634, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
  WCHAR text[16] = {};
  EXPECT_EQ(GetMenuStringW(menu, 0, text, 16, MF_BYPOSITION), 4);
  EXPECT_EQ(std::u16string(text), u"File");
  DestroyMenu(menu);
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(2199)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(MenuTemplate, TemplatesWhoseItemsDoNotFitTheBytesAreRefused) {
  constexpr int kPopup = 0x10;
  constexpr int kEnd = 0x80;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int items;  // -1: refused
  };
  std::vector<uint8_t> deep = Words({0, 0});
  for (int level = 0; level < 18; ++level) {
    auto popup = Words({kPopup | kEnd, 'P', 0});
    deep.insert(deep.end(), popup.begin(), popup.end());
  }
  auto last = Words({kEnd, 1, 0});
  deep.insert(deep.end(), last.begin(), last.end());
  std::vector<uint8_t> odd = Words({0, 0, kEnd, 1, 'A'});
  odd.push_back(0);
  const std::vector<Case> cases = {
      {"one item", Words({0, 0, kEnd, 7, 'A', 0}), 1},
      {"bytes after the last item", Words({0, 0, kEnd, 7, 'A', 0, 0x1234}), 1},
      {"a popup and its item", Words({0, 0, kPopup | kEnd, 'P', 0, kEnd, 8, 0}), 1},
      {"nothing", {}, -1},
      {"a header only", Words({0, 0}), -1},
      {"another version", Words({1, 0, kEnd, 7, 'A', 0}), -1},
      {"a header size", Words({0, 4, 0, 0, kEnd, 7, 'A', 0}), -1},
      {"an item without its command", Words({0, 0, kEnd}), -1},
      {"a text without its end", Words({0, 0, kEnd, 7, 'A', 'B'}), -1},
      {"half a unit", odd, -1},
      {"no last item", Words({0, 0, 0, 7, 'A', 0}), -1},
      {"a popup without items", Words({0, 0, kPopup | kEnd, 'P', 0}), -1},
      {"a popup whose items do not end", Words({0, 0, kPopup | kEnd, 'P', 0, 0, 8, 0}), -1},
      {"nested too deep", deep, -1},
  };
  for (const Case& c : cases) {
    HMENU menu = LoadMenuIndirectSized(c.bytes.data(), c.bytes.size());
    if (c.items < 0) {
      EXPECT_EQ(menu, nullptr) << c.what;
      EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.what;
    } else {
      ASSERT_NE(menu, nullptr) << c.what;
      EXPECT_EQ(GetMenuItemCount(menu), c.items) << c.what;
      DestroyMenu(menu);
    }
  }
}
