#include "platform/gdi/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FaceTable.h"
#include "platform/gdi/GlyphCache.h"
#include "platform/gdi/StockObjects.h"

namespace {

// The code point at text[i], moving i past it.
char32_t NextCode(LPCWSTR text, UINT count, UINT& i) {
  const char16_t unit = text[i++];
  if (unit >= 0xD800 && unit < 0xDC00 && i < count && text[i] >= 0xDC00 && text[i] < 0xE000)
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i++] - 0xDC00);
  return unit;
}

CRealizedFont* FontOf(CDeviceContext& c) {
  const CFont* font = c.State().font ? c.State().font : gdi::StockSystemFont();
  return CGlyphCache::Instance().Realize(font->Description());
}

const LOGFONTW& DescriptionOf(CDeviceContext& c) {
  const CFont* font = c.State().font ? c.State().font : gdi::StockSystemFont();
  return font->Description();
}

int Extent(CRealizedFont& font, LPCWSTR text, UINT count) {
  int width = 0;
  for (UINT i = 0; i < count;)
    width += font.Advance(NextCode(text, count, i));
  return width;
}

void FillMetrics(const SFontMetrics& m, const LOGFONTW& description, TEXTMETRICW& tm) {
  std::memset(&tm, 0, sizeof tm);
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.aveCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
  tm.tmWeight = m.weight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = description.lfItalic ? 1 : 0;
  tm.tmUnderlined = description.lfUnderline ? 1 : 0;
  tm.tmStruckOut = description.lfStrikeOut ? 1 : 0;
  tm.tmPitchAndFamily =
      static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                        (m.fixedPitch ? FF_MODERN : FF_SWISS));
  tm.tmCharSet = description.lfCharSet;
}

void Blend(CDeviceContext& c, CSurface& surface, int x, int y, uint32_t color, unsigned alpha, bool monochrome,
           const RECT* cut) {
  if (alpha == 0 || !c.Visible(x, y))
    return;
  if (cut && (x < cut->left || x >= cut->right || y < cut->top || y >= cut->bottom))
    return;
  uint32_t& pixel = surface.Row(y)[x];
  if (monochrome) {
    if (alpha >= 128)
      pixel = color;
    return;
  }
  if (alpha >= 255) {
    pixel = color;
    return;
  }
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned d = (pixel >> shift) & 0xFF;
    const unsigned t = (color >> shift) & 0xFF;
    result |= ((d * (255 - alpha) + t * alpha + 127) / 255) << shift;
  }
  pixel = result;
}

void FillLine(CDeviceContext& c, const RECT& r, uint32_t color, const RECT* cut) {
  RECT part = r;
  if (cut) {
    part.left = std::max(part.left, cut->left);
    part.top = std::max(part.top, cut->top);
    part.right = std::min(part.right, cut->right);
    part.bottom = std::min(part.bottom, cut->bottom);
  }
  c.FillSurfaceRect(part, color);
}

struct SFaceStyle {
  SFaceEntry entry;
  bool bold;
};

