#include "platform/gdi/BmpReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/GdiErrors.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file: headers field by field, the colour table (xRGB values) and
// the rows as given (bottom row first, already padded).
std::vector<uint8_t> MakeBmp(int width, int height, uint16_t bits, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& rows) {
  const size_t offset = 14 + 40 + 4 * palette.size();
  std::vector<uint8_t> file(offset + rows.size());
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  Put32(file, 10, static_cast<uint32_t>(offset));
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<uint32_t>(width));
  Put32(file, 22, static_cast<uint32_t>(height));
  Put16(file, 26, 1);
  Put16(file, 28, bits);
  Put32(file, 34, static_cast<uint32_t>(rows.size()));
  Put32(file, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i)
    Put32(file, 54 + 4 * i, palette[i]);
  std::copy(rows.begin(), rows.end(), file.begin() + static_cast<ptrdiff_t>(offset));
  return file;
}

std::vector<uint32_t> Pixels(const CSurface& picture) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      pixels.push_back(picture.Pixel(x, y));
  return pixels;
}

}  // namespace

class BmpReaderTest : public GdiTest {};

TEST_F(BmpReaderTest, ReadsAOneBitFileByteByByte) {
  const uint8_t file[] = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // info header
      0xFF, 0, 0, 0, 0, 0, 0xFF, 0,                    // blue, red
      0x80, 0, 0, 0,                                   // bottom row: red, blue
      0x40, 0, 0, 0,                                   // top row: blue, red
  };
  CSurface picture;
  ASSERT_EQ(DecodeBmpFile(file, sizeof file, picture), kBmpOk);
  EXPECT_EQ(Pixels(picture), (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF}));
}

TEST_F(BmpReaderTest, ReadsEveryDepth) {
  struct Case {
    uint16_t bits;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> rows;  // 3 x 2 pixels, bottom row first
    std::vector<uint32_t> pixels;
  };
  const Case cases[] = {
      {1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0},
       {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
      {4, {0x101010, 0x202020, 0x303030}, {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0},
       {0x303030, 0x202020, 0x101010, 0x101010, 0x202020, 0x303030}},
      {8, {0xFF0000, 0x00FF00, 0x0000FF}, {2, 1, 0, 0, 0, 0, 1, 0},
       {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00, 0xFF0000}},
      {24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0xC, 0xB, 0xA, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0},
       {0x0A0B0C, 0x000000, 0xFFFFFF, 0x030201, 0x060504, 0x090807}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> file = MakeBmp(3, 2, c.bits, c.palette, c.rows);
    CSurface picture;
    ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), picture), kBmpOk) << c.bits;
    EXPECT_EQ(Pixels(picture), c.pixels) << c.bits;
    // The same picture as a packed DIB (a resource's form) and as a bitmap.
    CSurface packed;
    ASSERT_EQ(DecodePackedDib(file.data() + 14, file.size() - 14, packed), kBmpOk) << c.bits;
    EXPECT_EQ(Pixels(packed), c.pixels) << c.bits;
    HBITMAP bitmap = CreateBitmapFromBmpFile(file.data(), file.size());
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 3);
    EXPECT_EQ(description.bmBitsPixel, 32);
    DeleteObject(bitmap);
  }
}

TEST_F(BmpReaderTest, HeadersThatLieAreRefused) {
  const std::vector<uint8_t> good = MakeBmp(3, 2, 8, {0xFF0000, 0x00FF00}, {0, 1, 0, 0, 1, 0, 1, 0});
  struct Case {
    const char* what;
    size_t at;
    int width;  // 2 or 4 bytes written, 0: cut the file to `value` bytes
    uint32_t value;
    DWORD error;
  };
  const Case cases[] = {
      {"not a bitmap", 0, 2, 0x4142, kBmpNotBitmap},
      {"file size past the bytes", 2, 4, static_cast<uint32_t>(good.size() + 1), kBmpFileSizeLies},
      {"pixels inside the file header", 10, 4, 10, kBmpOffsetBad},
      {"pixels inside the colour table", 10, 4, 60, kBmpOffsetBad},
      {"pixels past the end", 10, 4, static_cast<uint32_t>(good.size() + 1), kBmpOffsetBad},
      {"core header", 14, 4, 12, kBmpHeaderSizeBad},
      {"zero width", 18, 4, 0, kBmpDimensionsBad},
      {"huge height", 22, 4, 0x80000000u, kBmpDimensionsBad},
      {"two planes", 26, 2, 2, kBmpDimensionsBad},
      {"16 bits", 28, 2, 16, kBmpDepthUnsupported},
      {"run-length compressed", 30, 4, 1, kBmpCompressed},
      {"image size below the rows", 34, 4, 4, kBmpImageSizeLies},
      {"more colours than 8 bits hold", 46, 4, 257, kBmpColorCountBad},
      {"colour table past the bytes", 46, 4, 200, kBmpPaletteTruncated},
      {"rows cut short", 0, 0, static_cast<uint32_t>(good.size() - 1), kBmpPixelsTruncated},
      {"only the file header", 0, 0, 16, kBmpTooShort},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    if (c.width == 2)
      Put16(file, c.at, static_cast<uint16_t>(c.value));
    else if (c.width == 4)
      Put32(file, c.at, c.value);
    if (c.width == 0) {
      file.resize(c.value);
      Put32(file, 2, 0);  // a file size of 0 says nothing
    }
    CSurface picture;
    EXPECT_EQ(DecodeBmpFile(file.data(), file.size(), picture), c.error) << c.what;
    DWORD error = 0;
    EXPECT_EQ(CreateBitmapFromBmpFile(file.data(), file.size(), &error), nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  CSurface picture;
  EXPECT_EQ(DecodePackedDib(nullptr, 0, picture), kBmpTooShort);
  EXPECT_EQ(DecodePackedDib(good.data() + 14, 39, picture), kBmpTooShort);
}
