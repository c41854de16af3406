#include "engine/base/PoolString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/WideString.h"

namespace {

std::string Text(const CPoolString& s) {
  return s.GetText();
}

TEST(CPoolString, EmptyFormsAreNullHandles) {
  for (const CPoolString& s : {CPoolString(), CPoolString(""), CPoolString(nullptr),
                               CPoolString('\0', 5), CPoolString('\0'), CPoolString('a', 0)}) {
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_STREQ(s.GetText(), "");
  }
  EXPECT_EQ(CPoolString::GetEmptyPoolString()->GetLength(), 0u);
  EXPECT_EQ(Text(CPoolString('x', 3)), "xxx");
  EXPECT_EQ(Text(CPoolString('x')), "x");
}

TEST(CPoolString, CopySharesBufferUntilWrite) {
  CPoolString original("word");
  CPoolString copy(original);
  CPoolString assigned;
  assigned.Copy(original);
  EXPECT_EQ(copy.GetText(), original.GetText());
  EXPECT_EQ(assigned.GetText(), original.GetText());

  copy.AppendChar('s');
  assigned.SetCharAt(0, 'c');
  CPoolString upper(original);
  upper.MakeUpper();
  CPoolString trimmed(original);
  trimmed.Delete(0, 1);
  CPoolString cut(original);
  cut.SetLength(2);
  EXPECT_EQ(Text(cut), "wo");
  EXPECT_EQ(Text(original), "word");
  EXPECT_EQ(Text(copy), "words");
  EXPECT_EQ(Text(assigned), "cord");
  EXPECT_EQ(Text(upper), "WORD");
  EXPECT_EQ(Text(trimmed), "ord");

  original = original;
  EXPECT_EQ(Text(original), "word");
}

TEST(CPoolString, CharacterAccess) {
  CPoolString s("ab\xE9");
  EXPECT_EQ(s.CharAt(0), 'a');
  EXPECT_EQ(s.CharAt(2), static_cast<signed char>(0xE9));
  EXPECT_LT(s.CharAt(2), 0) << "bytes 128 to 255 come back negative";
  EXPECT_EQ(s.CharAt(3), 0);
  EXPECT_EQ(CPoolString().CharAt(0), 0);

  EXPECT_EQ(s.CharFromEnd(0), static_cast<signed char>(0xE9));
  EXPECT_EQ(s.CharFromEnd(1), 'b');
  EXPECT_EQ(s.CharFromEnd(2), 'a');
  EXPECT_EQ(s.CharFromEnd(50), 'a');
  EXPECT_EQ(CPoolString().CharFromEnd(0), 0);

  EXPECT_EQ(s.SetCharAt(1, 'x'), 'x');
  EXPECT_EQ(s.SetCharAt(3, 'y'), 0) << "the index of the terminating NUL changes nothing";
  EXPECT_EQ(Text(s), "ax\xE9");
  EXPECT_TRUE(CPoolString("q").IsChar('q'));
  EXPECT_FALSE(CPoolString("qq").IsChar('q'));
  EXPECT_FALSE(CPoolString().IsChar('q'));
}

TEST(CPoolString, GetBufferThenSetLength) {
  CPoolString s;
  char* buffer = s.GetBuffer(40);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_GE(s.GetCapacity(), 41u);
  std::memcpy(buffer, "filled", 6);
  s.SetLength(6);
  EXPECT_EQ(Text(s), "filled");

  CPoolString shared(s);
  s.GetBuffer(6)[0] = 'F';
  EXPECT_EQ(Text(shared), "filled");
  EXPECT_EQ(Text(s), "Filled");
}

TEST(CPoolString, Concatenation) {
  CPoolString ab("ab");
  EXPECT_EQ(Text(ab + CPoolString("cd")), "abcd");
  EXPECT_EQ(Text(ab + "cd"), "abcd");
  EXPECT_EQ(Text("cd" + ab), "cdab");
  EXPECT_EQ(Text(ab + 'c'), "abc");
  EXPECT_EQ(Text('c' + ab), "cab");
  EXPECT_EQ(Text(CPoolString() + ""), "");
  ab.Append(ab);
  EXPECT_EQ(Text(ab), "abab") << "appending a string to itself doubles it";
  ab.AppendChar('\0');
  EXPECT_EQ(ab.GetLength(), 4u);
}

TEST(CPoolString, GrowsThroughTheCapacityClasses) {
  CPoolString s;
  s.Append(std::string(27, 'a').c_str());
  EXPECT_EQ(s.GetCapacity(), 28u);
  s.AppendChar('b');
  EXPECT_EQ(s.GetCapacity(), 124u);
  s.Append(std::string(100, 'c').c_str());
  EXPECT_EQ(s.GetCapacity(), 256u);
  EXPECT_EQ(s.GetLength(), 128u);
}

TEST(CPoolString, InsertDeleteAndDropRight) {
  CPoolString s("ad");
  s.Insert(1, "bc");
  EXPECT_EQ(Text(s), "abcd");
  s.Insert(100, "!");
  EXPECT_EQ(Text(s), "abcd!") << "a position past the length is clipped";
  s.InsertChar(0, '>');
  s.InsertChar(100, '<');
  EXPECT_EQ(Text(s), ">abcd!<");
  s.Delete(7, 1);
  EXPECT_EQ(Text(s), ">abcd!<");
  s.Delete(5, 100);
  EXPECT_EQ(Text(s), ">abcd");
  s.Delete(0, 1);
  EXPECT_EQ(Text(s), "abcd");
  s.DropRight(1);
  EXPECT_EQ(Text(s), "abc");
  s.DropRight(10);
  EXPECT_EQ(s.GetLength(), 0u);
  s.Insert(0, s);
  EXPECT_EQ(s.GetLength(), 0u);
}

TEST(CPoolString, MidAndKeepMid) {
  CPoolString s("abcdef");
  CPoolString piece;
  s.Mid(piece, 2, 2);
  EXPECT_EQ(Text(piece), "cd");
  s.Mid(piece, 4, kRestOfText);
  EXPECT_EQ(Text(piece), "ef");
  s.Mid(piece, 6, 1);
  EXPECT_EQ(piece.GetCapacity(), 0u);
  s.Mid(piece, 0, 0);
  EXPECT_EQ(piece.GetCapacity(), 0u);
  s.Mid(s, 1, 3);
  EXPECT_EQ(Text(s), "bcd") << "the result may be the string itself";

  CPoolString kept("abcdef");
  kept.KeepMid(1, 2);
  EXPECT_EQ(Text(kept), "bc");
  kept.KeepMid(2, 5);
  EXPECT_EQ(kept.GetCapacity(), 0u);
}

TEST(CPoolString, TrimAndPad) {
  CPoolString s("xxabcxx");
  s.TrimLeft('x');
  EXPECT_EQ(Text(s), "abcxx");
  s.TrimRight('x');
  EXPECT_EQ(Text(s), "abc");
  CPoolString all("xxx");
  all.TrimLeft('x');
  EXPECT_EQ(all.GetLength(), 0u);

  CPoolString pad("ab");
  pad.Pad(5, '.', 0);
  EXPECT_EQ(Text(pad), "ab...");
  pad.Pad(7, '-', 1);
  EXPECT_EQ(Text(pad), "--ab...");
  pad.Pad(3, '-', 1);
  pad.Pad(0, '-', 1);
  EXPECT_EQ(Text(pad), "--ab...");
}

TEST(CPoolString, CountTokensSkipsRunsOfDelimiters) {
  struct Case {
    const char* text;
    uint32_t tokens;
  };
  for (auto [text, tokens] : {Case{"", 0}, {"a", 1}, {"  a  b ", 2}, {"a b  c", 3}, {"   ", 0}})
    EXPECT_EQ(CPoolString(text).CountTokens(' '), tokens) << text;
  EXPECT_EQ(CPoolString(",a;;b, c").CountTokens(CPoolString(",; ")), 3u);
}

TEST(CPoolString, NumberText) {
  struct Case {
    CPoolString text;
    const char* expected;
  };
  for (const auto& [text, expected] : {
           Case{CPoolString::FromULong(5, 3, 0, '0'), "005"},
           {CPoolString::FromUShort(255, 0, 1, ' '), "FF"},
           {CPoolString::FromUShort(255, 0, 2, ' '), "ff"},
           {CPoolString::FromShort(-1, 0, 1, ' '), "FFFFFFFF"},
           {CPoolString::FromUShort(65535, 0, 1, ' '), "FFFF"},
           {CPoolString::FromLong(-42, 5, 0, ' '), "  -42"},
           {CPoolString::FromLong(123456, 2, 0, '0'), "123456"},
           {CPoolString::FromULong(4000000000u), "4000000000"},
           {CPoolString::FromShort(-32768), "-32768"},
       })
    EXPECT_EQ(Text(text), expected);
}

TEST(CPoolString, ParseDecimal) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (auto [text, value] : {Case{nullptr, 0},
                             {"", 0},
                             {"42", 42},
                             {"-42", -42},
                             {"+7", 7},
                             {" 12 3", 123},
                             {"12a3", 12},
                             {"1\x80"
                              "2",
                              12},
                             {"4294967297", 1},
                             {"--1", 0},
                             {"9\t9", 99}})
    EXPECT_EQ(ParseDecimal(text), value) << (text ? text : "null");
}

