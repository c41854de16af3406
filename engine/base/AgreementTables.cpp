#include "engine/base/AgreementTables.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"

namespace {

bool IsRomanceLanguage(int32_t language) {
  return language == kLanguageSpanish || language == kLanguageFrench ||
         language == kLanguageItalian || language == kLanguagePortuguese;
}

using Row = SAgreementRow;
using RowList = CAgreementTables::RowList;

// The row lists, kEnglishNoun to kPerson.
// clang-format off
#define AGREEMENT_LIST(List) constexpr Row k##List[] = {
#define END_AGREEMENT_LIST() };
// clang-format on
#define FORMS(value, slot, mask) {kForm##value, slot, mask},
#define WHOLE_SLOT(value, slot) {kForm##value, slot, CAgreementTables::kEveryForm},
#define ALWAYS(value) {kForm##value, CAgreementTables::kAlways, CAgreementTables::kAlways},
#include "engine/base/AgreementRows.def"

// The list of a language's part of speech.
struct SPosRows {
  int32_t language;
  uint8_t partOfSpeech;
  RowList rows;
};

constexpr SPosRows kPosLists[] = {
#define AGREEMENT_POS(Language, PartOfSpeech, List) \
  {kLanguage##Language, kPos##PartOfSpeech, k##List},
#include "engine/base/AgreementRows.def"
};

constexpr SFormName kFormNames[] = {
#define FORM_NAME(Language, PartOfSpeech, value, name) \
  {kLanguage##Language, kPos##PartOfSpeech, kForm##value, name},
#include "engine/base/AgreementRows.def"
};

struct SBeForm {
  const char* word;
  uint8_t slot;
  uint8_t bits;
};

constexpr SBeForm kBeForms[] = {
#define BE_FORM(word, slot, bits) {word, slot, bits},
#include "engine/base/AgreementRows.def"
};

CAgreementTables MakeTables(int32_t language) {
  RowList byPos[CAgreementTables::kPosListCount] = {};
  for (const SPosRows& entry : kPosLists) {
    if (entry.language == language)
      byPos[entry.partOfSpeech] = entry.rows;
  }
  return CAgreementTables(language, byPos);
}

// Whether a row is satisfied by the set.
bool RowSatisfied(const Row& row, const CFeatureSet& set) {
  if (row.slot == CAgreementTables::kAlways && row.mask == CAgreementTables::kAlways)
    return true;
  if (row.slot == CAgreementTables::kAnySlot) {
    for (uint32_t slot = 1; slot < set.GetCount(); ++slot) {
      if (set.TestMask(slot, row.mask))
        return true;
    }
    return false;
  }
  return set.TestMask(row.slot, row.mask);
}

bool Allows(RowList rows, int value, const CFeatureSet& set) {
  for (const Row& row : rows) {
    if (row.value == value && RowSatisfied(row, set))
      return true;
  }
  return false;
}

void Remove(RowList rows, int value, CFeatureSet& set) {
  for (const Row& row : rows) {
    if (row.value != value || row.slot == CAgreementTables::kAlways)
      continue;
    const auto keep = static_cast<uint8_t>(~row.mask);
    if (row.slot == CAgreementTables::kAnySlot) {
      for (uint32_t slot = 1; slot < set.GetCount(); ++slot)
        set.AndMask(slot, keep);
    } else if (row.slot < set.GetCount()) {
      set.AndMask(row.slot, keep);
    }
  }
}

// Every flag 0; the set keeps its flag count.
void EmptySet(CFeatureSet& set) {
  for (uint32_t i = 0; i < set.GetCount(); ++i)
    set.Set(i, 0);
}

bool Holds(const CAttrBitSet& attributes, uint32_t bitValue) {
  return (attributes.GetMask() & bitValue) != 0;
}

}  // namespace

CAgreementTables::CAgreementTables(int32_t language, const RowList (&lists)[kPosListCount])
    : m_language(language) {
  for (uint32_t i = 0; i < kPosListCount; ++i)
    m_lists[i] = lists[i];
}

CAgreementTables::RowList CAgreementTables::GetRows(int partOfSpeech) const {
  const auto code = static_cast<uint32_t>(partOfSpeech) & 0xFF;
  return code < kPosListCount ? m_lists[code] : RowList();
}

bool CAgreementTables::IsRomance() const {
  return IsRomanceLanguage(m_language);
}

CAgreementTables::RowList CAgreementTables::NumberGenderRows() const {
  if (m_language == kLanguageEnglish)
    return kEnglishNumberGender;
  if (IsRomance())
    return kRomanceNumberGender;
  return RowList();
}

bool CAgreementTables::AllowsValue(int partOfSpeech, int value, const CFeatureSet& set) const {
  return Allows(GetRows(partOfSpeech), value, set);
}

bool CAgreementTables::AllowsNumberGender(int value, const CFeatureSet& set) const {
  return Allows(NumberGenderRows(), value, set);
}

bool CAgreementTables::AllowsPerson(int value, const CFeatureSet& set) const {
  return Allows(kPerson, value, set);
}

bool CAgreementTables::RemoveValue(int partOfSpeech, int value, CFeatureSet& set) const {
  const RowList rows = GetRows(partOfSpeech);
  if (rows.empty())
    return false;
  Remove(rows, value, set);
  return set.IsEmpty();
}

void CAgreementTables::RemoveNumberGender(int value, CFeatureSet& set) const {
  Remove(NumberGenderRows(), value, set);
}

void CAgreementTables::RemovePerson(int value, CFeatureSet& set) const {
  Remove(kPerson, value, set);
}

void CAgreementTables::NumberGenderForms(int partOfSpeech, const CAttrBitSet& attributes,
                                         CFeatureSet& set) const {
  const auto pos = static_cast<uint8_t>(partOfSpeech);
  if (m_language == kLanguageEnglish) {
    const uint8_t x = set.Get(1);
    switch (pos) {
      case kPosNoun:
        EmptySet(set);
        // The possessive bits fold onto singular and plural.
        set.Set(1, static_cast<uint8_t>((x | (x >> 2)) & 3));
        return;
      case kPosPronoun:
        EmptySet(set);
        set.Set(1, Holds(attributes, 0x10) ? 2 : 1);
        return;
      case kPosVerb:
      case kPosAdjective:
      case kPosPossessiveAdjective:
      case kPosInterrogative:
      case kPosTitle:
        EmptySet(set);
        set.Set(1, 3);
        return;
      case kPosPPro:
        EmptySet(set);
        set.Set(1, Holds(attributes, 0x01) ? 2 : 1);
        return;
      case kPosDemonstrative:
      case kPosArticle:
        return;
      case kPosQuantifier:
        set.AndMask(1, 3);
        return;
      default:
        EmptySet(set);
        return;
    }
  }
  if (!IsRomance())
    return;
  const CFeatureSet incoming = set;
  const uint8_t y1 = incoming.Get(1);
  const uint8_t y2 = incoming.Get(2);
  switch (pos) {
    case kPosPronoun:
    case kPosDemonstrative:
    case kPosRelative:
    case kPosInterrogative:
      return;  // given back unchanged
    default:
      break;
  }
  EmptySet(set);
  switch (pos) {
    case kPosNoun:
    case kPosPossessiveAdjective:
      set.Set(1, static_cast<uint8_t>(y1 | y2));
      return;
    case kPosVerb:
      if ((y1 & 30) != 0)
        set.Set(1, static_cast<uint8_t>(y1 >> 1));  // a participle agrees like an adjective
      else if ((y1 & 33) != 0)
        set.Set(1, 1);
      return;
    case kPosAdjective:
    case kPosArticle:
    case kPosQuantifier: {
      auto forms = static_cast<uint8_t>(y1 | y2);
      if ((forms & 16) != 0)
        forms |= 1;
      set.Set(1, static_cast<uint8_t>(forms & 15));
      return;
    }
    case kPosPPro: {
      uint8_t base = Holds(attributes, 0x20) ? 2 : Holds(attributes, 0x80) ? 1 : 3;
      if (Holds(attributes, 0x01))
        base = static_cast<uint8_t>(base << 2);
      set.Set(1, base);
      return;
    }
    case kPosTitle:
      set.Set(1, Holds(attributes, 0x01) ? 5 : Holds(attributes, 0x02) ? 10 : 15);
      return;
    default:
      return;
  }
}

void CAgreementTables::PersonForms(int partOfSpeech, const CAttrBitSet& attributes,
                                   CFeatureSet& set) const {
  const auto pos = static_cast<uint8_t>(partOfSpeech);
  if (m_language == kLanguageEnglish) {
    const CFeatureSet incoming = set;
    const uint8_t x = incoming.Get(1);
    EmptySet(set);
    switch (pos) {
      case kPosNoun:
      case kPosDemonstrative:
      case kPosArticle: {
        uint8_t persons = 0;
        if ((x & 10) != 0)
          persons |= 32;
        if ((x & 5) != 0)
          persons |= 4;
        set.Set(1, persons);
        return;
      }
      case kPosPronoun:
        set.Set(1, Holds(attributes, 0x10) ? 32 : 4);
        return;
      case kPosVerb:
        set.Set(1, static_cast<uint8_t>(incoming.Get(2) | incoming.Get(3)));
        return;
      case kPosAdjective:
      case kPosPossessiveAdjective:
      case kPosInterrogative:
      case kPosTitle:
      case kPosQuantifier:
        set.Set(1, 36);
        return;
      case kPosPPro: {
        uint8_t persons = Holds(attributes, 0x01) ? 56 : 7;
        if (Holds(attributes, 0x02))
          persons &= 9;
        else if (Holds(attributes, 0x04))
          persons &= 18;
        else if (Holds(attributes, 0x08))
          persons &= 36;
        set.Set(1, persons);
        return;
      }
      default:
        return;
    }
  }
  if (!IsRomance())
    return;
  CFeatureSet incoming = set;
  EmptySet(set);
  switch (pos) {
    case kPosVerb: {
      uint8_t persons = 0;
      for (uint32_t slot = 2; slot <= 10; ++slot)
        persons |= incoming.Get(slot);
      set.Set(1, persons);
      return;
    }
    case kPosPPro: {
      uint8_t persons = Holds(attributes, 0x02)   ? 1
                        : Holds(attributes, 0x04) ? 2
                        : Holds(attributes, 0x08) ? 4
                                                  : 7;
      if (Holds(attributes, 0x01))
        persons = static_cast<uint8_t>(persons << 3);
      set.Set(1, persons);
      return;
    }
    default: {
      NumberGenderForms(partOfSpeech, attributes, incoming);
      uint8_t persons = 0;
      if (incoming.TestMask(1, 3))
        persons |= 4;
      if (incoming.TestMask(1, 12))
        persons |= 32;
      set.Set(1, persons);
      return;
    }
  }
}

void CAgreementTables::AllowsAttrSet(int partOfSpeech, CFeatureSet& set,
                                     CAttrBitSet attributes) const {
  NumberGenderForms(partOfSpeech, attributes, set);
}

void CAgreementTables::RemoveAttrSet(int partOfSpeech, CFeatureSet& set,
                                     CAttrBitSet attributes) const {
  PersonForms(partOfSpeech, attributes, set);
}

void CAgreementTables::MatchBeForm(CFeatureSet& set, const CPoolString& lemma,
                                   const CPoolString& word) const {
  const CFeatureSet incoming = set;
  EmptySet(set);
  if (lemma.Compare("be") == kCompareEqual) {
    for (const SBeForm& form : kBeForms) {
      if (word.Compare(form.word) == kCompareEqual) {
        set.OrMask(form.slot, form.bits);
        return;
      }
    }
    return;
  }
  const uint8_t x = incoming.Get(1);
  if ((x & 1) != 0) {
    set.OrMask(1, 1);
    set.OrMask(2, 0x3B);
  }
  if ((x & 2) != 0)
    set.OrMask(2, 4);
  if ((x & 4) != 0)
    set.OrMask(3, 0x3F);
  if ((x & 8) != 0)
    set.OrMask(1, 2);
  if ((x & 16) != 0)
    set.OrMask(1, 4);
}

void CAgreementTables::DescribeForms(CPoolString& result, int partOfSpeech,
                                     const CFeatureSet& set) const {
  const auto pos = static_cast<uint8_t>(partOfSpeech);
  CPoolString text;
  for (const SFormName& form : kFormNames) {
    if (form.language == m_language && form.partOfSpeech == pos &&
        AllowsValue(pos, form.value, set)) {
      text.Append(form.name);
      text.Append(", ");
    }
  }
  text.DropRight(2);
  result = text;
}

const CAgreementTables& GetAgreementTables(int32_t language) {
  static const CAgreementTables english = MakeTables(kLanguageEnglish);
  static const CAgreementTables spanish = MakeTables(kLanguageSpanish);
  static const CAgreementTables none = MakeTables(kLanguageNone);
  if (language == kLanguageEnglish)
    return english;
  if (language == kLanguageSpanish)
    return spanish;
  return none;
}

CFeatureSet DefaultFormSet(int32_t language, int partOfSpeech) {
  CFeatureSet set(0);
  const auto pos = static_cast<uint8_t>(partOfSpeech);
  auto fill = [&set](uint32_t first, uint32_t last, uint8_t bits) {
    for (uint32_t slot = first; slot <= last; ++slot)
      set.Set(slot, bits);
  };
  if (language == kLanguageEnglish) {
    switch (pos) {
      case kPosNoun:
        fill(1, 2, 0xFF);
        break;
      case kPosVerb:
        fill(1, 3, 0xFF);
        break;
      case kPosAdjective:
      case kPosAdverb:
        fill(1, 1, 0x01);
        break;
      case kPosDemonstrative:
      case kPosArticle:
      case kPosPPro:
      case kPosQuantifier:
        fill(1, 1, 0xFF);
        break;
      default:
        break;
    }
  } else if (IsRomanceLanguage(language)) {
    switch (pos) {
      case kPosNoun:
      case kPosAdjective:
      case kPosDemonstrative:
      case kPosArticle:
      case kPosQuantifier:
        fill(1, 1, 0xFF);
        break;
      case kPosVerb:
        fill(1, 9, 0xFF);
        break;
      default:
        break;
    }
  }
  return set;
}

void InitAgreementMasks(CFeatureSet& setA, CFeatureSet& setB, CFeatureSet& setC, int32_t language) {
  uint8_t numberGender = 0;
  if (language == kLanguageEnglish)
    numberGender = 3;
  else if (IsRomanceLanguage(language))
    numberGender = 15;
  else
    return;
  setC.OrMask(1, numberGender);
  setA.OrMask(1, numberGender);
  setB.OrMask(1, 36);
}

void SetNumeralFeatures(CFeatureSet& numberGender, CFeatureSet& person, CFeatureSet& category,
                        CPoolString& digits, int32_t language, uint8_t& ordinal,
                        uint8_t& /*further*/) {
  if (digits.Compare("1") == kCompareEqual) {
    person.OrMask(1, 4);
    uint8_t singular = 0;
    if (language == kLanguageEnglish)
      singular = 1;
    else if (IsRomanceLanguage(language))
      singular = 3;
    if (singular != 0) {
      numberGender.OrMask(1, singular);
      category.OrMask(1, singular);
    }
    return;
  }
  person.OrMask(1, 32);
  if (language == kLanguageEnglish) {
    numberGender.OrMask(1, 2);
    category.OrMask(1, 2);
    const uint32_t length = digits.GetLength();
    if (length >= 3) {
      static constexpr const char* kOrdinalEndings[] = {"st", "nd", "rd", "th"};
      const char digit = digits.CharAt(length - 3);
      bool ordinalEnding = false;
      for (const char* ending : kOrdinalEndings)
        ordinalEnding = ordinalEnding || digits.EndsWith(ending);
      if (ordinalEnding && digit >= '0' && digit <= '9') {
        digits.DropRight(2);
        ordinal = 1;
      }
    }
  } else if (language == kLanguageSpanish || language == kLanguageItalian) {
    numberGender.OrMask(1, 12);
    category.OrMask(1, 12);
  }
}

bool StripReflexiveSe(int32_t /*language*/, CPoolString& word) {
  if (!word.EndsWith("rse"))
    return false;
  word.DropRight(2);
  return true;
}

int32_t NoWordChange(const CPoolString& /*word*/, int32_t /*language*/) {
  return 0;
}
