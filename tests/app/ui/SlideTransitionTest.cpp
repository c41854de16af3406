#include "app/ui/SlideTransition.h"

#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "tests/platform/user/UserFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr int kWidth = 200;
constexpr int kHeight = 40;

// A 32-bit memory picture whose first half (across, or down when
// `vertical`) has one colour and whose second half another.
class CPicture {
public:
  CPicture(COLORREF first, COLORREF second, bool vertical = false) {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    m_previous = SelectObject(m_dc, m_bitmap);
    RECT a = vertical ? RECT{0, 0, kWidth, kHeight / 2} : RECT{0, 0, kWidth / 2, kHeight};
    RECT b = vertical ? RECT{0, kHeight / 2, kWidth, kHeight} : RECT{kWidth / 2, 0, kWidth, kHeight};
    Fill(a, first);
    Fill(b, second);
  }
  ~CPicture() {
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC Dc() const { return m_dc; }
  COLORREF At(int x, int y = 0) const { return GetPixel(m_dc, x, y); }

private:
  void Fill(const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(m_dc, &rect, brush);
    DeleteObject(brush);
  }
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
};

void ForTheTipArea(CSlideTransition& slide) {
  slide.m_interval = 15;
  slide.m_step = kWidth / 10;
}

}  // namespace

TEST(CSlideTransition, TenStepsAcrossTheAreaTheTenthDone) {
  CPicture target(kRed, kGreen);
  CPicture next(kBlue, kYellow);
  CSlideTransition slide;
  ForTheTipArea(slide);
  slide.Prepare(target.Dc(), next.Dc(), kWidth, kHeight, kWidth, true);
  for (int i = 1; i < 10; ++i) {
    EXPECT_FALSE(slide.Step()) << i;
    EXPECT_TRUE(slide.NeedsDrawing());
    EXPECT_EQ(slide.Offset(), 20 * i);
  }
  EXPECT_TRUE(slide.Step());
  EXPECT_EQ(slide.Offset(), kWidth);
}

TEST(CSlideTransition, HalfwayLeftAndRight) {
  struct Case {
    int distance;
    COLORREF left, right;  // the target's two halves at offset 100
  };
  // To the left the old right half moves into the left and the new
  // picture's left half follows; to the right the old left half moves right
  // and the new picture's right half comes in before it.
  for (const Case c : {Case{kWidth, kGreen, kBlue}, Case{-kWidth, kYellow, kRed}}) {
    CPicture target(kRed, kGreen);
    CPicture next(kBlue, kYellow);
    CSlideTransition slide;
    ForTheTipArea(slide);
    slide.Prepare(target.Dc(), next.Dc(), kWidth, kHeight, c.distance, true);
    for (int i = 0; i < 5; ++i)
      ASSERT_FALSE(slide.Step());
    EXPECT_EQ(slide.Draw(target.Dc()), 1);
    EXPECT_FALSE(slide.NeedsDrawing());
    EXPECT_EQ(target.At(0), c.left) << c.distance;
    EXPECT_EQ(target.At(99), c.left) << c.distance;
    EXPECT_EQ(target.At(100), c.right) << c.distance;
    EXPECT_EQ(target.At(199), c.right) << c.distance;
  }
}

TEST(CSlideTransition, HalfwayUpAndDown) {
  for (const int distance : {kHeight, -kHeight}) {
    CPicture target(kRed, kGreen, true);
    CPicture next(kBlue, kYellow, true);
    CSlideTransition slide;
    slide.m_step = kHeight / 2;
    slide.Prepare(target.Dc(), next.Dc(), kWidth, kHeight, distance, false);
    ASSERT_FALSE(slide.Step());
    ASSERT_EQ(slide.Draw(target.Dc()), 1);
    EXPECT_EQ(target.At(5, 0), distance > 0 ? kGreen : kYellow) << distance;
    EXPECT_EQ(target.At(5, kHeight - 1), distance > 0 ? kBlue : kRed) << distance;
  }
}

TEST(CSlideTransition, OvershootIsKeptAndLimitedWhenDrawn) {
  CPicture target(kRed, kGreen);
  CPicture next(kBlue, kYellow);
  CSlideTransition slide;
  slide.m_step = 20;
  slide.Prepare(target.Dc(), next.Dc(), kWidth, kHeight, 50, true);
  EXPECT_FALSE(slide.Step());
  EXPECT_FALSE(slide.Step());
  EXPECT_TRUE(slide.Step());
  EXPECT_EQ(slide.Offset(), 60);
  EXPECT_EQ(slide.Draw(target.Dc()), 1);
  EXPECT_EQ(slide.Offset(), 50);
  // The old picture's first 50 columns went out on the left.
  EXPECT_EQ(target.At(0), kRed);
  EXPECT_EQ(target.At(49), kRed);
  EXPECT_EQ(target.At(50), kGreen);
  EXPECT_EQ(target.At(149), kGreen);
  EXPECT_EQ(target.At(150), kBlue);
}

TEST(CSlideTransition, DistanceZeroIsDoneAtOnceAndDrawsTheOldPicture) {
  CPicture target(kRed, kGreen);
  CPicture next(kBlue, kYellow);
  CSlideTransition slide;
  slide.m_step = 20;
  slide.Prepare(target.Dc(), next.Dc(), kWidth, kHeight, 0, true);
  EXPECT_TRUE(slide.Step());
  EXPECT_EQ(slide.Draw(target.Dc()), 1);
  EXPECT_EQ(slide.Offset(), 0);
  EXPECT_EQ(target.At(0), kRed);
  EXPECT_EQ(target.At(199), kGreen);
}

class CSlideTransitionTimer : public UserTest {};

TEST_F(CSlideTransitionTimer, StartRunsTheTimerAndStopEndsIt) {
  HWND window = Make(u"w", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 100);
  HDC dc = GetDC(window);
  CPicture next(kBlue, kYellow);
  CSlideTransition slide;
  ForTheTipArea(slide);
  slide.Prepare(dc, next.Dc(), kWidth, kHeight, kWidth, true);
  slide.Start(window);
  EXPECT_TRUE(slide.Running());
  ASSERT_FALSE(slide.Step());
  slide.Stop(window);
  EXPECT_FALSE(slide.Running());
  EXPECT_FALSE(slide.HasPictures());
  EXPECT_EQ(slide.Offset(), 0);
  EXPECT_EQ(slide.Distance(), 0);
  EXPECT_FALSE(slide.NeedsDrawing());
  EXPECT_FALSE(KillTimer(window, kSlideTimer));  // Stop killed it
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(CSlideTransitionTimer, WithoutPicturesNothingRuns) {
  HWND window = Make(u"w", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 100);
  HDC dc = GetDC(window);
  CSlideTransition slide;
  ForTheTipArea(slide);
  slide.Prepare(dc, dc, -1, kHeight, kWidth, true);  // no bitmap of that size
  EXPECT_FALSE(slide.HasPictures());
  slide.Start(window);
  EXPECT_FALSE(slide.Running());
  EXPECT_FALSE(KillTimer(window, kSlideTimer));
  EXPECT_TRUE(slide.Step());
  EXPECT_EQ(slide.Draw(dc), 0);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}
