#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MenuImages.h"
#include "app/TranslatorAppMenus.h"
#include "platform/Heap.h"
#include "platform/gdi/Gdi.h"
#include "tests/app/TranslatorAppTestFixture.h"
#include "tests/support/Golden.h"

namespace {

// The system font's extents of a text.
SIZE Extent(const char16_t* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return extent;
}

MENUITEMINFOW ItemAt(HMENU menu, UINT position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
  EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &item)) << position;
  return item;
}

std::u16string TextOf(const MENUITEMINFOW& item) {
  return item.dwItemData != 0 && (item.dwItemData & 1) == 0 ? std::u16string(reinterpret_cast<LPCWSTR>(item.dwItemData))
                                                            : std::u16string();
}

MEASUREITEMSTRUCT Measure(CTranslatorApp& app, UINT command, ULONG_PTR data) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = command;
  measure.itemData = data;
  EXPECT_EQ(app.OnMeasureItem(&measure), 1);
  return measure;
}

// A menu of owner-drawn items (and one plain string item) with these ids.
HMENU OwnerDrawnMenu(std::initializer_list<UINT> ids) {
  HMENU menu = CreatePopupMenu();
  for (UINT id : ids)
    AppendMenuW(menu, MF_OWNERDRAW, id, nullptr);
  AppendMenuW(menu, MF_STRING, 999, u"plain");
  return menu;
}

}  // namespace

class TranslatorAppMenusTest : public TranslatorAppTest {
protected:
  CTestTranslator& MakeAppWithMenus() {
    CTestTranslator& app = MakeApp();
    app.RebuildMenuBar();
    Pump();
    return app;
  }
};

TEST_F(TranslatorAppMenusTest, ToolsMenuItemsBecomeOwnerDrawnWithTheirTexts) {
  CTestTranslator& app = MakeAppWithMenus();
  ASSERT_NE(app.m_toolsMenu, nullptr);
  ASSERT_NE(app.m_editMenu, nullptr);
  struct Row {
    UINT id;
    const char16_t* text;
    bool separator, submenu;
  };
  const Row tools[] = {{45001, u"About", false, false},     {45008, u"Help", false, false},
                       {45056, u"Tips of the Day", false, false}, {10, u"", true, false},
                       {45027, u"New", false, false},       {45028, u"Open...", false, false},
                       {18, u"Save", false, true},          {11, u"", true, false},
                       {45006, u"Options...", false, false}, {19, u"Related Software", false, true},
                       {20, u"Select pair", false, true},   {13, u"", true, false},
                       {45061, u"Exit", false, false}};
  ASSERT_EQ(GetMenuItemCount(app.m_toolsMenu), 13);
  for (UINT i = 0; i < 13; ++i) {
    const MENUITEMINFOW item = ItemAt(app.m_toolsMenu, i);
    EXPECT_NE(item.fType & MFT_OWNERDRAW, 0u) << i;
    EXPECT_EQ(item.wID, tools[i].id) << i;
    EXPECT_EQ(item.hSubMenu != nullptr, tools[i].submenu) << i;
    if (tools[i].separator)
      EXPECT_EQ(item.dwItemData, 3u) << i;  // the Tools menu's own separators
    else
      EXPECT_EQ(TextOf(item), tools[i].text) << i;
  }
  // The related-software popup: its separator takes the next id (12) and
  // data 1; every item is owner-drawn with its text.
  HMENU related = ItemAt(app.m_toolsMenu, 9).hSubMenu;
  ASSERT_EQ(GetMenuItemCount(related), 5);
  const UINT relatedIds[] = {45016, 45015, 45060, 12, 45017};
  for (UINT i = 0; i < 5; ++i) {
    const MENUITEMINFOW item = ItemAt(related, i);
    EXPECT_NE(item.fType & MFT_OWNERDRAW, 0u) << i;
    EXPECT_EQ(item.wID, relatedIds[i]) << i;
  }
  EXPECT_EQ(ItemAt(related, 3).dwItemData, 1u);
  EXPECT_EQ(TextOf(ItemAt(related, 1)), u"Find phrases with this word in Quorlina");
  EXPECT_EQ(TextOf(ItemAt(ItemAt(app.m_toolsMenu, 6).hSubMenu, 1)), u"Translated text");
  // The Edit menu: its separator is 17 with data 1.
  const MENUITEMINFOW separator = ItemAt(app.m_editMenu, 2);
  EXPECT_EQ(separator.wID, 17u);
  EXPECT_EQ(separator.dwItemData, 1u);
  EXPECT_EQ(TextOf(ItemAt(app.m_editMenu, 6)), u"Copy and Close");
}

