#include "app/TranslationText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/RangeArray.h"

namespace {

struct SConverted {
  std::u16string text;
  std::vector<std::pair<int, int>> ranges;
};

// The result with its NUL, as the worker hands it over.
SConverted Convert(const std::u16string& result, int marking) {
  std::u16string withNul = result + u'\0';
  std::vector<WCHAR> output(withNul.size(), u'#');
  CRangeArray ranges;
  DWORD n = ConvertTranslationResult(withNul.data(), static_cast<DWORD>(withNul.size()), marking, output.data(),
                                     &ranges);
  SConverted out;
  EXPECT_GE(n, 1u);
  EXPECT_EQ(output[n - 1], 0);
  out.text.assign(output.data(), n - 1);
  for (int32_t i = 0; i < ranges.GetSize(); ++i)
    out.ranges.emplace_back(ranges.GetAt(i).start, ranges.GetAt(i).end);
  return out;
}

using Ranges = std::vector<std::pair<int, int>>;

TEST(TranslationResult, MarkingsOfAnUnknownWord) {
  const std::u16string result = u"A \u2020casa\u2020 B";
  SConverted underline = Convert(result, kMarkUnderline);
  EXPECT_EQ(underline.text, u"A casa B");
  EXPECT_EQ(underline.ranges, (Ranges{{2, 5}}));
  SConverted asterisk = Convert(result, kMarkAsterisk);
  EXPECT_EQ(asterisk.text, u"A *casa B");
  EXPECT_TRUE(asterisk.ranges.empty());
  SConverted brackets = Convert(result, kMarkBrackets);
  EXPECT_EQ(brackets.text, u"A [casa] B");
  EXPECT_TRUE(brackets.ranges.empty());
}

TEST(TranslationResult, RangesOfShortWordsAndOddMarks) {
  struct Case {
    std::u16string result;
    std::u16string text;
    Ranges ranges;
  };
  const Case cases[] = {
      {u"abcd\u2020x\u2020 e", u"abcdx e", {{4, 5}}},               // one letter: not an empty range
      {u"abcd\u2020\u2020 e", u"abcd e", {{4, 3}}},                 // nothing between the marks
      {u"\u0086uno\u0086 y \u2020dos\u2020", u"uno y dos", {{0, 2}, {6, 8}}},  // U+0086 is a mark too
      {u"a \u2020b c", u"a b c", {}},                              // odd: the text stays, no open range
      {u"\u2020a\u2020 \u2020b", u"a b", {{0, 1}}},
  };
  for (const Case& c : cases) {
    SConverted out = Convert(c.result, kMarkUnderline);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.ranges, c.ranges);
  }
  EXPECT_EQ(Convert(u"a \u2020b c", kMarkBrackets).text, u"a [b c");
}

TEST(TranslationResult, HighControlCodesReadAsWindows1252) {
  EXPECT_EQ(Convert(u"\u0080\u0081\u009F\u00E9\u008D", kMarkUnderline).text, u"\u20AC?\u0178\u00E9?");
}

TEST(Cp1252, BothDirections) {
  struct Case {
    WCHAR in;
    WCHAR out;
  };
  for (auto [in, out] : {Case{0x80, 0x20AC}, {0x81, '?'}, {0x8D, '?'}, {0x8F, '?'}, {0x90, '?'}, {0x9D, '?'},
                         {0x86, 0x2020}, {0x9F, 0x0178}, {0x41, 0x41}, {0xE9, 0xE9}, {0x2020, 0x2020}})
    EXPECT_EQ(Cp1252ToUnicodeChar(in), out) << int(in);
  int mapped = 0;
  for (WCHAR b = 0x80; b <= 0x9F; ++b) {
    WCHAR c = Cp1252ToUnicodeChar(b);
    if (c == u'?')
      continue;
    ++mapped;
    EXPECT_EQ(UnicodeToCp1252Char(c), b) << int(c);
  }
  EXPECT_EQ(mapped, 27);
  for (WCHAR c : {WCHAR(0x80), WCHAR(0x9F), WCHAR(0x100), WCHAR(0x3A9)})
    EXPECT_EQ(UnicodeToCp1252Char(c), '?') << int(c);
  EXPECT_EQ(UnicodeToCp1252Char(0x7F), 0x7F);
  EXPECT_EQ(UnicodeToCp1252Char(0xA0), 0xA0);
  EXPECT_EQ(UnicodeToCp1252Char(0xFF), 0xFF);
}

TEST(Utf8Decoder, SequencesItTakesAndOnesItStopsAt) {
  struct Case {
    const char* bytes;
    int answer;
    std::u16string text;
  };
  const Case cases[] = {
      {"abc", 1, u"abc"},
      {"\xC3\xA9t\xC3\xA9", 1, u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", 1, u"\u20AC"},
      {"\xED\x9F\xBF", 1, u"\uD7FF"},
      {"\xEF\xBF\xBD", 1, u"\uFFFD"},
      {"\xF0\x9F\x98\x80", 0, u""},
      {"a\xC1\x81", 0, u"a"},       // overlong two-byte form
      {"a\xE0\x80\x80", 0, u"a"},   // overlong three-byte form
      {"a\xED\xA0\x80", 0, u"a"},   // a surrogate
      {"a\xC3", 0, u"a"},           // cut short by the NUL
      {"a\xE2\x82", 0, u"a"},
      {"ab\x80", 0, u"ab"},
  };
  for (const Case& c : cases) {
    WCHAR out[16];
    for (WCHAR& w : out)
      w = u'#';
    EXPECT_EQ(DecodeUtf8(c.bytes, out), c.answer) << c.bytes;
    EXPECT_EQ(std::u16string(out), c.text) << c.bytes;
  }
}

}  // namespace