TEST(CPoolString, ToNumberAnswersWhetherTheValueIsNonZero) {
  int value = -1;
  EXPECT_TRUE(CPoolString(" 12 3").ToNumber(value));
  EXPECT_EQ(value, 123);
  EXPECT_TRUE(CPoolString("12a3").ToNumber(value));
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(CPoolString("0").ToNumber(value));
  EXPECT_EQ(value, 0);
  value = 5;
  EXPECT_FALSE(CPoolString("12").ToNumber(value, 1)) << "only decimal";
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(CPoolString().ToNumber(value));

  int16_t small = 0;
  EXPECT_TRUE(CPoolString("65537").ToNumber(small));
  EXPECT_EQ(small, 1) << "cut to 16 bits";
  uint16_t usmall = 0;
  EXPECT_TRUE(CPoolString("-1").ToNumber(usmall));
  EXPECT_EQ(usmall, 65535);
  long wide = 0;
  EXPECT_TRUE(CPoolString("-5").ToNumber(wide));
  EXPECT_EQ(wide, -5);
  unsigned long uwide = 0;
  EXPECT_TRUE(CPoolString("-1").ToNumber(uwide));
  EXPECT_EQ(uwide, 0xFFFFFFFFul) << "32-bit values";
  unsigned int u = 0;
  EXPECT_TRUE(CPoolString("4000000000").ToNumber(u));
  EXPECT_EQ(u, 4000000000u);

  EXPECT_EQ(CPoolString("300").ToByte(), 44);
  EXPECT_EQ(CPoolString().ToByte(), 0);
}

