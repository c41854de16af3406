#include "engine/api/OutputText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/model/ContractTable.h"

namespace {

using Strings = std::vector<std::string>;

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CStringPairListRef OutputWords(const Strings& words) {
  CStringPairListRef list;
  for (const std::string& word : words)
    list.AppendPair(CPoolString(word.c_str()), CPoolString());
  return list;
}

// A context whose target table has one entry per word and whose item k
// belongs to output word k, unknown where asked.
CContextRef ContextFor(const CStringPairListRef& words, const std::vector<bool>& unknown) {
  CContextRef context;
  CContractTable table;
  table.AddWords(words);
  context.SetTargetContractions(table);
  for (uint32_t k = 0; k < unknown.size(); ++k) {
    CLexItemRef item;
    item.SetSecondIndex(static_cast<int32_t>(k));
    item.SetUnknownWord(unknown[k]);
    context.SetItem(k, item);
  }
  return context;
}

TEST(OutputText, JoinsWordsWithTheSpacingRulesAndMarksUnknownWords) {
  struct Case {
    Strings words;
    std::vector<bool> unknown;
    const char* prefix;
    const char* suffix;
    const char* text;
  };
  const Case cases[] = {
      {{"Hello", ",", "world", "!"}, {}, "", "", "Hello, world!"},
      {{"(", "a", ")"}, {}, "", "", "(a)"},
      {{"\xBF", "Qu\xE9", "?"}, {}, "", "", "\xBFQu\xE9?"},
      // The quote tokens write their quote alone, on their own side.
      {{"he", "said", "\"-", "yes", "-\"", "."}, {}, "", "", "he said \"yes\"."},
      {{"it", "'-", "is", "-'", "so"}, {}, "", "", "it 'is' so"},
      // A lone en dash is a hyphen with no blank either side.
      {{"1990", "\x96", "2000"}, {}, "", "", "1990-2000"},
      {{"a", "xyzzy", "b"}, {false, true, false}, "[", "]", "a [xyzzy] b"},
      {{"a", "xyzzy", "b"}, {false, true, false}, "*", "", "a *xyzzy b"},
      {{"a", "xyzzy", "b"}, {false, true, false}, "\x86", "\x86", "a \x86xyzzy\x86 b"},
      {{"a", "xyzzy", "b"}, {false, true, false}, "", "", "a xyzzy b"},
      {{"100", "%", "\xA3$", "5"}, {}, "", "", "100% \xA3$5"},
      {{}, {}, "[", "]", ""},
  };
  for (const Case& c : cases) {
    const CStringPairListRef words = OutputWords(c.words);
    const CContextRef context = ContextFor(words, c.unknown);
    EXPECT_EQ(Text(AssembleOutputText(words, context, CPoolString(c.prefix), CPoolString(c.suffix),
                                      false)),
              c.text)
        << c.text;
  }
}

TEST(OutputText, AWordWithoutItemIsKnownAndAppendSecondWritesTheSeparator) {
  CStringPairListRef words;
  words.AppendPair(CPoolString("uno"), CPoolString("<b>"));
  words.AppendPair(CPoolString("dos"), CPoolString("<i>"));
  const CContextRef none;
  EXPECT_EQ(Text(AssembleOutputText(words, none, CPoolString("["), CPoolString("]"), true)),
            "<b>uno <i>dos");
  // The item of the second word sits at another output position.
  CContextRef context = ContextFor(words, {false});
  CLexItemRef item;
  item.SetSecondIndex(7);
  item.SetUnknownWord(true);
  context.SetItem(1, item);
  EXPECT_EQ(Text(AssembleOutputText(words, context, CPoolString("["), CPoolString("]"), false)),
            "uno dos");
}

class KnownAbbreviations : public CPeriodWordTest {
public:
  bool KnowsWithPeriod(const CPoolString& token) override {
    asked.push_back(Text(token));
    return token.Compare("etc.") == kCompareEqual;
  }
  Strings asked;
};

TEST(OutputText, InputWordsKeepAKnownPeriodAndSplitAnUnknownOne) {
  struct Case {
    const char* text;
    Strings tokens;
  };
  for (const Case& c : {Case{"etc. and", {"etc.", "and"}},
                        {"abc. and", {"abc", ".", "and"}},
                        {"the white house", {"the", "white", "house"}},
                        {"", {}}}) {
    KnownAbbreviations test;
    const CPoolString text(c.text);
    const CStringPairListRef words = BuildSentenceInputWords(text, nullptr, nullptr, test);
    Strings tokens;
    for (uint32_t i = 0; i < words.GetCount(); ++i)
      tokens.push_back(Text(words.GetFirst(i)));
    EXPECT_EQ(tokens, c.tokens) << c.text;
    EXPECT_TRUE(words.GetExtra().IsEmpty());
  }
}

// The marks of a whole sentence, found in one pass, are those the word by
// word test finds: items out of order, several for one entry (the first
// decides), items of no entry or of entries past the table, words
// without an entry.
TEST(OutputText, TheWholeSentenceIsMarkedAsWordByWord) {
  Strings words;
  for (int i = 0; i < 40; ++i)
    words.push_back("w" + std::to_string(i));
  const CStringPairListRef list = OutputWords(words);
  CContextRef context;
  CContractTable table;
  table.AddWords(OutputWords(Strings(words.begin(), words.begin() + 30)));
  context.SetTargetContractions(table);
  const int32_t seconds[] = {5, 3, 3, -1, 29, 31, 45, 7, 0, 12, 12, 20, -1, 30};
  uint32_t k = 0;
  for (int32_t second : seconds) {
    CLexItemRef item;
    item.SetSecondIndex(second);
    item.SetUnknownWord(k % 3 != 1);
    context.SetItem(k++, item);
  }
  std::string expected;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (i > 0)
      expected += ' ';
    expected += IsUnknownOutputWord(context, i) ? "[" + words[i] + "]" : words[i];
  }
  EXPECT_NE(expected.find('['), std::string::npos);
  EXPECT_EQ(Text(AssembleOutputText(list, context, CPoolString("["), CPoolString("]"), false)),
            expected);
}

TEST(OutputText, LongSentencesJoinUnderTheSanitizers) {
  Strings words;
  const std::string longWord(300, 'x');
  for (int i = 0; i < 500; ++i)
    words.push_back(i % 50 == 0 ? longWord : (i % 7 == 0 ? "," : "w"));
  const CStringPairListRef list = OutputWords(words);
  std::vector<bool> unknown(500, false);
  unknown[0] = true;
  const CContextRef context = ContextFor(list, unknown);
  const CPoolString text =
      AssembleOutputText(list, context, CPoolString("["), CPoolString("]"), false);
  EXPECT_EQ(Text(text).substr(0, 302), "[" + longWord + "]");
  EXPECT_GT(text.GetLength(), 10 * 300u);
}

}  // namespace
