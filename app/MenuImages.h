// The banner of the Tools menu: a tall picture shown down the menu's left
// edge, one slice beside each owner-drawn item.
//
// The order lists the menu's owner-drawn items from the last to the first;
// the heights come from measuring them. An item's slice starts as many
// rows above the bitmap's bottom as the items below it are high, so the
// bottom rows of the picture stand beside the last item and the picture
// goes up towards the first; items above the picture's top get no slice.
#pragma once

#include <map>
#include <vector>

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

class CMenuImages {
public:
  // Refills the order from the owner-drawn items of the menu (recorded
  // heights are kept).
  void Rebuild(HMENU menu);
  // The command is in the order.
  bool HasImage(UINT command) const;
  // Records the height of a command of the order (others are ignored).
  void SetItemHeight(UINT command, int height);
  // The rows of the banner below the command's slice: the recorded heights
  // of the commands before it in the order; -1 without a recorded height
  // or outside the order.
  int ImageOffset(UINT command) const;
  // Copies the command's slice to the top-left corner of `item`, as high
  // as the item; rows above the bitmap's top are left out.
  void DrawImage(HDC dc, UINT command, const RECT& item) const;
  // The banner picture (not owned; null: none).
  void SetBitmap(HBITMAP bitmap);

private:
  std::map<UINT, int> m_heights;
  std::vector<UINT> m_order;
  HBITMAP m_bitmap = nullptr;
};
