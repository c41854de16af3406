// Word nodes for the grammar tests: a word with one reading whose target
// side is a literal record of the lemma, and its target-side attributes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/model/TreeNode.h"
#include "engine/model/WordAlternatives.h"
#include "engine/model/WordNode.h"
#include "engine/morphology/GrammarWords.h"

inline std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

inline const CNodePath kTarget = CNodePath::OnSide(kSideTarget);

// A word node translating the lemma into itself, the target record holding
// the inflection class.
inline CNodeRef TranslatedWordNode(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                                   int32_t sourceLanguage, int32_t targetLanguage) {
  CLiteralEntryRef source;
  source.Create();
  source.SetLiteral(CPoolString(lemma), partOfSpeech, false, sourceLanguage);
  CLiteralEntryRef target;
  target.Create();
  target.SetLiteral(CPoolString(lemma), partOfSpeech, false, targetLanguage);
  target.EditFlagByte() = inflectionClass;
  target.EditSecondText() = CPoolString(lemma);
  CWordRef word;
  word.AddReading(CReadingRef(source, target));
  return NewWordNode(word);
}

inline void SetInt(const CNodeRef& node, uint32_t code, int32_t value) {
  node.SetSynthAttr(kTarget, code, CRuleValue::FromInt(value));
}

inline std::string Attr(const CNodeRef& node, uint32_t code) {
  return Text(SynthText(node, code));
}