TEST(CPoolString, HexToNumberReadsTwoDigits) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  };
  for (auto [text, ok, value] : {Case{"1f", true, 31},
                                 {" A ", true, 10},
                                 {"FFx", true, 255},
                                 {"0g", false, 0},
                                 {"", false, 0},
                                 {"  ", false, 0},
                                 {"g", false, 0}}) {
    uint32_t out = 99;
    EXPECT_EQ(CPoolString(text).HexToNumber(out), ok) << text;
    EXPECT_EQ(out, value) << text;
  }
}

TEST(CPoolString, CompareInThreeModes) {
  struct Case {
    const char* a;
    const char* b;
    unsigned int mode;
    int result;
  };
  for (auto [a, b, mode, result] : {
           Case{"", "", 0, 3},
           {"", "a", 0, 1},
           {"a", "", 0, 2},
           {"abc", "abd", 0, 1},
           {"abd", "abc", 0, 2},
           {"ab", "abc", 0, 1},
           {"abc", "abc", 0, 3},
           {"\xE4", "\xC4", 1, 3},  // ä Ä
           {"\xC4", "a", 1, 2},     // Ä after A
           {"\xE9", "e", 2, 3},     // é e
           {"\xC9", "e", 2, 1},     // É E: case matters
           {"\xE9", "z", 0, 2},     // unsigned bytes
           {"a", "b", 7, 0},
           {"", "b", 7, 1},  // an empty side decides before the mode is checked
           {"a", "", 7, 2},
       }) {
    EXPECT_EQ(CPoolString(a).Compare(CPoolString(b), mode), result) << a << " " << b << " " << mode;
    EXPECT_EQ(CPoolString(a).Compare(b, mode), result) << a << " " << b << " " << mode;
  }
  const char counted[] =
      "\x03"
      "abcZ";
  EXPECT_EQ(CPoolString("abc").CompareCounted(counted), 3);
  EXPECT_EQ(CPoolString("ABC").CompareCounted(counted, 1), 3);
  EXPECT_EQ(CPoolString("abcd").CompareCounted(counted), 2);
  EXPECT_EQ(CPoolString("").CompareCounted("\x00"), 3);
  EXPECT_EQ(CPoolString("").CompareCounted(nullptr), 3);
  EXPECT_EQ(CPoolString("a").CompareCounted(nullptr), 2);
}

