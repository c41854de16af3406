#include "platform/gdi/StockObjects.h"

#include <mutex>

#include "platform/Error.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

namespace {

struct SStock {
  CBrush* brushes[NULL_BRUSH + 1] = {};
  CPen* pens[3] = {};
  CBitmap* bitmap = nullptr;
};

SStock& Stock() {
  static SStock stock;
  static std::once_flag once;
  std::call_once(once, [] {
    stock.brushes[WHITE_BRUSH] = CBrush::NewStock(RGB(0xFF, 0xFF, 0xFF));
    stock.brushes[LTGRAY_BRUSH] = CBrush::NewStock(RGB(0xC0, 0xC0, 0xC0));
    stock.brushes[GRAY_BRUSH] = CBrush::NewStock(RGB(0x80, 0x80, 0x80));
    stock.brushes[DKGRAY_BRUSH] = CBrush::NewStock(RGB(0x40, 0x40, 0x40));
    stock.brushes[BLACK_BRUSH] = CBrush::NewStock(RGB(0x00, 0x00, 0x00));
    stock.brushes[NULL_BRUSH] = CBrush::NewStock(0, true);
    const COLORREF penColors[3] = {RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0), RGB(0, 0, 0)};
    for (int i = 0; i < 3; ++i) {
      stock.pens[i] = gdi::Register(new CPen(i == 2 ? PS_NULL : PS_SOLID, 1, penColors[i]));
      stock.pens[i]->MakeStock();
    }
    stock.bitmap = gdi::Register(new CBitmap(1, 1, 1));
    stock.bitmap->MakeStock();
  });
  return stock;
}

}  // namespace

namespace gdi {

CBrush* StockBrush(int object) { return Stock().brushes[object]; }
CPen* StockPen(int object) { return Stock().pens[object - WHITE_PEN]; }
CBitmap* StockDefaultBitmap() { return Stock().bitmap; }

}  // namespace gdi

HGDIOBJ GetStockObject(int object) {
  if (object >= WHITE_BRUSH && object <= NULL_BRUSH)
    return gdi::HandleOf<HGDIOBJ>(gdi::StockBrush(object));
  if (object >= WHITE_PEN && object <= NULL_PEN)
    return gdi::HandleOf<HGDIOBJ>(gdi::StockPen(object));
  if (object == SYSTEM_FONT || object == DEFAULT_GUI_FONT)
    return gdi::HandleOf<HGDIOBJ>(gdi::StockSystemFont());
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}
