#include "platform/controls/EditText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every unit as wide as its value modulo 7, plus one; tabs every 32.
class CFakeMeasure final : public CEditMeasure {
public:
  int Advance(char16_t unit) override { return unit % 7 + 1; }
  int TabWidth() override { return 32; }
};

int Brute(const std::u16string& text, int start, int end) {
  int x = 0;
  for (int i = start; i < end; ++i)
    x += text[static_cast<size_t>(i)] == u'\t' ? 32 - x % 32 : text[static_cast<size_t>(i)] % 7 + 1;
  return x;
}

// Random edits of a text with long lines, tabs and breaks keep the line
// table and the measures what a layout from nothing gives.
TEST(EditTextTest, EditsKeepTheLayoutAFreshOneGives) {
  CFakeMeasure measure;
  std::mt19937 random(7);
  const std::u16string alphabet = u"abcdefgh      \t\r\n\u00F1";
  auto text = [&](size_t length) {
    std::u16string out;
    for (size_t i = 0; i < length; ++i)
      out += alphabet[random() % alphabet.size()];
    return out;
  };
  for (int wrap : {0, 90, 400}) {
    SCOPED_TRACE(wrap);
    CEditText edited(measure);
    edited.SetWrapWidth(wrap);
    std::u16string start = text(3000);
    start += std::u16string(9000, u'x');  // one long run to mark
    edited.SetText(start);
    for (int step = 0; step < 300; ++step) {
      const int from = static_cast<int>(random() % static_cast<unsigned>(edited.Length() + 1));
      const int to = std::min(edited.Length(), from + static_cast<int>(random() % 5));
      edited.Replace(from, to, text(random() % 4));
      // Probe a long line's far end now and then, so marks exist.
      const int probe = static_cast<int>(random() % static_cast<unsigned>(edited.Length() + 1));
      const int line = edited.LineOf(probe);
      const SEditLine& l = edited.Line(line);
      ASSERT_EQ(edited.XInLine(line, probe),
                Brute(edited.Text(), l.start, std::min(probe, l.start + l.length)));
    }
    CEditText fresh(measure);
    fresh.SetWrapWidth(wrap);
    fresh.SetText(edited.Text());
    ASSERT_EQ(fresh.LineCount(), edited.LineCount());
    for (int i = 0; i < fresh.LineCount(); ++i) {
      EXPECT_EQ(fresh.Line(i).start, edited.Line(i).start) << i;
      EXPECT_EQ(fresh.Line(i).length, edited.Line(i).length) << i;
      EXPECT_EQ(fresh.Line(i).breakLength, edited.Line(i).breakLength) << i;
      EXPECT_EQ(fresh.Line(i).width, edited.Line(i).width) << i;
      if (wrap > 0 && fresh.Line(i).breakLength == 0 && i + 1 < fresh.LineCount()) {
        EXPECT_GE(fresh.Line(i).length, 1) << i;
      }
    }
    // Positions at x answer the character whose middle is past x.
    for (int i = 0; i < fresh.LineCount(); i += 7) {
      const SEditLine& l = edited.Line(i);
      for (int p = l.start; p < l.start + l.length; p += 997) {
        const int x = Brute(edited.Text(), l.start, p);
        EXPECT_EQ(edited.PositionAtX(i, x), p) << i << " " << p;
      }
    }
  }
}

TEST(EditTextTest, HardBreaksAndTheEmptyLastLine) {
  CFakeMeasure measure;
  CEditText text(measure);
  text.SetText(u"ab\r\n\r\ncd\r\n");
  ASSERT_EQ(text.LineCount(), 4);
  EXPECT_EQ(text.Line(1).start, 4);
  EXPECT_EQ(text.Line(1).length, 0);
  EXPECT_EQ(text.Line(3).start, 10);
  EXPECT_EQ(text.LineOf(10), 3);
  EXPECT_EQ(text.LineOf(99), 3);
  EXPECT_EQ(text.LineOf(3), 0);  // between CR and LF: the line it ends
  // A lone CR or LF is an ordinary character.
  text.SetText(u"a\rb\nc");
  EXPECT_EQ(text.LineCount(), 1);
}

}  // namespace
