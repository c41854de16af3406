// The splash: a square top-most picture in the middle of the screen while
// the program starts, kept up for at least 1500 ms. Bitmap 1011 of the
// program (180 x 180, 24 bits) is shown as it is, or enlarged to 360 x 360
// on screens at least 480 pixels wide.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"
#include "platform/gdi/Bitmap.h"

inline constexpr DWORD kSplashMinimumMs = 1500;

// Registers "SplashWnd", shows the window placed for the screen and painted,
// and takes the start tick. Null when the window cannot be made.
HWND CreateSplash(HINSTANCE instance);
// Sleeps for what is left of the minimum time (unsigned tick difference, so
// a wrapping counter still counts), then hides and destroys the window.
void CloseSplash(HWND window);
// How long CloseSplash would sleep at tick `now` for a splash shown at `start`.
DWORD SplashRemainingMs(DWORD start, DWORD now);

LRESULT SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Bytes of one bottom-up 24-bit row of `width` pixels, padded to four.
inline int PaddedRow24(int width) { return 3 * width + width % 4; }

// One entry of an axis's enlargement table: the weight of the current
// source pixel, the weight of the next one (12 fraction bits), and whether
// the source moves on after this target pixel.
struct SScaleStep {
  int w0;
  int w1;
  bool blends;   // the next source pixel takes part
  bool advance;  // the source moves on by one after this pixel
};
std::vector<SScaleStep> BuildScaleTable(int sourceLength, int targetLength);
// Enlarges 24-bit bottom-up pixels into `target` (PaddedRow24(targetWidth)
// x targetHeight bytes); targets smaller than the source are not handled.
void EnlargePixels24(const BYTE* source, int sourceWidth, int sourceHeight, BYTE* target, int targetWidth,
                     int targetHeight);
// A new header for a bottom-up 24-bit picture; the caller deletes it.
BITMAPINFOHEADER* MakeBitmapInfo24(int width, int height);
// A DIB section of the enlarged picture (the caller owns it); *outPixels
// receives its pixels when given. Null when the sizes are not an
// enlargement or the section cannot be made.
HBITMAP ScaleBitmap24(const BYTE* sourcePixels, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                      void** outPixels);
