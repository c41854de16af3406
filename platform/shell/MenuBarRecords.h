// The menu bar's RCDATA resource: little-endian 16-bit words, the menu id
// and the button count, then per button its image, command, state,
// style, string id, a reserved word and the index of its submenu in the
// menu.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.h"

struct SMenuBarButton {
  WORD image = 0;
  WORD command = 0;
  WORD state = 0;
  WORD style = 0;
  WORD stringId = 0;
  WORD submenu = 0;
};

struct SMenuBarRecords {
  WORD menuId = 0;
  std::vector<SMenuBarButton> buttons;
};

inline constexpr size_t kMenuBarHeadSize = 4;
inline constexpr size_t kMenuBarButtonSize = 14;

// Reads the records; false (and `out` left empty) when the bytes are
// fewer than the head or than the buttons the count gives.
bool ReadMenuBarRecords(const void* data, size_t size, SMenuBarRecords& out);