TEST_F(TranslatorAppMenusTest, AMenuHeapThatCannotBeMadeLeavesTheMenusAsTheyWere) {
  CTestTranslator& app = MakeAppWithMenus();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 45001, u"About");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  {
    CAllocationFailureScope refuse;
    app.OwnerDrawToolsMenu(menu);
  }
  EXPECT_EQ(app.m_menuHeap, nullptr);
  EXPECT_EQ(ItemAt(menu, 0).fType & MFT_OWNERDRAW, 0u);
  EXPECT_EQ(ItemAt(menu, 1).fType, MFT_SEPARATOR);
  WCHAR text[16] = {};
  GetMenuStringW(menu, 45001, text, 16, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), u"About");
  DestroyMenu(menu);
}

TEST_F(TranslatorAppMenusTest, ContextMenusGetTheRelatedSoftwarePopup) {
  CTestTranslator& app = MakeAppWithMenus();
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(663));
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  app.OwnerDrawPopupMenu(popup, 11);
  EXPECT_EQ(ItemAt(popup, 4).wID, 17u);
  EXPECT_EQ(ItemAt(popup, 4).dwItemData, 1u);
  EXPECT_EQ(TextOf(ItemAt(popup, 8)), u"Translate");
  HMENU related = ItemAt(popup, 10).hSubMenu;
  ASSERT_NE(related, nullptr);
  EXPECT_EQ(ItemAt(related, 3).wID, 16u);
  // Greyed in the resources, greyed still.
  EXPECT_NE(ItemAt(related, 0).fState & MFS_GRAYED, 0u);
  EXPECT_NE(ItemAt(related, 2).fType & MFT_OWNERDRAW, 0u);
  DestroyMenu(menu);
}

TEST_F(TranslatorAppMenusTest, ItemTextsAreWrittenIntoTheirBlocks) {
  CTestTranslator& app = MakeAppWithMenus();
  SetOwnerDrawnItemText(&app, app.m_toolsMenu, 45046, u"English->Spanish");
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoW(app.m_toolsMenu, 45046, FALSE, &item));
  EXPECT_EQ(TextOf(item), u"English->Spanish");
  // A text longer than the block is cut at 63 characters.
  const std::u16string longText(100, u'x');
  SetOwnerDrawnItemText(&app, app.m_toolsMenu, 45046, longText.c_str());
  ASSERT_TRUE(GetMenuItemInfoW(app.m_toolsMenu, 45046, FALSE, &item));
  EXPECT_EQ(TextOf(item), longText.substr(0, 63));
  WCHAR* copy = CopyMenuText(&app, u"Recent files");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy), u"Recent files");
  FreeMenuText(&app, copy);
}

