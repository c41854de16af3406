#include "engine/api/SentencePipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/ContractTable.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "tests/engine/api/PassRules.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CStringPairListRef Words(const Pairs& pairs) {
  CStringPairListRef list;
  for (const auto& [text, data] : pairs)
    list.AppendPair(CPoolString(text.c_str()), CPoolString(data.c_str()));
  return list;
}

// Each child of the root: its brief description.
Strings Children(const CNodeRef& root) {
  Strings children;
  for (CNodeRef node = root.GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling())
    children.push_back(Text(node.Describe(true)));
  return children;
}

TEST(SentencePipeline, ClassifiesTokensByTheirStrongestCharacter) {
  struct Case {
    const char* token;
    int32_t tokenClass;
  };
  for (auto [token, tokenClass] : {Case{"word", kTokenWord},
                                   {"a1", kTokenWord},
                                   {"42", kTokenNumber},
                                   {"4.2", kTokenNumber},
                                   {".", kTokenPunctuation},
                                   {"-", kTokenPunctuation},
                                   {"\x96", kTokenPunctuation},
                                   {"\x92", kTokenWord},
                                   {"\xE9", kTokenWord},
                                   {"\xBF", kTokenPunctuation},
                                   {"", kTokenWord},
                                   {" ", kTokenWord}})
    EXPECT_EQ(ClassifyToken(CPoolString(token)), tokenClass) << token;
}

TEST(SentencePipeline, PreparesOneNodePerTokenBetweenTheMarkers) {
  struct Case {
    Pairs input;
    Strings nodes;
    const char* endPunctuation;
    bool question;
  };
  const Case cases[] = {
      {{{"cat", " "}, {"sleeps", ""}, {".", ""}},
       {"START", "Word(Unknown(( 1 : cat,  1 : gato), 0))",
        "Word(Unknown(( 3 : sleeps,  3 : duerme), 0))", "END"},
       ".",
       false},
      {{{"cat", ""}, {"?", ""}},
       {"START", "Word(Unknown(( 1 : cat,  1 : gato), 0))", "END"},
       "?",
       true},
      // A held punctuation is placed when the next token comes; the
      // inverted question mark makes no node.
      {{{"\xBF", ""}, {"cat", ""}, {";", " "}, {"42", " "}, {",", ""}},
       {"START", "Word(Unknown(( 1 : cat,  1 : gato), 0))", "Punct \";\"", "Number(42)",
        "Punct \",\"", "END"},
       "",
       false},
      {{}, {"START", "END"}, "", false},
  };
  for (const Case& c : cases) {
    CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, PassLexicon(), nullptr);
    text.PrepareSource(Words(c.input));
    const Strings nodes = Children(text.GetRoot());
    EXPECT_EQ(nodes.size(), c.nodes.size()) << c.nodes.size();
    for (size_t i = 0; i < nodes.size() && i < c.nodes.size(); ++i) {
      if (c.nodes[i].rfind("Number", 0) == 0)
        EXPECT_EQ(nodes[i].rfind("Number", 0), 0u) << nodes[i];
      else
        EXPECT_EQ(nodes[i], c.nodes[i]);
    }
    EXPECT_EQ(Text(text.GetRoot().GetGlobal(kGlobalEndPunctuation).ToString()), c.endPunctuation);
    EXPECT_EQ(text.IsQuestion(), c.question);
    EXPECT_EQ(text.GetRoot().GetGlobal(kGlobalIsQuestion).ToInt(), c.question ? kRuleTrue : 0);
  }
}

