#include "engine/base/Tokenizer.h"

#include <cstring>

namespace {

bool InSet(const CPoolString& set, char c) {
  return c != '\0' && std::memchr(set.GetText(), c, set.GetLength()) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// CDelimTokenizer

void CDelimTokenizer::Set(const CPoolString& text, const CPoolString& delimiters) {
  m_text = text;
  m_delimiters = delimiters;
}

uint32_t CDelimTokenizer::Count() const {
  return m_text.CountTokens(m_delimiters);
}

CPoolString CDelimTokenizer::GetToken(uint32_t n) const {
  CPoolString token;
  if (n == 0)
    return token;
  const uint32_t length = m_text.GetLength();
  const char* text = m_text.GetText();
  uint32_t found = 0;
  for (uint32_t i = 0; i < length;) {
    while (i < length && InSet(m_delimiters, text[i]))
      ++i;
    if (i == length)
      break;
    const uint32_t start = i;
    while (i < length && !InSet(m_delimiters, text[i]))
      ++i;
    if (++found == n) {
      m_text.Mid(token, start, i - start);
      break;
    }
  }
  return token;
}

// ---------------------------------------------------------------------------
// CTokenReader

void CTokenReader::Set(const CPoolString& text, const CPoolString& delimiters) {
  m_text = text;
  m_delimiters = delimiters;
  m_position = 0;
  m_passedLimit = false;
}

uint32_t CTokenReader::Count() const {
  return m_text.CountTokens(m_delimiters);
}

bool CTokenReader::IsDelimiter(char c) const {
  return InSet(m_delimiters, c);
}

bool CTokenReader::Next(CPoolString& token) {
  token = CPoolString();
  const uint32_t length = m_text.GetLength();
  if (m_passedLimit || m_position >= length)
    return false;
  const char* text = m_text.GetText();
  uint32_t end = m_position;
  while (end < length && !IsDelimiter(text[end]))
    ++end;
  m_text.Mid(token, m_position, end - m_position);
  // One past the delimiter, or past the end. A 16-bit position that would
  // wrap around would read the text again from its start.
  const uint32_t next = end + 1;
  if (next > UINT16_MAX)
    m_passedLimit = true;
  else
    m_position = static_cast<uint16_t>(next);
  return true;
}

char CTokenReader::CurrentDelimiter() const {
  if (m_passedLimit || m_position >= m_text.GetLength())
    return ' ';
  const char c = m_text.GetText()[m_position];
  return IsDelimiter(c) ? c : ' ';
}
