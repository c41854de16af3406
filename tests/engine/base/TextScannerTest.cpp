#include "engine/base/TextScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

namespace {

struct Token {
  std::string text;
  uint32_t kind;
  bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << '{' << token.text << ", " << token.kind << '}';
}

// Every token up to and including the end.
std::vector<Token> Scan(int32_t scannerKind, const char* text, const char* open = "",
                        const char* close = "") {
  const CPoolString source(text);
  const CPoolString spanOpen(open);
  const CPoolString spanClose(close);
  CScannerRef scanner(&source, scannerKind, &spanOpen, &spanClose);
  std::vector<Token> tokens;
  for (int guard = 0; guard < 100; ++guard) {
    const uint32_t kind = scanner.NextToken();
    tokens.push_back({scanner.GetTokenText().GetText(), kind});
    if (kind == kTokenEnd)
      break;
  }
  return tokens;
}

}  // namespace

TEST(CTextScanner, CharacterClassesFollowTheTable) {
  struct Case {
    uint8_t c;
    uint8_t cls;
  };
  for (auto [c, cls] :
       {Case{'a', kCharLetter}, {'Z', kCharLetter},  {'+', kCharLetter}, {'_', kCharLetter},
        {0xE9, kCharLetter},    {0x80, kCharLetter}, {'7', kCharDigit},  {'"', kCharPunct},
        {'\'', kCharPunct},     {'(', kCharPunct},   {127, kCharPunct},  {146, kCharPunct},
        {191, kCharPunct},      {1, kCharControl},   {13, kCharControl}, {0, kCharEnd},
        {'<', kCharOpenAngle},  {' ', kCharSpace},   {9, kCharTab},      {'-', kCharHyphen},
        {'>', kCharCloseAngle}})
    EXPECT_EQ(ScannerCharClass(c), cls) << int(c);
}