int Enumerate(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data) {
  if (!proc || !CDeviceContext::FromHandle(dc))
    return 0;
  std::vector<SFaceStyle> styles;
  const std::u16string wanted = family ? std::u16string(family) : std::u16string();
  for (const SFaceEntry& entry : CFaceTable::Instance().Entries()) {
    if (!family) {
      styles.push_back({entry, false});
    } else if (EqualIgnoringCase(entry.face, wanted)) {
      styles.push_back({entry, false});
      if (!entry.boldFile.empty())
        styles.push_back({entry, true});
    }
  }
  int answer = 1;
  for (const SFaceStyle& style : styles) {
    ENUMLOGFONTW font{};
    NEWTEXTMETRICW metrics{};
    font.elfLogFont.lfHeight = -12;
    font.elfLogFont.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    font.elfLogFont.lfQuality = ANTIALIASED_QUALITY;
    gdi::CopyFaceName(font.elfLogFont.lfFaceName, style.entry.face.c_str());
    {
      CGlyphCache& cache = CGlyphCache::Instance();
      std::lock_guard<std::mutex> guard(cache.Lock());
      CRealizedFont* realized = cache.Realize(font.elfLogFont);
      if (!realized)
        continue;
      FillMetrics(realized->Metrics(), font.elfLogFont, metrics.tm);
      metrics.ntmSizeEM = static_cast<UINT>(realized->Metrics().pixelSize);
      metrics.ntmCellHeight = static_cast<UINT>(realized->Metrics().height);
      metrics.ntmAvgWidth = static_cast<UINT>(realized->Metrics().aveCharWidth);
    }
    font.elfLogFont.lfHeight = metrics.tm.tmHeight;
    font.elfLogFont.lfWidth = metrics.tm.tmAveCharWidth;
    font.elfLogFont.lfPitchAndFamily = static_cast<BYTE>((metrics.tm.tmPitchAndFamily & TMPF_FIXED_PITCH ? VARIABLE_PITCH : FIXED_PITCH) |
                                                         (metrics.tm.tmPitchAndFamily & 0xF0));
    const std::u16string styleName = style.bold ? u"Bold" : u"Regular";
    const std::u16string fullName = style.entry.face + (style.bold ? u" Bold" : u"");
    std::copy_n(fullName.c_str(), std::min<size_t>(fullName.size(), LF_FULLFACESIZE - 1), font.elfFullName);
    std::copy_n(styleName.c_str(), styleName.size(), font.elfStyle);
    answer = proc(&font.elfLogFont, &metrics.tm, TRUETYPE_FONTTYPE, data);
    if (answer == 0)
      break;
  }
  return answer;
}

}  // namespace

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || (count > 0 && !text))
    return FALSE;
  CDeviceContext& c = drawing.Context();
  CSurface* surface = drawing.Surface();
  if (!surface)
    return TRUE;
  const uint32_t background = c.DeviceColor(c.State().bkColor);
  RECT cut{};
  const bool clipped = rect && (options & ETO_CLIPPED);
  if (rect) {
    cut = c.ToSurface(*rect);
    if (options & ETO_OPAQUE)
      c.FillSurfaceRect(cut, background);
  }
  if (count == 0)
    return TRUE;

  CGlyphCache& cache = CGlyphCache::Instance();
  std::lock_guard<std::mutex> guard(cache.Lock());
  CRealizedFont* font = FontOf(c);
  if (!font)
    return FALSE;
  const SFontMetrics& m = font->Metrics();
  int width = 0;
  if (dx) {
    for (UINT i = 0; i < count; ++i)
      width += dx[i];
  } else {
    width = Extent(*font, text, count);
  }
  const UINT align = c.State().textAlign;
  if (align & TA_UPDATECP) {
    x = c.State().position.x;
    y = c.State().position.y;
  }
  POINT origin = c.ToSurface(x, y);
  if ((align & TA_CENTER) == TA_CENTER)
    origin.x -= width / 2;
  else if (align & TA_RIGHT)
    origin.x -= width;
  if ((align & TA_BASELINE) == TA_BASELINE)
    origin.y -= m.ascent;
  else if (align & TA_BOTTOM)
    origin.y -= m.height;
  if (align & TA_UPDATECP)
    c.State().position.x += (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? -width : width;

  const RECT* limit = clipped ? &cut : nullptr;
  if (c.State().bkMode == OPAQUE)
    FillLine(c, RECT{origin.x, origin.y, origin.x + width, origin.y + m.height}, background, limit);
  const uint32_t color = c.DeviceColor(c.State().textColor);
  const bool monochrome = c.IsMonochrome();
  const int baseline = origin.y + m.ascent;
  int pen = origin.x;
  for (UINT i = 0; i < count;) {
    const UINT first = i;
    const SGlyph& glyph = font->Glyph(NextCode(text, count, i));
    const int left = pen + glyph.left;
    const int top = baseline - glyph.top;
    for (int gy = 0; gy < glyph.height; ++gy) {
      const uint8_t* row = glyph.coverage.data() + static_cast<size_t>(gy) * glyph.width;
      for (int gx = 0; gx < glyph.width; ++gx)
        Blend(c, *surface, left + gx, top + gy, color, row[gx], monochrome, limit);
    }
    if (dx) {
      for (UINT k = first; k < i; ++k)
        pen += dx[k];
    } else {
      pen += glyph.advance;
    }
  }
  const LOGFONTW& description = DescriptionOf(c);
  if (description.lfUnderline) {
    const int top = baseline + m.underlineOffset;
    FillLine(c, RECT{origin.x, top, origin.x + width, top + m.underlineThickness}, color, limit);
  }
  if (description.lfStrikeOut) {
    const int top = baseline - m.strikeoutOffset;
    FillLine(c, RECT{origin.x, top, origin.x + width, top + m.underlineThickness}, color, limit);
  }
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (count < 0)
    return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size) {
  CDeviceContext* c = CDeviceContext::FromHandle(dc);
  if (!c || count < 0 || (count > 0 && !text) || !size) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  CGlyphCache& cache = CGlyphCache::Instance();
  std::lock_guard<std::mutex> guard(cache.Lock());
  CRealizedFont* font = FontOf(*c);
  if (!font)
    return FALSE;
  int width = 0;
  int fitting = 0;
  const UINT units = static_cast<UINT>(count);
  for (UINT i = 0; i < units;) {
    const UINT first = i;
    width += font->Advance(NextCode(text, units, i));
    if (width <= maxExtent)
      fitting = static_cast<int>(i);
    if (extents)
      for (UINT k = first; k < i; ++k)
        extents[k] = width;
  }
  if (fit)
    *fit = fitting;
  *size = SIZE{width, font->Metrics().height};
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  CDeviceContext* c = CDeviceContext::FromHandle(dc);
  if (!c || !metrics)
    return FALSE;
  CGlyphCache& cache = CGlyphCache::Instance();
  std::lock_guard<std::mutex> guard(cache.Lock());
  CRealizedFont* font = FontOf(*c);
  if (!font)
    return FALSE;
  FillMetrics(font->Metrics(), DescriptionOf(*c), *metrics);
  return TRUE;
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, int* widths) {
  CDeviceContext* c = CDeviceContext::FromHandle(dc);
  if (!c || !widths || last < first || last > 0x10FFFF)
    return FALSE;
  CGlyphCache& cache = CGlyphCache::Instance();
  std::lock_guard<std::mutex> guard(cache.Lock());
  CRealizedFont* font = FontOf(*c);
  if (!font)
    return FALSE;
  for (UINT code = first; code <= last; ++code)
    widths[code - first] = font->Advance(code);
  return TRUE;
}

