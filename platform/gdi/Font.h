// Logical fonts: what a caller asks for (LOGFONTW). The face table maps the
// face name to a font file and the glyph cache realises the size; the stock
// system font is "System" at 12 pixels (24 on a doubled display).
#pragma once

#include "platform/gdi/GdiObject.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

class CFont : public CGdiObject {
public:
  explicit CFont(const LOGFONTW& description) : CGdiObject(EGdiKind::Font), m_description(description) {}
  static CFont* FromHandle(HFONT font) { return gdi::Find<CFont>(font, EGdiKind::Font); }
  const LOGFONTW& Description() const { return m_description; }
  LOGFONTW& MutableDescription() { return m_description; }
  int Describe(int size, void* buffer) const override;

private:
  LOGFONTW m_description;
};

// Height < 0: the character (em) height in pixels; > 0: the cell height
// (ascent + descent); 0: the system font's. Weight 600 or more is bold.
// The face name is cut to 31 characters.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face);
HFONT CreateFontIndirectW(const LOGFONTW* description);

namespace gdi {
// Copies a face name into a LOGFONTW field (cut, always terminated).
void CopyFaceName(WCHAR (&target)[LF_FACESIZE], LPCWSTR face);
}  // namespace gdi

// The stock system font follows the display scale (SetDisplayMetrics).
void SetSystemFontScale(int scale);
