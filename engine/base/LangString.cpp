#include "engine/base/LangString.h"

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"

void CLangString::SetCharText(char c) {
  m_text = CPoolString(c);
}

CLangString CLangString::Concat(const CLangString& a, const CLangString& b) {
  CLangString result(a.m_language);
  result.m_text = a.m_text + b.m_text;
  return result;
}

void CLangString::Mid(CLangString& result, uint32_t pos, uint32_t count) const {
  m_text.Mid(result.m_text, pos, count);
  result.m_language = m_language;
}

namespace {

// How German dictionaries spell the umlauts, the ligatures and sharp s.
struct SGermanSpelling {
  uint8_t character;
  const char* spelling;
};

constexpr SGermanSpelling kGermanSpellings[] = {
    {0xDC, "UE"},  // Ü
    {0xC4, "AE"},  // Ä
    {0xC6, "AE"},  // Æ
    {0xD6, "OE"},  // Ö
    {0x8C, "OE"},  // Œ
    {0xFC, "ue"},  // ü
    {0xE4, "ae"},  // ä
    {0xE6, "ae"},  // æ
    {0xF6, "oe"},  // ö
    {0x9C, "oe"},  // œ
    {0xDF, "ss"},  // ß
};

const char* GermanSpellingOf(char c) {
  for (const SGermanSpelling& row : kGermanSpellings)
    if (row.character == static_cast<uint8_t>(c))
      return row.spelling;
  return nullptr;
}

}  // namespace

void CLangString::FoldAccents() {
  if (m_language != kLanguageGerman) {
    m_text.RemoveAccents();
    return;
  }
  CPoolString folded;
  const char* text = m_text.GetText();
  for (uint32_t i = 0, n = m_text.GetLength(); i < n; ++i) {
    if (const char* spelled = GermanSpellingOf(text[i]))
      folded.Append(spelled);
    else
      folded.AppendChar(CharBaseLetter(text[i]));
  }
  m_text = folded;
}