TEST_F(TranslatorAppMenusTest, MeasuresTextItemsSeparatorsAndBannerSlices) {
  CTestTranslator& app = MakeAppWithMenus();
  const SIZE copy = Extent(u"Copy");
  WCHAR text[] = u"Copy";
  const auto data = reinterpret_cast<ULONG_PTR>(text);
  // Not in the banner: the text + 8 + 24, as high as the text + 4, at
  // least 16 with an icon.
  MEASUREITEMSTRUCT plain = Measure(app, 45042, data);
  EXPECT_EQ(plain.itemWidth, static_cast<UINT>(copy.cx + 8 + 24));
  EXPECT_EQ(plain.itemHeight, static_cast<UINT>(copy.cy + 4));
  RebuildMenuImages(&app, app.m_toolsMenu);
  MEASUREITEMSTRUCT icon = Measure(app, 45001, data);
  EXPECT_EQ(icon.itemWidth, static_cast<UINT>(copy.cx + 8 + 24 + 20));
  EXPECT_EQ(icon.itemHeight, static_cast<UINT>(std::max(copy.cy + 4, 16)));
  // A Tools separator: 8 high, its width as given, and 8 rows of the
  // banner for the items above it.
  MEASUREITEMSTRUCT separator = Measure(app, 13, 3);
  EXPECT_EQ(separator.itemHeight, 8u);
  EXPECT_EQ(separator.itemWidth, 20u);
  MEASUREITEMSTRUCT exit = Measure(app, 45061, data);
  EXPECT_EQ(app.m_banner.ImageOffset(45061), 0);
  EXPECT_EQ(app.m_banner.ImageOffset(13), static_cast<int>(exit.itemHeight));
  Measure(app, 20, data);
  EXPECT_EQ(app.m_banner.ImageOffset(20), static_cast<int>(exit.itemHeight) + 8);
}

class TranslatorAppWideMenusTest : public TranslatorAppTest {
protected:
  TranslatorAppWideMenusTest() : TranslatorAppTest(SIZE{480, 640}) {}
};

TEST_F(TranslatorAppWideMenusTest, ATextItemWithAnIconMeasures86By32AndABannerSliceAdds40) {
  CTestTranslator& app = MakeApp();
  app.RebuildMenuBar();
  // A text 30 pixels wide in the wide screen's system font.
  const SIZE fit = Extent(u"Fit");
  ASSERT_EQ(fit.cx, 30);
  WCHAR text[] = u"Fit";
  const auto data = reinterpret_cast<ULONG_PTR>(text);
  MEASUREITEMSTRUCT icon = Measure(app, 45006, data);
  EXPECT_EQ(icon.itemWidth, 30u + 8 + 48);
  EXPECT_EQ(icon.itemHeight, static_cast<UINT>(std::max(fit.cy + 4, 32)));
  EXPECT_EQ(icon.itemHeight, 32u);
  RebuildMenuImages(&app, app.m_toolsMenu);
  icon = Measure(app, 45006, data);
  EXPECT_EQ(icon.itemWidth, 86u + 40);
  EXPECT_EQ(Measure(app, 10, 3).itemHeight, 16u);
}

TEST(CMenuImages, OffsetsCountTheItemsBelowInTheOrder) {
  HMENU menu = OwnerDrawnMenu({1, 2, 3, 4});
  CMenuImages banner;
  banner.Rebuild(menu);
  EXPECT_TRUE(banner.HasImage(1));
  EXPECT_FALSE(banner.HasImage(999));  // not owner-drawn
  EXPECT_EQ(banner.ImageOffset(3), -1);  // no height yet
  banner.SetItemHeight(1, 20);
  banner.SetItemHeight(3, 8);
  banner.SetItemHeight(4, 24);
  banner.SetItemHeight(999, 50);  // outside the order: ignored
  struct Case {
    UINT id;
    int offset;
  };
  for (auto [id, offset] : {Case{4, 0}, {3, 24}, {2, -1}, {1, 32}, {999, -1}})
    EXPECT_EQ(banner.ImageOffset(id), offset) << id;
  // Heights survive a rebuild of the order.
  banner.Rebuild(menu);
  EXPECT_EQ(banner.ImageOffset(1), 32);
  DestroyMenu(menu);
}

