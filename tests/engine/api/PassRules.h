// A tiny English-to-Spanish rule set for the rules pass, assembled by hand
// and stored in the rule files of the data folder, with the lexicon its
// sentences are looked up in. Shared by the pass's tests and benchmark.
//
// "main" (run once) calls "words", which walks every node depth first.
// Rule 1 makes each node's target Word (the translation the lexicon gave)
// its TargetWord, the text the output shows; rule 2 then gives a word
// whose source Word is "cat" the target word "gata" when the author is
// feminine (global AuthorGender).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RulesPass.h"
#include "tests/engine/model/TestLexicon.h"
#include "tests/engine/rules/RuleAssembler.h"

// Compiles a rule's text to the image stored for that text.
class CImageCompiler : public CProcedureCompiler {
public:
  CBlockDyn CompileProcedureText(const CPoolString& text, int32_t, bool, CPoolString& message,
                                 int32_t& line) override {
    const auto found = images.find(text.GetText());
    if (found != images.end())
      return found->second;
    message = "no image";
    line = 1;
    return CBlockDyn();
  }
  std::map<std::string, CBlockDyn> images;
};

// One ruleset of one rule, keyed by its name, whose text is its name.
// 0, or the first failure of the store.
inline int32_t StoreRuleset(CRuleStore& store, CImageCompiler& compiler, const char* name,
                            CRuleAssembler& code, uint8_t kind) {
  compiler.images[name] = code.Image(kind, name);
  const CPoolString key(name);
  if (int32_t error = store.AddRulesetName(key, CPoolString()); error != 0)
    return error;
  if (int32_t error = store.AddRule(key, key, key, kind); error != 0)
    return error;
  return store.CompileRule(key, false);
}

inline void AssembleMain(CRuleAssembler& main) {
  main.Emit(kOpCall, {W(main.Str("words"))});
  main.Emit(kOpReturn);
}

inline void AssembleWords(CRuleAssembler& words) {
  const int32_t target = words.Path(CNodePath::OnSide(kSideTarget));
  words.Emit(kOpBeginRule, {W(1)});
  words.Emit(kOpPushRuleAllowed, {W(1)});
  words.Emit(kOpJumpIfFalse, {L("rule2")});
  words.Emit(kOpPushSynthAttr, {P({1}), W(target), W(static_cast<int32_t>(kSlotWord))});
  words.Emit(kOpSetSynthAttr, {W(target), W(static_cast<int32_t>(kSlotTargetWord))});
  words.Emit(kOpRuleSucceed);
  words.Label("rule2");
  words.Emit(kOpBeginRule, {W(2)});
  words.Emit(kOpPushSynthAttr, {P({1}), W(0), W(static_cast<int32_t>(kSlotWord))});
  words.Emit(kOpPushConstant, {W(words.Str("cat"))});
  words.Emit(kOpCompareEqual);
  words.Emit(kOpJumpIfFalse, {L("done")});
  words.Emit(kOpGlobalEqual, {W(kGlobalAuthorGender), W(words.Int(kAuthorFeminine))});
  words.Emit(kOpJumpIfFalse, {L("done")});
  words.Emit(kOpPushRuleAllowed, {W(2)});
  words.Emit(kOpJumpIfFalse, {L("done")});
  words.Emit(kOpPushConstant, {W(words.Str("gata"))});
  words.Emit(kOpSetSynthAttr, {W(target), W(static_cast<int32_t>(kSlotTargetWord))});
  words.Emit(kOpRuleSucceed);
  words.Label("done");
  words.Emit(kOpReturn);
}

// Writes the English-to-Spanish rule files ("main" only when asked) into
// the data folder of the started file system. 0, or the store's failure.
inline int32_t WritePassRules(CImageCompiler& compiler, bool withMain = true) {
  CFileRuleStore store(CPoolString("ESGEN"), kLanguageEnglish, kLanguageSpanish);
  CRuleAssembler words;
  AssembleWords(words);
  if (int32_t error = StoreRuleset(store, compiler, "words", words, kKindDepthTraverse); error != 0)
    return error;
  if (!withMain)
    return 0;
  CRuleAssembler main;
  AssembleMain(main);
  return StoreRuleset(store, compiler, "main", main, kKindProcedure);
}

// The source lexicon of the rule set's sentences.
inline CLexiconRef PassLexicon(const std::vector<STestEntry>& extra = {}) {
  std::vector<STestEntry> entries = {
      {"The", kPosArticle, "el"},
      {"the", kPosArticle, "el"},
      {"cat", kPosNoun, "gato"},
      {"sleeps", kPosVerb, "duerme"},
  };
  entries.insert(entries.end(), extra.begin(), extra.end());
  return MakeTestLexicon(kLanguageEnglish, kLanguageSpanish, entries);
}
