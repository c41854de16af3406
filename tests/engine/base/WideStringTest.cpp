#include "engine/base/WideString.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Heap.h"

namespace {

std::u16string Text(const CWideString& s) {
  return s.GetText();
}
std::string Text(const CByteString& s) {
  return s.GetText();
}

TEST(CWideString, BufferHoldsThirtyTwoSpareCharacters) {
  CWideString s(u"abc");
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s.GetCapacity(), 36);
  const WCHAR* before = s.GetText();
  s.Append(CWideString(std::u16string(32, u'x').c_str()));
  EXPECT_EQ(s.GetText(), before) << "35 characters and the terminator fit without a new buffer";
  s.AppendChar(u'y');
  EXPECT_EQ(s.GetLength(), 36);
  EXPECT_EQ(s.GetCapacity(), 37 + 32);
}

TEST(CWideString, ConstructsFromEveryForm) {
  EXPECT_EQ(Text(CWideString("caf\xE9")), u"caf\u00E9");
  EXPECT_EQ(Text(CWideString(CByteString("\x80\x81"))), u"\u20AC\u0081");
  EXPECT_EQ(Text(CWideString(u"wide")), u"wide");
  EXPECT_EQ(CWideString(static_cast<const char*>(nullptr)).GetCapacity(), 0);
  EXPECT_EQ(CWideString(static_cast<const WCHAR*>(nullptr)).GetCapacity(), 0);
  EXPECT_EQ(CWideString(CByteString()).GetCapacity(), 0);
  EXPECT_EQ(Text(CWideString()), u"");
}

TEST(CWideString, ChangeNeverShowsThroughACopy) {
  CWideString first(u"abc");
  CWideString second(first);
  EXPECT_EQ(second.GetText(), first.GetText());
  second.AppendChar(u'd');
  CWideString third = first;
  third.Delete(0, 1);
  CWideString fourth = first;
  fourth.TrimLeft(u'a');
  EXPECT_EQ(Text(first), u"abc");
  EXPECT_EQ(Text(second), u"abcd");
  EXPECT_EQ(Text(third), u"bc");
  EXPECT_EQ(Text(fourth), u"bc");
}

TEST(CWideString, CharacterAccess) {
  CWideString s(u"abc");
  EXPECT_EQ(s.CharAt(0), u'a');
  EXPECT_EQ(s.CharAt(3), 0);
  EXPECT_EQ(s.CharAt(-1), 0);
  EXPECT_EQ(s.CharFromEnd(0), u'c');
  EXPECT_EQ(s.CharFromEnd(2), u'a');
  EXPECT_EQ(s.CharFromEnd(3), 0);
}

TEST(CWideString, Editing) {
  CWideString s(u"abcd");
  s.Insert(4, CWideString(u"x"));
  EXPECT_EQ(Text(s), u"abcd") << "inserting at the end does nothing";
  s.Insert(1, CWideString(u"xy"));
  EXPECT_EQ(Text(s), u"axybcd");
  s.Insert(0, CWideString());
  s.Insert(0, s);
  EXPECT_EQ(Text(s), u"axybcdaxybcd");

  CWideString d(u"abcd");
  d.Delete(1, 100);
  EXPECT_EQ(Text(d), u"a");
  d.Delete(1, 1);
  EXPECT_EQ(Text(d), u"a");
  CWideString r(u"abcd");
  r.DropRight(1);
  EXPECT_EQ(Text(r), u"abc");
  r.DropRight(4);
  EXPECT_EQ(r.GetCapacity(), 0) << "dropping everything leaves the null string";

  CWideString t(u"--ab--");
  t.Trim(u'-');
  EXPECT_EQ(Text(t), u"ab");
  CWideString b(u"ab");
  b.AppendByteChar('\xE9');
  EXPECT_EQ(b.CharAt(2), 0x00E9);
  b.AppendByteChar('\x80');
  EXPECT_EQ(b.CharAt(3), 0x0080) << "no code-page conversion";
  EXPECT_EQ(Text(CWideString(u"ab") + CWideString(u"cd")), u"abcd");
}

TEST(CWideString, Mid) {
  CWideString s(u"abcdef");
  CWideString piece;
  s.Mid(piece, 2, 3);
  EXPECT_EQ(Text(piece), u"cde");
  s.Mid(piece, 4, 100);
  EXPECT_EQ(Text(piece), u"ef");
  s.Mid(piece, 6, 1);
  EXPECT_EQ(piece.GetLength(), 0);
  s.Mid(s, 1, 2);
  EXPECT_EQ(Text(s), u"bc");
}

