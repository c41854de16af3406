#include "engine/model/DictEntryRecord.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/model/CheckedCopy.h"

namespace {
bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, 0) == 3;
}
}  // namespace

CDictEntryRecord::CDictEntryRecord(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                                   const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                                   const CPoolString& baseText, const CPoolString& note,
                                   const CPoolString& label)
    : m_baseText(baseText), m_label(label) {
  m_firstText = text;
  m_secondText = text;
  m_partOfSpeech = partOfSpeech;
  m_flagByte = flagByte;
  m_featureSet = featureSet;
  m_attributes = attributes;
  m_note = note;
}

CDictEntryRecord::~CDictEntryRecord() = default;

bool CDictEntryRecord::CopyFailed(const CDictEntryRecord& source) const {
  return CPlainRecord::CopyFailed(source) ||
         (m_numbers.GetError() != 0 && source.m_numbers.GetError() == 0) ||
         (m_textItems.GetError() != 0 && source.m_textItems.GetError() == 0);
}

CLexRecord* CDictEntryRecord::Clone() const {
  return NewCheckedCopy(*this);
}

bool CDictEntryRecord::Equals(CLexRecord& other) {
  return SameText(m_firstText, other.GetFirstText()) &&
         SameText(m_secondText, other.GetSecondText()) && m_flagByte == other.GetFlagByte() &&
         m_attributes.Equals(other.GetAttributes()) &&
         m_featureSet.Equals(other.GetFeatureSetC()) && m_partOfSpeech == other.GetPartOfSpeech() &&
         m_language == other.GetLanguage() && SameText(m_baseText, other.GetBaseText()) &&
         m_kindByte == other.GetKindByte() && SameText(m_note, other.GetNote()) &&
         SameText(m_label, other.GetLabel()) && SameText(m_altText, other.GetAltText());
}

CDictSenseRecord::CDictSenseRecord(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                                   const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                                   const CPoolString& baseText, const CPoolString& note,
                                   const CPoolString& label)
    : CDictEntryRecord(text, partOfSpeech, flagByte, featureSet, attributes, baseText, note,
                       label) {}

CDictSenseRecord::~CDictSenseRecord() = default;

CLexRecord* CDictSenseRecord::Clone() const {
  return NewCheckedCopy(*this);
}

CDictEntryRef& CDictEntryRef::operator=(const CDictEntryRef& other) {
  if (m_record != other.m_record)
    CEntryRef::operator=(other);
  return *this;
}

CDictEntryRef::~CDictEntryRef() = default;

void CDictEntryRef::Create() {
  Adopt(NewObject<CDictEntryRecord>());
}

void CDictEntryRef::CreateWith(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                               const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                               const CPoolString& baseText, const CPoolString& note,
                               const CPoolString& label) {
  Release();
  Adopt(NewObject<CDictEntryRecord>(text, partOfSpeech, flagByte, featureSet, attributes, baseText,
                                    note, label));
}

void CDictEntryRef::CreateFull(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                               const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                               const CPoolString& baseText, const CPoolString& note,
                               const CPoolString& label) {
  Release();
  Adopt(NewObject<CDictSenseRecord>(text, partOfSpeech, flagByte, featureSet, attributes, baseText,
                                    note, label));
}

bool CDictEntryRef::Equals(const CDictEntryRef& other) const {
  if (m_record == nullptr || other.m_record == nullptr)
    return false;
  // The first record is seen as a dictionary entry record: a record of
  // another class answers the dictionary fields with its interface defaults.
  CDictEntryRecord first;
  first.m_firstText = m_record->GetFirstText();
  first.m_secondText = m_record->GetSecondText();
  first.m_flagByte = m_record->GetFlagByte();
  first.m_attributes = m_record->GetAttributes();
  first.m_featureSet = m_record->GetFeatureSetC();
  first.m_partOfSpeech = m_record->GetPartOfSpeech();
  first.m_language = m_record->GetLanguage();
  first.m_baseText = m_record->GetBaseText();
  first.m_kindByte = m_record->GetKindByte();
  first.m_note = m_record->GetNote();
  first.m_label = m_record->GetLabel();
  first.m_altText = m_record->GetAltText();
  return first.Equals(*other.m_record);
}

void CDictEntryRef::SetBaseText(const CPoolString& text) {
  if (auto* record = dynamic_cast<CDictEntryRecord*>(Writable()))
    record->SetBaseText(text);
}

CDictSenseRef::~CDictSenseRef() = default;

void CDictSenseRef::Create() {
  Adopt(NewObject<CDictSenseRecord>());
}

const CDictEntryRef& GetEmptyDictEntry() {
  static const CDictEntryRef empty;
  return empty;
}
