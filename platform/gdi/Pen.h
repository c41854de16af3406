// Pens: solid lines of a width (a wide pen grows down and right from the
// line), or the null pen that draws nothing.
#pragma once

#include "platform/gdi/GdiObject.h"

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_NULL = 5;

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

class CPen : public CGdiObject {
public:
  CPen(int style, int width, COLORREF color)
      : CGdiObject(EGdiKind::Pen), m_style(style), m_width(width < 1 ? 1 : width), m_color(color & 0x00FFFFFF) {}
  int Style() const { return m_style; }
  int Width() const { return m_width; }
  COLORREF Color() const { return m_color; }
  bool DrawsNothing() const { return m_style == PS_NULL; }
  int Describe(int size, void* buffer) const override;

private:
  int m_style;
  int m_width;
  COLORREF m_color;
};

// PS_SOLID and PS_NULL (other styles draw solid); a width below 1 is 1.
// Null for an unknown style.
HPEN CreatePen(int style, int width, COLORREF color);
