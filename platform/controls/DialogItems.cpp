#include "platform/controls/DialogItems.h"

#include <algorithm>

#include "platform/user/Window.h"

std::vector<HWND> DialogItemsInOrder(HWND parent) {
  std::vector<HWND> items;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    items.push_back(child);
  std::reverse(items.begin(), items.end());
  return items;
}

std::vector<HWND> GroupOfItem(HWND control) {
  HWND parent = (GetWindowLongW(control, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(control) : nullptr;
  if (parent == nullptr)
    return {control};
  const std::vector<HWND> items = DialogItemsInOrder(parent);
  auto at = std::find(items.begin(), items.end(), control);
  if (at == items.end())
    return {control};
  auto first = at;
  while (first != items.begin() && (GetWindowLongW(*first, GWL_STYLE) & WS_GROUP) == 0)
    --first;
  auto last = at + 1;
  while (last != items.end() && (GetWindowLongW(*last, GWL_STYLE) & WS_GROUP) == 0)
    ++last;
  return std::vector<HWND>(first, last);
}