TEST(CPoolString, FindReportsOffsetsFromTheStart) {
  CPoolString s("abcb");
  uint16_t pos = 99;
  EXPECT_TRUE(s.Find("b", pos, 0, 2));
  EXPECT_EQ(pos, 1) << "counted from start";
  pos = 99;
  EXPECT_TRUE(s.Find("b", pos, 0, 2, 0xFFFFFFFFu, false));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(s.Find("b", pos, 0, 0, 0xFFFFFFFFu, false));
  EXPECT_EQ(pos, 3);
  EXPECT_TRUE(s.Find("b", pos, 0, 0, 2));
  EXPECT_EQ(pos, 1);
  EXPECT_FALSE(s.Find("x", pos));
  EXPECT_EQ(pos, 4) << "a searched window that fails reports the length";
  EXPECT_FALSE(s.Find("B", pos, 7));
  EXPECT_EQ(pos, 4) << "a bad mode finds nothing";

  pos = 99;
  EXPECT_FALSE(s.Find("", pos));
  EXPECT_FALSE(CPoolString().Find("a", pos));
  EXPECT_FALSE(s.Find("abcbx", pos));
  EXPECT_FALSE(s.Find("b", pos, 0, 3, 2));
  EXPECT_FALSE(s.Find("b", pos, 0, 5));
  EXPECT_EQ(pos, 99) << "a search that cannot start leaves pos alone";

  EXPECT_TRUE(CPoolString("xx\xC9T\xC9").Find("\xE9t", pos, 1));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(CPoolString("xx\xC9T").Find("Et", pos, 2) == false);
  EXPECT_TRUE(CPoolString("xx\xC9t").Find("Et", pos, 2));
  EXPECT_EQ(pos, 2);

  uint32_t wide = 0;
  EXPECT_TRUE(s.FindPos("cb", wide, 0, 1));
  EXPECT_EQ(wide, 1u);
}

TEST(CPoolString, FindCharReportsOffsetsFromTheStart) {
  uint16_t pos = 99;
  EXPECT_TRUE(CPoolString("abc").FindChar('c', pos, 0, 1));
  EXPECT_EQ(pos, 1);
  EXPECT_FALSE(CPoolString("abc").FindChar('x', pos));
  EXPECT_EQ(pos, 3);
  EXPECT_FALSE(CPoolString("abc").FindChar('a', pos, 0, 3));
  EXPECT_EQ(pos, 3);
  pos = 99;
  EXPECT_FALSE(CPoolString("abc").FindChar('a', pos, 0, 4));
  EXPECT_FALSE(CPoolString().FindChar('a', pos));
  EXPECT_EQ(pos, 99);
  EXPECT_TRUE(CPoolString("ab\xE9").FindChar('\xC9', pos, 1));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(CPoolString("ab\xE9").FindChar('e', pos, 2));
  EXPECT_FALSE(CPoolString("abc").FindChar('a', pos, 3));
  EXPECT_EQ(pos, 3);
  uint32_t wide = 0;
  EXPECT_TRUE(CPoolString("abc").FindCharAt('b', wide));
  EXPECT_EQ(wide, 1u);
}

