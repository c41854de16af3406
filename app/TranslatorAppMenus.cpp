// The owner-drawn menus: the menu bar's rebuild, turning the Tools, Edit
// and context menus into owner-drawn items with their texts on the menu
// heap, and measuring and drawing those items with their icons, round
// check dots and the Tools menu's banner.
#include "app/TranslatorApp.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/TranslatorAppMenus.h"
#include "platform/Heap.h"
#include "platform/controls/ImageList.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kToolsButton = 45049, kEditButton = 45048;
constexpr int kTextChars = 64;  // a text block of the menu heap
constexpr ULONG_PTR kSeparatorData = 1, kToolsSeparatorData = 3;
constexpr UINT kFirstToolsSeparator = 10, kOtherSeparator = 17, kPopupSeparator = 16;
// The Tools menu's submenu items get ids of their own, so that each has
// its own banner slice.
constexpr UINT kFirstToolsSubmenu = 18;

constexpr UINT kBannerBitmap = 618, kWideBannerBitmap = 619;
constexpr UINT kIcons = 620, kWideIcons = 621, kGrayedIcons = 622, kWideGrayedIcons = 623;
constexpr COLORREF kIconMask = RGB(255, 0, 240);
constexpr COLORREF kBannerColumn = RGB(255, 255, 140);

struct SMenuIcon {
  UINT command;
  int index;
};
constexpr SMenuIcon kMenuIcons[] = {{45001, 0}, {45006, 1}, {45008, 2}, {45015, 3}, {45060, 4}, {45016, 5}};

// The submenus of the Tools menu rebuilt as owner-drawn popups, known by
// their first command (0: a separator).
constexpr UINT kSaveItems[] = {45030, 45031};
constexpr UINT kRelatedItems[] = {45016, 45015, 45060, 0, 45017};
constexpr UINT kPairItems[] = {45046, 45047};
struct SToolsSubmenu {
  const UINT* items;
  int count;
};
constexpr SToolsSubmenu kToolsSubmenus[] = {{kSaveItems, 2}, {kRelatedItems, 5}, {kPairItems, 2}};

const SToolsSubmenu* ToolsSubmenuOf(HMENU submenu) {
  const UINT first = GetMenuItemID(submenu, 0);
  for (const SToolsSubmenu& known : kToolsSubmenus)
    if (known.items[0] == first)
      return &known;
  return nullptr;
}

bool IsSeparatorData(ULONG_PTR data) { return (data & 1) != 0; }

int Length(LPCWSTR text) { return static_cast<int>(std::char_traits<char16_t>::length(text)); }

WCHAR* NewTextBlock(HANDLE heap) {
  return static_cast<WCHAR*>(::HeapAlloc(heap, HEAP_ZERO_MEMORY, kTextChars * sizeof(WCHAR)));
}

// An owner-drawn popup of `items` with texts read by command from `from`.
HMENU OwnerDrawnPopup(HANDLE heap, HMENU from, const UINT* items, int count, UINT& separatorId, bool nextId) {
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr)
    return nullptr;
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW entry{};
    entry.cbSize = sizeof entry;
    entry.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA | MIIM_STATE;
    if (items[i] == 0) {
      entry.fType = MFT_OWNERDRAW | MFT_SEPARATOR;
      entry.wID = nextId ? separatorId++ : separatorId;
      entry.dwItemData = kSeparatorData;
    } else {
      WCHAR* text = NewTextBlock(heap);
      if (text != nullptr)
        GetMenuStringW(from, items[i], text, kTextChars, MF_BYCOMMAND);
      const UINT state = GetMenuState(from, items[i], MF_BYCOMMAND);
      entry.fType = MFT_OWNERDRAW;
      entry.wID = items[i];
      entry.fState = state == static_cast<UINT>(-1) ? 0 : state & (MFS_GRAYED | MFS_CHECKED);
      entry.dwItemData = reinterpret_cast<ULONG_PTR>(text);
    }
    InsertMenuItemW(popup, static_cast<UINT>(i), TRUE, &entry);
  }
  return popup;
}

// Replaces the item at `position` by `entry`, destroying the old item's
// submenu.
void ReplaceItem(HMENU menu, UINT position, const MENUITEMINFOW& entry) {
  InsertMenuItemW(menu, position, TRUE, &entry);
  DeleteMenu(menu, position + 1, MF_BYPOSITION);
}

int Scale(const CTranslatorApp& core) { return core.m_wideScreen ? 2 : 1; }

}  // namespace

// --- Building ---