int GetTextFaceW(HDC dc, int count, LPWSTR face) {
  CDeviceContext* c = CDeviceContext::FromHandle(dc);
  if (!c || count < 0)
    return 0;
  const LOGFONTW& description = DescriptionOf(*c);
  const int length = static_cast<int>(std::find(description.lfFaceName, description.lfFaceName + LF_FACESIZE, u'\0') -
                                       description.lfFaceName);
  if (!face)
    return length + 1;
  if (count == 0)
    return 0;
  const int copied = std::min(length, count - 1);
  std::copy_n(description.lfFaceName, copied, face);
  face[copied] = 0;
  return copied + 1;
}

LONG GdiGetCharDimensions(HDC dc, TEXTMETRICW* metrics, LONG* height) {
  static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  TEXTMETRICW local;
  if (!GetTextMetricsW(dc, metrics ? metrics : &local))
    return 0;
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, kLetters, 52, &size))
    return 0;
  if (height)
    *height = (metrics ? metrics : &local)->tmHeight;
  return (size.cx / 26 + 1) / 2;
}

LONG GetDialogBaseUnits() {
  HDC dc = CreateCompatibleDC(nullptr);
  LONG height = 0;
  const LONG width = GdiGetCharDimensions(dc, nullptr, &height);
  DeleteDC(dc);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
}

int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data) {
  return Enumerate(dc, family, proc, data);
}

int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM data) { return Enumerate(dc, face, proc, data); }

namespace gdi {

void DrawTextUnderline(HDC dc, int x, int top, int width) {
  CDrawingScope drawing(dc);
  if (!drawing.Valid() || !drawing.Surface() || width <= 0)
    return;
  CDeviceContext& c = drawing.Context();
  CGlyphCache& cache = CGlyphCache::Instance();
  std::lock_guard<std::mutex> guard(cache.Lock());
  CRealizedFont* font = FontOf(c);
  if (!font)
    return;
  const SFontMetrics& m = font->Metrics();
  const POINT at = c.ToSurface(x, top + m.ascent + m.underlineOffset);
  c.FillSurfaceRect(RECT{at.x, at.y, at.x + width, at.y + m.underlineThickness}, c.DeviceColor(c.State().textColor));
}

}  // namespace gdi
