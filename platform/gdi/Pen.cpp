#include "platform/gdi/Pen.h"

#include <cstring>

#include "platform/Error.h"

int CPen::Describe(int size, void* buffer) const {
  if (!buffer)
    return sizeof(LOGPEN);
  if (size < static_cast<int>(sizeof(LOGPEN)))
    return 0;
  const LOGPEN description{static_cast<UINT>(m_style), POINT{m_width, 0}, m_color};
  std::memcpy(buffer, &description, sizeof description);
  return sizeof(LOGPEN);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return gdi::HandleOf<HPEN>(gdi::Register(new CPen(style, width, color)));
}