TEST(SentencePipeline, NodesKeepTheirSeparatorAndPosition) {
  CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, PassLexicon(), nullptr);
  text.PrepareSource(Words({{"The", " "}, {"cat", "  "}, {",", "\t"}}));
  const CNodeRef root = text.GetRoot();
  EXPECT_EQ(root.GetGlobal(kGlobalFirstWordCaps).ToInt(), kRuleTrue);
  struct Case {
    uint32_t child;
    const char* separator;
    int32_t position;
  };
  for (auto [child, separator, position] : {Case{2, " ", 1}, {3, "  ", 2}, {4, "\t", 3}}) {
    const CNodeRef node = root.GetChild(child);
    EXPECT_EQ(Text(node.GetSynthAttr(CNodePath(), kSlotFormatData).ToString()), separator);
    EXPECT_EQ(node.GetSynthAttr(CNodePath(), kSlotSupplementId).ToInt(), position);
  }

  // A first word in lower case leaves FirstWordCaps unset.
  CPipelineSentenceText lower(kLanguageEnglish, kLanguageSpanish, PassLexicon(), nullptr);
  lower.PrepareSource(Words({{"the", " "}, {"cat", ""}}));
  EXPECT_EQ(lower.GetRoot().GetGlobal(kGlobalFirstWordCaps).GetKind(), kValueNull);
}

TEST(SentencePipeline, AssemblesTheSurfaceWordsOfTheTree) {
  CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, PassLexicon(), nullptr);
  text.PrepareSource(Words({{"The", " "}, {"cat", " "}, {",", " "}, {"sleeps", ""}, {"!", ""}}));
  const CNodeRef root = text.GetRoot();
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  // What rules would have done: two words on one node, an empty text on
  // another (which gives no output word).
  root.GetChild(2).SetSynthAttr(target, kSlotTargetWord, CRuleValue::FromString("el gran"));
  root.GetChild(3).SetSynthAttr(target, kSlotTargetWord, CRuleValue::FromString("gato"));
  root.GetChild(5).SetSynthAttr(target, kSlotTargetWord, CRuleValue::FromString(""));
  CStringPairListRef output;
  text.AssembleTarget(output);
  Pairs pairs;
  for (uint32_t i = 0; i < output.GetCount(); ++i)
    pairs.emplace_back(Text(output.GetFirst(i)), Text(output.GetSecond(i)));
  // A Spanish sentence ending in '!' opens with the inverted mark; the
  // comma before the '!' merges into it, with the comma's separator.
  EXPECT_EQ(pairs, (Pairs{{"\xA1", ""}, {"El", " "}, {"gran", " "}, {"gato", " "}, {"!", " "}}));
}

TEST(SentencePipeline, TheHookMakesTextsOnlyWhileAMakerIsInstalled) {
  CContextRef context;
  CSentenceTextRef none =
      CreateSentenceText(kLanguageEnglish, kLanguageSpanish, CLexiconRef(), &context);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetError(), 0);
  EXPECT_TRUE(none.GetRoot().IsEmpty());

  CSentencePipeline pipeline;
  CSentenceTextMaker* previous = SetSentenceTextMaker(&pipeline);
  CSentenceTextRef text =
      CreateSentenceText(kLanguageEnglish, kLanguageSpanish, CLexiconRef(), &context);
  ASSERT_FALSE(text.IsEmpty());
  EXPECT_EQ(text.GetRoot().GetType(), kNodeRoot);
  {
    CAllocationFailureScope refuse;
    CSentenceTextRef refused =
        CreateSentenceText(kLanguageEnglish, kLanguageSpanish, CLexiconRef(), &context);
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_EQ(refused.GetError(), kerr::kOutOfMemory);
  }
  SetSentenceTextMaker(previous);
}

