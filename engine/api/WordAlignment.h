// Word positions and the alignment of a translation with its source, for
// the API object's word operations.
//
// Position tables hold {start, length} per word, in characters of the text
// they refer to; link tables hold {source word number, output word index}.
// Source words are numbered by SplitWords from 0, the number written into
// the word's second text (right-aligned in three characters); the rules
// carry that text over to the output words that the source word became,
// which is how a link finds its source word.
//
// Every table is built in the engine's own memory and reaches a caller's
// list only through a copy bounded by the list's capacity. A sentence
// whose output words carry no source number has an empty link list, which
// is delivered as such (capacity 0), not as a failure.
#pragma once

#include <cstdint>

#include "engine/api/WordAnswer.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/WideString.h"
#include "engine/model/StringPairList.h"

// Bounds of a text translated with alignment: the sentence table (two
// words a sentence), the output and a sentence's characters, the text's
// tables and one sentence's tables (in 32-bit words).
inline constexpr uint32_t kAlignmentSentenceTableWords = 20000;
inline constexpr uint32_t kAlignmentOutputChars = 61440;
inline constexpr uint32_t kAlignmentSegmentChars = 10240;
inline constexpr uint32_t kAlignmentTotalWords = 10240;
inline constexpr uint32_t kAlignmentSentenceWords = 1024;

using CDwordTable = CGrowArray<uint32_t>;

// Finds each word of the list (first texts) in the text, in order, exactly:
// the search for a word starts where the last found word ended. A word
// found gives {its start, its length}; one not found gives {0, 0} and the
// search start stays. False when memory failed.
bool LocateWords(const CWideString& text, const CStringPairListRef& words, CDwordTable& table);
bool LocateWords(const CPoolString& text, const CStringPairListRef& words, CDwordTable& table);

// {source number, i} for every output word i whose second text is not
// empty (read as a decimal number). False when memory failed.
bool CollectLinks(const CStringPairListRef& outputWords, CDwordTable& links);

// Steps 3 and 4 of GetWordPositions once the input words of the text are
// known: the positions of the words in the UTF-16 text go to the caller's
// list. A text without words answers done with capacity 0; a list too
// short answers kAnswerBufferTooSmall (its first capacity words written,
// the capacity then the full size); kAnswerOutOfMemory when no table can
// be had.
uint32_t DeliverWordPositions(const CWideString& text, const CStringPairListRef& inputWords,
                              uint32_t* positions, uint32_t* capacity);

// Whether the session's source dictionaries know a word together with its
// trailing period.
class CWordPeriodTest {
public:
  virtual ~CWordPeriodTest() = default;
  virtual bool KnowsWithPeriod(const CPoolString& word) = 0;
};

// The numbered source words of an 8-bit sentence: the tokens of the
// sentence scanner (with the session's two span texts), each with its
// running number; a word with a trailing period that the dictionaries do
// not know with it becomes the word and a "." with the next number.
CStringPairListRef SplitWords(const CPoolString& text, const CPoolString& spanOpen,
                              const CPoolString& spanClose, CWordPeriodTest& test);

// What the alignment of one sentence asks of the API object and its
// session.
class CAlignmentSession {
public:
  virtual ~CAlignmentSession() = default;
  // The numbered source words of the 8-bit sentence (the object's own
  // SplitWords).
  virtual CStringPairListRef SplitWords(const CPoolString& text) = 0;
  // Runs the session's direction over the source words instead of the
  // sentence's input words, and answers the output words joined without
  // unknown-word marks; a failed run is left in the session status.
  virtual CPoolString TranslateWords(const CStringPairListRef& sourceWords,
                                     CStringPairListRef& outputWords) = 0;
};

// One sentence translated with alignment.
class CSentenceAlignment : public CEngineObject {
public:
  // Builds the three tables from the 8-bit source, its source words, the
  // output words and the 8-bit output text. False when memory failed.
  bool Build(const CPoolString& source, const CStringPairListRef& sourceWords,
             const CStringPairListRef& outputWords, const CPoolString& output);

  // Hands the output text and the tables to the caller. An empty output
  // sets all four capacities to 0 and answers done. Otherwise the text and
  // then the tables are copied; the first that does not fit (or a table
  // of positions that is empty) ends with kAnswerBufferTooSmall, the later
  // ones left alone. An empty link table is copied as such.
  uint32_t Deliver(char16_t* result, uint32_t* capacity, uint32_t* sourcePositions,
                   uint32_t* sourceCapacity, uint32_t* targetPositions, uint32_t* targetCapacity,
                   uint32_t* links, uint32_t* linkCapacity) const;

  // The whole operation for a session with a direction: split, translate,
  // build and deliver. The caller's work areas are not used.
  static uint32_t Translate(CAlignmentSession& session, const char16_t* text, char16_t* result,
                            uint32_t* capacity, uint32_t* sourcePositions, uint32_t* sourceCapacity,
                            uint32_t* targetPositions, uint32_t* targetCapacity, uint32_t* links,
                            uint32_t* linkCapacity);

  const CPoolString& GetOutput() const { return m_output; }
  const CDwordTable& GetSourcePositions() const { return m_source; }
  const CDwordTable& GetTargetPositions() const { return m_target; }
  const CDwordTable& GetLinks() const { return m_links; }

private:
  CPoolString m_output;
  CDwordTable m_source;
  CDwordTable m_target;
  CDwordTable m_links;
};

// The two operations of the API object, through its slots, that the
// alignment of a whole text runs.
class CAlignmentSlots {
public:
  virtual ~CAlignmentSlots() = default;
  virtual uint32_t SplitSentences(const char16_t* text, uint32_t* positions,
                                  uint32_t* capacity) = 0;
  virtual uint32_t TranslateSentenceWithAlignment(const char16_t* text, char16_t* result,
                                                  uint32_t* capacity, uint32_t* sourcePositions,
                                                  uint32_t* sourceCapacity,
                                                  uint32_t* targetPositions,
                                                  uint32_t* targetCapacity, uint32_t* links,
                                                  uint32_t* linkCapacity, uint32_t* work1,
                                                  uint32_t* work2, uint32_t* work3) = 0;
};

// A whole text translated with alignment, sentence by sentence: the
// sentence outputs joined by two blanks, each sentence's tables shifted to
// the text (source starts by the sentence's start, target starts by the
// output written before it, link numbers by the words before it).
class CTextAlignment {
public:
  // kAnswerOutOfMemory when the work areas cannot be had, then
  // kAnswerNoDirection; kAnswerFailed when the split fails or a sentence,
  // its translation, its tables or the whole output does not fit its
  // area; an empty output answers done with the caller's buffer emptied
  // and the lists untouched; otherwise as CSentenceAlignment::Deliver.
  static uint32_t Translate(CAlignmentSlots& slots, bool hasDirection, const char16_t* text,
                            char16_t* result, uint32_t* capacity, uint32_t* sourcePositions,
                            uint32_t* sourceCapacity, uint32_t* targetPositions,
                            uint32_t* targetCapacity, uint32_t* links, uint32_t* linkCapacity);
};
