#include "engine/base/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadAll(const char* text, const char* delimiters) {
  CTokenReader reader;
  reader.Set(CPoolString(text), CPoolString(delimiters));
  std::vector<std::string> tokens;
  CPoolString token;
  while (reader.Next(token))
    tokens.push_back(token.GetText());
  EXPECT_TRUE(token.IsEmpty());
  return tokens;
}

}  // namespace

TEST(CDelimTokenizer, RunsOfDelimitersSeparateAndMakeNoEmptyTokens) {
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {" a  b ", " ", {"a", "b"}},
      {"a,,b", ",", {"a", "b"}},
      {"x;y z", "; ", {"x", "y", "z"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"whole", "", {"whole"}},
  };
  for (const Case& c : cases) {
    CDelimTokenizer tokenizer;
    tokenizer.Set(CPoolString(c.text), CPoolString(c.delimiters));
    ASSERT_EQ(tokenizer.Count(), c.tokens.size()) << c.text;
    for (uint32_t n = 1; n <= c.tokens.size(); ++n)
      EXPECT_EQ(tokenizer.GetToken(n).GetText(), c.tokens[n - 1]) << c.text << " " << n;
    EXPECT_TRUE(tokenizer.GetToken(0).IsEmpty()) << c.text;
    EXPECT_TRUE(tokenizer.GetToken(static_cast<uint32_t>(c.tokens.size()) + 1).IsEmpty()) << c.text;
  }
}

TEST(CTokenReader, NextKeepsEmptyTokensBetweenDelimitersButNoneAtTheEnd) {
  EXPECT_EQ(ReadAll("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(ReadAll("a,b,", ","), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadAll(",a", ","), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(ReadAll("", ","), (std::vector<std::string>{}));

  CTokenReader reader;
  reader.Set(CPoolString(" a  b "), CPoolString(" "));
  EXPECT_EQ(reader.Count(), 2u);
}

TEST(CTokenReader, CurrentDelimiterIsTheDelimiterAtThePositionOrABlank) {
  CTokenReader reader;
  reader.Set(CPoolString(",x"), CPoolString(","));
  EXPECT_EQ(reader.CurrentDelimiter(), ',');
  reader.Set(CPoolString("x,"), CPoolString(","));
  EXPECT_EQ(reader.CurrentDelimiter(), ' ');
  CPoolString token;
  reader.Next(token);
  EXPECT_EQ(reader.CurrentDelimiter(), ' ');  // at the end
}

TEST(CTokenReader, TextPastTheSixteenBitPositionIsNotReadAgain) {
  CTokenReader reader;
  reader.Set(CPoolString('a', 70000), CPoolString(","));
  CPoolString token;
  EXPECT_TRUE(reader.Next(token));
  EXPECT_EQ(token.GetLength(), 70000u);
  EXPECT_FALSE(reader.Next(token));
}
