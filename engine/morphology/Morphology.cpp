#include "engine/morphology/Morphology.h"

#include "engine/base/CharTables.h"
#include "engine/model/CountedBody.h"
#include "engine/morphology/GermanMorphology.h"
#include "engine/morphology/LanguageMorphology.h"
#include "engine/morphology/MorphologyErrors.h"
#include "engine/morphology/TableFile.h"

namespace {

constexpr uint32_t kNoneReference = 65535;

bool IsNoneNumber(uint16_t value) {
  return value == 0 || value == kNoneReference;
}

// A chain link other than the three marks must name a chain of the table.
bool IsSoundLink(int32_t link, int32_t chainCount) {
  return link == kLinkLemma || link == kLinkNoRule || link == kLinkNoForm ||
         (link > 0 && link <= chainCount);
}

// A chain's next link: the lemma, 0 (ends a walk), or a chain.
bool IsSoundNextLink(int32_t link, int32_t chainCount) {
  return link == kLinkLemma || link == kLinkNoRule || (link > 0 && link <= chainCount);
}

}  // namespace

CMorphology::CMorphology() {
  m_error = kmorph::kTablesNotLoaded;
}

CMorphology::CMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language)
    : m_tableFile(tableFile), m_dictionary(dictionary), m_language(language) {
  if (!LoadInflectionTables() || !SelectParadigm(0, 1)) {
    if (m_error != kerr::kOutOfMemory)
      m_error = kmorph::kTablesNotLoaded;
  }
}

CMorphology::~CMorphology() {
  FreeRawTables();
}

void CMorphology::FreeRawTables() {
  for (uint32_t t = 0; t < kRawTableCount; ++t) {
    EngineFreeBytes(m_raw[t]);
    m_raw[t] = nullptr;
  }
}