// The test lexicon with the shape marks of a real look-up: every word gets
// its token as LiteralWord, and AllCaps when the token is written in
// capitals.
class CShapeLexicon : public CTestLexicon {
public:
  using CTestLexicon::CTestLexicon;
  CGrowArray<CWordRef> LookupText(const CPoolString& text, bool atSentenceStart,
                                  CDefEntryListRef* definitions) override {
    CGrowArray<CWordRef> words = CTestLexicon::LookupText(text, atSentenceStart, definitions);
    const bool capitals = text.GetLength() > 0 && text.Compare(text.Upper()) == kCompareEqual;
    for (uint32_t i = 0; i < words.GetCount(); ++i) {
      words.ElementAt(i).SetSynthAttr(CNodePath(), kSlotLiteralWordText,
                                      CRuleValue::FromString(text));
      if (capitals)
        words.ElementAt(i).SetSynthAttr(CNodePath(), kSlotAllCapsWord,
                                        CRuleValue::FromInt(kRuleTrue));
    }
    return words;
  }
};

CLexiconRef ShapeLexicon(CShapeLexicon** body = nullptr) {
  CShapeLexicon* lexicon =
      NewObject<CShapeLexicon>(kLanguageEnglish, kLanguageSpanish,
                               std::vector<STestEntry>{{"The", kPosArticle, "el"},
                                                       {"the", kPosArticle, "el"},
                                                       {"cat", kPosNoun, "gato"},
                                                       {"CAT", kPosNoun, "gato"},
                                                       {"THE", kPosArticle, "el"},
                                                       {"A", kPosArticle, "un"},
                                                       {"What", kPosPronoun, "qu\xE9"},
                                                       {"Qu\xE9", kPosPronoun, "what"},
                                                       {"pasa", kPosVerb, "happens"},
                                                       {"don't", kPosVerb, "no"},
                                                       {"well-known", kPosAdjective, "conocido"},
                                                       {"3D", kPosAdjective, "3D"},
                                                       {"de", kPosPreposition, "of"},
                                                       {"el", kPosArticle, "the"},
                                                       {"ab", kPosNoun, "ab"},
                                                       {"c", kPosNoun, "c"},
                                                       {"cd", kPosNoun, "cd"}});
  lexicon->SplitWord("del", {"de", "el"});
  lexicon->SplitWord("abcd", {"ab", "cd"});
  lexicon->SplitWord("abc", {"ab", "c"});
  if (body != nullptr)
    *body = lexicon;
  return CLexiconRef(lexicon);
}

struct SPrepared {
  Strings nodes;  // brief descriptions of the root's children
  Strings items;  // word text:position:unknown of each word item
  std::string endPunctuation;
  bool firstWordCaps;
  bool allCapitals;
};

SPrepared Prepare(const Pairs& input) {
  CContextRef context;
  CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, ShapeLexicon(), &context);
  text.PrepareSource(Words(input));
  SPrepared prepared;
  prepared.nodes = Children(text.GetRoot());
  for (uint32_t k = 0; k < context.GetItemCount(); ++k) {
    const CLexItemRef item = context.GetItem(k);
    prepared.items.push_back(Text(item.GetWordText()) + ":" + std::to_string(item.GetWordIndex()) +
                             ":" + (item.IsUnknownWord() ? "?" : ""));
  }
  prepared.endPunctuation = Text(text.GetRoot().GetGlobal(kGlobalEndPunctuation).ToString());
  prepared.firstWordCaps = text.GetRoot().GetGlobal(kGlobalFirstWordCaps).ToInt() == kRuleTrue;
  prepared.allCapitals = text.IsAllCapitals();
  return prepared;
}

// A node's brief text: Punct "x", Number, or the source Word's first text.
Strings Kinds(const Strings& nodes) {
  Strings kinds;
  for (const std::string& node : nodes)
    kinds.push_back(node.rfind("Word(", 0) == 0   ? "W"
                    : node.rfind("Punct", 0) == 0 ? node
                                                  : node.substr(0, 6));
  return kinds;
}

