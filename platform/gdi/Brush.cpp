#include "platform/gdi/Brush.h"

#include <cstring>

#include "platform/gdi/SystemColors.h"

int CBrush::Describe(int size, void* buffer) const {
  if (!buffer)
    return sizeof(LOGBRUSH);
  if (size < static_cast<int>(sizeof(LOGBRUSH)))
    return 0;
  const LOGBRUSH description{m_hollow ? BS_NULL : BS_SOLID, m_color, 0};
  std::memcpy(buffer, &description, sizeof description);
  return sizeof(LOGBRUSH);
}

CBrush* CBrush::NewStock(COLORREF color, bool hollow) {
  auto* brush = gdi::Register(new CBrush(color, hollow));
  brush->MakeStock();
  return brush;
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColorCount))
    return static_cast<CBrush*>(gdi::FindObject(GetSysColorBrush(static_cast<int>(value - 1))));
  return gdi::Find<CBrush>(brush, EGdiKind::Brush);
}

HBRUSH CreateSolidBrush(COLORREF color) { return gdi::HandleOf<HBRUSH>(gdi::Register(new CBrush(color))); }
