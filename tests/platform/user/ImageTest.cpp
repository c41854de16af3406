// Pictures from the program's resources and from .bmp files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

SIZE SizeOf(HGDIOBJ bitmap) {
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof(info), &info) == 0)
    return SIZE{-1, -1};
  return SIZE{info.bmWidth, info.bmHeight};
}

std::vector<COLORREF> Pixels(HBITMAP bitmap) {
  const SIZE size = SizeOf(bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<COLORREF> out;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      out.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

constexpr WORD kBitmap = 2001;
constexpr WORD kIcon = 2002;

}  // namespace

TEST(Image, ABitmapResourceLoadsAsItsPicture) {
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kBitmap));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(SizeOf(bitmap).cx, 2);
  EXPECT_EQ(SizeOf(bitmap).cy, 1);
  const std::vector<COLORREF> pixels = Pixels(bitmap);
  EXPECT_NE(pixels[0], pixels[1]);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(2999)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(Image, AFileAndTheResourceGiveTheSamePixelsAndSizesStretch) {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kBitmap), RT_BITMAP);
  ASSERT_NE(resource, nullptr);
  const auto* dib = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
  const DWORD dibSize = SizeofResource(nullptr, resource);
  // A BMP file is the packed picture behind a 14-byte file header.
  std::vector<uint8_t> file;
  Put16(file, 0x4D42);
  Put32(file, 14 + dibSize);
  Put32(file, 0);
  const uint32_t infoSize = dib[0] | dib[1] << 8;
  Put32(file, 14 + infoSize);
  file.insert(file.end(), dib, dib + dibSize);
  const std::string posix = testing::TempDir() + "image-test-two.bmp";
  FILE* out = std::fopen(posix.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  std::u16string device;
  for (char c : posix)
    device.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));

  HBITMAP fromResource = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kBitmap));
  auto* fromFile = static_cast<HBITMAP>(LoadImageW(nullptr, device.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(Pixels(fromFile), Pixels(fromResource));
  auto* stretched =
      static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(kBitmap), IMAGE_BITMAP, 4, 3, LR_DEFAULTCOLOR));
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(SizeOf(stretched).cx, 4);
  EXPECT_EQ(SizeOf(stretched).cy, 3);
  EXPECT_EQ(Pixels(stretched)[0], Pixels(fromResource)[0]);
  EXPECT_EQ(Pixels(stretched)[3], Pixels(fromResource)[1]);
  DeleteObject(stretched);
  DeleteObject(fromFile);
  DeleteObject(fromResource);

  // A file that is not a picture, a missing file, a type that is none.
  out = std::fopen(posix.c_str(), "wb");
  std::fwrite("BMnot a picture", 1, 15, out);
  std::fclose(out);
  EXPECT_EQ(LoadImageW(nullptr, device.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  std::remove(posix.c_str());
  EXPECT_EQ(LoadImageW(nullptr, device.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(kBitmap), 7, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Image, IconsAndCursorsAreBitmapsAndTheSystemOnesStay) {
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SizeOf(reinterpret_cast<HBITMAP>(icon)).cx, 2);
  EXPECT_TRUE(DestroyIcon(icon));
  auto* sized = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(SizeOf(sized).cx, GetSystemMetrics(SM_CXICON));
  DeleteObject(sized);

  HICON application = LoadIconW(nullptr, IDI_APPLICATION);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(arrow, application);
  EXPECT_TRUE(DestroyIcon(application));
  EXPECT_EQ(SizeOf(reinterpret_cast<HBITMAP>(LoadIconW(nullptr, IDI_APPLICATION))).cx, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(2998)), nullptr);
}

TEST(Image, SetCursorKeepsTheShapeAndAnswersTheOneBefore) {
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  const HCURSOR before = SetCursor(wait);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_EQ(GetCursor(), nullptr);
  SetCursor(before);
}
