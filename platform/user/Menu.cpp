// Menus as data: the items, their look-up by position or command, and the
// reader of menu templates.
#include "platform/user/Menu.h"

#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/Error.h"
#include "platform/Resource.h"
#include "platform/user/MenuData.h"
#include "platform/user/UserErrors.h"

namespace {

std::unordered_set<CMenu*>& LiveMenus() {
  static auto* menus = new std::unordered_set<CMenu*>;
  return *menus;
}

HMENU MakeMenu(bool popup) {
  MenuGuard guard(MenuLock());
  auto* menu = new CMenu(popup);
  LiveMenus().insert(menu);
  return menu->Handle();
}

void DestroyTree(CMenu* menu) {
  for (SMenuItem& item : menu->Items())
    if (CMenu* sub = MenuOf(item.submenu); sub != nullptr)
      DestroyTree(sub);
  LiveMenus().erase(menu);
  delete menu;
}

// Whether `inner` is `outer` or lies below it.
bool Contains(CMenu* outer, CMenu* inner, int depth = 0) {
  if (outer == inner)
    return true;
  if (depth > 64)
    return true;
  for (SMenuItem& item : outer->Items())
    if (CMenu* sub = MenuOf(item.submenu); sub != nullptr && Contains(sub, inner, depth + 1))
      return true;
  return false;
}

// Whether some item of a live menu holds the menu as its submenu.
bool IsHeld(HMENU menu) {
  for (CMenu* each : LiveMenus())
    for (SMenuItem& item : each->Items())
      if (item.submenu == menu)
        return true;
  return false;
}

struct SFound {
  CMenu* menu = nullptr;
  size_t index = 0;
};

SFound FindByCommand(CMenu* menu, UINT id, int depth) {
  if (depth > 64)
    return {};
  std::vector<SMenuItem>& items = menu->Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].submenu == nullptr && items[i].id == id)
      return {menu, i};
    if (CMenu* sub = MenuOf(items[i].submenu); sub != nullptr) {
      SFound found = FindByCommand(sub, id, depth + 1);
      if (found.menu != nullptr)
        return found;
    }
  }
  return {};
}

// The item named by position or command (lock held); sets the error when
// there is none.
SFound FindItem(HMENU handle, UINT item, bool byPosition) {
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return {};
  }
  SFound found;
  if (byPosition) {
    if (item < menu->Items().size())
      found = {menu, item};
  } else {
    found = FindByCommand(menu, item, 0);
  }
  if (found.menu == nullptr)
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found;
}

// MF_ flags of AppendMenuW and InsertMenuW as an item.
bool ItemFromFlags(UINT flags, UINT_PTR idOrMenu, LPCWSTR text, SMenuItem& item) {
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MFT_RIGHTJUSTIFY);
  // A separator may be owner-drawn too: its owner measures and draws it,
  // and it is never selected.
  if (flags & MF_SEPARATOR)
    item.type |= MFT_SEPARATOR;
  if (flags & MF_OWNERDRAW) {
    item.type |= MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(text);
  } else if (flags & MF_BITMAP) {
    item.type |= MFT_BITMAP;
  } else if (text != nullptr && (flags & MF_SEPARATOR) == 0) {
    item.text = text;
  }
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(idOrMenu);
    item.id = static_cast<UINT>(idOrMenu);
  } else {
    item.id = static_cast<UINT>(idOrMenu);
  }
  return true;
}

// Puts the item before position `at` of the menu, after checking its
// submenu (lock held).
bool PlaceItem(CMenu* menu, size_t at, SMenuItem item) {
  if (item.submenu != nullptr) {
    CMenu* sub = MenuOf(item.submenu);
    if (sub == nullptr || IsHeld(item.submenu) || Contains(sub, menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
  }
  std::vector<SMenuItem>& items = menu->Items();
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), std::move(item));
  return true;
}

bool Insert(HMENU handle, UINT position, bool byPosition, SMenuItem item) {
  MenuGuard guard(MenuLock());
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  size_t at = menu->Items().size();
  if (byPosition) {
    at = position;
  } else if (position != static_cast<UINT>(-1)) {
    const SFound found = FindByCommand(menu, position, 0);
    if (found.menu == nullptr) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return false;
    }
    menu = found.menu;
    at = found.index;
  }
  return PlaceItem(menu, at, std::move(item));
}

