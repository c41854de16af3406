// The sentence pipeline around a rules pass: the per-sentence text object
// that builds the source tree from the input words and reads the output
// words from the tree the rules left.
//
// Preparation: a start node, then one node per token (word nodes over the
// source lexicon's look-up, number nodes for digits, punctuation nodes), an
// end node, all children of the root. Each node keeps its token's
// separator in FormatData and its position (from 1) in SupplementId. A
// final ".", ":", "!", "?" or ";" makes no node: it becomes the global
// EndPunctuation; one inside the sentence is placed when the next token
// comes. IsQuestion is set by a token starting with '?', FirstWordCaps when
// the first word starts with a character that upper-casing keeps.
//
// Assembly: the surface text of every node after the start node, in
// depth-first order, cut at blanks into output words, each with its node's
// separator; the first word of a node that is not punctuation is
// capitalized when FirstWordCaps is set; the end punctuation comes last.
//
// Left to the language's surface rules (not here): contractions, quote
// marks, the Spanish inverted mark, sentences written in capitals, and the
// word items of the context.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/model/Lexicon.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/SentenceText.h"

// Synthesized attributes and sentence globals of the pipeline.
inline constexpr uint32_t kSlotSupplementId = 45;
inline constexpr uint32_t kSlotFormatData = 55;
inline constexpr int32_t kGlobalIsQuestion = 0;
inline constexpr int32_t kGlobalEndPunctuation = 1;
inline constexpr int32_t kGlobalFirstWordCaps = 2;

// Token classes of ClassifyToken.
enum ETokenClass : int32_t {
  kTokenWord = 0,
  kTokenNumber = 1,
  kTokenPunctuation = 2,
};

// Word when any byte is a letter, else number when any is a digit, else
// punctuation when any is punctuation or a hyphen, else word.
int32_t ClassifyToken(const CPoolString& token);

class CPipelineSentenceText : public CSentenceText {
public:
  // Makes the root; the context stays the caller's.
  CPipelineSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                        const CLexiconRef& sourceLexicon, CContextRef* context);
  ~CPipelineSentenceText() override = default;

  CNodeRef GetRoot() const override { return m_root; }
  void PrepareSource(const CStringPairListRef& inputWords) override;
  void AssembleTarget(CStringPairListRef& outputWords) override;

  bool IsQuestion() const { return m_question; }
  // The final one-character punctuation; a blank when there is none.
  char GetEndPunctuation() const { return m_endPunctuation; }

private:
  // Inserts the node after the last one and makes it the last one, with
  // the separator as its FormatData.
  void Place(CNodeRef& last, const CNodeRef& node, const CPoolString& separator);
  CNodeRef MakeWordNode(CPoolString token);

  int32_t m_sourceLanguage;
  int32_t m_targetLanguage;
  CNodeRef m_root;
  bool m_question = false;
  char m_endPunctuation = ' ';
  CLexiconRef m_sourceLexicon;
  CContextRef* m_context;
  bool m_firstWord = true;
};

// The maker the engine installs (SetSentenceTextMaker) for its passes.
class CSentencePipeline : public CSentenceTextMaker {
public:
  CSentenceText* MakeSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                  const CLexiconRef& sourceLexicon, CContextRef* context) override;
};