TEST(CWideString, FindAnswersAbsolutePositions) {
  CWideString s(u"abcb");
  int32_t pos = -1;
  EXPECT_TRUE(s.Find(CWideString(u"b"), pos, 2));
  EXPECT_EQ(pos, 3);
  EXPECT_TRUE(s.Find(CWideString(u"cb"), pos));
  EXPECT_EQ(pos, 2);
  pos = -1;
  EXPECT_FALSE(s.Find(CWideString(u"x"), pos));
  EXPECT_EQ(pos, 0);
  EXPECT_FALSE(s.Find(CWideString(u"b"), pos, 4));
  EXPECT_FALSE(s.Find(CWideString(), pos));
  EXPECT_FALSE(CWideString().Find(s, pos));
  EXPECT_TRUE(s.FindChar(u'b', pos, 2));
  EXPECT_EQ(pos, 3);
  pos = -1;
  EXPECT_FALSE(s.FindChar(u'z', pos));
  EXPECT_EQ(pos, 0);
}

TEST(CWideString, ComparisonsTreatEveryEmptyStringAlike) {
  CWideString null;
  CWideString empty(u"");
  CWideString a(u"a");
  EXPECT_TRUE(null == empty);
  EXPECT_TRUE(empty == u"");
  EXPECT_TRUE(null.Equals(nullptr));
  EXPECT_TRUE(null < a);
  EXPECT_FALSE(a < null);
  EXPECT_TRUE(a > empty);
  EXPECT_FALSE(null > empty);
  EXPECT_TRUE(CWideString(u"ab") < CWideString(u"b"));
  EXPECT_TRUE(CWideString(u"ab") < u"abc");
  EXPECT_TRUE(CWideString(u"\u00E9") > u"z") << "unsigned code units";
  EXPECT_TRUE(CWideString(u"ab") <= u"ab");
  EXPECT_TRUE(CWideString(u"ab") >= u"ab");
  EXPECT_TRUE(CWideString(u"ab") != u"ac");
  EXPECT_EQ(WideCompare(u"abc", u"abd"), -1);
  EXPECT_EQ(WideCompare(u"abc", u"ab"), 1);
  EXPECT_EQ(WideCompare(u"\uFFFF", u"a"), 1);
  EXPECT_EQ(WideCompare(nullptr, u""), 0);
}

TEST(CWideString, RefusedAllocationEmptiesTheHandle) {
  CWideString s(u"abc");
  CWideString shared(s);
  {
    CAllocationFailureScope refuse;
    s.AppendChar(u'd');
  }
  EXPECT_EQ(s.GetCapacity(), 0) << "the handle let go of its buffer";
  EXPECT_EQ(Text(shared), u"abc") << "the other handle keeps the text";
  s.AppendChar(u'x');
  EXPECT_EQ(Text(s), u"x");
}

TEST(CByteString, ConvertsAndEdits) {
  CByteString b(CWideString(u"\u20ACuro\u4E2D"));
  EXPECT_EQ(Text(b), "\x80uro?");
  EXPECT_EQ(b.GetLength(), 5);
  EXPECT_EQ(b.GetCapacity(), 38);
  CByteString copy(b);
  copy.Insert(1, CByteString("-"));
  copy.Delete(0, 1);
  copy.AppendChar('!');
  EXPECT_EQ(Text(copy), "-uro?!");
  EXPECT_EQ(Text(b), "\x80uro?");
  EXPECT_EQ(b.CharAt(0), '\x80');
  EXPECT_EQ(b.CharFromEnd(0), '?');

  CByteString t("  x  ");
  t.TrimRight(' ');
  EXPECT_EQ(Text(t), "  x");
  t.TrimLeft(' ');
  EXPECT_EQ(Text(t), "x");
  CByteString piece;
  CByteString("abcdef").Mid(piece, 1, 3);
  EXPECT_EQ(Text(piece), "bcd");
  int32_t pos = 0;
  EXPECT_TRUE(CByteString("abcb").Find(CByteString("b"), pos, 2));
  EXPECT_EQ(pos, 3);
  EXPECT_TRUE(CByteString("abcb").FindChar('c', pos));
  EXPECT_EQ(pos, 2);
  CByteString d("abcd");
  d.DropRight(4);
  EXPECT_TRUE(d.IsNull());
  EXPECT_EQ(CByteString(CWideString()).IsNull(), true);
}

TEST(CByteString, ANullStringDiffersFromAnEmptyOne) {
  CByteString null;
  CByteString empty("");
  CByteString a("a");
  EXPECT_FALSE(empty.IsNull());
  EXPECT_FALSE(empty == null);
  EXPECT_TRUE(null == CByteString());
  EXPECT_TRUE(empty == CByteString(""));
  EXPECT_TRUE(null < empty) << "null sorts before any non-null string";
  EXPECT_TRUE(empty > null);
  EXPECT_FALSE(empty < null);
  EXPECT_TRUE(empty < a);
  EXPECT_TRUE(a > null);
  EXPECT_TRUE(CByteString("\xE9") > "z") << "unsigned bytes";
  EXPECT_TRUE(a == "a");
  EXPECT_TRUE(a != "b");
  EXPECT_FALSE(null == "");
  EXPECT_TRUE(null == static_cast<const char*>(nullptr));
}

}  // namespace
