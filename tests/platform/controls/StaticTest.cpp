// STATIC on the headless screen: the parent's colours, text alignment,
// pictures and taps.
#include <string>

#include "platform/user/Image.h"
#include "tests/platform/controls/ControlsFixture.h"

namespace {

class StaticTest : public ControlsTest {
protected:
  StaticTest() {
    m_parent = Make(u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    g_log.answer = [this](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& answer) {
      if (window != m_parent)
        return false;
      if (message == WM_COMMAND)
        m_commands.push_back(wParam);
      if (message == WM_CTLCOLORSTATIC && m_brush != nullptr) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0xFF, 0xFF, 0xFF));
        answer = reinterpret_cast<LRESULT>(m_brush);
        return true;
      }
      return false;
    };
  }
  ~StaticTest() override {
    RunThreadEndHooks();
    if (m_brush != nullptr)
      DeleteObject(m_brush);
  }
  HWND MakeStatic(LPCWSTR text, DWORD style, int x, int y, int w, int h, int id = 1) {
    return CreateWindowExW(0, u"STATIC", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
  }
  // The leftmost and rightmost columns of the static that are not its
  // background (the colour of its bottom-right corner).
  std::pair<int, int> InkColumns(HWND window) {
    const CSurface screen = Screen().Composite();
    RECT rect{};
    GetWindowRect(window, &rect);
    const uint32_t background = screen.Pixel(rect.right - 1, rect.bottom - 1);
    int first = -1, last = -1;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (screen.Pixel(x, y) != background) {
          if (first < 0 || x - rect.left < first)
            first = x - rect.left;
          last = std::max(last, static_cast<int>(x - rect.left));
        }
    return {first, last};
  }
  HWND m_parent = nullptr;
  HBRUSH m_brush = nullptr;
  std::vector<WPARAM> m_commands;
};

TEST_F(StaticTest, TextIsAlignedByItsStyleInTheParentsColours) {
  m_brush = CreateSolidBrush(RGB(0x00, 0x00, 0x80));
  HWND left = MakeStatic(u"Long", SS_LEFT, 10, 10, 100, 16, 1);
  HWND center = MakeStatic(u"Long", SS_CENTER, 10, 30, 100, 16, 2);
  HWND right = MakeStatic(u"Long", SS_RIGHT, 10, 50, 100, 16, 3);
  UpdateWindow(m_parent);
  Pump();
  RECT rect{};
  GetWindowRect(left, &rect);
  EXPECT_EQ(Screen().ScreenPixel(rect.right - 1, rect.bottom - 1), RGB(0x00, 0x00, 0x80));
  const auto l = InkColumns(left);
  const auto c = InkColumns(center);
  const auto r = InkColumns(right);
  ASSERT_GE(l.first, 0);
  EXPECT_LT(l.first, 3);
  EXPECT_GT(r.second, 96);
  const int width = l.second - l.first;
  EXPECT_EQ(c.second - c.first, width);
  EXPECT_NEAR(c.first, (100 - width) / 2, 2);
  // A new text paints again.
  SetWindowTextW(right, u"L");
  UpdateWindow(right);
  const auto shorter = InkColumns(right);
  EXPECT_LT(shorter.second - shorter.first, width);
  EXPECT_GT(shorter.second, 96);
}

TEST_F(StaticTest, ABitmapStaticShowsThePictureItIsGivenAndTakesItsSize) {
  HWND picture = MakeStatic(u"", SS_BITMAP, 20, 20, 5, 5);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 9);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 12, 9};
  HBRUSH red = CreateSolidBrush(RGB(0xC0, 0x00, 0x00));
  FillRect(memory, &all, red);
  SelectObject(memory, old);
  DeleteDC(memory);
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  RECT client{};
  GetClientRect(picture, &client);
  EXPECT_EQ(client.right, 12);
  EXPECT_EQ(client.bottom, 9);
  UpdateWindow(picture);
  EXPECT_EQ(Screen().ScreenPixel(20 + 11, 20 + 8), RGB(0xC0, 0x00, 0x00));
  // The caller keeps owning it: the static gives the old one back.
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  // A text static has no picture.
  HWND text = MakeStatic(u"x", SS_LEFT, 0, 0, 10, 10, 2);
  EXPECT_EQ(SendMessageW(text, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  EXPECT_EQ(SendMessageW(text, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  DestroyWindow(picture);
  DeleteObject(bitmap);
  DeleteObject(red);
}

TEST_F(StaticTest, ABitmapStaticOfATemplateLoadsTheBitmapItsTextNumbers) {
  HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(704), m_parent, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HWND picture = GetDlgItem(dialog, 30);
  const auto image = reinterpret_cast<HGDIOBJ>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(image, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectW(image, sizeof info, &info), 0);
  RECT client{};
  GetClientRect(picture, &client);
  EXPECT_EQ(client.right, info.bmWidth);
  EXPECT_EQ(client.bottom, info.bmHeight);
  EXPECT_EQ(GetWindowTextLengthW(picture), 0);
  DestroyWindow(dialog);
}

TEST_F(StaticTest, OnlyANotifyingStaticTellsItsParentOfATap) {
  HWND quiet = MakeStatic(u"Quiet", SS_LEFT, 10, 10, 60, 16, 21);
  HWND loud = MakeStatic(u"Loud", SS_LEFT | SS_NOTIFY, 10, 40, 60, 16, 22);
  TapOn(quiet);
  TapOn(loud);
  Pump();
  ASSERT_EQ(m_commands.size(), 1u);
  EXPECT_EQ(m_commands[0], MAKEWPARAM(22, STN_CLICKED));
  EXPECT_EQ(SendMessageW(loud, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