TEST(CMenuImages, SlicesComeFromTheBottomOfThePictureUpwards) {
  CHeadlessScreen screen(SIZE{240, 320});
  // A picture 4 wide and 50 high whose row y has the colour RGB(y, 0, 0).
  HDC screenDc = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screenDc, 4, 50);
  HDC pictureDc = CreateCompatibleDC(screenDc);
  HGDIOBJ oldPicture = SelectObject(pictureDc, picture);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 4; ++x)
      SetPixel(pictureDc, x, y, RGB(y, 0, 0));
  SelectObject(pictureDc, oldPicture);
  DeleteDC(pictureDc);

  HMENU menu = OwnerDrawnMenu({1, 2, 3});
  CMenuImages banner;
  banner.Rebuild(menu);
  banner.SetItemHeight(3, 20);
  banner.SetItemHeight(2, 8);
  banner.SetItemHeight(1, 30);
  banner.SetBitmap(picture);

  HBITMAP target = CreateCompatibleBitmap(screenDc, 10, 100);
  HDC dc = CreateCompatibleDC(screenDc);
  HGDIOBJ oldTarget = SelectObject(dc, target);
  RECT clear{0, 0, 10, 100};
  FillRect(dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Item 3 (last, offset 0) at 0..20 takes rows 30..49; item 2 (offset 20)
  // at 20..28 rows 22..29; item 1 (offset 28, 30 high) would start at row
  // -8: its first 8 rows stay blank and the rest shows rows 0..21.
  banner.DrawImage(dc, 3, RECT{0, 0, 10, 20});
  banner.DrawImage(dc, 2, RECT{0, 20, 10, 28});
  banner.DrawImage(dc, 1, RECT{0, 28, 10, 58});
  struct Case {
    int y;
    COLORREF colour;
  };
  for (auto [y, colour] : {Case{0, RGB(30, 0, 0)}, {19, RGB(49, 0, 0)}, {20, RGB(22, 0, 0)}, {27, RGB(29, 0, 0)},
                           {28, RGB(255, 255, 255)}, {35, RGB(255, 255, 255)}, {36, RGB(0, 0, 0)},
                           {57, RGB(21, 0, 0)}})
    EXPECT_EQ(GetPixel(dc, 2, y), colour) << y;
  EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 255, 255));  // the picture's width only
  // An offset at or past the picture's height draws nothing.
  banner.SetItemHeight(3, 50);
  FillRect(dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  banner.DrawImage(dc, 2, RECT{0, 0, 10, 8});
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
  SelectObject(dc, oldTarget);
  DeleteDC(dc);
  DeleteObject(target);
  DeleteObject(picture);
  ReleaseDC(nullptr, screenDc);
  DestroyMenu(menu);
}

namespace {

CHeadlessBackend* g_menuScreen = nullptr;
CSurface* g_menuShot = nullptr;

// Taps the menu bar's Tools button; the screen is taken once the menu is
// drawn, and the menu left.
void OpenToolsMenuAndTakeTheScreen(CTranslatorApp& app, CHeadlessBackend& screen, CSurface& shot) {
  g_menuScreen = &screen;
  g_menuShot = &shot;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    *g_menuShot = g_menuScreen->Composite();
    EndMenu();
  });
  SendMessageW(app.m_menuBarWindow, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  g_menuScreen = nullptr;
  g_menuShot = nullptr;
}

}  // namespace

TEST_F(TranslatorAppMenusTest, GoldenToolsMenuWithItsBannerAndIcons) {
  CTestTranslator& app = MakeApp();
  app.LoadInterfaceLanguage(1033, true);
  Pump();
  CSurface shot;
  OpenToolsMenuAndTakeTheScreen(app, m_screen.Backend(), shot);
  ASSERT_GT(shot.Width(), 0);
  // The pair's items carry the languages' names, the current one its dot.
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_DATA | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoW(app.m_toolsMenu, 45046, FALSE, &item));
  EXPECT_EQ(TextOf(item), u"English->Spanish");
  EXPECT_NE(item.fState & MFS_CHECKED, 0u);
  EXPECT_TRUE(MatchesGolden(shot, std::string(KESTRELON_APP_GOLDEN_DIR) + "/toolsmenu-240x320.png"));
}
