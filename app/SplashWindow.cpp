#include "app/SplashWindow.h"

#include <cstring>

#include "platform/Clock.h"
#include "platform/Resource.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr WCHAR kSplashClass[] = u"SplashWnd";
constexpr WORD kSplashPicture = 1011;
constexpr int kPictureSide = 180;
constexpr int kOne = 4096;  // 1 in 12 fraction bits

DWORD g_splashStart = 0;

}  // namespace

DWORD SplashRemainingMs(DWORD start, DWORD now) {
  const DWORD elapsed = now - start;
  return elapsed < kSplashMinimumMs ? kSplashMinimumMs - elapsed : 0;
}

HWND CreateSplash(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_NOCLOSE;
  windowClass.lpfnWndProc = SplashWndProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kSplashClass;
  RegisterClassW(&windowClass);  // a second registration fails harmlessly

  HWND window = CreateWindowExW(0, kSplashClass, nullptr, WS_POPUP, 0, 0, kPictureSide, kPictureSide, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr)
    return nullptr;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int side = screenWidth < 480 ? kPictureSide : 2 * kPictureSide;
  SetWindowPos(window, HWND_TOPMOST, (screenWidth - side) / 2, (screenHeight - side) / 2, side, side, SWP_SHOWWINDOW);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  g_splashStart = GetTickCount();
  return window;
}

void CloseSplash(HWND window) {
  const DWORD rest = SplashRemainingMs(g_splashStart, GetTickCount());
  if (rest != 0)
    Sleep(rest);
  ShowWindow(window, SW_HIDE);
  DestroyWindow(window);
}

LRESULT SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HBITMAP picture = nullptr;
    HMODULE module = reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWL_HINSTANCE));
    if (width >= kPictureSide + 1) {
      HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kSplashPicture), RT_BITMAP);
      const DWORD size = resource != nullptr ? SizeofResource(module, resource) : 0;
      const auto* bytes = resource != nullptr ? static_cast<const BYTE*>(LockResource(LoadResource(module, resource)))
                                              : nullptr;
      DWORD headerSize = 0;
      if (bytes != nullptr && size >= 4)
        std::memcpy(&headerSize, bytes, 4);
      const DWORD pixelBytes = static_cast<DWORD>(PaddedRow24(kPictureSide) * kPictureSide);
      if (bytes != nullptr && headerSize <= size && size - headerSize >= pixelBytes)
        picture = ScaleBitmap24(bytes + headerSize, kPictureSide, kPictureSide, 2 * kPictureSide, 2 * kPictureSide,
                                nullptr);
    } else {
      picture = LoadBitmapW(module, MAKEINTRESOURCEW(kSplashPicture));
    }
    HDC memory = CreateCompatibleDC(dc);
    if (picture != nullptr && memory != nullptr) {
      HGDIOBJ old = SelectObject(memory, picture);
      BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
    }
    EndPaint(window, &paint);
    if (memory != nullptr)
      DeleteDC(memory);
    if (picture != nullptr)
      DeleteObject(picture);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<SScaleStep> BuildScaleTable(int s, int d) {
  std::vector<SScaleStep> table;
  if (s <= 0 || d < s)
    return table;
  table.reserve(static_cast<size_t>(d));
  int a = 0;
  for (int i = 0; i < d; ++i) {
    const int b = a + s;
    if (b > d) {
      table.push_back({(d - a) * kOne / s, (b - d) * kOne / s, true, true});
      a = b - d;
    } else if (b == d) {
      table.push_back({kOne, 0, false, true});
      a = 0;
    } else {
      table.push_back({kOne, 0, false, false});
      a = b;
    }
  }
  return table;
}

void EnlargePixels24(const BYTE* source, int sourceWidth, int sourceHeight, BYTE* target, int targetWidth,
                     int targetHeight) {
  const std::vector<SScaleStep> across = BuildScaleTable(sourceWidth, targetWidth);
  const std::vector<SScaleStep> down = BuildScaleTable(sourceHeight, targetHeight);
  if (across.empty() || down.empty())
    return;
  const int sourceRow = PaddedRow24(sourceWidth);
  const int targetRow = PaddedRow24(targetWidth);
  int sy = 0;
  for (int ty = 0; ty < targetHeight && sy < sourceHeight; ++ty) {
    const SScaleStep& v = down[static_cast<size_t>(ty)];
    const BYTE* row = source + static_cast<ptrdiff_t>(sy) * sourceRow;
    // A blend with the next row past the last one takes the last row again.
    const BYTE* nextRow = sy + 1 < sourceHeight ? row + sourceRow : row;
    BYTE* out = target + static_cast<ptrdiff_t>(ty) * targetRow;
    int sx = 0;
    for (int tx = 0; tx < targetWidth && sx < sourceWidth; ++tx) {
      const SScaleStep& h = across[static_cast<size_t>(tx)];
      const int nx = sx + 1 < sourceWidth ? sx + 1 : sx;
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = static_cast<uint32_t>(row[3 * sx + c]) * static_cast<uint32_t>(h.w0) *
                       static_cast<uint32_t>(v.w0);
        if (h.blends)
          sum += static_cast<uint32_t>(row[3 * nx + c]) * static_cast<uint32_t>(h.w1) * static_cast<uint32_t>(v.w0);
        if (v.blends) {
          sum += static_cast<uint32_t>(nextRow[3 * sx + c]) * static_cast<uint32_t>(h.w0) *
                 static_cast<uint32_t>(v.w1);
          if (h.blends)
            sum += static_cast<uint32_t>(nextRow[3 * nx + c]) * static_cast<uint32_t>(h.w1) *
                   static_cast<uint32_t>(v.w1);
        }
        out[3 * tx + c] = static_cast<BYTE>(sum >> 24);
      }
      if (h.advance)
        ++sx;
    }
    if (v.advance)
      ++sy;
  }
}

BITMAPINFOHEADER* MakeBitmapInfo24(int width, int height) {
  auto* header = new BITMAPINFOHEADER{};
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  header->biCompression = BI_RGB;
  header->biSizeImage = static_cast<DWORD>(PaddedRow24(width) * height);
  return header;
}

HBITMAP ScaleBitmap24(const BYTE* sourcePixels, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                      void** outPixels) {
  if (sourcePixels == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth < sourceWidth ||
      targetHeight < sourceHeight)
    return nullptr;
  std::vector<BYTE> buffer(static_cast<size_t>(PaddedRow24(targetWidth)) * static_cast<size_t>(targetHeight));
  EnlargePixels24(sourcePixels, sourceWidth, sourceHeight, buffer.data(), targetWidth, targetHeight);
  BITMAPINFOHEADER* header = MakeBitmapInfo24(targetWidth, targetHeight);
  BITMAPINFO info{};
  info.bmiHeader = *header;
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section != nullptr && bits != nullptr) {
    std::memcpy(bits, buffer.data(), buffer.size());
    if (outPixels != nullptr)
      *outPixels = bits;
  }
  ReleaseDC(nullptr, screen);
  delete header;
  return section;
}
