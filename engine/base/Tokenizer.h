// Two small tokenizers that cut a text at the characters of a delimiter
// set. CDelimTokenizer counts tokens and answers the n-th; CTokenReader
// walks the text token by token.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

// Tokens are maximal runs of characters that are not delimiters: runs of
// delimiters separate, and leading or trailing delimiters make no empty
// token.
class CDelimTokenizer {
public:
  // Keeps both texts (shared).
  void Set(const CPoolString& text, const CPoolString& delimiters);
  uint32_t Count() const;
  // The n-th token counted from 1; empty for 0 or past the count.
  CPoolString GetToken(uint32_t n) const;

private:
  CPoolString m_text;
  CPoolString m_delimiters;
};

// Unlike CDelimTokenizer, the reader does not merge runs of delimiters:
// "a,,b" read at "," gives "a", an empty token, then "b". A delimiter that
// ends the text gives no empty token after it.
class CTokenReader {
public:
  // Keeps both texts and starts at position 0.
  void Set(const CPoolString& text, const CPoolString& delimiters);
  // As CDelimTokenizer::Count.
  uint32_t Count() const;
  // The characters from the position up to the next delimiter (or the end)
  // become the token, and the position moves past that delimiter. False,
  // with an empty token, once the position has reached the end. Positions
  // are 16-bit: a text is read no further than its first 65535
  // characters.
  bool Next(CPoolString& token);
  // The character at the position when it is a delimiter; a blank when it
  // is not, or at or past the end.
  char CurrentDelimiter() const;
  uint16_t GetPosition() const { return m_position; }

private:
  bool IsDelimiter(char c) const;

  CPoolString m_text;
  CPoolString m_delimiters;
  uint16_t m_position = 0;
  // Set when a step would carry the position past 65535.
  bool m_passedLimit = false;
};
