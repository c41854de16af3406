// Reads BMP pictures: a BMP file (14-byte file header, then an info
// header) or a packed device-independent bitmap as resources hold it (the
// info header first). 1, 4 and 8 bits with a colour table, 24 and 32 bits;
// uncompressed only. Every size, count and offset in the headers is
// checked against the bytes there are: a header that lies is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/Surface.h"

// Decodes into picture (rows top down). Answers kBmpOk or a kBmp error word.
[[nodiscard]] DWORD DecodeBmpFile(const uint8_t* data, size_t size, CSurface& picture);
[[nodiscard]] DWORD DecodePackedDib(const uint8_t* data, size_t size, CSurface& picture);

// The picture as a new 32-bit device bitmap, or null when it is refused
// (*error, may be null, gets the reason).
HBITMAP CreateBitmapFromBmpFile(const void* data, size_t size, DWORD* error = nullptr);
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size, DWORD* error = nullptr);
