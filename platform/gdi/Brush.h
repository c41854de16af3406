// Brushes: solid colours and the hollow brush.
#pragma once

#include "platform/gdi/GdiObject.h"

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

class CBrush : public CGdiObject {
public:
  explicit CBrush(COLORREF color, bool hollow = false)
      : CGdiObject(EGdiKind::Brush), m_color(color & 0x00FFFFFF), m_hollow(hollow) {}
  COLORREF Color() const { return m_color; }
  bool IsHollow() const { return m_hollow; }
  int Describe(int size, void* buffer) const override;

  // A stock brush (never deleted).
  static CBrush* NewStock(COLORREF color, bool hollow = false);
  // The brush behind a handle; a value 1 + COLOR_x stands for that system
  // colour's brush. Null for anything else.
  static CBrush* FromHandle(HBRUSH brush);

private:
  COLORREF m_color;
  bool m_hollow;
};

HBRUSH CreateSolidBrush(COLORREF color);
