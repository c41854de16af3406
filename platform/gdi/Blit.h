// Block transfers with raster operations: the destination, a source block
// and the destination context's brush as pattern, combined bit by bit by
// any of the 256 ternary operations. Transfers are clipped to the
// destination's clip and to the source surface; a negative width or height
// is an empty operation. Between a monochrome and a colour surface, a
// source pixel equal to the source context's background colour becomes
// white (into monochrome), and white becomes the destination's background
// colour and black its text colour (from monochrome).
#pragma once

#include "platform/Types.h"

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// The result of a raster operation on pattern, source and destination
// pixels (xRGB), bit by bit.
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t destination);
// The operation reads the source.
bool RopUsesSource(DWORD rop);

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Nearest pixel: each target pixel takes the source pixel under its centre.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// A stretched copy that leaves out source pixels of the transparent colour.
// The source is a device context or a bitmap.
BOOL TransparentImage(HDC destination, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparent);
