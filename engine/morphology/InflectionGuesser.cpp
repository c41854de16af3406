#include "engine/morphology/InflectionGuesser.h"

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/EntryRef.h"
#include "engine/model/LanguageTable.h"
#include "engine/morphology/InflectionCodeTable.h"

namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;
constexpr uint32_t kProper = 0x100000;
constexpr uint32_t kBothGenders = 0x1000000;

constexpr uint32_t kLongestEnding = 13;

constexpr char kConsonants[] = "bcdfghjklmnpqrstvwxyz";
// Lower-cased base letters: the umlauts arrive as a, o and u.
constexpr char kVowels[] = "aeiou\xE4\xFC\xF6";

// Syllable patterns: English (1) or every other language (0).
struct SSyllablePattern {
  uint32_t group;
  const char* pattern;
};
constexpr SSyllablePattern kSyllablePatterns[] = {
    {0, "CVCVC"}, {0, "VCCVC"}, {1, "CVK"},    {1, "CCVK"},   {1, "VCLK"},
    {1, "VCCLK"}, {1, "CVCit"}, {1, "VCquVK"}, {1, "CVCCLK"}, {1, ""},
};
static_assert(sizeof(kSyllablePatterns) / sizeof(kSyllablePatterns[0]) == 10,
              "ten syllable-pattern rows, the last one empty");

bool InSet(const char* set, char c) {
  for (const char* p = set; *p != 0; ++p) {
    if (*p == c)
      return true;
  }
  return false;
}

bool MatchesPatternLetter(char letter, char c) {
  switch (letter) {
    case 'C':
      return !InSet("aeiou", c);
    case 'V':
      return InSet("aeiou", c);
    case 'L':
      return InSet("aiu", c);
    case 'K':
      return !InSet("aeiouwxy", c);
    default:
      return letter == c;
  }
}

CPoolString LastCharacters(const CPoolString& word, uint32_t n) {
  const uint32_t length = word.GetLength();
  if (n >= length)
    return word;
  CPoolString tail;
  word.Mid(tail, length - n, n);
  return tail;
}

CPoolString RowText(const uint8_t* row) {
  uint32_t length = row[0] <= 11 ? row[0] : 11;
  CPoolString text;
  if (length == 0)
    return text;
  char* buffer = text.GetBuffer(length);
  if (buffer == nullptr)
    return CPoolString();
  for (uint32_t i = 0; i < length; ++i)
    buffer[i] = static_cast<char>(row[1 + i]);
  text.SetLength(length);
  return text;
}

}  // namespace

bool MatchEnding(const CPoolString& ending, const CPoolString& text) {
  const char first = static_cast<char>(text.CharAt(0));
  if (first == '!') {
    CPoolString word;
    text.Mid(word, 1, kRestOfText);
    return ending.Compare(word) == kCompareEqual;
  }
  if (text.IsEmpty() || (first != '-' && first != '='))
    return false;
  const uint32_t endingLength = ending.GetLength();
  const uint32_t textLength = text.GetLength();
  bool result = true;
  uint32_t i = 1;
  uint32_t j = 0;
  while (result && j < endingLength && i < textLength) {
    const char p = static_cast<char>(text.CharAt(i));
    if (p == '@') {
      ++i;
      const char letterClass = static_cast<char>(text.CharAt(i));
      const char c = ToLowerBaseChar(ending.CharAt(j));
      if (letterClass == 'c')
        result = InSet(kConsonants, c);
      else if (letterClass == 'v')
        result = InSet(kVowels, c);
      else if (letterClass == 'l')
        result = true;
    } else {
      result = ending.CharAt(j) == p;
    }
    ++i;
    ++j;
  }
  return result && j == endingLength;
}

CInflectionGuesser::~CInflectionGuesser() {
  m_morphology.Release();
}

void CInflectionGuesser::Attach(CMorphologyRef morphology) {
  m_morphology = morphology;
  m_rows = nullptr;
  m_rowCount = 0;
  if (const CMorphology* object = m_morphology.GetMorphology()) {
    m_rows = object->GetRawTable(kRawClassRows);
    if (m_rows != nullptr && object->GetClassRowCount() > 0)
      m_rowCount = static_cast<uint32_t>(object->GetClassRowCount());
  }
  morphology.Release();
}

