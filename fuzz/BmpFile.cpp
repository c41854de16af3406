// The BMP reader: a file with its file header and the packed form a bitmap
// resource holds, each decoded and, when accepted, drawn once.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22))
    return 0;
  for (bool packed : {false, true}) {
    DWORD error = 0;
    HBITMAP bitmap = packed ? CreateBitmapFromPackedDib(data, size, &error) : CreateBitmapFromBmpFile(data, size, &error);
    fuzz::Check((bitmap != nullptr) == (error == kBmpOk), "a bitmap exactly when the reader says yes");
    if (!bitmap)
      continue;
    BITMAP description{};
    fuzz::Check(GetObjectW(bitmap, sizeof description, &description) == static_cast<int>(sizeof description),
                "an accepted bitmap describes itself");
    fuzz::Check(description.bmWidth > 0 && description.bmHeight > 0, "an accepted bitmap has pixels");
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    CSurface target(16, 16);
    HDC dc = CreateSurfaceDC(&target, POINT{0, 0}, RECT{0, 0, 16, 16});
    StretchBlt(dc, 0, 0, 16, 16, source, 0, 0, description.bmWidth, description.bmHeight, SRCCOPY);
    DeleteSurfaceDC(dc);
    SelectObject(source, old);
    DeleteDC(source);
    fuzz::Check(DeleteObject(bitmap) == TRUE, "an accepted bitmap can be deleted");
  }
  return 0;
}
