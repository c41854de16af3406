// Cuts an 8-bit text (Windows-1252) into sentences. A sentence ends right
// after '.', '!', '?' or ':' and right after a tab; a period that follows a
// word ends it only when the dictionaries do not know the word with that
// period. Whatever follows the end (blanks, line breaks, a quotation mark)
// begins the next sentence, so the sentences, in order, spell the text.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CApiEngine;

class CSentenceSplitter {
public:
  CSentenceSplitter() = default;

  // Forgets the rest and the reading state.
  void Reset();

  // Appends the next sentence of (rest + piece) to `sentence` and answers
  // 1, keeping the text after it as the rest. When the text runs out it
  // answers 0: with isLastPiece the sentence receives the text since the
  // last cut (possibly nothing) and the rest is emptied; without it the
  // whole text is kept for the next piece and the sentence stays empty.
  // The engine's LookupSentence of `session` decides a word with a period.
  int32_t NextSentence(CApiEngine& engine, int32_t session, const CPoolString& piece,
                       CPoolString& sentence, bool isLastPiece);

  // Whether the last call read its text to the end.
  bool IsTextUsedUp() const { return m_textUsedUp; }

private:
  CPoolString m_text;       // the current text; the rest starts at m_position
  uint32_t m_position = 0;  // the next character to read
  bool m_textUsedUp = false;
};

// The class of one byte, as the splitter reads it.
enum class ESentenceCharClass : uint8_t {
  kLetter = 1,
  kDigit = 2,
  kPunctuation = 3,
  kControl = 4,
  kEnd = 5,
  kBlank = 7,
  kTab = 8,
  kHyphen = 10,
};
ESentenceCharClass SentenceCharClass(uint8_t byte);