void CTranslatorApp::RebuildMenuBar() {
  if (m_menuBarWindow != nullptr && IsWindow(m_menuBarWindow))
    DestroyWindow(m_menuBarWindow);
  m_menuBarWindow = nullptr;
  m_toolsMenu = nullptr;
  m_editMenu = nullptr;
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = m_mainWindow;
  bar.nToolBarId = static_cast<UINT>(MenuBarId());
  bar.hInstRes = m_resourceModule;
  if (m_mainWindow == nullptr || !SHCreateMenuBar(&bar))
    return;
  m_menuBarWindow = bar.hwndMB;
  m_toolsMenu = reinterpret_cast<HMENU>(SendMessageW(m_menuBarWindow, SHCMBM_GETSUBMENU, 0, kToolsButton));
  m_editMenu = reinterpret_cast<HMENU>(SendMessageW(m_menuBarWindow, SHCMBM_GETSUBMENU, 0, kEditButton));
  if (m_toolsMenu != nullptr)
    OwnerDrawToolsMenu(m_toolsMenu);
  if (m_editMenu != nullptr)
    OwnerDrawEditMenu(m_editMenu);
  // The pictures come from the program itself, once.
  const int s = Scale(*this);
  if (m_bannerBitmap == nullptr)
    m_bannerBitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(m_wideScreen ? kWideBannerBitmap : kBannerBitmap));
  if (m_menuIcons == nullptr)
    m_menuIcons = ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(m_wideScreen ? kWideIcons : kIcons), 16 * s, 5,
                                       kIconMask, IMAGE_BITMAP, 0);
  if (m_menuIconsGrayed == nullptr)
    m_menuIconsGrayed = ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(m_wideScreen ? kWideGrayedIcons : kGrayedIcons),
                                             16 * s, 5, kIconMask, IMAGE_BITMAP, 0);
  m_banner.SetBitmap(m_bannerBitmap);
}

void CTranslatorApp::ReleaseMenuResources() {
  if (m_menuHeap != nullptr)
    HeapDestroy(m_menuHeap);
  m_menuHeap = nullptr;
  m_banner.SetBitmap(nullptr);
  if (m_bannerBitmap != nullptr)
    DeleteObject(m_bannerBitmap);
  m_bannerBitmap = nullptr;
  if (m_menuIcons != nullptr)
    ImageList_Destroy(m_menuIcons);
  if (m_menuIconsGrayed != nullptr)
    ImageList_Destroy(m_menuIconsGrayed);
  m_menuIcons = m_menuIconsGrayed = nullptr;
}

// The item at `position`: its type, id, submenu and state, and its text
// (at most a block's characters) into `text` when there is one.
static bool ReadItem(HMENU menu, UINT position, WCHAR* text, MENUITEMINFOW& item) {
  item.cbSize = sizeof item;
  item.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
  item.dwTypeData = text;
  item.cch = text != nullptr ? kTextChars : 0;
  return GetMenuItemInfoW(menu, position, TRUE, &item) != FALSE;
}

void CTranslatorApp::OwnerDrawToolsMenu(HMENU menu) {
  if (m_menuHeap != nullptr)
    HeapDestroy(m_menuHeap);
  m_menuHeap = HeapCreate(0, 0, 0);
  if (m_menuHeap == nullptr)
    return;
  UINT separatorId = kFirstToolsSeparator;
  UINT submenuId = kFirstToolsSubmenu;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT position = static_cast<UINT>(i);
    WCHAR* text = NewTextBlock(m_menuHeap);
    MENUITEMINFOW item{};
    if (!ReadItem(menu, position, text, item))
      break;
    if ((item.fType & MFT_OWNERDRAW) != 0)
      continue;
    if ((item.fType & MFT_SEPARATOR) != 0) {
      MakeItemOwnerDrawn(menu, position, nullptr, true, separatorId++);
      continue;
    }
    if (item.hSubMenu != nullptr) {
      const SToolsSubmenu* known = ToolsSubmenuOf(item.hSubMenu);
      if (known == nullptr)
        continue;
      HMENU popup = OwnerDrawnPopup(m_menuHeap, item.hSubMenu, known->items, known->count, separatorId, true);
      if (popup == nullptr)
        continue;
      MENUITEMINFOW entry{};
      entry.cbSize = sizeof entry;
      entry.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
      entry.fType = MFT_OWNERDRAW;
      entry.fState = item.fState;
      entry.wID = submenuId++;
      entry.hSubMenu = popup;
      entry.dwItemData = reinterpret_cast<ULONG_PTR>(text);
      ReplaceItem(menu, position, entry);
      continue;
    }
    MakeItemOwnerDrawn(menu, position, text, true, 0);
  }
}

