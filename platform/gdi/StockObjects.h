// The stock objects: brushes, pens, the system font and the default bitmap
// of a memory context. They live for the process; deleting one does
// nothing.
#pragma once

#include "platform/Types.h"

class CBitmap;
class CBrush;
class CFont;
class CPen;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Null (ERROR_INVALID_PARAMETER) for another number.
HGDIOBJ GetStockObject(int object);

namespace gdi {
CBrush* StockBrush(int object);
CPen* StockPen(int object);
CFont* StockSystemFont();
CBitmap* StockDefaultBitmap();
}  // namespace gdi
