#include "platform/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

template <class... Args>
std::u16string Format(const char16_t* format, Args... args) {
  WCHAR buffer[kFormatBufferUnits];
  int count = wsprintfW(buffer, format, args...);
  std::u16string text(buffer);
  EXPECT_EQ(static_cast<size_t>(count), text.size());
  return text;
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text)
    out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

TEST(Format, ConversionsWidthsPrecisionsAndFlags) {
  struct Case {
    std::u16string got;
    const char16_t* expected;
  };
  const Case cases[] = {
      {Format(u"KV_%s%s.dll", u"EN", u"ES"), u"KV_ENES.dll"},
      {Format(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", 0x1A2B3C4Du, 0xBEEFu, 0x12u,
              0xC0u, 0x0Fu, 1u, 0x23u, 0x45u, 0x67u, 0x89u, 0xABu),
       u"{1A2B3C4D-BEEF-0012-C00F-0123456789AB}"},
      {Format(u"%.4d %s", 7, u"casa"), u"0007 casa"},
      {Format(u"%.4d|%.4d|%.0d|%.0d", -7, 123456, 0, 5), u"-0007|123456||5"},
      {Format(u"%5d|%-5d|%05d|%-05d", 42, 42, -42, 42), u"   42|42   |-0042|42   "},
      {Format(u"%08.3d|%3d", 5, 12345), u"     005|12345"},
      {Format(u"%d %d %u %i", INT_MIN, INT_MAX, 4294967295u, -1), u"-2147483648 2147483647 4294967295 -1"},
      {Format(u"%x %X %08x %lx %hd", 255u, 0xABCDEFu, 0xBEEFu, 16u, 9), u"ff ABCDEF 0000beef 10 9"},
      {Format(u"%c%c|%3c|%-3c|", u'\u00D1', u'x', u'a', u'b'), u"\u00D1x|  a|b  |"},
      {Format(u"%.2s|%5s|%-5s|%5.1s|%s", u"abc", u"ab", u"ab", u"xyz", static_cast<LPCWSTR>(nullptr)),
       u"ab|   ab|ab   |    x|(null)"},
      {Format(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 3), u"   1|2  |003"},
      {Format(u"100%% %q %"), u"100% %q %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected) << Narrow(c.expected);
}

TEST(Format, ALongResultIsCutAtTheBuffer) {
  std::u16string long_(3000, u'x');
  WCHAR buffer[kFormatBufferUnits + 8];
  buffer[kFormatBufferUnits] = u'!';
  EXPECT_EQ(wsprintfW(buffer, u"%s", long_.c_str()), kFormatBufferUnits - 1);
  EXPECT_EQ(buffer[kFormatBufferUnits - 1], 0);
  EXPECT_EQ(buffer[kFormatBufferUnits], u'!') << "nothing past the buffer";
  WCHAR small[4];
  EXPECT_EQ(wnsprintfW(small, 4, u"%d", 123456), 3);
  EXPECT_EQ(std::u16string(small), u"123");
  EXPECT_EQ(wnsprintfW(small, 0, u"%d", 1), 0);
}

TEST(Format, ScanningReadsTheFieldsItCan) {
  // The registry form of a class identifier: 11 fields, hexadecimal.
  unsigned data1 = 0, data2 = 0, data3 = 0, bytes[8] = {};
  const char16_t* guid = u"{1a2b3c4d-BEEF-0012-C00F-0123456789AB}";
  const char16_t* pattern = u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}";
  EXPECT_EQ(swscanf(guid, pattern, &data1, &data2, &data3, &bytes[0], &bytes[1], &bytes[2],
                    &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]),
            11);
  EXPECT_EQ(data1, 0x1A2B3C4Du);
  EXPECT_EQ(data2, 0xBEEFu);
  EXPECT_EQ(data3, 0x12u);
  EXPECT_EQ(bytes[0], 0xC0u);
  EXPECT_EQ(bytes[7], 0xABu);
  EXPECT_EQ(swscanf(u"{1a2b3c4d-BEEF-zz12}", pattern, &data1, &data2, &data3, &bytes[0],
                    &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]),
            2);
  EXPECT_EQ(swscanf(u"", pattern, &data1), -1);

  // What each format stores: a number, a word, or a number and a word.
  enum Fields { kNumber, kWord, kBoth };
  struct Case {
    const char16_t* text;
    const char16_t* format;
    Fields fields;
    int stored;
    int number;
    const char16_t* word;
  };
  for (auto [text, format, fields, stored, number, word] : {
           Case{u"0007 casa", u"%d %s", kBoth, 2, 7, u"casa"},
           {u"  -12\tuno dos", u"%d%s", kBoth, 2, -12, u"uno"},
           {u"12345", u"%3d%s", kBoth, 2, 123, u"45"},
           {u"abcdef", u"%3s", kWord, 1, 0, u"abc"},
           {u"x=5", u"x=%d", kNumber, 1, 5, u""},
           {u"y=5", u"x=%d", kNumber, 0, 0, u""},
           {u"n:", u"n:%d", kNumber, -1, 0, u""},
           {u"n:q", u"n:%d", kNumber, 0, 0, u""},
           {u"7 8", u"%*d %d", kNumber, 1, 8, u""},
           {u"0x1F", u"%x", kNumber, 1, 31, u""},
           {u"100% 4", u"100%% %d", kNumber, 1, 4, u""},
       }) {
    int got = 0;
    WCHAR read[16] = {};
    int result = fields == kBoth   ? swscanf(text, format, &got, read)
                 : fields == kWord ? swscanf(text, format, read)
                                   : swscanf(text, format, &got);
    EXPECT_EQ(result, stored) << Narrow(text) << " / " << Narrow(format);
    EXPECT_EQ(got, number) << Narrow(text);
    EXPECT_EQ(std::u16string(read), word) << Narrow(text);
  }

  WCHAR units[3] = {u'-', u'-', u'-'};
  EXPECT_EQ(swscanf(u" ab", u"%2c", units), 1);
  EXPECT_EQ(std::u16string(units, 3), u" a-") << "%c takes blanks and adds no NUL";
  WORD word = 0;
  BYTE byte = 0;
  EXPECT_EQ(swscanf(u"70000 300", u"%hu %hhu", &word, &byte), 2);
  EXPECT_EQ(word, static_cast<WORD>(70000));
  EXPECT_EQ(byte, static_cast<BYTE>(300));
}

}  // namespace
