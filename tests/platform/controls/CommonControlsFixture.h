// What the common control tests share: the classes registered, a parent
// window, picture strips made in memory and pixel reads.
#pragma once

#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ImageList.h"
#include "tests/platform/controls/ControlsFixture.h"

inline constexpr COLORREF kMaskColour = RGB(255, 0, 255);

class CommonControlsTest : public ControlsTest {
protected:
  CommonControlsTest() {
    const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES |
                                                                    ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    m_parent = Make(u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    Pump();
  }
  ~CommonControlsTest() override {
    DestroyWindow(m_parent);
    for (HIMAGELIST list : m_lists)
      ImageList_Destroy(list);
    UninitCommonControls();
  }

  // A strip of `count` square pictures of `size` pixels: picture i is
  // colours[i] framed by a `frame`-pixel border of the mask colour.
  static HBITMAP Strip(int size, const std::vector<COLORREF>& colours, int frame = 2) {
    const int count = static_cast<int>(colours.size());
    std::vector<uint32_t> bits(static_cast<size_t>(size * count * size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size * count; ++x) {
        const int i = x / size;
        const int cx = x % size;
        const bool border = cx < frame || cx >= size - frame || y < frame || y >= size - frame;
        const COLORREF c = border ? kMaskColour : colours[static_cast<size_t>(i)];
        bits[static_cast<size_t>(y * size * count + x)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      }
    return CreateBitmap(size * count, size, 1, 32, bits.data());
  }
  // A masked list of such pictures, destroyed with the test.
  HIMAGELIST MaskedList(int size, const std::vector<COLORREF>& colours) {
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8);
    HBITMAP strip = Strip(size, colours);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMaskColour), 0);
    DeleteObject(strip);
    m_lists.push_back(list);
    return list;
  }
  // The screen's pixel at a point of the window's client area.
  COLORREF ClientPixel(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    return Screen().ScreenPixel(at.x, at.y);
  }
  void TapClient(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    Screen().Tap(at);
    Pump();
  }
  static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window, message, wParam, lParam);
  }
  // The WM_COMMAND (or other) messages the parent got, as their wParam.
  std::vector<WPARAM> ParentGot(UINT message) const {
    std::vector<WPARAM> out;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_parent && entry.message == message)
        out.push_back(entry.wParam);
    return out;
  }

  HWND m_parent = nullptr;
  std::vector<HIMAGELIST> m_lists;
};
