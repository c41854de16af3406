#include "platform/gdi/Bitmap.h"

#include <cstring>

#include "platform/Error.h"
#include "platform/gdi/DeviceContext.h"

namespace {

constexpr int kLargestSide = 32767;
constexpr int64_t kLargestPixelCount = int64_t{1} << 26;

bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
         int64_t{width} * height <= kLargestPixelCount;
}

int DibRowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

}  // namespace

CBitmap::CBitmap(int width, int height, int bitsPerPixel)
    : CGdiObject(EGdiKind::Bitmap), m_surface(width, height, bitsPerPixel == 1 ? 0x000000 : 0xFFFFFF),
      m_bitsPerPixel(bitsPerPixel) {}

CBitmap* CBitmap::MakeDibSection(int width, int height, int bitsPerPixel, bool bottomUp) {
  auto* bitmap = new CBitmap(width, height, bitsPerPixel);
  bitmap->m_bottomUp = bottomUp;
  const size_t words = static_cast<size_t>(DibRowBytes(width, bitsPerPixel)) * height / 4;
  bitmap->m_bits.reset(new uint32_t[words]());
  bitmap->m_surface.Resize(width, height, 0);
  return bitmap;
}

int CBitmap::RowBytes() const {
  if (IsDibSection())
    return DibRowBytes(Width(), m_bitsPerPixel);
  return ((Width() * m_bitsPerPixel + 15) / 16) * 2;
}

CSurface& CBitmap::SurfaceForReading() {
  if (!IsDibSection())
    return m_surface;
  const int width = Width();
  const int rowBytes = RowBytes();
  const auto* bytes = reinterpret_cast<const uint8_t*>(m_bits.get());
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* row = bytes + static_cast<size_t>(m_bottomUp ? Height() - 1 - y : y) * rowBytes;
    uint32_t* out = m_surface.Row(y);
    if (m_bitsPerPixel == 32) {
      for (int x = 0; x < width; ++x) {
        uint32_t value;
        std::memcpy(&value, row + 4 * x, 4);
        out[x] = value & 0x00FFFFFF;
      }
    } else {
      for (int x = 0; x < width; ++x)
        out[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
    }
  }
  return m_surface;
}

void CBitmap::SurfaceWritten() {
  if (!IsDibSection())
    return;
  const int width = Width();
  const int rowBytes = RowBytes();
  auto* bytes = reinterpret_cast<uint8_t*>(m_bits.get());
  for (int y = 0; y < Height(); ++y) {
    uint8_t* row = bytes + static_cast<size_t>(m_bottomUp ? Height() - 1 - y : y) * rowBytes;
    const uint32_t* in = m_surface.Row(y);
    if (m_bitsPerPixel == 32) {
      std::memcpy(row, in, static_cast<size_t>(width) * 4);
    } else {
      for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<uint8_t>(in[x]);
        row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
      }
    }
  }
}

int CBitmap::Describe(int size, void* buffer) const {
  if (!buffer)
    return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP)))
    return 0;
  const BITMAP description{0,
                           Width(),
                           Height(),
                           RowBytes(),
                           1,
                           static_cast<WORD>(m_bitsPerPixel),
                           IsDibSection() ? static_cast<void*>(m_bits.get()) : nullptr};
  std::memcpy(buffer, &description, sizeof description);
  return sizeof(BITMAP);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) || !SizeAllowed(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A 24-bit bitmap is kept as a 32-bit one: the same colours.
  auto* bitmap = new CBitmap(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bits) {
    const auto* bytes = static_cast<const uint8_t*>(bits);
    const size_t rowBytes = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    CSurface& surface = bitmap->RawSurface();
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = bytes + rowBytes * y;
      uint32_t* out = surface.Row(y);
      for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 1)
          out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0x000000;
        else if (bitsPerPixel == 24)
          out[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
        else
          out[x] = (uint32_t{row[4 * x + 2]} << 16) | (uint32_t{row[4 * x + 1]} << 8) | row[4 * x];
      }
    }
  }
  return gdi::HandleOf<HBITMAP>(gdi::Register(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  CDeviceContext* context = CDeviceContext::FromHandle(dc);
  if (!context || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0)
    return CreateBitmap(1, 1, 1, 1, nullptr);
  if (!SizeAllowed(width, height)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return CreateBitmap(width, height, 1, context->IsMonochrome() ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits)
    *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int height = header.biHeight;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
      (header.biBitCount != 24 && header.biBitCount != 32) || header.biCompression != BI_RGB ||
      height == INT32_MIN || !SizeAllowed(header.biWidth, height < 0 ? -height : height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CBitmap* bitmap = CBitmap::MakeDibSection(header.biWidth, height < 0 ? -height : height, header.biBitCount,
                                            height > 0);
  if (bits)
    *bits = bitmap->Bits();
  return gdi::HandleOf<HBITMAP>(gdi::Register(bitmap));
}