TEST(SentencePipeline, PreparationPlacesPunctuationAndPairsItems) {
  struct Case {
    Pairs input;
    Strings kinds;
    Strings items;
    const char* endPunctuation;
  };
  const Case cases[] = {
      {{{"The", ""}, {"cat", ""}, {".", ""}},
       {"START", "W", "W", "END"},
       {"The:0:", "cat:1:", ".:2:"},
       "."},
      // The inverted mark makes no node: Qué takes its item.
      {{{"\xBF", ""}, {"Qu\xE9", ""}, {"pasa", ""}, {"?", ""}},
       {"START", "W", "W", "END"},
       {"\xBF:0:", "Qu\xE9:1:", "pasa:2:", "?:3:"},
       "?"},
      {{{"a", ""}, {",", ""}, {"b", ""}, {";", ""}, {"c", ""}},
       {"START", "W", "Punct \",\"", "W", "Punct \";\"", "W", "END"},
       {"a:0:?", ",:1:", "b:2:?", ";:3:", "c:4:"},
       ""},
      // A final period before a closing quote is the end punctuation; a
      // period inside lands after the quote.
      {{{"cat", ""}, {".", ""}, {"-\"", ""}},
       {"START", "W", "Punct \"-\"\"", "END"},
       {"cat:0:", ".:1:", "-\":2:"},
       "."},
      {{{"cat", ""}, {".", ""}, {"-\"", ""}, {"cat", ""}},
       {"START", "W", "Punct \"-\"\"", "Punct \".\"", "W", "END"},
       {"cat:0:", ".:1:", "-\":2:", "cat:3:"},
       ""},
      // 0x92 and 0x96 inside words are looked up as ' and -; a lone 0x96
      // is punctuation and keeps its byte.
      {{{"don\x92t", ""}, {"\x96", ""}, {"well\x96known", ""}},
       {"START", "W", "Punct \"\x96\"", "W", "END"},
       {"don\x92t:0:", "\x96:1:", "well\x96known:2:"},
       ""},
      // A split word: one node and one item per part.
      {{{"del", ""}, {"cat", ""}},
       {"START", "W", "W", "W", "END"},
       {"de:0:", "el:1:", "cat:2:"},
       ""},
      {{{"zork", ""}}, {"START", "W", "END"}, {"zork:0:?"}, ""},
  };
  for (const Case& c : cases) {
    const SPrepared prepared = Prepare(c.input);
    EXPECT_EQ(Kinds(prepared.nodes), c.kinds) << c.input[0].first;
    EXPECT_EQ(prepared.items, c.items) << c.input[0].first;
    EXPECT_EQ(prepared.endPunctuation, c.endPunctuation) << c.input[0].first;
  }
}

TEST(SentencePipeline, SplitWordsGetPartOffsetsAndTheirWholeToken) {
  struct Case {
    const char* token;
    uint32_t secondOffset;
  };
  for (auto [token, secondOffset] : {Case{"abcd", 2}, {"abc", 2}}) {
    CContextRef context;
    CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, ShapeLexicon(), &context);
    text.PrepareSource(Words({{token, " "}}));
    const CContractTable table = context.GetSourceContractions();
    ASSERT_EQ(table.GetEntryCount(), 2u) << token;
    EXPECT_EQ(table.GetEntryOffset(0), 0u);
    EXPECT_EQ(table.GetEntryOffset(1), secondOffset) << token;
    EXPECT_EQ(table.GetEntryPosition(1), 0);
    // Children are counted from 1; the start node is the first.
    for (uint32_t child : {2u, 3u}) {
      const CNodeRef part = text.GetRoot().GetChild(child);
      EXPECT_EQ(Text(part.GetSynthAttr(CNodePath(), kSlotFromContraction).ToString()), token);
      EXPECT_EQ(Text(part.GetSynthAttr(CNodePath(), kSlotFormatData).ToString()), " ");
      EXPECT_EQ(part.GetSynthAttr(CNodePath(), kSlotSupplementId).ToInt(),
                static_cast<int32_t>(child - 1));
    }
  }
}

