// A popup menu that a context-menu object made and destroys with its next
// menu. Once placed in the host's menu, the host may destroy it with its
// own menu, and the window layer may hand the same handle to a new menu:
// so a placed popup is destroyed only while the host menu still holds it
// and it still holds the items put in it.
#pragma once

#include <vector>

#include "platform/Types.h"

class CKeptPopup {
public:
  CKeptPopup() = default;
  CKeptPopup(const CKeptPopup&) = delete;
  CKeptPopup& operator=(const CKeptPopup&) = delete;
  ~CKeptPopup() { Release(); }

  // A new popup (the one kept before is released first); false when none
  // can be made.
  bool Create();
  HMENU Handle() const { return m_popup; }
  // Inserts a string item at the position (by position).
  bool InsertItem(UINT position, UINT id, LPCWSTR text);
  // Inserts the popup into the host's menu (by position) with the text.
  bool PlaceIn(HMENU host, UINT position, LPCWSTR text);
  // Destroys the popup as the comment above says and forgets it.
  void Release();

private:
  bool StillOurs() const;

  HMENU m_popup = nullptr;
  HMENU m_host = nullptr;
  std::vector<UINT> m_ids;
};
