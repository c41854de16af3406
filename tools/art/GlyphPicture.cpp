#include "tools/art/GlyphPicture.h"

#include "platform/gdi/Gdi.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

bool DrawGlyphBmp(char16_t character, int pixelHeight, int width, int height, std::vector<uint8_t>& bmp) {
  if (width <= 0 || height <= 0 || pixelHeight <= 0)
    return false;
  CSurface surface(width, height, 0x00FFFFFF);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, width, height});
  HFONT font = CreateFontW(-pixelHeight, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  if (dc == nullptr || font == nullptr) {
    if (dc != nullptr)
      DeleteSurfaceDC(dc);
    return false;
  }
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, 0x000000);
  SetBkMode(dc, TRANSPARENT);
  RECT box{0, 0, width, height};
  const char16_t text[2] = {character, 0};
  DrawTextW(dc, text, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteSurfaceDC(dc);

  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  bmp.clear();
  bmp.push_back('B');
  bmp.push_back('M');
  Put32(bmp, 54 + pixelBytes);
  Put32(bmp, 0);
  Put32(bmp, 54);
  Put32(bmp, 40);
  Put32(bmp, static_cast<uint32_t>(width));
  Put32(bmp, static_cast<uint32_t>(height));
  Put16(bmp, 1);
  Put16(bmp, 24);
  Put32(bmp, 0);
  Put32(bmp, pixelBytes);
  Put32(bmp, 2835);
  Put32(bmp, 2835);
  Put32(bmp, 0);
  Put32(bmp, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = surface.Pixel(x, y);
      bmp.push_back(static_cast<uint8_t>(pixel));
      bmp.push_back(static_cast<uint8_t>(pixel >> 8));
      bmp.push_back(static_cast<uint8_t>(pixel >> 16));
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad)
      bmp.push_back(0);
  }
  return true;
}
