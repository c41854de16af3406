#include "platform/gdi/BmpReader.h"

#include <cstring>
#include <new>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiErrors.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr int64_t kLargestSide = 32767;
constexpr int64_t kLargestPixelCount = int64_t{1} << 26;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

constexpr int64_t kAfterColorTable = -1;

// The info header at data, with the pixels at pixelOffset from it (or
// right after the colour table).
DWORD DecodeDib(const uint8_t* data, size_t size, int64_t pixelOffset, CSurface& picture) {
  if (size < 4)
    return kBmpTooShort;
  const uint32_t headerSize = Read32(data);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124)
    return kBmpHeaderSizeBad;
  if (size < headerSize)
    return kBmpTooShort;
  const int64_t width = static_cast<int32_t>(Read32(data + 4));
  const int64_t signedHeight = static_cast<int32_t>(Read32(data + 8));
  const uint16_t planes = Read16(data + 12);
  const uint16_t bits = Read16(data + 14);
  const uint32_t compression = Read32(data + 16);
  const uint32_t imageSize = Read32(data + 20);
  const uint32_t colorsUsed = Read32(data + 32);
  const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (planes != 1 || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
      width * height > kLargestPixelCount)
    return kBmpDimensionsBad;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return kBmpDepthUnsupported;
  if (compression != BI_RGB)
    return kBmpCompressed;
  uint64_t colors = 0;
  if (bits <= 8) {
    const uint64_t most = uint64_t{1} << bits;
    if (colorsUsed > most)
      return kBmpColorCountBad;
    colors = colorsUsed == 0 ? most : colorsUsed;
  } else if (colorsUsed > 256) {
    // A colour table beside true-colour pixels is only a hint.
    return kBmpColorCountBad;
  } else {
    colors = colorsUsed;
  }
  const uint64_t paletteEnd = uint64_t{headerSize} + 4 * colors;
  if (paletteEnd > size)
    return kBmpPaletteTruncated;
  if (pixelOffset == kAfterColorTable)
    pixelOffset = static_cast<int64_t>(paletteEnd);
  if (static_cast<uint64_t>(pixelOffset) < paletteEnd || static_cast<uint64_t>(pixelOffset) > size)
    return kBmpOffsetBad;
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height);
  if (imageSize != 0 && imageSize < pixelBytes)
    return kBmpImageSizeLies;
  if (pixelBytes > size - static_cast<uint64_t>(pixelOffset))
    return kBmpPixelsTruncated;

  uint32_t palette[256] = {};
  for (uint64_t i = 0; i < colors && i < 256; ++i) {
    const uint8_t* entry = data + headerSize + 4 * i;
    palette[i] = (uint32_t{entry[2]} << 16) | (uint32_t{entry[1]} << 8) | entry[0];
  }
  try {
    picture.Resize(static_cast<int>(width), static_cast<int>(height), 0);
  } catch (const std::bad_alloc&) {
    return kBmpOutOfMemory;
  }
  const bool bottomUp = signedHeight > 0;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = data + static_cast<uint64_t>(pixelOffset) + rowBytes * static_cast<uint64_t>(bottomUp ? height - 1 - y : y);
    uint32_t* out = picture.Row(static_cast<int>(y));
    for (int64_t x = 0; x < width; ++x) {
      switch (bits) {
      case 1: out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
      case 4: out[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
      case 8: out[x] = palette[row[x]]; break;
      case 24: out[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x]; break;
      default: out[x] = (uint32_t{row[4 * x + 2]} << 16) | (uint32_t{row[4 * x + 1]} << 8) | row[4 * x]; break;
      }
    }
  }
  return kBmpOk;
}

HBITMAP MakeBitmap(const CSurface& picture) {
  HBITMAP handle = CreateBitmap(picture.Width(), picture.Height(), 1, 32, nullptr);
  CBitmap* bitmap = CBitmap::FromHandle(handle);
  if (!bitmap)
    return nullptr;
  bitmap->RawSurface() = picture;
  return handle;
}

}  // namespace

DWORD DecodeBmpFile(const uint8_t* data, size_t size, CSurface& picture) {
  if (!data || size < kFileHeaderSize + 4)
    return kBmpTooShort;
  if (data[0] != 'B' || data[1] != 'M')
    return kBmpNotBitmap;
  const uint32_t fileSize = Read32(data + 2);
  const uint32_t pixelOffset = Read32(data + 10);
  if (fileSize > size)
    return kBmpFileSizeLies;
  if (pixelOffset < kFileHeaderSize)
    return kBmpOffsetBad;
  // Past the file header every offset is counted from the info header.
  return DecodeDib(data + kFileHeaderSize, size - kFileHeaderSize, int64_t{pixelOffset} - int64_t{kFileHeaderSize},
                   picture);
}

DWORD DecodePackedDib(const uint8_t* data, size_t size, CSurface& picture) {
  if (!data)
    return kBmpTooShort;
  return DecodeDib(data, size, kAfterColorTable, picture);
}

HBITMAP CreateBitmapFromBmpFile(const void* data, size_t size, DWORD* error) {
  CSurface picture;
  const DWORD result = DecodeBmpFile(static_cast<const uint8_t*>(data), size, picture);
  if (error)
    *error = result;
  return result == kBmpOk ? MakeBitmap(picture) : nullptr;
}

HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size, DWORD* error) {
  CSurface picture;
  const DWORD result = DecodePackedDib(static_cast<const uint8_t*>(data), size, picture);
  if (error)
    *error = result;
  return result == kBmpOk ? MakeBitmap(picture) : nullptr;
}