uint16_t CMorphology::RawU16(ERawTable table, uint32_t index) const {
  const uint8_t* bytes = m_raw[table];
  if (bytes == nullptr || (index + 1) * 2 > m_rawSize[table])
    return 0;
  return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

int16_t CMorphology::RawI16(ERawTable table, uint32_t index) const {
  return static_cast<int16_t>(RawU16(table, index));
}

uint16_t CMorphology::ChainValue(int32_t chain, uint32_t index) const {
  if (chain <= 0 || chain > m_chainCount || index > 7)
    return 0;
  return RawU16(kRawRuleChains, static_cast<uint32_t>(chain - 1) * 8 + index);
}

bool CMorphology::CheckRawTables() const {
  for (uint32_t p = 0; p < kTablePosRowCount; ++p) {
    if (m_header[kTablePosRowOffset + p * kTablePosRowSize + 6] > kTableFormNamesMax)
      return false;
  }
  for (int32_t i = 0; i < m_paradigmCount; ++i) {
    int16_t start = RawI16(kRawParadigmStarts, static_cast<uint32_t>(i));
    if (start < 0 || start > m_formLinkCount)
      return false;
  }
  for (int32_t i = 0; i < m_formLinkCount; ++i) {
    if (!IsSoundLink(RawI16(kRawFormLinks, static_cast<uint32_t>(i)), m_chainCount))
      return false;
  }
  for (int32_t k = 1; k <= m_chainCount; ++k) {
    uint16_t pattern = ChainValue(k, 0);
    if (!IsNoneNumber(pattern) && pattern > m_patternCount)
      return false;
    for (uint32_t s = 1; s <= kMaxSubForms; ++s) {
      uint16_t ending = ChainValue(k, s);
      if (!IsNoneNumber(ending) && ending > m_endingCount)
        return false;
    }
    if (!IsSoundNextLink(static_cast<int16_t>(ChainValue(k, 7)), m_chainCount))
      return false;
  }
  auto inPool = [this](uint16_t reference) {
    return static_cast<int32_t>((reference & 0x0FFF) + (reference >> 12)) <= m_poolSize;
  };
  for (int32_t i = 0; i < m_patternCount; ++i) {
    if (!inPool(RawU16(kRawPatternRefs, static_cast<uint32_t>(i))))
      return false;
  }
  for (int32_t i = 0; i < m_endingCount; ++i) {
    const uint8_t* record = m_raw[kRawEndings] + i * kTableEndingSize;
    if (record[1] > m_patternCount || !inPool(static_cast<uint16_t>(record[2] | (record[3] << 8))))
      return false;
  }
  for (int32_t i = 0; i < m_classRowCount; ++i) {
    if (m_raw[kRawClassRows][i * kTableClassRowSize] > 11)
      return false;
  }
  return true;
}

CPoolString CMorphology::GetPooledString(uint16_t reference) const {
  uint32_t offset = reference & 0x0FFF;
  uint32_t length = reference >> 12;
  const uint8_t* pool = m_raw[kRawStringPool];
  if (pool == nullptr || length == 0 || offset + length > static_cast<uint32_t>(m_poolSize))
    return CPoolString();
  char text[16];
  for (uint32_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(pool[offset + i]);
  text[length] = 0;
  return CPoolString(text);
}

bool CMorphology::LoadInflectionTables() {
  m_loaded = false;
  // A second load starts afresh: no paradigm of the old tables stays
  // selected, and their feature sets do not stand before the new ones.
  m_cachedPartOfSpeech = 0;
  m_cachedClass = 0;
  m_paradigmStart = 0;
  m_currentFeatures = CFeatureSet();
  m_featureSets.Clear();
  m_featureSets.ClearError();
  if (m_tableFile == nullptr)
    return false;
  if (m_tableFile->ReadVersionTables(*this) == 0) {
    if (m_featureSets.GetError() == kerr::kOutOfMemory)
      m_error = kerr::kOutOfMemory;
    FreeRawTables();
    m_paradigmCount = m_formLinkCount = m_chainCount = m_classRowCount = 0;
    return false;
  }
  if (!PrepareArrays()) {
    // The arrays cannot hold the tables: nothing of them is kept.
    m_error = kerr::kOutOfMemory;
    m_patterns.Clear();
    m_endings.Clear();
    FreeRawTables();
    m_paradigmCount = m_formLinkCount = m_chainCount = m_classRowCount = 0;
    return false;
  }
  EngineFreeBytes(m_raw[kRawPatternRefs]);
  EngineFreeBytes(m_raw[kRawEndings]);
  EngineFreeBytes(m_raw[kRawStringPool]);
  m_raw[kRawPatternRefs] = m_raw[kRawEndings] = m_raw[kRawStringPool] = nullptr;
  m_loaded = true;
  return true;
}

bool CMorphology::PrepareArrays() {
  if (!m_patterns.SetSize(static_cast<uint32_t>(m_patternCount)) ||
      !m_endings.SetSize(static_cast<uint32_t>(m_endingCount)))
    return false;
  for (int32_t i = 0; i < m_patternCount; ++i) {
    CLemmaPattern& pattern = m_patterns.ElementAt(static_cast<uint32_t>(i));
    pattern.text = GetPooledString(RawU16(kRawPatternRefs, static_cast<uint32_t>(i)));
    CLangString folded(m_language);
    folded.SetText(pattern.text);
    folded.FoldAccents();
    pattern.key = folded.GetString().Upper();
  }
  for (int32_t i = 0; i < m_endingCount; ++i) {
    if (!PrepareEnding(static_cast<uint32_t>(i)))
      return false;
  }
  return true;
}

bool CMorphology::PrepareEnding(uint32_t index) {
  const uint8_t* record = m_raw[kRawEndings] + index * kTableEndingSize;
  CEndingRule& ending = m_endings.ElementAt(index);
  ending.flags = record[0];
  ending.patternNumber = record[1];
  ending.text = GetPooledString(static_cast<uint16_t>(record[2] | (record[3] << 8)));
  CLangString folded(m_language);
  folded.SetText(ending.text);
  folded.FoldAccents();
  CPoolString key = folded.GetString().Upper();
  if (!key.IsEmpty() && key.CharAt(0) == '`')
    key.Delete(0, 1);
  ending.lastKeyChar = key.IsEmpty() ? 0 : static_cast<char>(key.CharFromEnd(0));
  uint32_t comma = 0;
  if ((ending.flags & kEndingPair) != 0 && key.FindCharAt(',', comma)) {
    key.Mid(ending.pairFirst, 0, comma);
    key.Mid(ending.pairSecond, comma + 1, kRestOfText);
  }
  uint32_t brace = 0;
  if (key.FindCharAt('{', brace)) {
    ending.alternativesPosition = static_cast<uint8_t>(brace);
    key.DropRight(1);
    CPoolString rest;
    key.Mid(rest, brace + 1, kRestOfText);
    uint32_t start = 0;
    const uint32_t length = rest.GetLength();
    while (start < length) {
      uint32_t bar = length;
      if (!rest.FindCharAt('|', bar, kCompareExact, start))
        bar = length;
      else
        bar += start;
      if (bar > start) {
        CPoolString piece;
        rest.Mid(piece, start, bar - start);
        if (!ending.alternatives.Append(piece))
          return false;
      }
      start = bar + 1;
    }
    key.KeepMid(0, brace);
  }
  ending.key = key;
  return true;
}

bool CMorphology::SelectParadigm(uint8_t partOfSpeech, uint8_t inflectionClass) {
  if (inflectionClass == 0)
    return false;
  if (partOfSpeech == m_cachedPartOfSpeech && inflectionClass == m_cachedClass)
    return true;
  int32_t number = 0;
  if (partOfSpeech < kTablePosRowCount) {
    const uint8_t* row = m_header + kTablePosRowOffset + partOfSpeech * kTablePosRowSize;
    number = (row[0] | (row[1] << 8)) + inflectionClass;
  }
  if (number == 0 || number > m_paradigmCount || m_raw[kRawParadigmStarts] == nullptr) {
    m_currentFeatures = CFeatureSet();
    m_cachedPartOfSpeech = 0;
    m_cachedClass = 0;
    return false;
  }
  m_paradigmStart = RawI16(kRawParadigmStarts, static_cast<uint32_t>(number - 1));
  m_currentFeatures = static_cast<uint32_t>(number) <= m_featureSets.GetCount()
                          ? m_featureSets.At(static_cast<uint32_t>(number - 1))
                          : CFeatureSet();
  m_cachedPartOfSpeech = partOfSpeech;
  m_cachedClass = inflectionClass;
  return true;
}

int16_t CMorphology::GetFormLink(uint32_t form) const {
  int32_t index = m_paradigmStart + static_cast<int32_t>(form) - 1;
  if (form == 0 || index < 0 || index >= m_formLinkCount)
    return kLinkNoRule;
  return RawI16(kRawFormLinks, static_cast<uint32_t>(index));
}

CPoolString CMorphology::GetFormName(uint8_t partOfSpeech, uint32_t n) const {
  if (partOfSpeech >= kTablePosRowCount || n == 0)
    return CPoolString();
  const uint8_t* row = m_header + kTablePosRowOffset + partOfSpeech * kTablePosRowSize;
  uint32_t length = row[6];
  if (length > kTableFormNamesMax)
    length = kTableFormNamesMax;
  const char* names = reinterpret_cast<const char*>(row + 7);
  uint32_t piece = 0;
  uint32_t i = 0;
  while (i < length) {
    while (i < length && names[i] == '|')
      ++i;
    if (i >= length)
      break;
    uint32_t start = i;
    while (i < length && names[i] != '|')
      ++i;
    if (++piece == n) {
      CPoolString name;
      char* buffer = name.GetBuffer(i - start);
      if (buffer == nullptr)
        return CPoolString();
      for (uint32_t k = start; k < i; ++k)
        buffer[k - start] = names[k];
      name.SetLength(i - start);
      return name;
    }
  }
  return CPoolString();
}

uint8_t CMorphology::CountVowelGroups(const CPoolString& word) {
  uint32_t count = 0;
  const uint32_t length = word.GetLength();
  for (uint32_t i = 0; i + 1 < length; ++i) {
    if (CharIsVowelFlag(word.CharAt(i)) != 0 && CharIsVowelFlag(word.CharAt(i + 1)) == 0)
      ++count;
  }
  return static_cast<uint8_t>(count);
}

uint8_t CMorphology::FormCount(uint8_t) {
  return 0;
}

uint8_t CMorphology::SubFormCount(uint8_t, uint8_t) {
  return 0;
}

// --- Handle ---

CMorphologyRef::CMorphologyRef(CMorphology* morphology) : m_morphology(morphology) {
  if (m_morphology != nullptr)
    m_morphology->m_refCount = 1;
}

CMorphologyRef::CMorphologyRef(const CMorphologyRef& other)
    : m_error(other.m_error), m_morphology(other.m_morphology) {
  ShareBody(m_morphology);
}

CMorphologyRef& CMorphologyRef::operator=(const CMorphologyRef& other) {
  m_error = other.m_error;
  AssignBody(m_morphology, other.m_morphology);
  return *this;
}

void CMorphologyRef::Create(CTableFile* tableFile, CDictionary* dictionary, int32_t language) {
  Release();
  m_error = kerr::kNone;
  CMorphology* morphology = CreateMorphology(tableFile, dictionary, language);
  if (morphology == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  morphology->m_refCount = 1;
  m_morphology = morphology;
  kerr::TakeErrorOf(m_error, *morphology);
}

void CMorphologyRef::Release() {
  DropBody(m_morphology);
}

uint8_t CMorphologyRef::CountVowelGroups(const CPoolString& word) const {
  return m_morphology != nullptr ? m_morphology->CountVowelGroups(word) : 0;
}

bool CMorphologyRef::VerifyReadingsByFormList(const CLangString& word,
                                              const CTextItemArray& formList,
                                              CLexEntryRef& readings,
                                              CPoolStringArray& forms) const {
  return m_morphology != nullptr &&
         m_morphology->VerifyReadingsByFormList(word, formList, readings, forms);
}

// --- Factory ---

CMorphology* CreateMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language) {
  switch (language) {
    case kLanguageEnglish:
      return NewObject<CEnglishMorphology>(tableFile, dictionary, language);
    case kLanguageSpanish:
      return NewObject<CSpanishMorphology>(tableFile, dictionary, language);
    case kLanguageGerman:
      return NewObject<CGermanMorphology>(tableFile, dictionary, language);
    case kLanguageFrench:
      return NewObject<CFrenchMorphology>(tableFile, dictionary, language);
    case kLanguageItalian:
      return NewObject<CItalianMorphology>(tableFile, dictionary, language);
    case kLanguagePortuguese:
      return NewObject<CPortugueseMorphology>(tableFile, dictionary, language);
    default:
      return NewObject<CEnglishMorphology>(tableFile, dictionary, kLanguageNone);
  }
}