// The Edit menu and the context menus: the first `count` items (all with
// -1); a submenu becomes the related-software popup when `popups` is set.
static void OwnerDrawItems(CTranslatorApp& core, HMENU menu, int count, bool popups) {
  if (core.m_menuHeap == nullptr)
    core.m_menuHeap = HeapCreate(0, 0, 0);
  if (core.m_menuHeap == nullptr)
    return;
  const int items = GetMenuItemCount(menu);
  if (count < 0 || count > items)
    count = items;
  for (int i = 0; i < count; ++i) {
    const UINT position = static_cast<UINT>(i);
    WCHAR* text = NewTextBlock(core.m_menuHeap);
    MENUITEMINFOW item{};
    if (!ReadItem(menu, position, text, item))
      break;
    if ((item.fType & MFT_OWNERDRAW) != 0)
      continue;
    if ((item.fType & MFT_SEPARATOR) != 0) {
      core.MakeItemOwnerDrawn(menu, position, nullptr, true, kOtherSeparator);
      continue;
    }
    if (item.hSubMenu != nullptr) {
      if (!popups)
        continue;
      UINT separatorId = kPopupSeparator;
      HMENU popup = OwnerDrawnPopup(core.m_menuHeap, item.hSubMenu, kRelatedItems, 5, separatorId, false);
      if (popup == nullptr)
        continue;
      MENUITEMINFOW entry{};
      entry.cbSize = sizeof entry;
      entry.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
      entry.fType = MFT_OWNERDRAW;
      entry.fState = item.fState;
      entry.wID = item.wID;
      entry.hSubMenu = popup;
      entry.dwItemData = reinterpret_cast<ULONG_PTR>(text);
      ReplaceItem(menu, position, entry);
      continue;
    }
    core.MakeItemOwnerDrawn(menu, position, text, true, 0);
  }
}

void CTranslatorApp::OwnerDrawEditMenu(HMENU menu) { OwnerDrawItems(*this, menu, -1, false); }

void CTranslatorApp::OwnerDrawPopupMenu(HMENU menu, int count) { OwnerDrawItems(*this, menu, count, true); }

void CTranslatorApp::MakeItemOwnerDrawn(HMENU menu, UINT item, LPWSTR text, bool byPosition, UINT separatorId) {
  MENUITEMINFOW old{};
  old.cbSize = sizeof old;
  old.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
  if (!GetMenuItemInfoW(menu, item, byPosition, &old))
    return;
  MENUITEMINFOW entry{};
  entry.cbSize = sizeof entry;
  entry.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA | MIIM_STATE;
  entry.fState = old.fState;
  if ((old.fType & MFT_SEPARATOR) != 0) {
    entry.fType = MFT_OWNERDRAW | MFT_SEPARATOR;
    entry.wID = separatorId;
    entry.dwItemData = menu == m_toolsMenu ? kToolsSeparatorData : kSeparatorData;
  } else {
    entry.fType = MFT_OWNERDRAW;
    entry.wID = old.wID;
    entry.dwItemData = reinterpret_cast<ULONG_PTR>(text);
  }
  SetMenuItemInfoW(menu, item, byPosition, &entry);
}

bool CTranslatorApp::HasMenuIcon(UINT command) {
  return std::any_of(std::begin(kMenuIcons), std::end(kMenuIcons),
                     [command](const SMenuIcon& icon) { return icon.command == command; });
}

// --- Measuring and drawing ---

LRESULT CTranslatorApp::OnMeasureItem(MEASUREITEMSTRUCT* measure) {
  if (measure == nullptr || measure->CtlType != ODT_MENU)
    return 1;
  const int s = Scale(*this);
  HDC dc = GetDC(m_mainWindow);
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int height = 0;
  if (IsSeparatorData(measure->itemData)) {
    height = 8 * s;
  } else {
    const auto* text = reinterpret_cast<LPCWSTR>(measure->itemData);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text != nullptr ? text : u"", text != nullptr ? Length(text) : 0, &extent);
    measure->itemWidth = static_cast<UINT>(extent.cx + 8 + 24 * s);
    height = extent.cy + 4;
    if (HasMenuIcon(measure->itemID))
      height = std::max(height, 16 * s);
  }
  measure->itemHeight = static_cast<UINT>(height);
  if (m_banner.HasImage(measure->itemID))
    measure->itemWidth += static_cast<UINT>(20 * s);
  m_banner.SetItemHeight(measure->itemID, height);
  RestoreDC(dc, saved);
  ReleaseDC(m_mainWindow, dc);
  return 1;
}

