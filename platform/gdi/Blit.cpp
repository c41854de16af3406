#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Error.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// How source pixels change on their way between surfaces of different
// kinds.
struct SSourceConversion {
  enum { None, ToMonochrome, FromMonochrome } kind = None;
  uint32_t key = 0;         // ToMonochrome: the source background
  uint32_t foreground = 0;  // FromMonochrome: black becomes this
  uint32_t background = 0;  // FromMonochrome: white becomes this
  uint32_t Convert(uint32_t s) const {
    switch (kind) {
    case ToMonochrome: return s == key ? kWhite : 0;
    case FromMonochrome: return s == kWhite ? background : foreground;
    default: return s;
    }
  }
};

SSourceConversion ConversionBetween(CDeviceContext& destination, bool sourceMonochrome, COLORREF sourceBackground) {
  SSourceConversion conversion;
  const bool destinationMonochrome = destination.IsMonochrome();
  if (sourceMonochrome && !destinationMonochrome) {
    conversion.kind = SSourceConversion::FromMonochrome;
    conversion.foreground = CSurface::FromColorRef(destination.State().textColor);
    conversion.background = CSurface::FromColorRef(destination.State().bkColor);
  } else if (!sourceMonochrome && destinationMonochrome) {
    conversion.kind = SSourceConversion::ToMonochrome;
    conversion.key = CSurface::FromColorRef(sourceBackground);
  }
  return conversion;
}

struct SSource {
  const CSurface* surface = nullptr;
  POINT origin{0, 0};  // the source surface point of the block's top left
  int width = 0;       // source block size (stretching when it differs)
  int height = 0;
  SSourceConversion conversion;
  bool keyed = false;
  uint32_t transparent = 0;
};

uint32_t PatternOf(CDeviceContext& c) {
  const CBrush* brush = c.State().brush;
  return brush && !brush->IsHollow() ? c.DeviceColor(brush->Color()) : 0;
}

// Runs the transfer into the destination block (surface coordinates).
void Transfer(CDeviceContext& c, CSurface& target, const RECT& block, const SSource* source, DWORD rop) {
  const int width = block.right - block.left;
  const int height = block.bottom - block.top;
  if (width <= 0 || height <= 0)
    return;
  // Source column and row for each target column and row (-1: outside the
  // source surface); tables only when stretching.
  std::vector<int> columns, rows;
  CSurface copy;
  const CSurface* from = nullptr;
  const bool stretching = source && (source->width != width || source->height != height);
  if (source) {
    from = source->surface;
    if (stretching) {
      columns.resize(width);
      rows.resize(height);
      for (int i = 0; i < width; ++i) {
        const long long x = source->origin.x + (2LL * i + 1) * source->width / (2LL * width);
        columns[i] = x >= 0 && x < from->Width() ? static_cast<int>(x) : -1;
      }
      for (int i = 0; i < height; ++i) {
        const long long y = source->origin.y + (2LL * i + 1) * source->height / (2LL * height);
        rows[i] = y >= 0 && y < from->Height() ? static_cast<int>(y) : -1;
      }
    }
  }
  // Reading from the target itself: read the source block from a copy.
  const CSurface* bounds = from;
  int readDx = 0;
  int readDy = 0;
  if (source && from == &target) {
    // Only the part of the source block inside the surface can be read.
    const RECT part{std::max<LONG>(source->origin.x, 0), std::max<LONG>(source->origin.y, 0),
                    std::min<LONG>(source->origin.x + source->width, from->Width()),
                    std::min<LONG>(source->origin.y + source->height, from->Height())};
    if (part.left >= part.right || part.top >= part.bottom)
      return;
    copy.Resize(part.right - part.left, part.bottom - part.top, 0);
    copy.CopyFrom(*from, part, 0, 0);
    readDx = -part.left;
    readDy = -part.top;
    from = &copy;
  }
  const auto columnOf = [&](LONG i) {
    if (stretching)
      return columns[i];
    const long long x = source->origin.x + static_cast<long long>(i);
    return x >= 0 && x < bounds->Width() ? static_cast<int>(x) : -1;
  };
  const auto rowOf = [&](LONG i) {
    if (stretching)
      return rows[i];
    const long long y = source->origin.y + static_cast<long long>(i);
    return y >= 0 && y < bounds->Height() ? static_cast<int>(y) : -1;
  };
  const uint32_t pattern = PatternOf(c);
  const bool monochrome = c.IsMonochrome();
  const bool plainCopy = source && rop == SRCCOPY && source->conversion.kind == SSourceConversion::None &&
                         !source->keyed && !stretching;
  for (const RECT& clip : c.ClipRects()) {
    const RECT part{std::max(block.left, clip.left), std::max(block.top, clip.top), std::min(block.right, clip.right),
                    std::min(block.bottom, clip.bottom)};
    if (part.left >= part.right || part.top >= part.bottom)
      continue;
    for (LONG y = part.top; y < part.bottom; ++y) {
      uint32_t* out = target.Row(y);
      const int sy = source ? rowOf(y - block.top) : 0;
      if (source && sy < 0)
        continue;
      const uint32_t* in = source ? from->Row(sy + readDy) : nullptr;
      if (plainCopy) {
        // Columns run on one by one: copy the part inside the source.
        LONG x0 = part.left;
        LONG x1 = part.right;
        while (x0 < x1 && columnOf(x0 - block.left) < 0)
          ++x0;
        while (x1 > x0 && columnOf(x1 - 1 - block.left) < 0)
          --x1;
        if (x0 < x1)
          std::memcpy(out + x0, in + columnOf(x0 - block.left) + readDx, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        continue;
      }
      for (LONG x = part.left; x < part.right; ++x) {
        uint32_t s = 0;
        if (source) {
          const int sx = columnOf(x - block.left);
          if (sx < 0)
            continue;
          s = in[sx + readDx];
          if (source->keyed && s == source->transparent)
            continue;
          s = source->conversion.Convert(s);
        }
        uint32_t value = ApplyRop3(rop, pattern, s, out[x]);
        if (monochrome)
          value = value == kWhite ? kWhite : (value == 0 ? 0 : c.DeviceColor(CSurface::ToColorRef(value)));
        out[x] = value;
      }
    }
  }
}

bool ValidRop(DWORD rop) { return (rop & 0xFF000000) == 0; }

BOOL StretchFrom(HDC destination, int x, int y, int width, int height, HDC sourceDc, int sourceX, int sourceY,
                 int sourceWidth, int sourceHeight, DWORD rop) {
  if (!ValidRop(rop))
    return FALSE;
  CDrawingScope drawing(destination);
  if (!drawing.Valid())
    return FALSE;
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
    return TRUE;
  CDeviceContext& c = drawing.Context();
  if (!RopUsesSource(rop)) {
    if (drawing.Surface()) {
      const POINT at = c.ToSurface(x, y);
      Transfer(c, *drawing.Surface(), RECT{at.x, at.y, at.x + width, at.y + height}, nullptr, rop);
    }
    return TRUE;
  }
  CDeviceContext* sourceContext = CDeviceContext::FromHandle(sourceDc);
  if (!sourceContext) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!drawing.Surface() || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
    return TRUE;
  SSource source;
  source.surface = sourceContext == &c ? drawing.Surface() : sourceContext->SourceSurface();
  if (!source.surface)
    return TRUE;
  source.origin = sourceContext->ToSurface(sourceX, sourceY);
  source.width = sourceWidth;
  source.height = sourceHeight;
  source.conversion = ConversionBetween(c, sourceContext->IsMonochrome(), sourceContext->State().bkColor);
  const POINT at = c.ToSurface(x, y);
  Transfer(c, *drawing.Surface(), RECT{at.x, at.y, at.x + width, at.y + height}, &source, rop);
  return TRUE;
}

}  // namespace

uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
  case SRCCOPY: return s;
  case SRCAND: return s & d;
  case SRCPAINT: return s | d;
  case SRCINVERT: return s ^ d;
  case NOTSRCCOPY: return ~s & kWhite;
  case MERGEPAINT: return (~s | d) & kWhite;
  case DSTINVERT: return ~d & kWhite;
  case PATCOPY: return p;
  case PATINVERT: return p ^ d;
  case BLACKNESS: return 0;
  case WHITENESS: return kWhite;
  default: break;
  }
  // Bit i of the operation's index is the result for pattern bit (i >> 2),
  // source bit (i >> 1) and destination bit (i & 1).
  const unsigned index = (rop >> 16) & 0xFF;
  uint32_t result = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (index & (1u << i))
      result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return result & kWhite;
}

bool RopUsesSource(DWORD rop) {
  const unsigned index = (rop >> 16) & 0xFF;
  return ((index >> 2) & 0x33) != (index & 0x33);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (RopUsesSource(rop))
    return FALSE;
  return StretchFrom(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return StretchFrom(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return StretchFrom(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL TransparentImage(HDC destination, int x, int y, int width, int height, HANDLE sourceHandle, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent) {
  CDrawingScope drawing(destination);
  if (!drawing.Valid())
    return FALSE;
  CDeviceContext& c = drawing.Context();
  SSource source;
  CDeviceContext* sourceContext = CDeviceContext::FromHandle(static_cast<HDC>(sourceHandle));
  CBitmap* bitmap = CBitmap::FromHandle(static_cast<HBITMAP>(sourceHandle));
  if (sourceContext) {
    source.surface = sourceContext == &c ? drawing.Surface() : sourceContext->SourceSurface();
    source.origin = sourceContext->ToSurface(sourceX, sourceY);
    source.conversion = ConversionBetween(c, sourceContext->IsMonochrome(), sourceContext->State().bkColor);
  } else if (bitmap) {
    source.surface = &bitmap->SurfaceForReading();
    source.origin = POINT{sourceX, sourceY};
    source.conversion = ConversionBetween(c, bitmap->IsMonochrome(), RGB(0xFF, 0xFF, 0xFF));
  } else {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
    return TRUE;
  if (!drawing.Surface() || !source.surface || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
    return TRUE;
  source.width = sourceWidth;
  source.height = sourceHeight;
  source.keyed = true;
  source.transparent = CSurface::FromColorRef(transparent);
  const POINT at = c.ToSurface(x, y);
  Transfer(c, *drawing.Surface(), RECT{at.x, at.y, at.x + width, at.y + height}, &source, SRCCOPY);
  return TRUE;
}
