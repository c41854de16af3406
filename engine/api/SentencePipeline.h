// The sentence pipeline around a rules pass: the per-sentence text object
// that builds the source tree from the input words and reads the output
// words from the tree the rules left.
//
// Preparation: a start node, then one node per token (word nodes over the
// source lexicon's look-up, one per part of a split word; number nodes for
// digits; punctuation nodes), an end node, all children of the root. Each
// node keeps its token's separator in FormatData; the j-th node after the
// start node gets SupplementId j + 1 and is paired with word item j of the
// context. A final ".", ":", "!", "?" or ";" makes no node: it becomes the
// global EndPunctuation; one inside the sentence is placed when the next
// token (other than a closing double quote) comes. 0xBF and 0xA1 make no
// node. IsQuestion is set by a token starting with '?', FirstWordCaps when
// the first word starts with a character that upper-casing keeps. A token
// the lexicon gives no word for becomes one unknown word of its own text,
// so that it keeps its place and its unknown-word mark.
//
// Assembly: the surface text of every node after the start node, in
// depth-first order, cut at blanks into output words, each with its node's
// separator; quote marks recorded in QuoteMark put back; the Spanish
// inverted mark before the first word (after an opening quote); the first
// word capitalized when FirstWordCaps is set; the end punctuation last
// (before a closing quote for ". ? !"); the surface adjustments; and, for a
// sentence written in capitals, every word upper-cased. The context's word
// items learn which output word each source word became.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/TranslationTextScanner.h"
#include "engine/model/ContractTable.h"
#include "engine/model/Lexicon.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeCursor.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/SentenceText.h"

// Synthesized attributes the pipeline reads and writes.
inline constexpr uint32_t kSlotTense = 2;
inline constexpr uint32_t kSlotNumber = 3;
inline constexpr uint32_t kSlotMood = 4;
inline constexpr uint32_t kSlotPerfect = 5;
inline constexpr uint32_t kSlotVoice = 8;
inline constexpr uint32_t kSlotAllCapsWord = 11;
inline constexpr uint32_t kSlotPerson = 13;
inline constexpr uint32_t kSlotCase = 23;
inline constexpr uint32_t kSlotSupplementId = 45;
inline constexpr uint32_t kSlotPreventLexical = 51;
inline constexpr uint32_t kSlotQuoteMark = 54;
inline constexpr uint32_t kSlotFormatData = 55;
inline constexpr uint32_t kSlotUnknownWord = 60;
inline constexpr uint32_t kSlotLiteralWordText = 61;
inline constexpr uint32_t kSlotFromContraction = 65;
// Sentence globals of the pipeline.
inline constexpr int32_t kGlobalIsQuestion = 0;
inline constexpr int32_t kGlobalEndPunctuation = 1;
inline constexpr int32_t kGlobalFirstWordCaps = 2;

// Token classes of ClassifyToken.
// (The names clash with the scanner's token kinds: a source file uses one
// header or the other.)
enum ETokenClass : int32_t {
  kTokenWord = 0,
  kTokenNumber = 1,
  kTokenPunctuation = 2,
};

// Word when any byte is a letter, else number when any is a digit, else
// punctuation when any is punctuation or a hyphen, else word.
int32_t ClassifyToken(const CPoolString& token);

// The four quote tokens of the sentence scanner: a quote character with a
// hyphen on the side that takes no blank.
bool IsClosingDoubleQuoteToken(const CPoolString& word);
bool IsClosingSingleQuoteToken(const CPoolString& word);

// Cuts the next output word off the front of a node's trimmed text: up to
// the first blank (two blanks in a row give an empty word), or the whole
// rest. False when the rest is empty.
bool TakeOutputWord(CPoolString& rest, CPoolString& word);

class CPipelineSentenceText : public CSentenceText {
public:
  // Makes the root; the context stays the caller's (may be null).
  CPipelineSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                        const CLexiconRef& sourceLexicon, CContextRef* context);
  ~CPipelineSentenceText() override = default;

  CNodeRef GetRoot() const override { return m_root; }
  void PrepareSource(const CStringPairListRef& inputWords) override;
  void AssembleTarget(CStringPairListRef& outputWords) override;
  CLookupListRef GetLookupList() const override { return m_lookups; }

  int32_t GetSourceLanguage() const { return m_sourceLanguage; }
  int32_t GetTargetLanguage() const { return m_targetLanguage; }
  bool IsQuestion() const { return m_question; }
  // The final one-character punctuation; a blank when there is none.
  char GetEndPunctuation() const { return m_endPunctuation; }
  // Whether the sentence counts as written in capitals.
  bool IsAllCapitals() const { return m_allCapitals; }
  // Sets the flag preparation decides (for sentences built by hand).
  void SetAllCapitals(bool on) { m_allCapitals = on; }

private:
  // Inserts the node after the last one and makes it the last one, with
  // the separator as its FormatData.
  void Place(CNodeRef& last, const CNodeRef& node, const CPoolString& separator);
  // The parts the lexicon gives the word token (rewritten in place: 0x92
  // and 0x96 inside it, the Spanish forms of address); at least one.
  CGrowArray<CWordRef> LookUpSentenceWord(CPoolString& token);
  void AppendWordNode(const CWordRef& part, CNodeRef& last, const CPoolString& separator,
                      const CPoolString& wholeToken);
  void PlaceWordToken(uint32_t i, CPoolString token, const CPoolString& separator, CNodeRef& last,
                      CContractTable& table);
  void BindWordItems(const CNodeRef& start, CContractTable& table,
                     const CStringPairListRef& inputWords);
  // Item n - 1 of a word or number node learns what the node became.
  void UpdateWordItem(const CNodeRef& node, uint32_t n, int32_t secondPosition,
                      const CPoolString& outputWord);
  CPoolString PlaceQuoteMarks(CTreeCursor& cursor, CNodeRef& node, CPoolString& state);

  int32_t m_sourceLanguage;
  int32_t m_targetLanguage;
  CNodeRef m_root;
  bool m_question = false;
  char m_endPunctuation = ' ';
  CLexiconRef m_sourceLexicon;
  // The phrase entries the look-ups scanned, and the list made of them
  // when preparation ends.
  CDefEntryListRef m_definitions;
  CLookupListRef m_lookups;
  CContextRef* m_context;
  bool m_allCapitals = false;
  bool m_firstWord = true;
};

// The maker the engine installs (SetSentenceTextMaker) for its passes.
class CSentencePipeline : public CSentenceTextMaker {
public:
  CSentenceText* MakeSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                  const CLexiconRef& sourceLexicon, CContextRef* context) override;
};
