#include "platform/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

BITMAPINFO Header(int width, int height, WORD bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

class BitmapTest : public GdiTest {};

TEST_F(BitmapTest, DibSectionRowsArePaddedToFourBytes) {
  struct Case {
    int width;
    WORD bits;
    LONG rowBytes;
  };
  for (const Case c : {Case{1, 24, 4}, Case{2, 24, 8}, Case{3, 24, 12}, Case{4, 24, 12}, Case{5, 24, 16},
                       Case{180, 24, 540}, Case{181, 24, 544}, Case{3, 32, 12}}) {
    const BITMAPINFO info = Header(c.width, 2, c.bits);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr) << c.width;
    BITMAP description{};
    EXPECT_EQ(GetObjectW(section, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidthBytes, c.rowBytes) << c.width;
    EXPECT_EQ(description.bmBitsPixel, c.bits);
    EXPECT_EQ(description.bmBits, bits);
    DeleteObject(section);
  }
}

TEST_F(BitmapTest, DibSectionBitsAndDrawingStayInStep) {
  // 5 x 3 pixels, 24 bits, bottom-up: the first row in memory is the bottom one.
  const BITMAPINFO info = Header(5, 3, 24);
  uint8_t* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(bits, nullptr);
  const int rowBytes = 16;
  // The caller writes red into the top-left pixel and blue into the bottom-right.
  bits[2 * rowBytes + 2] = 0xFF;
  bits[0 * rowBytes + 4 * 3 + 0] = 0xFF;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0xFF));
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
  // Drawing reaches the caller's bits: green into the middle row.
  HBRUSH green = CreateSolidBrush(RGB(0, 0xFF, 0));
  RECT row{0, 1, 5, 2};
  FillRect(dc, &row, green);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(bits[rowBytes + 3 * x + 0], 0);
    EXPECT_EQ(bits[rowBytes + 3 * x + 1], 0xFF);
    EXPECT_EQ(bits[rowBytes + 3 * x + 2], 0);
  }
  EXPECT_EQ(bits[rowBytes + 15], 0);  // padding untouched
  SelectObject(dc, old);
  DeleteObject(green);
  DeleteObject(section);
  DeleteDC(dc);
}

TEST_F(BitmapTest, TopDownSectionsAndDeviceBitmapsFromBits) {
  const BITMAPINFO info = Header(2, -2, 32);
  uint32_t* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  bits[0] = 0x00112233;  // top left
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
  // A 1-bit device bitmap: rows padded to 16 bits, 1 is white.
  const uint8_t monoBits[] = {0xA0, 0x00, 0x40, 0x00};
  HBITMAP mono = CreateBitmap(3, 2, 1, 1, monoBits);
  SelectObject(dc, mono);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0xFF, 0xFF, 0xFF));
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteObject(section);
  DeleteDC(dc);
}

TEST_F(BitmapTest, UnsupportedFormatsAreRefused) {
  BITMAPINFO info = Header(4, 4, 16);
  void* bits = &info;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  info = Header(4, 4, 24);
  info.bmiHeader.biCompression = 1;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  info = Header(40000, 4, 24);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  info = Header(4, 0, 24);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
  BITMAP description{};
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  EXPECT_EQ(GetObjectW(bitmap, 4, &description), 0);  // too small
  EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(GetObjectW(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidth, 3);
  EXPECT_EQ(description.bmHeight, 2);
  EXPECT_EQ(description.bmBits, nullptr);
  DeleteObject(bitmap);
}

TEST_F(BitmapTest, DibSectionPixelsReachAWindowThroughABlit) {
  // As a splash does: pixels written into a section, then copied out.
  const BITMAPINFO info = Header(181, 3, 24);
  uint8_t* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  const int rowBytes = 3 * 181 + 181 % 4;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 181; ++x) {
      uint8_t* pixel = bits + static_cast<size_t>(2 - y) * rowBytes + 3 * x;  // bottom-up
      pixel[0] = static_cast<uint8_t>(x);
      pixel[1] = static_cast<uint8_t>(y);
      pixel[2] = 0x80;
    }
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, section);
  CSurfaceWithDC window(181, 3, 0);
  EXPECT_TRUE(BitBlt(window.dc(), 0, 0, 181, 3, memory, 0, 0, SRCCOPY));
  int wrong = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 181; ++x)
      wrong += window.At(x, y) != (0x800000u | static_cast<uint32_t>(y << 8) | static_cast<uint32_t>(x));
  EXPECT_EQ(wrong, 0);
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
}
