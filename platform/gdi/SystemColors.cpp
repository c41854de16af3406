#include "platform/gdi/SystemColors.h"

#include <mutex>

#include "platform/gdi/Brush.h"

namespace {

struct SSystemColor {
  int index;
  COLORREF color;
};

// The scheme, by index (checked below).
constexpr SSystemColor kSystemColors[kSystemColorCount] = {
    {COLOR_SCROLLBAR, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_BACKGROUND, RGB(0x00, 0x80, 0x80)},
    {COLOR_ACTIVECAPTION, RGB(0x00, 0x00, 0x80)},
    {COLOR_INACTIVECAPTION, RGB(0x80, 0x80, 0x80)},
    {COLOR_MENU, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_WINDOW, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_WINDOWFRAME, RGB(0x00, 0x00, 0x00)},
    {COLOR_MENUTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_WINDOWTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_CAPTIONTEXT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_ACTIVEBORDER, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_INACTIVEBORDER, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_APPWORKSPACE, RGB(0x80, 0x80, 0x80)},
    {COLOR_HIGHLIGHT, RGB(0x00, 0x00, 0x80)},
    {COLOR_HIGHLIGHTTEXT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_BTNFACE, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNSHADOW, RGB(0x80, 0x80, 0x80)},
    {COLOR_GRAYTEXT, RGB(0x80, 0x80, 0x80)},
    {COLOR_BTNTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNHIGHLIGHT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_3DDKSHADOW, RGB(0x00, 0x00, 0x00)},
    {COLOR_3DLIGHT, RGB(0xDF, 0xDF, 0xDF)},
    {COLOR_INFOTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_INFOBK, RGB(0xFF, 0xFF, 0xE1)},
    {COLOR_STATIC, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_STATICTEXT, RGB(0x00, 0x00, 0x00)},
};

constexpr bool RowsInIndexOrder() {
  for (int i = 0; i < kSystemColorCount; ++i)
    if (kSystemColors[i].index != i)
      return false;
  return true;
}
static_assert(RowsInIndexOrder(), "system colour rows are in index order");

int TableIndex(int index) {
  index &= ~SYS_COLOR_INDEX_FLAG;
  return index >= 0 && index < kSystemColorCount ? index : -1;
}

}  // namespace

DWORD GetSysColor(int index) {
  index = TableIndex(index);
  return index < 0 ? 0 : kSystemColors[index].color;
}

HBRUSH GetSysColorBrush(int index) {
  index = TableIndex(index);
  if (index < 0)
    return nullptr;
  static CBrush* brushes[kSystemColorCount] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < kSystemColorCount; ++i)
      brushes[i] = CBrush::NewStock(kSystemColors[i].color);
  });
  return gdi::HandleOf<HBRUSH>(brushes[index]);
}
