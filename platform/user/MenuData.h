// The menus behind HMENU handles, for the calls of Menu.h and the popup
// menu's loop.
#pragma once

#include "platform/Types.h"

#include <mutex>
#include <string>
#include <vector>

struct SMenuItem {
  UINT type = 0;   // MFT_
  UINT state = 0;  // MFS_
  UINT id = 0;
  HMENU submenu = nullptr;
  ULONG_PTR data = 0;
  std::u16string text;
};

class CMenu {
public:
  explicit CMenu(bool popup) : m_popup(popup) {}
  bool IsPopup() const { return m_popup; }
  std::vector<SMenuItem>& Items() { return m_items; }
  HMENU Handle() { return reinterpret_cast<HMENU>(this); }

private:
  bool m_popup;
  std::vector<SMenuItem> m_items;
};

// Guards every menu; never held while a message is sent.
std::recursive_mutex& MenuLock();
using MenuGuard = std::lock_guard<std::recursive_mutex>;
// The live menu of the handle, or null (lock held).
CMenu* MenuOf(HMENU menu);