TEST(SentencePipeline, FirstWordCapsAndTheAllCapitalsFlag) {
  struct Case {
    Pairs input;
    bool firstWordCaps;
    bool allCapitals;
  };
  const Case cases[] = {
      {{{"the", ""}, {"cat", ""}}, false, false},
      {{{"The", ""}, {"cat", ""}}, true, false},
      {{{"3D", ""}, {"cat", ""}}, true, false},
      // A number token is no first word.
      {{{"42", ""}, {"cat", ""}}, false, false},
      {{{"THE", ""}, {"CAT", ""}, {".", ""}}, true, true},
      // A one-letter word without AllCaps does not clear the flag.
      {{{"CAT", ""}, {"a", ""}}, true, true},
      {{{"CAT", ""}, {"cat", ""}}, true, false},
      {{{",", ""}, {"!", ""}}, false, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    const SPrepared prepared = Prepare(c.input);
    const std::string first = c.input.empty() ? "" : c.input[0].first;
    EXPECT_EQ(prepared.firstWordCaps, c.firstWordCaps) << first;
    EXPECT_EQ(prepared.allCapitals, c.allCapitals) << first;
  }
}

// --- Output words over trees built in the test ---

struct SOutputCase {
  const char* name;
  Pairs input;
  // Target words of the nodes after the start node ("" leaves the node).
  Strings targets;
  Pairs output;
};

Pairs Assemble(const SOutputCase& c, int32_t target, CContextRef& context,
               void (*edit)(const CNodeRef& root) = nullptr, bool capitals = false) {
  CPipelineSentenceText text(kLanguageEnglish, target, ShapeLexicon(), &context);
  text.PrepareSource(Words(c.input));
  const CNodeRef root = text.GetRoot();
  const CNodePath side = CNodePath::OnSide(kSideTarget);
  for (uint32_t i = 0; i < c.targets.size(); ++i) {
    if (!c.targets[i].empty())
      root.GetChild(i + 2).SetSynthAttr(side, kSlotTargetWord,
                                        CRuleValue::FromString(c.targets[i].c_str()));
  }
  if (edit != nullptr)
    edit(root);
  if (capitals)
    text.SetAllCapitals(true);
  CStringPairListRef output;
  text.AssembleTarget(output);
  Pairs pairs;
  for (uint32_t i = 0; i < output.GetCount(); ++i)
    pairs.emplace_back(Text(output.GetFirst(i)), Text(output.GetSecond(i)));
  return pairs;
}

TEST(SentencePipeline, OutputWordsPlaceMarksPunctuationAndCapitals) {
  const SOutputCase cases[] = {
      {"inverted mark first",
       {{"What", ""}, {"?", ""}},
       {"qu\xE9"},
       {{"\xBF", ""}, {"Qu\xE9", ""}, {"?", ""}}},
      {"inverted mark after an opening quote",
       {{"\"-", ""}, {"What", ""}, {"-\"", ""}, {"?", ""}},
       {"", "qu\xE9"},
       {{"\"-", ""}, {"\xBF", ""}, {"Qu\xE9", ""}, {"?", ""}, {"-\"", ""}}},
      {"period before a closing quote",
       {{"\"-", ""}, {"the", " "}, {"cat", ""}, {"-\"", ""}, {".", ""}},
       {"", "el", "gato"},
       {{"\"-", ""}, {"el", " "}, {"gato", ""}, {".", ""}, {"-\"", ""}}},
      {"colon after a closing quote",
       {{"\"-", ""}, {"cat", ""}, {"-\"", ""}, {":", ""}},
       {"", "gato"},
       {{"\"-", ""}, {"gato", ""}, {"-\"", ""}, {":", ""}}},
      {"a punctuation node is not capitalized",
       {{"(", ""}, {"The", " "}, {"cat", ""}, {")", ""}},
       {"", "el", "gato"},
       {{"(", ""}, {"El", " "}, {"gato", ""}, {")", ""}}},
      {"grave accent", {{"The", ""}}, {"`angel"}, {{"`Angel", ""}}},
  };
  for (const SOutputCase& c : cases) {
    CContextRef context;
    EXPECT_EQ(Assemble(c, kLanguageSpanish, context), c.output) << c.name;
  }
}

TEST(SentencePipeline, ANodeTextOfTwoWordsGivesTwoItems) {
  const SOutputCase c{"two words",
                      {{"The", " "}, {"cat", ""}},
                      {"el", "gran gato"},
                      {{"El", " "}, {"gran", ""}, {"gato", ""}}};
  CContextRef context;
  EXPECT_EQ(Assemble(c, kLanguageSpanish, context), c.output);
  // Item 1 (cat) became output word 2; output word 1 got an item of its own
  // for the same source word.
  EXPECT_EQ(context.GetItem(1).GetSecondIndex(), 2);
  EXPECT_EQ(Text(context.GetItem(1).GetText4()), "gato");
  EXPECT_EQ(Text(context.GetItem(1).GetText2()), "gato");
  EXPECT_EQ(context.GetItem(1).GetPartOfSpeech(), kPosNoun);
  ASSERT_EQ(context.GetItemCount(), 3u);
  EXPECT_EQ(context.GetItem(2).GetSecondIndex(), 1);
  EXPECT_EQ(context.GetItem(2).GetWordIndex(), 1);
  EXPECT_EQ(Text(context.GetItem(2).GetText4()), "gran");
  EXPECT_EQ(context.GetItem(0).GetSecondIndex(), 0);
  EXPECT_EQ(context.GetTargetContractions().GetWordCount(), 3u);
}

TEST(SentencePipeline, QuoteMarksOfASpanAreInsertedAroundIt) {
  const SOutputCase c{"quote mark",
                      {{"the", " "}, {"cat", " "}, {"the", ""}},
                      {"el", "gato", "el"},
                      {{"(", " "}, {"el", " "}, {"gato", " "}, {")", ""}, {"el", ""}}};
  CContextRef context;
  auto edit = [](const CNodeRef& root) {
    for (uint32_t child : {2u, 3u})
      root.GetChild(child).SetSynthAttr(CNodePath(), kSlotQuoteMark, CRuleValue::FromString("(|)"));
  };
  const Pairs output = Assemble(c, kLanguageSpanish, context, edit);
  Strings words;
  for (const auto& [word, separator] : output)
    words.push_back(word);
  EXPECT_EQ(words, (Strings{"(", "el", "gato", ")", "el"}));
}

TEST(SentencePipeline, ASentenceInCapitalsIsUpperCasedAfterTheAdjustments) {
  const SOutputCase c{
      "capitals", {{"THE", " "}, {"CAT", ""}, {".", ""}}, {"de", "el"}, {{"DEL", " "}, {".", ""}}};
  CContextRef context;
  EXPECT_EQ(Assemble(c, kLanguageSpanish, context, nullptr, true), c.output);
}

TEST(SentencePipeline, LongWordsAndSentencesGoThroughPreparationAndAssembly) {
  Pairs input;
  const std::string longWord(300, 'q');
  for (int i = 0; i < 500; ++i)
    input.emplace_back(i % 25 == 0 ? longWord : (i % 10 == 9 ? "," : "cat"), " ");
  CContextRef context;
  CPipelineSentenceText text(kLanguageEnglish, kLanguageSpanish, ShapeLexicon(), &context);
  text.PrepareSource(Words(input));
  EXPECT_EQ(text.GetRoot().GetChildCount(), 502u);
  CStringPairListRef output;
  text.AssembleTarget(output);
  // One item per token, and a new one for each output word of the 50
  // punctuation nodes.
  EXPECT_EQ(context.GetItemCount(), 550u);
  EXPECT_TRUE(context.GetItem(0).IsUnknownWord());
  EXPECT_GT(output.GetCount(), 0u);
}

}  // namespace