bool CInflectionGuesser::MatchSyllablePattern(const CPoolString& word) const {
  const CMorphology* object = m_morphology.GetMorphology();
  const uint32_t group = object != nullptr && object->GetLanguage() == kLanguageEnglish ? 1 : 0;
  const uint32_t length = word.GetLength();
  for (const SSyllablePattern& row : kSyllablePatterns) {
    if (row.pattern[0] == 0)
      break;
    if (row.group != group || CPoolString(row.pattern).GetLength() != length)
      continue;
    bool fits = true;
    for (uint32_t i = 0; i < length && fits; ++i)
      fits = MatchesPatternLetter(row.pattern[i], static_cast<char>(word.CharAt(i)));
    if (fits)
      return true;
  }
  return false;
}

uint8_t CInflectionGuesser::GuessClass(const CPoolString& word, uint8_t partOfSpeech,
                                       const CAttrBitSet& attributes) const {
  const uint32_t length = word.GetLength();
  const uint32_t longest = length < kLongestEnding ? length : kLongestEnding;
  CPoolString endings[kLongestEnding + 1];
  for (uint32_t k = 1; k <= longest; ++k)
    endings[k] = LastCharacters(word, k);
  // The rows are read through the morphology when there is one: tables
  // loaded again have rows of their own.
  const uint8_t* rows = m_rows;
  uint32_t rowCount = m_rowCount;
  if (const CMorphology* object = m_morphology.GetMorphology()) {
    rows = object->GetRawTable(kRawClassRows);
    rowCount = rows != nullptr && object->GetClassRowCount() > 0
                   ? static_cast<uint32_t>(object->GetClassRowCount())
                   : 0;
  }
  for (uint32_t k = longest; k >= 1; --k) {
    for (uint32_t r = 0; r < rowCount; ++r) {
      const uint8_t* row = rows + r * kTableClassRowSize;
      if (row[12] != partOfSpeech)
        continue;
      CPoolString text = RowText(row);
      const bool everyLength = text.CharAt(0) == '>';
      if (row[14] != k && !everyLength)
        continue;
      if (text.Compare(">1") == kCompareEqual && MatchSyllablePattern(word))
        return row[13];
      if (text.Compare(">2S") == kCompareEqual && m_morphology.CountVowelGroups(word) > 1)
        return row[13];
      bool ok = true;
      uint32_t colon = 0;
      if (text.FindCharAt(':', colon)) {
        ok = MatchConditionLetters(partOfSpeech, attributes, text);
        CPoolString rest;
        text.Mid(rest, colon + 1, kRestOfText);
        text = rest;
      }
      if (text.CharAt(0) == '!')
        ok = length == row[14];
      if (ok && MatchEnding(endings[k], text))
        return row[13];
    }
  }
  return kNoClassFound;
}

void CInflectionGuesser::DefaultGender(CEntryRef& entry, int32_t language) {
  const uint32_t gender =
      IsFeminineEnding(language, entry.GetSecondText()) ? kFeminine : kMasculine;
  CAttrBitSet& bits = entry.EditAttrBits();
  bits.SetMask(bits.GetMask() | gender);
}

bool CInflectionGuesser::AssignClasses(CLexEntryRef& entries) const {
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    if (entries.IsPhraseEntry(i))
      continue;
    CAttrBitSet attributes = entries.GetEntryAttributes(i);
    if (entries.GetEntryPos(i, true) == kPosNoun && !entries.IsEnglish()) {
      const bool gendered = entries.EntryHasAnyAttr(i, CAttrBitSet(kMasculine)) ||
                            entries.EntryHasAnyAttr(i, CAttrBitSet(kFeminine)) ||
                            entries.EntryHasAnyAttr(i, CAttrBitSet(kBothGenders)) ||
                            entries.EntryHasAnyAttr(i, CAttrBitSet(kNeuter));
      if (!gendered) {
        if (entries.EntryHasAnyAttr(i, CAttrBitSet(kProper))) {
          attributes.SetMask(attributes.GetMask() | kMasculine);
          entries.SetEntryAttributes(i, attributes);
        } else {
          CDictEntryRef entry = entries.GetEntry(i);
          DefaultGender(entry, entries.GetLanguage());
          entries.SetEntry(i, entry);
        }
      }
    }
    uint8_t inflectionClass = entries.GetEntryFlag(i);
    if (inflectionClass != 0)
      continue;
    const CPoolString word = entries.GetEntryText(i, false);
    const uint8_t partOfSpeech = entries.GetEntryPos(i, true);
    if (i > 0 && entries.GetEntryPos(i, false) == entries.GetEntryPos(i - 1, false))
      inflectionClass = entries.GetEntryFlag(i - 1);
    if (inflectionClass == 0)
      inflectionClass = GuessClass(word, partOfSpeech, entries.GetEntryAttributes(i));
    entries.SetEntryFlag(i, inflectionClass);
  }
  return true;
}