TEST(CPoolString, ContainsStartsAndEnds) {
  CPoolString s("Hello");
  EXPECT_TRUE(s.Contains("ll"));
  EXPECT_FALSE(s.Contains("He", 0, 1));
  EXPECT_TRUE(s.ContainsChar('o'));
  EXPECT_TRUE(s.StartsWith("He"));
  EXPECT_FALSE(s.StartsWith("el"));
  EXPECT_TRUE(s.StartsWith("he", 1));
  EXPECT_TRUE(s.EndsWith("llo"));
  EXPECT_FALSE(s.EndsWith("ll"));
  EXPECT_FALSE(s.EndsWith("xHello"));
  for (bool result :
       {s.Contains(""), s.StartsWith(""), s.EndsWith(""), CPoolString().StartsWith("a")})
    EXPECT_FALSE(result) << "an empty other is never found";
}

TEST(CPoolString, ReplaceAllDoesNotSearchReplacementsAgain) {
  CPoolString s("aXa");
  EXPECT_TRUE(s.ReplaceAll("a", "aa", 0, 0));
  EXPECT_EQ(Text(s), "aaXaa");
  CPoolString t("one two one");
  EXPECT_TRUE(t.ReplaceAll("ONE", "1", 1, 1));
  EXPECT_EQ(Text(t), "one two 1");
  EXPECT_FALSE(t.ReplaceAll("zz", "y"));
  EXPECT_FALSE(t.ReplaceAll("", "y"));
  CPoolString gone("abab");
  EXPECT_TRUE(gone.ReplaceAll("ab", ""));
  EXPECT_EQ(gone.GetLength(), 0u);
  CPoolString self("ab");
  EXPECT_TRUE(self.ReplaceAll(self, "x"));
  EXPECT_EQ(Text(self), "x");
}

TEST(CPoolString, CaseAndAccents) {
  CPoolString s("M\xFC\xDFig \xFF");  // Müßig ÿ
  EXPECT_EQ(Text(s.Upper()), "M\xDC\xDFIG \x9F");
  EXPECT_EQ(Text(s.Lower()), "m\xFC\xDFig \xFF");
  EXPECT_EQ(Text(s.Unaccented()), "Musig y");
  EXPECT_EQ(Text(s), "M\xFC\xDFig \xFF");
  CPoolString first("\xE9t\xE9");
  first.MakeFirstUpper();
  EXPECT_EQ(Text(first), "\xC9t\xE9");
  CPoolString lower("ABC");
  lower.MakeLower();
  EXPECT_EQ(Text(lower), "abc");
}

TEST(CPoolString, PathPieces) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* directory;
    const char* extension;
  };
  for (auto [path, fileName, directory, extension] : {
           Case{"C:\\dir\\file.txt", "file.txt", "C:\\dir", "txt"},
           {"\\file", "", "", ""},
           {"file", "file", "", ""},
           {"a.b\\c", "c", "a.b", ""},
           {"C:name.x", "name.x", "C", "x"},
           {"", "", "", ""},
       }) {
    CPoolString p(path);
    EXPECT_EQ(Text(p.GetFileName()), fileName) << path;
    EXPECT_EQ(Text(p.GetDirectory()), directory) << path;
    EXPECT_EQ(Text(p.GetExtension()), extension) << path;
  }
  EXPECT_EQ(Text(CPoolString("a.b\\c").ChangeExtension("x")), "a.b\\c.x");
  EXPECT_EQ(Text(CPoolString("dir\\f.old").ChangeExtension("new")), "dir\\f.new");
  EXPECT_EQ(Text(CPoolString("f.a.b").ChangeExtension("c")), "f.a.c");
  EXPECT_EQ(CPoolString().ChangeExtension("x").GetLength(), 0u);

  CPoolString dir("C:\\data");
  dir.AddBackslash();
  EXPECT_EQ(Text(dir), "C:\\data\\");
  dir.AddBackslash();
  EXPECT_EQ(Text(dir), "C:\\data\\");
  CPoolString none;
  none.AddBackslash();
  EXPECT_EQ(none.GetLength(), 0u);
}