namespace {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

LRESULT CTranslatorApp::OnDrawItem(const DRAWITEMSTRUCT* draw) {
  if (draw == nullptr || draw->CtlType != ODT_MENU)
    return 1;
  const int s = Scale(*this);
  HDC dc = draw->hDC;
  RECT r = draw->rcItem;
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  const bool banner = m_banner.HasImage(draw->itemID);
  if (banner) {
    Fill(dc, RECT{r.left, r.top, r.left + 20 * s, r.bottom}, kBannerColumn);
    m_banner.DrawImage(dc, draw->itemID, r);
  }
  if (IsSeparatorData(draw->itemData)) {
    if (draw->itemData == kToolsSeparatorData)
      r.left += 20 * s;
    const int m = (r.right - r.left) / 8;
    const int y = r.top + (r.bottom - r.top) / 2 - (s > 1 ? 1 : 0);
    Fill(dc, RECT{r.left + m, y, r.right - m, y + s}, GetSysColor(COLOR_MENUTEXT));
    return 1;
  }
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (banner)
    r.left += 21 * s;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  const bool grayed = (draw->itemState & ODS_GRAYED) != 0;
  const COLORREF background = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_MENU);
  const COLORREF foreground = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : grayed ? GetSysColor(COLOR_GRAYTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
  Fill(dc, r, background);
  const int c = GetSystemMetrics(SM_CXSMICON);
  const int i = 16 * s;
  const int middle = (r.top + r.bottom) / 2;
  int textLeft = 0;
  if (HasMenuIcon(draw->itemID)) {
    int index = 0;
    for (const SMenuIcon& icon : kMenuIcons)
      if (icon.command == draw->itemID)
        index = icon.index;
    const int x = c > i ? r.left + (c / 2 - i / 2) : r.left;
    const int y = r.top + ((r.bottom - r.top) - i) / 2;
    HIMAGELIST list = grayed ? m_menuIconsGrayed : m_menuIcons;
    if (list != nullptr)
      ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT);
    textLeft = r.left + std::max(c, i) + 2 * s;
  } else {
    if ((draw->itemState & ODS_CHECKED) != 0) {
      HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENUTEXT));
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      Ellipse(dc, r.left + i / 2 - 2 * s, middle - 2 * s, r.left + i / 2 + 2 * s, middle + 2 * s);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
    }
    textLeft = r.left + c + 2 * s;
  }
  const auto* text = reinterpret_cast<LPCWSTR>(draw->itemData);
  if (text != nullptr) {
    RECT area{textLeft, r.top, r.right, r.bottom};
    SetTextColor(dc, foreground);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  return 1;
}

// --- The texts on the menu heap ---

void SetOwnerDrawnItemText(CTranslatorApp* core, HMENU menu, UINT command, LPCWSTR text) {
  if (core == nullptr || text == nullptr)
    return;
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_TYPE | MIIM_DATA;
  if (!GetMenuItemInfoW(menu, command, FALSE, &item))
    return;
  if ((item.fType & MFT_OWNERDRAW) == 0) {
    MENUITEMINFOW entry{};
    entry.cbSize = sizeof entry;
    entry.fMask = MIIM_TYPE;
    entry.fType = item.fType;
    entry.dwTypeData = const_cast<LPWSTR>(text);
    SetMenuItemInfoW(menu, command, FALSE, &entry);
    return;
  }
  auto* block = reinterpret_cast<WCHAR*>(item.dwItemData);
  if (block == nullptr || IsSeparatorData(item.dwItemData))
    return;
  const size_t length = std::min<size_t>(static_cast<size_t>(Length(text)), kTextChars - 1);
  std::memcpy(block, text, length * sizeof(WCHAR));
  block[length] = 0;
}

void RebuildMenuImages(CTranslatorApp* core, HMENU menu) {
  if (core != nullptr)
    core->m_banner.Rebuild(menu);
}

WCHAR* CopyMenuText(CTranslatorApp* core, LPCWSTR text) {
  if (core == nullptr || core->m_menuHeap == nullptr)
    return nullptr;
  const size_t length = text != nullptr ? static_cast<size_t>(Length(text)) : 0;
  auto* copy = static_cast<WCHAR*>(
      ::HeapAlloc(core->m_menuHeap, HEAP_ZERO_MEMORY, std::max<size_t>(length + 1, kTextChars) * sizeof(WCHAR)));
  if (copy != nullptr && length > 0)
    std::memcpy(copy, text, length * sizeof(WCHAR));
  return copy;
}

void FreeMenuText(CTranslatorApp* core, WCHAR* text) {
  if (core != nullptr && core->m_menuHeap != nullptr && text != nullptr)
    ::HeapFree(core->m_menuHeap, 0, text);
}
