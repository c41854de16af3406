#include "platform/shell/MenuBarRecords.h"

#include <utility>

namespace {

WORD WordAt(const BYTE* bytes, size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

}  // namespace

bool ReadMenuBarRecords(const void* data, size_t size, SMenuBarRecords& out) {
  out = SMenuBarRecords{};
  if (data == nullptr || size < kMenuBarHeadSize)
    return false;
  const auto* bytes = static_cast<const BYTE*>(data);
  const WORD count = WordAt(bytes, 2);
  if ((size - kMenuBarHeadSize) / kMenuBarButtonSize < count)
    return false;
  SMenuBarRecords read;
  read.menuId = WordAt(bytes, 0);
  read.buttons.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kMenuBarHeadSize + i * kMenuBarButtonSize;
    SMenuBarButton button;
    button.image = WordAt(bytes, at);
    button.command = WordAt(bytes, at + 2);
    button.state = WordAt(bytes, at + 4);
    button.style = WordAt(bytes, at + 6);
    button.stringId = WordAt(bytes, at + 8);
    button.submenu = WordAt(bytes, at + 12);
    read.buttons.push_back(button);
  }
  out = std::move(read);
  return true;
}
