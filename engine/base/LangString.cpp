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
  CPoolString piece;
  m_text.Mid(piece, pos, count);
  result.m_text = piece;
  result.m_language = m_language;
}

void CLangString::FoldAccents() {
  if (m_language != kLanguageGerman) {
    m_text.RemoveAccents();
    return;
  }
  CPoolString folded;
  const char* text = m_text.GetText();
  for (uint32_t i = 0, n = m_text.GetLength(); i < n; ++i) {
    const char* spelled = nullptr;
    switch (static_cast<uint8_t>(text[i])) {
      case 0xDC:
        spelled = "UE";
        break;  // Ü
      case 0xC4:
      case 0xC6:
        spelled = "AE";
        break;  // Ä Æ
      case 0xD6:
      case 0x8C:
        spelled = "OE";
        break;  // Ö Œ
      case 0xFC:
        spelled = "ue";
        break;  // ü
      case 0xE4:
      case 0xE6:
        spelled = "ae";
        break;  // ä æ
      case 0xF6:
      case 0x9C:
        spelled = "oe";
        break;  // ö œ
      case 0xDF:
        spelled = "ss";
        break;  // ß
      default:
        break;
    }
    if (spelled != nullptr)
      folded.Append(spelled);
    else
      folded.AppendChar(CharBaseLetter(text[i]));
  }
  m_text = folded;
}