TEST(CPoolString, FieldsRoundTrip) {
  CPoolString record;
  record.AppendField("ab");
  record.AppendField("");
  record.AppendField("~1#x");
  EXPECT_EQ(Text(record), "~2#ab~0#~4#~1#x");
  EXPECT_TRUE(record.HasField());
  EXPECT_EQ(Text(record.TakeField()), "ab");
  EXPECT_EQ(Text(record.TakeField()), "");
  EXPECT_EQ(Text(record.TakeField()), "~1#x");
  EXPECT_EQ(record.GetLength(), 0u);
  EXPECT_FALSE(record.HasField());

  CPoolString rest("~3#abcrest");
  EXPECT_EQ(Text(rest.TakeField()), "abc");
  EXPECT_EQ(Text(rest), "rest");
  CPoolString noHash("~3abc");
  EXPECT_FALSE(noHash.HasField());
  EXPECT_EQ(noHash.TakeField().GetLength(), 0u);
  EXPECT_EQ(Text(noHash), "~3abc");
  CPoolString shortField("~9#ab");
  EXPECT_EQ(Text(shortField.TakeField()), "ab");
  EXPECT_EQ(shortField.GetLength(), 0u);
  EXPECT_FALSE(CPoolString("~#ab").HasField());
}

TEST(CPoolString, ReadsCountedTextFromMemory) {
  const unsigned char long32[] = {3, 0, 0, 0, 'a', 'b', 'c', 'z'};
  CPoolString s;
  EXPECT_EQ(s.ReadCounted32(long32), 7u);
  EXPECT_EQ(Text(s), "abc");
  const unsigned char unaligned[] = {0, 2, 0, 0, 0, 'x', 'y'};
  EXPECT_EQ(s.ReadCounted32(unaligned + 1), 6u);
  EXPECT_EQ(Text(s), "xy");
  const unsigned char short8[] = {2, 'h', 'i', '!'};
  EXPECT_EQ(s.ReadCounted8(short8), 2u);
  EXPECT_EQ(Text(s), "hi");
  const unsigned char none[] = {0};
  EXPECT_EQ(s.ReadCounted8(none), 0u);
  EXPECT_EQ(s.GetLength(), 0u);
}

TEST(CPoolString, ConvertsBetweenCodePages) {
  CPoolString text("\xC4rger");  // Ärger
  EXPECT_EQ(Text(text.ConvertedCodePage(kCodePage1252, kCodePageDos437)), "\x8Erger");
  EXPECT_EQ(Text(CPoolString("\xC9\x8E").ConvertedCodePage(kCodePageDos437, kCodePage1252)),
            "+\xC4");
  EXPECT_EQ(Text(text.ConvertedCodePage(1, 1)), "\xC4rger");
  EXPECT_EQ(Text(text.ConvertedCodePage(0, 2)), "\xC4rger");
  text.ConvertCodePage(kCodePage1252, kCodePageDos437);
  text.ConvertCodePage(kCodePageDos437, kCodePage1252);
  EXPECT_EQ(Text(text), "\xC4rger");
}

TEST(CPoolString, ConvertsToAndFromWideText) {
  CWideString wide = PoolToWideString(CPoolString("caf\xE9 \x80"));
  EXPECT_EQ(wide.GetLength(), 6);
  EXPECT_EQ(wide.CharAt(3), u'\u00E9');
  EXPECT_EQ(wide.CharAt(5), u'\u20AC');
  EXPECT_EQ(Text(WideToPoolString(wide)), "caf\xE9 \x80");
  EXPECT_EQ(PoolToWideString(CPoolString()).GetLength(), 0);
  EXPECT_EQ(WideToPoolString(CWideString()).GetCapacity(), 0u);
  EXPECT_EQ(Text(WideToPoolString(CWideString(u"\u4E2D"))), "?");
}

}  // namespace
