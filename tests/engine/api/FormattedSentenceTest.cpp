#include "engine/api/FormattedSentence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/api/MTEngine.h"

namespace {

std::string Text(const CPoolString& s) {
  return std::string(s.GetText(), s.GetLength());
}

struct Token {
  const char* word;
  const char* codes;
  bool unknown;
};

CStringPairListRef Tokens(const std::vector<Token>& tokens) {
  CStringPairListRef list;
  for (const Token& token : tokens)
    list.AppendPair(CPoolString(token.word), CPoolString(token.codes));
  return list;
}

// A context whose target words are the tokens, one word item per token,
// each item's second position at its word's contraction entry.
CContextRef Context(const std::vector<Token>& tokens) {
  CStringPairListRef words = Tokens(tokens);
  CContractTable table;
  table.InitFromWords(words);
  CContextRef context;
  context.SetTargetContractions(table);
  for (uint32_t i = 0; i < tokens.size(); ++i) {
    CLexItemRef item;
    item.SetWordText(CPoolString(tokens[i].word));
    item.SetSecondIndex(static_cast<int32_t>(i));
    item.SetUnknownWord(tokens[i].unknown);
    context.SetItem(i, item);
  }
  return context;
}

std::string Assemble(const std::vector<Token>& tokens, CSentenceFormat& state) {
  CStringPairListRef list = Tokens(tokens);
  CPoolString output;
  AssembleOutputText(state, output, list, Context(tokens), CPoolString("["), CPoolString("]"));
  return Text(output);
}

std::string Assemble(const std::vector<Token>& tokens) {
  CSentenceFormat state;
  return Assemble(tokens, state);
}

TEST(FormattedSentence, SplitsOffTheMarkupAroundTheText) {
  struct Case {
    const char* sentence;
    const char* leading;
    const char* text;
    const char* trailing;
  };
  for (auto [sentence, leading, text, trailing] : {
           Case{"  <cb1l1>Hello world<cb0> ", "  <cb1l1>", "Hello world", "<cb0> "},
           {"<pa1n1024> <cb1l1>\t", "<pa1n1024> <cb1l1>\t", "", ""},
           {"\tHi\t", "\t", "Hi", "\t"},
           {"Hi  <ca1><cb1>  ", "", "Hi", "  <ca1><cb1>  "},
           {"a > b", "", "a > b", ""},
           {"Hi there>", "", "Hi there>", ""},
           {"", "", "", ""},
           {"<cb1l1 Hello", "<cb1l1 Hello", "", ""},
           {"<ca1> Hello <cb1l1", "<ca1> ", "Hello <cb1l1", ""},
       }) {
    CPoolString body(sentence);
    CPoolString before;
    CPoolString after;
    SplitOffMarkup(body, before, after);
    EXPECT_EQ(Text(before), leading) << sentence;
    EXPECT_EQ(Text(body), text) << sentence;
    EXPECT_EQ(Text(after), trailing) << sentence;
  }
}

TEST(FormattedSentence, ExtentStaysInsideTheGivenWindow) {
  CPoolString text("ab <x> cd <y> ef");
  uint32_t start = 2;
  uint32_t end = 12;
  FindTextExtent(text, start, end);
  EXPECT_EQ(start, 7u);
  EXPECT_EQ(end, 9u);
}

TEST(FormattedSentence, CollectsCompleteTagsUpToAnUnclosedOne) {
  EXPECT_EQ(Text(CollectTags(CPoolString(" <ca1>x <cb1l1> y"))), "<ca1><cb1l1>");
  EXPECT_EQ(Text(CollectTags(CPoolString("<ca1><cb1 x"))), "<ca1>");
  EXPECT_EQ(Text(CollectTags(CPoolString("none"))), "");
}

TEST(FormattedSentence, RecognisesAParagraphCode) {
  EXPECT_TRUE(StartsWithParagraphCode(CPoolString("<pa1n1024>")));
  EXPECT_FALSE(StartsWithParagraphCode(CPoolString("<pb1>")));
  EXPECT_FALSE(StartsWithParagraphCode(CPoolString(" <pa1>")));
}

TEST(FormattedSentence, AssemblesTargetWords) {
  struct Case {
    std::vector<Token> tokens;
    const char* output;
  };
  const std::vector<Case> cases = {
      {{{"a<b", "", false}}, "a\\060b"},
      {{{"x", "", false}, {">", "", false}, {"y", "", false}}, "x\\062 y"},
      {{{"(", "", false}, {"a\\b", "", false}, {")", "", false}}, "(a\\092b)"},
      {{{"x", "", true}, {"y", "", true}, {"z", "", true}, {"w", "", false}},
       "<cz1l1>[x] [y] [z]<cz1l0> w"},
      {{{"w", "", false}, {"x", "", true}}, "w <cz1l1>[x]"},
      {{{"x", "", true}, {"w", "", false}, {"y", "", true}, {".", "", false}},
       "<cz1l1>[x]<cz1l0> w <cz1l1>[y]<cz1l0>."},
      {{{"\"-", "", false}, {"hola", "", false}, {"-\"", "", false}}, "\"hola\""},
      {{{"'-", "", false}, {"hi", "", false}, {"-'", "", false}, {"!", "", false}}, "'hi'!"},
      {{{"a", "", false}, {"\x96", "", false}, {"b", "", false}}, "a-b"},
      {{{"Hola", "", false}, {",", "", false}, {"mundo", "", false}, {".", "", false}},
       "Hola, mundo."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Assemble(c.tokens), c.output) << c.output;
}

TEST(FormattedSentence, WritesOnlyTheCodesThatChange) {
  CSentenceFormat state;
  state.leading = CPoolString("<pa1n1024>");
  state.trailing = CPoolString(" ");
  state.startCodes.FromText(CPoolString("<ca1n0003>"));
  state.endCodes.FromText(CPoolString("<ca1n0003><cb1l0><ci1l1><cu1l1>"));
  std::vector<Token> tokens = {{"Hello", "<ca1n0003><cb1l1>", false},
                               {"big", "<ca1n0003><cb1l1><ci1l1>", false},
                               {"world", "<ca1n0003><cb1l0><ci1l1>", false},
                               {"again", "", false}};
  EXPECT_EQ(Assemble(tokens, state),
            "<pa1n1024><cb1l1>Hello <ci1l1>big <cb1l0>world again<cu1l1> ");
}

TEST(FormattedSentence, ExtraCodesOfTheListJoinTheStart) {
  CSentenceFormat state;
  CStringPairListRef list = Tokens({{"a", "<cb1l1>", false}, {"b", "<cb1l1><cc1l1>", false}});
  list.SetExtra(CPoolString("<cb1l1>"));
  ReduceTokenCodes(state, list);
  EXPECT_EQ(Text(list.GetSecond(0)), "");
  EXPECT_EQ(Text(list.GetSecond(1)), "<cc1l1>");
  EXPECT_EQ(Text(state.trailing), "");
}

TEST(FormattedSentence, WordWithoutContractionEntryIsKnown) {
  CContextRef context = Context({{"x", "", true}});
  EXPECT_TRUE(IsUnknownTargetWord(0, context));
  EXPECT_FALSE(IsUnknownTargetWord(1, context));
  CLexItemRef unset;
  unset.SetUnknownWord(true);  // second position unset (-1)
  context.SetItem(1, unset);
  EXPECT_FALSE(IsUnknownTargetWord(5, context));
  EXPECT_FALSE(IsUnknownTargetWord(0, CContextRef()));
}

// An engine whose dictionaries know "Dr." and "etc." with their period.
class AbbreviationEngine : public CMTEngine {
public:
  int32_t LookupSentence(int32_t, CWideString text) override {
    std::string word = Text(WideToPoolString(text));
    ++m_lookups;
    return word == "Dr." || word == "etc." ? 1 : 0;
  }
  int m_lookups = 0;
};

struct Split {
  std::string leading, trailing, extra, start, end;
  std::vector<std::pair<std::string, std::string>> tokens;
};

Split SplitSentence(const char* sentence, CQsxCodeSet& inForce, CQsxStyleSheet* styles = nullptr) {
  AbbreviationEngine engine;
  CSentenceFormat state;
  state.styles = styles;
  CStringPairListRef tokens =
      SplitFormattedSentence(state, inForce, engine, 0, CPoolString(sentence));
  Split split{Text(state.leading),           Text(state.trailing),
              Text(tokens.GetExtra()),       Text(state.startCodes.ToText()),
              Text(state.endCodes.ToText()), {}};
  for (uint32_t i = 0; i < tokens.GetCount(); ++i)
    split.tokens.emplace_back(Text(tokens.GetFirst(i)), Text(tokens.GetSecond(i)));
  return split;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(FormattedSentence, SplitsAFormattedSentenceIntoTokensWithTheirCodes) {
  struct Case {
    const char* sentence;
    const char* leading;
    const char* trailing;
    Pairs tokens;
  };
  const std::vector<Case> cases = {
      {"  <cb1l1>Hello world<cb0> ",
       "  <cb1l1>",
       "<cb0> ",
       {{"Hello", "<cb1l1>"}, {"world", "<cb1l1>"}}},
      {"<pa1n1024> <cb1l1> ", "<pa1n1024> <cb1l1> ", "", {}},
      {"Hello <ci1l1>big<ci1l0> world.",
       "",
       "",
       {{"Hello", ""}, {"big", "<ci1l1>"}, {"world", "<ci1l0>"}, {".", "<ci1l0>"}}},
      {"Ask Dr. Smith etc.", "", "", {{"Ask", ""}, {"Dr.", ""}, {"Smith", ""}, {"etc.", ""}}},
      {"See Mr. Smith.", "", "", {{"See", ""}, {"Mr", ""}, {".", ""}, {"Smith", ""}, {".", ""}}},
      {"Hi <sa1l1>there", "", "<sa1l1>", {{"Hi", ""}, {"there", ""}}},
  };
  for (const Case& c : cases) {
    CQsxCodeSet inForce;
    Split split = SplitSentence(c.sentence, inForce);
    EXPECT_EQ(split.leading, c.leading) << c.sentence;
    EXPECT_EQ(split.trailing, c.trailing) << c.sentence;
    EXPECT_EQ(split.tokens, c.tokens) << c.sentence;
  }
}

TEST(FormattedSentence, CodesInForceCarryToTheNextSentence) {
  CQsxCodeSet inForce;
  inForce.FromText(CPoolString("<ca1n0003>"));
  Split first = SplitSentence("<cb1l1>One.<cu1l1> ", inForce);
  EXPECT_EQ(first.extra, "<ca1n0003><cb1l1>");
  EXPECT_EQ(first.start, "<ca1n0003><cb1l1>");
  EXPECT_EQ(first.end, "<ca1n0003><cb1l1>");
  EXPECT_EQ(Text(inForce.ToText()), "<ca1n0003><cb1l1><cu1l1>");
  Split second = SplitSentence("Two.", inForce);
  EXPECT_EQ(second.tokens,
            (Pairs{{"Two", "<ca1n0003><cb1l1><cu1l1>"}, {".", "<ca1n0003><cb1l1><cu1l1>"}}));
}

TEST(FormattedSentence, ParagraphCodeStartsFromItsResolvedStyle) {
  CQsxStyleSheet styles;
  CQsxCodeSet normal;
  normal.FromText(CPoolString("<ca1n0003><cb1l0><sa0l0>"));
  styles.DefineBaseStyle(CPoolString("Normal"), 1, normal);
  CQsxCodeSet heading;
  heading.FromText(CPoolString("<cb1l1><cs1n0014>"));
  styles.DefineStyle(CPoolString("Heading"), 2, 1, heading);
  ASSERT_EQ(styles.GetBasedOn(1025), 1024);

  CQsxCodeSet inForce;
  inForce.FromText(CPoolString("<ci1l1>"));  // the paragraph's style replaces these
  Split split = SplitSentence("<pa1n1025><cu1l1>Title", inForce, &styles);
  EXPECT_EQ(split.leading, "<pa1n1025><cu1l1>");
  EXPECT_EQ(split.start, "<cb1l1><cs1n0014><ca1n0003><sa0l0><cu1l1>");
  EXPECT_EQ(split.tokens, (Pairs{{"Title", "<cb1l1><cs1n0014><ca1n0003><sa0l0><cu1l1>"}}));

  CQsxCodeSet other;
  Split unknown = SplitSentence("<pa1n0999>Text", other, &styles);
  EXPECT_EQ(unknown.start, "");
  Split noSheet = SplitSentence("<pa1n1025>Text", other);
  EXPECT_EQ(noSheet.start, "");
}

TEST(FormattedSentence, SplitThenAssembledKeepsTheCodesOnTheirWords) {
  CQsxCodeSet inForce;
  AbbreviationEngine engine;
  CSentenceFormat state;
  CStringPairListRef tokens = SplitFormattedSentence(
      state, inForce, engine, 0, CPoolString("  <cb1l1>Hello <ci1l1>big<ci1l0> world<cb1l0> "));
  CPoolString output;
  AssembleOutputText(state, output, tokens, CContextRef(), CPoolString("["), CPoolString("]"));
  EXPECT_EQ(Text(output), "  <cb1l1>Hello <ci1l1>big <ci1l0>world<cb1l0> ");
}

}  // namespace
