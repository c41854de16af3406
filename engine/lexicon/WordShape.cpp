#include "engine/lexicon/WordShape.h"

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"

void GetWordShape(const CLangString& text, uint8_t& caseKind, uint8_t& accentFlag,
                  CPoolString& accentMask) {
  const CPoolString& word = text.GetString();
  const uint32_t length = word.GetLength();
  const bool german = text.GetLanguage() == kLanguageGerman;
  bool firstUpper = false;
  bool laterUpper = false;
  accentFlag = 0;
  accentMask = CPoolString(' ', length);
  // German umlauts and sharp s are spelled with two letters in keys: their
  // mark is written twice so the mask stays aligned with the spelled word.
  uint32_t position = 0;
  for (uint32_t i = 0; i < length; ++i, ++position) {
    const char c = word.CharAt(i);
    if (CharIsUpperFlag(c) != 0) {
      if (i == 0)
        firstUpper = true;
      else
        laterUpper = true;
    }
    const char mark = CharAccentMark(c);
    if (mark == ' ' || mark == 0)
      continue;
    accentFlag = 1;
    if (text.GetLanguage() == kLanguageItalian) {
      accentMask.SetCharAt(i, '*');
    } else if (german) {
      accentMask.SetCharAt(position, mark);
      if (mark == '"' || mark == 'e' || mark == 'E' || mark == 's' || mark == 'S') {
        accentMask.InsertChar(position, mark);
        ++position;
      }
    } else {
      accentMask.SetCharAt(i, mark);
    }
  }
  if (laterUpper)
    caseKind = kCaseMixed;
  else if (firstUpper)
    caseKind = kCaseCapitalized;
  else
    caseKind = kCaseLower;
}

void GetWordShape(const CLangString& text, uint8_t& caseKind, CPoolString& accentMask) {
  uint8_t accentFlag = 0;
  GetWordShape(text, caseKind, accentFlag, accentMask);
}

bool MatchAccentMask(const CPoolString& entryMask, const CPoolString& wordMask) {
  const uint32_t length = wordMask.GetLength();
  if (length == 0 || entryMask.GetLength() != length)
    return false;
  for (uint32_t i = 0; i < length; ++i)
    if (wordMask.CharAt(i) != ' ' && wordMask.CharAt(i) != entryMask.CharAt(i))
      return false;
  return true;
}

bool MatchAccentMaskExceptFirst(const CPoolString& entryMask, const CPoolString& wordMask) {
  const uint32_t length = wordMask.GetLength();
  if (length == 0 || entryMask.GetLength() != length)
    return false;
  if (wordMask.CharAt(0) != ' ' || entryMask.CharAt(0) == ' ')
    return false;
  for (uint32_t i = 1; i < length; ++i)
    if (wordMask.CharAt(i) != entryMask.CharAt(i))
      return false;
  return true;
}

bool IsGermanLanguage(int32_t language) {
  return language == kLanguageGerman;
}

CPoolString MakeKeyForm(const CPoolString& text, int32_t language) {
  CLangString key(language);
  key.SetText(text);
  key.FoldAccents();
  CPoolString result = key.GetString();
  result.MakeUpper();
  return result;
}
