#include "engine/model/LiteralRecord.h"

#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CheckedCopy.h"
#include "engine/model/LexAttrTable.h"
#include "engine/model/NameList.h"
#include "engine/model/PosTable.h"
#include "engine/base/AgreementTables.h"

namespace {
constexpr uint32_t kProperBit = 20;  // the noun attribute "Proper"
constexpr uint32_t kWordSlot = 0;    // synthesized attribute "Word"

bool IsLowerLetter(char c) {
  return ToUpperChar(c) != c;
}

bool OneOf(uint8_t value, std::initializer_list<uint8_t> set) {
  for (uint8_t v : set)
    if (v == value)
      return true;
  return false;
}
}  // namespace

CLiteralRecord::CLiteralRecord() : m_featureSetA(0), m_featureSetB(0) {}
CLiteralRecord::~CLiteralRecord() = default;

CLexRecord* CLiteralRecord::Clone() const {
  return NewCheckedCopy(*this);
}

bool CLiteralRecord::TestAttr(const CAttrArg& arg) {
  uint8_t wanted = static_cast<uint8_t>(arg.GetPartOfSpeech() & 0xFF);
  if (wanted == 0)
    wanted = m_partOfSpeech;
  const bool posMatches = m_partOfSpeech == wanted;
  const int32_t n = arg.GetOperand().ToInt();

  switch (arg.GetTestKind()) {
    case kPosTest:
      return posMatches;
    case kAttrBitTest: {
      if (!posMatches)
        return false;
      if (n >= 0 && n < 32 && m_attributes.Test(static_cast<uint32_t>(n)))
        return true;
      // The bit may also be carried as a named value of the attribute's
      // name; a bit that two attributes share names both and matches none.
      const uint32_t mask = (n >= 0 && n < 32) ? (1u << n) : 0u;
      CPoolString names = AttrNamesFromMask(m_partOfSpeech, mask);
      names.TrimLeft(' ');
      names.TrimRight(' ');
      if (names.GetLength() < 2 || names.CharAt(0) != '+')
        return false;
      CPoolString name;
      names.Mid(name, 1, names.GetLength() - 1);
      return m_namedValues.HasName(name);
    }
    case kNamedValueTest:
      return posMatches && m_namedValues.HasName(arg.GetOperand().ToString());
    case kTextTest:
      return posMatches && m_secondText.Compare(arg.GetOperand().ToString(), 0) == 3;
    case kGenMorph:
      if ((arg.GetPartOfSpeech() & 0xFF) == kPosNoun)
        return GetLangAttrFeatures(m_featureSetA, n, m_language);
      return GetGeneralAttrFeatures(m_featureSetB, n, m_language);
    case kSynthAttrTest:
      return CRuleValue::Equals(arg.GetOperand(), m_valueTable.Get(m_partOfSpeech));
    case kMorphQuery:
      return posMatches && GetAttrFeatures(m_featureSet, m_partOfSpeech, n, m_language);
    default:  // CategoryTest and unknown kinds
      return false;
  }
}

bool CLiteralRecord::RemoveAttr(const CAttrArg& arg) {
  if (arg.GetTestKind() != kGenMorph && arg.GetTestKind() != kMorphQuery)
    return false;
  if (arg.GetTestKind() == kMorphQuery &&
      m_partOfSpeech != static_cast<uint8_t>(arg.GetPartOfSpeech() & 0xFF))
    return false;
  const int32_t n = arg.GetOperand().ToInt();
  const uint8_t pos = m_partOfSpeech;

  const bool emptied = RemoveAttrFeatures(m_featureSet, pos, n, m_language);
  RemoveLangAttrFeatures(m_featureSetA, n, m_language);
  if (OneOf(pos, {kPosNoun, kPosAdjective, kPosDemonstrative, kPosArticle, kPosQuantifier})) {
    for (int32_t v : {1, 2, 0, 4, 5, 6, 38, 39, 43})
      if (!GetAttrFeatures(m_featureSet, pos, v, m_language))
        RemoveLangAttrFeatures(m_featureSetA, v, m_language);
  }
  RemoveGeneralAttrFeatures(m_featureSetB, n, m_language);
  if (OneOf(pos,
            {kPosNoun, kPosVerb, kPosAdjective, kPosDemonstrative, kPosArticle, kPosQuantifier})) {
    for (int32_t v : {14, 15, 16, 17, 18, 19})
      if (!GetAttrFeatures(m_featureSet, pos, v, m_language))
        RemoveGeneralAttrFeatures(m_featureSetB, v, m_language);
  }
  return emptied;
}

void CLiteralRecord::TakeFromRecord(const CPoolString&, CLexRecord& record, bool whole,
                                    int32_t language) {
  if (!whole) {
    m_secondText = record.GetBaseText();
    m_firstText = m_secondText;
    m_partOfSpeech = record.GetPartOfSpeech();
    m_language = language;
  } else {
    m_firstText = record.GetFirstText();
    m_secondText = record.GetSecondText();
    m_flagByte = record.GetFlagByte();
    m_partOfSpeech = record.GetPartOfSpeech();
    m_featureSet = record.GetFeatureSetC();
    if (language == kLanguageEnglish && m_partOfSpeech == kPosVerb)
      MatchBeForm(m_featureSet, m_secondText, m_firstText);
    m_language = language;
    const CNamedValuesList values = record.GetNamedValues();  // the record may be this one
    m_namedValues = values;
    m_attributes = record.GetAttributes();
    m_note = record.GetNote();
    m_sourceIndex = record.GetSourceIndex();
    m_featureSetA = m_featureSet;
    GetAttrSetFeatures(m_featureSetA, language, m_partOfSpeech, m_attributes);
    m_featureSetB = m_featureSet;
    RemoveAttrSetFeatures(m_featureSetB, language, m_partOfSpeech, m_attributes);
  }

  // A capitalised dictionary form of a word written in lower case is
  // lower-cased for the word's own text.
  CPoolString word = record.GetFirstText();
  if (!IsLowerLetter(word.CharAt(0)) && IsLowerLetter(m_secondText.CharAt(0)))
    word.MakeLower();
  m_valueTable.Set(kWordSlot, CRuleValue::FromString(word));
}

void CLiteralRecord::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                                int32_t language) {
  m_firstText = text;
  m_secondText = text;
  m_partOfSpeech = partOfSpeech;
  m_flagByte = 255;
  if (partOfSpeech == kPosNoun) {
    if (proper)
      m_attributes.Set(kProperBit, true);
    // Refreshes an entry "Literal" that the record already holds; a fresh
    // record does not receive one.
    m_namedValues.SetValues(CPoolString("Literal"), CRuleValueArray());
  }
  m_valueTable.Set(kWordSlot, CRuleValue::FromString(text));
  m_language = language;
  InitAgreementMasks(m_featureSetA, m_featureSetB, m_featureSet, language);
}

void CLiteralRecord::CollectSecondText(CNameList& names) {
  names.AddUnique(m_secondText);
}

CPoolString CLiteralRecord::GetFormNames() {
  CPoolString names;
  GetFeatureFormNames(m_featureSet, names, m_partOfSpeech, m_language);
  return names;
}

CLiteralEntryRef::~CLiteralEntryRef() = default;

void CLiteralEntryRef::Create() {
  Adopt(NewObject<CLiteralRecord>());
}

CPoolString CLiteralEntryRef::GetFormNames() const {
  return m_record ? m_record->GetFormNames() : CPoolString();
}