bool Remove(HMENU handle, UINT position, UINT flags, bool destroySubmenu) {
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(handle, position, (flags & MF_BYPOSITION) != 0);
  if (found.menu == nullptr)
    return false;
  std::vector<SMenuItem>& items = found.menu->Items();
  const HMENU submenu = items[found.index].submenu;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(found.index));
  if (destroySubmenu)
    if (CMenu* sub = MenuOf(submenu); sub != nullptr)
      DestroyTree(sub);
  return true;
}

// The MF_ state word of an item as GetMenuState answers it.
UINT StateFlags(const SMenuItem& item) {
  UINT flags = (item.state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE)) |
               (item.type & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP | MFT_MENUBREAK | MFT_MENUBARBREAK));
  if (item.submenu != nullptr)
    flags |= MF_POPUP;
  return flags;
}

// The reader of templates: a cursor over the bytes that never passes the end.
class CTemplateReader {
public:
  CTemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
  bool Word(WORD& value) {
    if (m_size - m_at < 2)
      return false;
    value = static_cast<WORD>(m_data[m_at] | m_data[m_at + 1] << 8);
    m_at += 2;
    return true;
  }
  bool Text(std::u16string& text) {
    text.clear();
    for (;;) {
      WORD unit = 0;
      if (!Word(unit))
        return false;
      if (unit == 0)
        return true;
      text.push_back(static_cast<char16_t>(unit));
    }
  }

private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_at = 0;
};

constexpr int kMaxTemplateDepth = 16;

// Reads one level of items into the menu (lock held); false when the
// bytes run out or a level nests too deep.
bool ReadItems(CTemplateReader& reader, CMenu* menu, int depth) {
  if (depth > kMaxTemplateDepth)
    return false;
  for (;;) {
    WORD flags = 0;
    if (!reader.Word(flags))
      return false;
    SMenuItem item;
    if (flags & MF_POPUP) {
      if (!reader.Text(item.text))
        return false;
      HMENU sub = MakeMenu(true);
      item.submenu = sub;
      // The item goes in first, so that a failure below frees the submenu
      // with the menu.
      menu->Items().push_back(item);
      if (!ReadItems(reader, MenuOf(sub), depth + 1))
        return false;
    } else {
      WORD id = 0;
      if (!reader.Word(id) || !reader.Text(item.text))
        return false;
      item.id = id;
      if (id == 0 && item.text.empty() && (flags & ~MF_END) == 0)
        item.type = MFT_SEPARATOR;
      menu->Items().push_back(item);
    }
    SMenuItem& placed = menu->Items().back();
    placed.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_HELP);
    placed.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_END)
      return true;
  }
}

}  // namespace

std::recursive_mutex& MenuLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

CMenu* MenuOf(HMENU menu) {
  auto* object = reinterpret_cast<CMenu*>(menu);
  return menu != nullptr && LiveMenus().count(object) != 0 ? object : nullptr;
}

HMENU CreateMenu() { return MakeMenu(false); }
HMENU CreatePopupMenu() { return MakeMenu(true); }

BOOL DestroyMenu(HMENU handle) {
  MenuGuard guard(MenuLock());
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // A menu still held by an item leaves it.
  for (CMenu* each : LiveMenus())
    for (SMenuItem& item : each->Items())
      if (item.submenu == handle)
        item.submenu = nullptr;
  DestroyTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  MenuGuard guard(MenuLock());
  return MenuOf(menu) != nullptr;
}

// Takes the fields the mask names; a text is kept only for a string item.
static void ApplyItemInfo(SMenuItem& item, const MENUITEMINFOW& info) {
  if (info.fMask & MIIM_TYPE) {
    item.type = info.fType;
    item.text.clear();
    if ((item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) == 0 && info.dwTypeData != nullptr)
      item.text = info.dwTypeData;
  }
  if (info.fMask & MIIM_STATE)
    item.state = info.fState;
  if (info.fMask & MIIM_ID)
    item.id = info.wID;
  if (info.fMask & MIIM_SUBMENU)
    item.submenu = info.hSubMenu;
  if (info.fMask & MIIM_DATA)
    item.data = info.dwItemData;
}

BOOL InsertMenuItemW(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SMenuItem item;
  ApplyItemInfo(item, *info);
  return Insert(menu, position, byPosition != FALSE, std::move(item));
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
  SMenuItem item;
  ItemFromFlags(flags, idOrMenu, text, item);
  return Insert(menu, static_cast<UINT>(-1), FALSE, std::move(item));
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
  SMenuItem item;
  ItemFromFlags(flags, idOrMenu, text, item);
  return Insert(menu, position, (flags & MF_BYPOSITION) != 0, std::move(item));
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }

