#include "platform/gdi/DrawText.h"

#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

// DejaVu Sans at 14 pixels: lines 16 high, "Translate" 67 wide.
class CTahoma14 {
public:
  explicit CTahoma14(HDC dc) : m_dc(dc), m_font(CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma")) {
    m_old = SelectObject(dc, m_font);
  }
  ~CTahoma14() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  CTahoma14(const CTahoma14&) = delete;
  CTahoma14& operator=(const CTahoma14&) = delete;

private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

int Width(HDC dc, const char16_t* text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
  return size.cx;
}

}  // namespace

class DrawTextTest : public GdiTest {};

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndWraps) {
  HDC dc = CreateCompatibleDC(nullptr);
  CTahoma14 font(dc);
  struct Case {
    const char16_t* text;
    UINT format;
    LONG width;  // of the rectangle given
    RECT expected;
    int answer;
  };
  const int translateThe = Width(dc, u"Translate the");
  const Case cases[] = {
      {u"Translate", DT_SINGLELINE, 10, {5, 5, 72, 21}, 16},
      {u"Translate\r\nthe\ntext", 0, 200, {5, 5, 72, 53}, 48},
      {u"Translate the text", DT_WORDBREAK, 100, {5, 5, 5 + translateThe, 37}, 32},
      {u"Translate the text", DT_WORDBREAK, 40, {5, 5, 72, 53}, 48},  // a word wider than the line stays whole
      {u"Translate the text", DT_WORDBREAK | DT_SINGLELINE, 60, {5, 5, 5 + Width(dc, u"Translate the text"), 21}, 16},
      {u"a\r\n\r\nb", 0, 100, {5, 5, 5 + Width(dc, u"a"), 53}, 48},
      {u"&Translate", DT_SINGLELINE, 100, {5, 5, 72, 21}, 16},
      {u"&Translate", DT_SINGLELINE | DT_NOPREFIX, 100, {5, 5, 5 + Width(dc, u"&Translate"), 21}, 16},
      {u"a && b", DT_SINGLELINE, 100, {5, 5, 5 + Width(dc, u"a & b"), 21}, 16},
  };
  for (const Case& c : cases) {
    RECT r{5, 5, 5 + c.width, 500};
    EXPECT_EQ(DrawTextW(dc, c.text, -1, &r, c.format | DT_CALCRECT), c.answer) << Describe(c.expected);
    EXPECT_TRUE(SameRect(r, c.expected)) << Describe(r) << " for " << Describe(c.expected);
  }
  DeleteDC(dc);
}

TEST_F(DrawTextTest, AlignmentPlacesTheText) {
  struct Case {
    UINT format;
    LONG left;  // of the ink, at least
    LONG right; // of the ink, at most
    int answer;
  };
  // A box of 100 x 40 at (10, 10); "Translate" is 67 x 16.
  const Case cases[] = {
      {DT_LEFT | DT_SINGLELINE, 10, 10 + 67, 16},
      {DT_CENTER | DT_SINGLELINE, 10 + 16, 10 + 16 + 67, 16},
      {DT_RIGHT | DT_SINGLELINE, 10 + 33, 110, 16},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10 + 16, 10 + 16 + 67, 12 + 16},
      {DT_BOTTOM | DT_SINGLELINE, 10, 10 + 67, 24 + 16},
  };
  for (const Case& c : cases) {
    CSurfaceWithDC target(130, 60, 0xFFFFFF);
    CTahoma14 font(target.dc());
    RECT box{10, 10, 110, 50};
    EXPECT_EQ(DrawTextW(target.dc(), u"Translate", 9, &box, c.format), c.answer) << c.format;
    const RECT ink = InkBounds(target.surface(), 0xFFFFFF);
    // A glyph's shading may start one pixel before its pen position.
    EXPECT_GE(ink.left, c.left - 1) << c.format;
    EXPECT_LE(ink.right, c.right + 1) << c.format;
    EXPECT_LE(ink.left, c.left + 2) << c.format;
    const int cellTop = 10 + c.answer - 16;
    EXPECT_GE(ink.top, cellTop) << c.format;
    EXPECT_LE(ink.bottom, cellTop + 16) << c.format;
  }
}

TEST_F(DrawTextTest, TextIsClippedUnlessNoClip) {
  for (UINT noClip : {0u, DT_NOCLIP}) {
    CSurfaceWithDC target(100, 30, 0xFFFFFF);
    CTahoma14 font(target.dc());
    RECT box{0, 0, 20, 30};
    DrawTextW(target.dc(), u"Translate", -1, &box, DT_SINGLELINE | noClip);
    const RECT ink = InkBounds(target.surface(), 0xFFFFFF);
    if (noClip)
      EXPECT_GT(ink.right, 60);
    else
      EXPECT_LE(ink.right, 20);
  }
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
  CSurfaceWithDC target(100, 20, 0xFFFFFF);
  CTahoma14 font(target.dc());
  RECT box{0, 0, 100, 20};
  DrawTextW(target.dc(), u"T&ranslate", -1, &box, DT_SINGLELINE);
  const int start = Width(target.dc(), u"T");
  const int end = Width(target.dc(), u"Tr");
  // Row 14 (one below the baseline) is black under the 'r' only.
  for (int x = 0; x < 70; ++x)
    EXPECT_EQ(target.At(x, 14) == 0, x >= start && x < end) << x;
  EXPECT_EQ(DrawTextW(target.dc(), nullptr, 1, &box, 0), 0);
  EXPECT_EQ(DrawTextW(target.dc(), u"x", 1, nullptr, 0), 0);
}
