#include "engine/morphology/LanguageMorphology.h"

#include "engine/base/PartOfSpeech.h"
#include "engine/model/LanguageTable.h"

namespace {

struct SFormCountRow {
  SFormCount columns[kCountsColumnCount];
};

constexpr SFormCountRow kFormCounts[] = {
#define FORM_COUNTS(code, ef, es, sf, ss, ff, fs, itf, its, pf, ps, gf, gs) \
  {{{ef, es}, {sf, ss}, {ff, fs}, {itf, its}, {pf, ps}, {gf, gs}}},
#include "engine/morphology/FormCounts.def"
#undef FORM_COUNTS
};
static_assert(sizeof(kFormCounts) / sizeof(kFormCounts[0]) == kPosCodeCount,
              "one row of form counts per part-of-speech code");

}  // namespace

SFormCount LookupFormCount(EFormCountColumn column, uint8_t partOfSpeech) {
  if (partOfSpeech >= kPosCodeCount || column >= kCountsColumnCount)
    return SFormCount{0, 0};
  return kFormCounts[partOfSpeech].columns[column];
}

uint8_t CEnglishMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsEnglish, partOfSpeech).forms;
}
uint8_t CEnglishMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t) {
  return LookupFormCount(kCountsEnglish, partOfSpeech).subForms;
}

uint8_t CSpanishMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsSpanish, partOfSpeech).forms;
}
uint8_t CSpanishMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t) {
  return LookupFormCount(kCountsSpanish, partOfSpeech).subForms;
}

void CSpanishMorphology::PlaceAccent(CLangString& word, CLangString& pattern,
                                     CLangString& replacement) {
  CPoolString text = word.GetString();
  uint32_t vowels = 0;
  for (uint32_t i = text.GetLength(); i-- > 0;) {
    char c = static_cast<char>(text.CharAt(i));
    if (c != 'a' && c != 'e' && c != 'i' && c != 'o' && c != 'u')
      continue;
    if (++vowels < 2)
      continue;
    // The fold map lists each base letter followed by its accented forms;
    // the acute form follows the letter's first occurrence.
    CPoolString map = GetLanguageFoldMap(kLanguageSpanish);
    uint32_t at = 0;
    if (map.FindCharAt(c, at) && at + 1 < map.GetLength())
      text.SetCharAt(i, static_cast<char>(map.CharAt(at + 1)));
    break;
  }
  word.SetText(text);
  CPoolString r = replacement.GetString();
  r.Delete(0, 1);
  replacement.SetText(r);
  word = ApplyRewrite(word, pattern, replacement);
}

CFrenchMorphology::CFrenchMorphology(CTableFile* tableFile, CDictionary* dictionary,
                                     int32_t language)
    : CMorphology(tableFile, dictionary, language) {
  for (uint8_t i = 1; i < 4; ++i)
    m_derived[i].Set(1, static_cast<uint8_t>(i + 1));
}

uint8_t CFrenchMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsFrench, partOfSpeech).forms;
}
uint8_t CFrenchMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t) {
  return LookupFormCount(kCountsFrench, partOfSpeech).subForms;
}

uint8_t CItalianMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsItalian, partOfSpeech).forms;
}
uint8_t CItalianMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t) {
  return LookupFormCount(kCountsItalian, partOfSpeech).subForms;
}

uint8_t CPortugueseMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsPortuguese, partOfSpeech).forms;
}
uint8_t CPortugueseMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t) {
  return LookupFormCount(kCountsPortuguese, partOfSpeech).subForms;
}