BOOL GetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPMENUITEMINFOW info) {
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, byPosition != FALSE);
  if (found.menu == nullptr)
    return FALSE;
  const SMenuItem& item = found.menu->Items()[found.index];
  if (info->fMask & MIIM_TYPE) {
    info->fType = item.type;
    if ((item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) == 0) {
      if (info->dwTypeData != nullptr && info->cch > 0) {
        const size_t copied = std::min<size_t>(item.text.size(), info->cch - 1);
        std::memcpy(info->dwTypeData, item.text.data(), copied * sizeof(WCHAR));
        info->dwTypeData[copied] = 0;
        info->cch = static_cast<UINT>(copied);
      } else {
        info->cch = static_cast<UINT>(item.text.size());
      }
    }
  }
  if (info->fMask & MIIM_STATE)
    info->fState = item.state;
  if (info->fMask & MIIM_ID)
    info->wID = item.id;
  if (info->fMask & MIIM_SUBMENU)
    info->hSubMenu = item.submenu;
  if (info->fMask & MIIM_DATA)
    info->dwItemData = item.data;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = nullptr;
    info->hbmpUnchecked = nullptr;
  }
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, byPosition != FALSE);
  if (found.menu == nullptr)
    return FALSE;
  if (info->fMask & MIIM_SUBMENU) {
    const HMENU old = found.menu->Items()[found.index].submenu;
    if (info->hSubMenu != nullptr && info->hSubMenu != old) {
      CMenu* sub = MenuOf(info->hSubMenu);
      if (sub == nullptr || IsHeld(info->hSubMenu) || Contains(sub, found.menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
      }
    }
  }
  ApplyItemInfo(found.menu->Items()[found.index], *info);
  return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
  MenuGuard guard(MenuLock());
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->Items().size())
    return nullptr;
  return menu->Items()[static_cast<size_t>(position)].submenu;
}

int GetMenuItemCount(HMENU handle) {
  MenuGuard guard(MenuLock());
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->Items().size());
}

UINT GetMenuItemID(HMENU handle, int position) {
  MenuGuard guard(MenuLock());
  CMenu* menu = MenuOf(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->Items().size())
    return static_cast<UINT>(-1);
  const SMenuItem& item = menu->Items()[static_cast<size_t>(position)];
  return item.submenu != nullptr ? static_cast<UINT>(-1) : item.id;
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags) {
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
  if (found.menu == nullptr)
    return static_cast<UINT>(-1);
  return StateFlags(found.menu->Items()[found.index]);
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT enable) {
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, (enable & MF_BYPOSITION) != 0);
  if (found.menu == nullptr)
    return -1;
  SMenuItem& item = found.menu->Items()[found.index];
  const UINT previous = item.state & MFS_GRAYED;
  item.state &= ~MFS_GRAYED;
  item.state |= enable & (MF_GRAYED | MF_DISABLED);
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT check) {
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, (check & MF_BYPOSITION) != 0);
  if (found.menu == nullptr)
    return static_cast<DWORD>(-1);
  SMenuItem& item = found.menu->Items()[found.index];
  const DWORD previous = item.state & MFS_CHECKED;
  item.state = (item.state & ~MFS_CHECKED) | (check & MF_CHECKED);
  return previous;
}

int GetMenuStringW(HMENU menu, UINT position, LPWSTR text, int capacity, UINT flags) {
  MenuGuard guard(MenuLock());
  const SFound found = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
  if (found.menu == nullptr)
    return 0;
  const std::u16string& source = found.menu->Items()[found.index].text;
  if (text == nullptr || capacity <= 0)
    return static_cast<int>(source.size());
  const size_t copied = std::min<size_t>(source.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(text, source.data(), copied * sizeof(WCHAR));
  text[copied] = 0;
  return static_cast<int>(copied);
}

HMENU LoadMenuIndirectSized(const void* data, size_t size) {
  CTemplateReader reader(static_cast<const BYTE*>(data), data != nullptr ? size : 0);
  WORD version = 0;
  WORD headerSize = 0;
  if (!reader.Word(version) || !reader.Word(headerSize) || version != 0 || headerSize != 0) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  MenuGuard guard(MenuLock());
  HMENU menu = MakeMenu(false);
  if (!ReadItems(reader, MenuOf(menu), 0)) {
    DestroyTree(MenuOf(menu));
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
  HRSRC resource = FindResourceW(module, name, RT_MENU);
  if (resource == nullptr)
    return nullptr;
  const void* data = LockResource(LoadResource(module, resource));
  return LoadMenuIndirectSized(data, SizeofResource(module, resource));
}
