#include "engine/api/SentencePipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/RuleValue.h"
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
  EXPECT_EQ(pairs,
            (Pairs{{"\xA1", ""}, {"El", " "}, {"gran", " "}, {"gato", " "}, {"!", " "}}));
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

}  // namespace
