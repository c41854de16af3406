// Menu templates as a resource holds them: the reader checks every item
// and text against the bytes before a menu is made.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/user/Menu.h"

namespace {

// Walks the menu as a caller would; answers the items seen.
int Walk(HMENU menu, int depth) {
  fuzz::Check(depth <= 17, "a loaded menu nests no deeper than its reader allows");
  const int count = GetMenuItemCount(menu);
  fuzz::Check(count >= 1, "a loaded menu level has an item");
  int seen = count;
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
    WCHAR text[8];
    info.dwTypeData = text;
    info.cch = 8;
    fuzz::Check(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) != FALSE, "every item reads back");
    if (info.hSubMenu != nullptr)
      seen += Walk(info.hSubMenu, depth + 1);
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HMENU menu = LoadMenuIndirectSized(data, size);
  if (menu == nullptr)
    return 0;
  const int items = Walk(menu, 0);
  // Each item takes at least four bytes after the four of the header.
  fuzz::Check(static_cast<size_t>(items) * 4 + 4 <= size, "no more items than the bytes can hold");
  fuzz::Check(DestroyMenu(menu) != FALSE, "a loaded menu is destroyed");
  return 0;
}
