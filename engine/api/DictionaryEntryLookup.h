// The dictionary-entry look-up of the API object: a query record names a
// word; every reading of the words that the session's source lexicon finds
// for it whose headword is exactly that word becomes one answer record
// (headword, translation, part of speech as an API code in "0x%8.8x" form,
// morphology code, domain as a dictionary-name index, attributes, comment).
//
// The answers go out as UTF-16 text, each record ended by its own NUL and
// the whole by one more NUL (a word without entries gives a single NUL).
// They are gathered in a work area of kEntryAreaChars characters first: an
// answer that does not fit it fails the operation with kAnswerFailed.
#pragma once

#include <cstdint>

#include "engine/api/UserEntryRecord.h"
#include "engine/api/WordAnswer.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/base/WideString.h"
#include "engine/model/WordAlternatives.h"

inline constexpr uint32_t kEntryAreaChars = 61440;

// What the look-up asks of the API object's session and of the API tables.
class CEntrySource {
public:
  virtual ~CEntrySource() = default;
  // The text looked up in the session's source lexicon, one word handle per
  // part of the text, each with its readings; empty when nothing is known.
  virtual CGrowArray<CWordRef> LookupSourceText(const CWideString& text) = 0;
  // The API code of an engine part-of-speech code; 0 when it has none.
  virtual uint32_t ApiPartOfSpeech(uint32_t engineCode) = 0;
  // The dictionary-name index of the session's dictionary with that
  // number; 0 when its name is not listed or there is no such dictionary.
  virtual uint32_t DictionaryNameIndex(int32_t dictionaryNumber) = 0;
};

class CDictionaryEntryLookup {
public:
  // The whole operation for a session with a direction: parse the query,
  // look its word up, build and write the answers. kAnswerNoWord for a
  // query without a word; kAnswerOutOfMemory, kAnswerFailed and
  // kAnswerBufferTooSmall as WriteAnswers says.
  static uint32_t Lookup(CEntrySource& source, const char16_t* query, char16_t* buffer,
                         uint32_t* capacity);

  // Appends the text form of one answer record per matching reading of
  // the found words; false when memory failed.
  static bool BuildAnswers(CEntrySource& source, const CGrowArray<CWordRef>& words,
                           const CPoolString& word, CPoolStringArray& answers);

  // The answer of one reading: the source and target records of reading
  // k (from 1) of the word.
  static CUserEntryRecord MakeAnswer(CEntrySource& source, const CWordRef& word, int32_t k);

  // Writes the answers, each with its NUL, and a final NUL into the work
  // area, then copies the area into the caller's buffer. kAnswerFailed
  // when the area cannot hold them; kAnswerBufferTooSmall when the buffer
  // is shorter than the text (it then holds the first capacity characters
  // and the capacity says the full size); kAnswerOutOfMemory when no work
  // area can be had.
  static uint32_t WriteAnswers(const CPoolStringArray& answers, char16_t* buffer,
                               uint32_t* capacity);
};