TEST(CTextScanner, WordAndSentenceScannersCutTokens) {
  struct Case {
    int32_t scanner;
    const char* text;
    std::vector<Token> tokens;
  };
  const Case cases[] = {
      // The blank before a quote does not reset the last kind.
      {kScannerSentence,
       "He said \"yes\".",
       {{"He", 0}, {"said", 0}, {"-\"", 2}, {"yes", 0}, {"-\"", 2}, {".", 2}, {"", 7}}},
      // A quote that opens the text clings to the word behind it.
      {kScannerWord, "\"word", {{"\"-", 2}, {"word", 0}, {"", 7}}},
      {kScannerWord, "e.g. ", {{"e.g.", 6}, {"", 7}}},
      {kScannerWord, "Dr. Who", {{"Dr.", 6}, {"Who", 0}, {"", 7}}},
      {kScannerWord, "word..", {{"word", 0}, {"..", 2}, {"", 7}}},
      {kScannerWord, "3.14", {{"3.14", 1}, {"", 7}}},
      {kScannerWord, "1,000", {{"1,000", 1}, {"", 7}}},
      {kScannerWord, "-5", {{"-5", 1}, {"", 7}}},
      {kScannerWord, ".5", {{".5", 1}, {"", 7}}},
      {kScannerWord, "a--b", {{"a", 0}, {"--", 2}, {"b", 0}, {"", 7}}},
      {kScannerWord, "don't", {{"don't", 1}, {"", 7}}},
      {kScannerWord, "well-known", {{"well-known", 1}, {"", 7}}},
      {kScannerWord, "a...b", {{"a", 0}, {"...", 2}, {"b", 0}, {"", 7}}},
      {kScannerWord, ":= ==>", {{":=", 2}, {"==>", 2}, {"", 7}}},
      {kScannerWord, "(5)", {{"(", 2}, {"5", 1}, {")", 2}, {"", 7}}},
      {kScannerWord, "x<y", {{"x", 0}, {"<", 2}, {"y", 0}, {"", 7}}},
      {kScannerWord, "ok!", {{"ok", 0}, {"!", 2}, {"", 7}}},
      {kScannerWord, "   ", {{"", 7}}},
      {kScannerWord, "", {{"", 7}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scan(c.scanner, c.text), c.tokens) << c.text;
}

TEST(CTextScanner, EndIsAnsweredAgainOnEveryCall) {
  const CPoolString text(" a ");
  CScannerRef scanner(&text, kScannerWord);
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(scanner.NextToken(), kTokenEnd);
}

TEST(CSentenceScanner, ProtectedSpanBecomesTheSeparatorOfTheNextToken) {
  const CPoolString text("{keep this} second");
  const CPoolString open("{");
  const CPoolString close("}");
  CScannerRef scanner(&text, kScannerSentence, &open, &close);
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_STREQ(scanner.GetTokenText().GetText(), "second");
  EXPECT_STREQ(scanner.GetSeparator().GetText(), "{keep this}");
  EXPECT_EQ(scanner.NextToken(), kTokenEnd);
}

TEST(CSimpleScanner, TagsBecomeSeparatorsAndEscapesAreCharacters) {
  const CPoolString text("wo<b>rd next \\065B");
  CScannerRef scanner(&text, kScannerSimple);
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_STREQ(scanner.GetTokenText().GetText(), "word");
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_STREQ(scanner.GetTokenText().GetText(), "next");
  EXPECT_STREQ(scanner.GetSeparator().GetText(), "<b>");
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_STREQ(scanner.GetTokenText().GetText(), "AB");
  EXPECT_EQ(scanner.NextToken(), kTokenEnd);
}

TEST(CSimpleScanner, NestedTagOrTextEndingInATagEndsTheScan) {
  const CPoolString nested("a <b<c> d");
  CScannerRef scanner(&nested, kScannerSimple);
  EXPECT_EQ(scanner.NextToken(), kTokenWord);
  EXPECT_EQ(scanner.NextToken(), kTokenEnd);
  EXPECT_EQ(scanner.GetScanner()->GetError(), 1);

  EXPECT_EQ(Scan(kScannerSimple, "a <b"), (std::vector<Token>{{"a", 0}, {"", 7}}));
}

TEST(CSimpleScanner, QuoteAfterPunctuationIsNotAfterAToken) {
  // The word scanner counts punctuation as a token before the quote, the
  // simple scanner does not.
  EXPECT_EQ(Scan(kScannerWord, "(\"x"),
            (std::vector<Token>{{"(", 2}, {"-\"", 2}, {"x", 0}, {"", 7}}));
  EXPECT_EQ(Scan(kScannerSimple, "(\"x"),
            (std::vector<Token>{{"(", 2}, {"\"-", 2}, {"x", 0}, {"", 7}}));
}

TEST(CScannerRef, SharedScannerIsClonedBeforeScanningOn) {
  const CPoolString text("one two three");
  CScannerRef first(&text, kScannerWord);
  EXPECT_EQ(first.NextToken(), kTokenWord);
  CScannerRef second(first);
  EXPECT_EQ(second.GetScanner(), first.GetScanner());
  EXPECT_EQ(second.NextToken(), kTokenWord);
  EXPECT_STREQ(second.GetTokenText().GetText(), "two");
  EXPECT_NE(second.GetScanner(), first.GetScanner());
  EXPECT_EQ(first.NextToken(), kTokenWord);
  EXPECT_STREQ(first.GetTokenText().GetText(), "two");
}

TEST(CScannerRef, RefusedScannerAnswersEndWithOutOfMemory) {
  const CPoolString text("word");
  CAllocationFailureScope refuse;
  CScannerRef scanner(&text, kScannerSentence);
  EXPECT_EQ(scanner.m_error, kerr::kOutOfMemory);
  EXPECT_EQ(scanner.NextToken(), kTokenEnd);
  EXPECT_TRUE(scanner.GetTokenText().IsEmpty());
}

TEST(CTokenIterator, IteratesItsOwnTextAndCopiesKeepTheirPlace) {
  CTokenIterator iterator;
  iterator.Append(CPoolString("alpha "), CPoolString("beta gamma"));
  CPoolString token;
  CPoolString separator;
  uint32_t kind = 0;
  ASSERT_TRUE(iterator.Next(token, separator, kind));
  EXPECT_STREQ(token.GetText(), "alpha");

  CTokenIterator* copy = nullptr;
  {
    CTokenIterator original(iterator);
    copy = new CTokenIterator(original);
  }
  // The copy reads its own copy of the text from where the original was.
  ASSERT_TRUE(copy->Next(token, separator, kind));
  EXPECT_STREQ(token.GetText(), "beta");
  delete copy;

  ASSERT_TRUE(iterator.Next(token, separator, kind));
  EXPECT_STREQ(token.GetText(), "beta");
  iterator.Rewind();
  ASSERT_TRUE(iterator.Next(token, separator, kind));
  EXPECT_STREQ(token.GetText(), "alpha");

  const CPoolString other("x y");
  iterator.SetText(&other, 2);
  ASSERT_TRUE(iterator.Next(token, separator, kind));
  EXPECT_STREQ(token.GetText(), "y");
  EXPECT_FALSE(iterator.Next(token, separator, kind));
  EXPECT_EQ(kind, kTokenEnd);
  EXPECT_EQ(iterator.GetPosition(), 4u);
}
