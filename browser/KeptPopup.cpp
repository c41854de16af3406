#include "browser/KeptPopup.h"

#include <algorithm>
#include <new>

#include "platform/user/Menu.h"

bool CKeptPopup::Create() {
  Release();
  m_popup = CreatePopupMenu();
  return m_popup != nullptr;
}

bool CKeptPopup::InsertItem(UINT position, UINT id, LPCWSTR text) {
  if (m_popup == nullptr)
    return false;
  try {
    m_ids.push_back(id);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!InsertMenuW(m_popup, position, MF_BYPOSITION | MF_STRING, id, text)) {
    m_ids.pop_back();
    return false;
  }
  return true;
}

bool CKeptPopup::PlaceIn(HMENU host, UINT position, LPCWSTR text) {
  if (m_popup == nullptr ||
      !InsertMenuW(host, position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m_popup), text))
    return false;
  m_host = host;
  return true;
}

bool CKeptPopup::StillOurs() const {
  if (!IsMenu(m_host) || !IsMenu(m_popup))
    return false;
  bool held = false;
  const int hostCount = GetMenuItemCount(m_host);
  for (int i = 0; i < hostCount && !held; ++i)
    held = GetSubMenu(m_host, i) == m_popup;
  if (!held || GetMenuItemCount(m_popup) != static_cast<int>(m_ids.size()))
    return false;
  for (int i = 0; i < static_cast<int>(m_ids.size()); ++i) {
    if (std::find(m_ids.begin(), m_ids.end(), GetMenuItemID(m_popup, i)) == m_ids.end())
      return false;
  }
  return true;
}

void CKeptPopup::Release() {
  if (m_popup != nullptr && (m_host == nullptr || StillOurs()))
    DestroyMenu(m_popup);
  m_popup = nullptr;
  m_host = nullptr;
  m_ids.clear();
}
