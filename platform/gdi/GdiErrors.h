// Error words of the drawing layer (the BMP reader's refusals).
#pragma once

#include "platform/Types.h"

inline constexpr DWORD kBmpOk = 0;
inline constexpr DWORD kBmpTooShort = 4500;          // fewer bytes than a header
inline constexpr DWORD kBmpNotBitmap = 4501;         // the file does not start with "BM"
inline constexpr DWORD kBmpFileSizeLies = 4502;      // the file header's size passes the bytes
inline constexpr DWORD kBmpHeaderSizeBad = 4503;     // not a 40, 108 or 124-byte info header
inline constexpr DWORD kBmpDimensionsBad = 4504;     // width, height or planes out of range
inline constexpr DWORD kBmpDepthUnsupported = 4505;  // not 1, 4, 8, 24 or 32 bits
inline constexpr DWORD kBmpCompressed = 4506;        // compression other than BI_RGB
inline constexpr DWORD kBmpColorCountBad = 4507;     // more colours than the depth holds
inline constexpr DWORD kBmpPaletteTruncated = 4508;  // the colour table passes the bytes
inline constexpr DWORD kBmpOffsetBad = 4509;         // pixels start inside the headers or past the end
inline constexpr DWORD kBmpPixelsTruncated = 4510;   // the rows pass the bytes
inline constexpr DWORD kBmpImageSizeLies = 4511;     // the stated image size is below the rows' size
inline constexpr DWORD kBmpOutOfMemory = 4512;       // no room for the bitmap
