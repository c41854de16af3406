// The order of a dialog's items, shared by the dialog keys and the radio
// buttons: items follow one another in the order they were made (the back
// of the parent's Z order first, as the window layer puts each new child in
// front), and a group runs from an item with WS_GROUP to the item before
// the next one.
#pragma once

#include "platform/Types.h"

#include <vector>

// The parent's children in the order they were made.
std::vector<HWND> DialogItemsInOrder(HWND parent);
// Every item of the control's group, in order (disabled and hidden ones
// too); just the control when it has no parent.
std::vector<HWND> GroupOfItem(HWND control);
