// What the English and Spanish grammars share: the attribute and value
// numbers of the rule language they read and write, the small readers of a
// node's synthesized attributes, and the word list of a verb group.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/DictEntryRecord.h"

class CNodeRef;

// Synthesized attributes.
inline constexpr uint32_t kAttrWord = 0;
inline constexpr uint32_t kAttrTargetWord = 1;
inline constexpr uint32_t kAttrTense = 2;
inline constexpr uint32_t kAttrNumber = 3;
inline constexpr uint32_t kAttrMood = 4;
inline constexpr uint32_t kAttrPerfect = 5;
inline constexpr uint32_t kAttrNegative = 6;
inline constexpr uint32_t kAttrVoice = 8;
inline constexpr uint32_t kAttrMorphologyDone = 9;
inline constexpr uint32_t kAttrComparison = 12;
inline constexpr uint32_t kAttrPerson = 13;
inline constexpr uint32_t kAttrIsPossessive = 14;
inline constexpr uint32_t kAttrModal = 16;
inline constexpr uint32_t kAttrProgressive = 17;
inline constexpr uint32_t kAttrAux = 20;
inline constexpr uint32_t kAttrCase = 23;
inline constexpr uint32_t kAttrGender = 24;
inline constexpr uint32_t kAttrVerbSubject = 28;
inline constexpr uint32_t kAttrAgreeWith = 29;
inline constexpr uint32_t kAttrIDOPron = 30;
inline constexpr uint32_t kAttrDOPron = 31;
inline constexpr uint32_t kAttrTrailingWords = 40;
inline constexpr uint32_t kAttrModal2 = 52;
inline constexpr uint32_t kAttrVerbReflexive = 56;
inline constexpr uint32_t kAttrPrecedingWords = 57;
inline constexpr uint32_t kAttrUnknownWord = 60;
inline constexpr uint32_t kAttrSynthOrdinal = 62;

// Values.
inline constexpr int32_t kValPresent = 1000;
inline constexpr int32_t kValInfinitive = 1001;
inline constexpr int32_t kValPastTense = 1002;
inline constexpr int32_t kValPreterite = 1003;
inline constexpr int32_t kValImperfect = 1004;
inline constexpr int32_t kValImperative = 1006;
inline constexpr int32_t kValIndicative = 1007;
inline constexpr int32_t kValTrue = 1008;
inline constexpr int32_t kValPassive = 1011;
inline constexpr int32_t kValTruePassive = 1012;
inline constexpr int32_t kValComparative = 1013;
inline constexpr int32_t kValSuperlative = 1014;
inline constexpr int32_t kValPlural = 1016;
inline constexpr int32_t kModalBe = 1020;
inline constexpr int32_t kModalHave = 1021;
inline constexpr int32_t kModalWill = 1022;
inline constexpr int32_t kModalWould = 1023;
inline constexpr int32_t kModalShould = 1024;
inline constexpr int32_t kModalCan = 1027;
inline constexpr int32_t kModalDo = 1029;
inline constexpr int32_t kModalMust = 1030;
inline constexpr int32_t kModalUsedTo = 1031;
inline constexpr int32_t kModalTo = 1032;
inline constexpr int32_t kModalWollen = 1033;
inline constexpr int32_t kValNominative = 1034;
inline constexpr int32_t kValReflexive = 1040;
inline constexpr int32_t kValFuture = 1045;
inline constexpr int32_t kValConditional = 1046;
inline constexpr int32_t kValFirstPerson = 1047;
inline constexpr int32_t kValSecondPerson = 1048;
inline constexpr int32_t kValSubjunctive = 1050;
inline constexpr int32_t kValGerund = 1060;
inline constexpr int32_t kValPastParticiple = 1062;
inline constexpr int32_t kModalGoingTo = 1084;

// Tense codes of the verb group.
inline constexpr int32_t kTenseInfinitive = 7;
inline constexpr int32_t kTenseGerund = 29;
inline constexpr int32_t kTensePastParticiple = 30;

// Inflection classes of the English auxiliaries; 255 marks a word of the
// group that is not inflected.
inline constexpr uint8_t kClassBe = 32;
inline constexpr uint8_t kClassHave = 43;
inline constexpr uint8_t kClassDo = 17;
inline constexpr uint8_t kClassGo = 41;
inline constexpr uint8_t kClassWant = 1;
inline constexpr uint8_t kClassNone = 255;

// Inflection classes of the Spanish auxiliaries and modal verbs; the
// Spanish tables must give these verbs these classes (querer beside them).
inline constexpr uint8_t kClassDeber = 2;
inline constexpr uint8_t kClassEstar = 49;
inline constexpr uint8_t kClassHaber = 53;
inline constexpr uint8_t kClassHacer = 55;
inline constexpr uint8_t kClassPoder = 57;
inline constexpr uint8_t kClassQuerer = 58;
inline constexpr uint8_t kClassSer = 62;
inline constexpr uint8_t kClassIr = 64;

// The lexical attribute ReflexiveVerb of a verb.
inline constexpr uint32_t kReflexiveVerbMask = 0x80;

// The attribute of the node's target reading as a number (0 unset) or text
// (empty for unset or "0").
int32_t SynthInt(const CNodeRef& node, uint32_t code);
CPoolString SynthText(const CNodeRef& node, uint32_t code);
// Rack node n of the root, or the node itself for n 0 or an empty rack
// entry.
CNodeRef RackNodeOr(const CNodeRef& node, const CNodeRef& root, int32_t number);
// The tense code of a Tense value (1 for present and anything unknown).
int32_t TenseCode(int32_t tense);
// 1-3 for first, second, third person singular, 4-6 plural.
uint32_t PersonIndex(const CNodeRef& subject);
// A working record of a word: its part of speech and inflection class.
CDictEntryRef CompanionRecord(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass);

// The words of a verb group, head first, with the class of the head.
class CVerbGroupList {
public:
  void Start(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass);
  // [h, ...] -> [word, turned, ...]; the companion takes the class.
  void PrependTurning(const char* word, uint8_t inflectionClass, const CPoolString& turned);
  // [h, ...] -> [word, h, ...].
  void Prepend(const CPoolString& word, uint8_t inflectionClass);
  void Prepend(const char* word, uint8_t inflectionClass) { Prepend(CPoolString(word), inflectionClass); }
  // [h, ...] -> [first, second, h, ...]; the companion takes the class.
  void PutTwoInFront(const char* first, const char* second, uint8_t inflectionClass);
  // [h, w2, ...] -> [h, word, w2, ...].
  void InsertAfterHead(const char* word);
  void SetHead(const CPoolString& word);
  void SetHead(const char* word) { SetHead(CPoolString(word)); }
  // Appends the clitics to the last word.
  void SetLast(const CPoolString& word);
  void PrefixLast(const CPoolString& text);

  const CPoolString& Head() const { return m_words.At(0); }
  const CPoolString& Last() const { return m_words.At(m_words.GetCount() - 1); }
  const CDictEntryRef& Companion() const { return m_companion; }
  uint8_t CompanionClass() const { return m_class; }
  uint32_t GetCount() const { return m_words.GetCount(); }
  // Words [from, to) joined by single blanks, empty words left out.
  CPoolString Join(uint32_t from, uint32_t to) const;

private:
  void TakeClass(uint8_t inflectionClass);

  CGrowArray<CPoolString> m_words;
  CDictEntryRef m_companion;
  uint8_t m_partOfSpeech = 0;
  uint8_t m_class = 0;
};
