#include "engine/morphology/SpanishForms.h"

#include <array>

#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

namespace {

constexpr uint8_t kAnySlot = 255;

constexpr std::array<SSpanishFormRow, 80> MakeFormRows() {
  std::array<SSpanishFormRow, 80> rows{};
  uint32_t n = 0;
  auto add = [&rows, &n](uint8_t pos, uint8_t code, uint8_t slot, uint8_t mask) {
    rows[n++] = SSpanishFormRow{pos, code, slot, mask};
  };
  add(kPosNoun, 1, 1, 3);
  add(kPosNoun, 1, 2, 3);
  add(kPosNoun, 2, 1, 12);
  add(kPosNoun, 2, 2, 12);
  add(kPosAdjective, 3, 1, 12);
  add(kPosAdjective, 3, 2, 12);
  add(kPosDemonstrative, 7, 1, 12);
  add(kPosDemonstrative, 6, 1, 3);
  add(kPosQuantifier, 1, 1, 3);
  add(kPosQuantifier, 2, 1, 12);
  for (uint8_t slot = 1; slot <= 2; ++slot) {
    add(kPosArticle, 6, slot, 19);
    add(kPosArticle, 7, slot, 12);
    add(kPosArticle, 8, slot, 21);
    add(kPosArticle, 9, slot, 10);
  }
  add(kPosPPro, 1, 1, 1);
  add(kPosPPro, 8, 1, 1);
  add(kPosPPro, 3, 1, 18);
  add(kPosPPro, 3, 2, 18);
  add(kPosPPro, 4, 1, 4);
  add(kPosPPro, 4, 2, 4);
  add(kPosPPro, 2, 1, 22);
  add(kPosPPro, 2, 2, 22);
  add(kPosPPro, 6, 1, 32);
  add(kPosPPro, 7, 1, 8);
  add(kPosVerb, 7, 1, 30);
  add(kPosVerb, 9, 1, 1);
  add(kPosVerb, 10, 1, 1);
  add(kPosVerb, 11, 1, 32);
  add(kPosVerb, 8, 2, 255);
  for (uint8_t s = 2; s <= 9; ++s)
    add(kPosVerb, 2, s, 2);
  for (uint8_t s = 2; s <= 9; ++s)
    add(kPosVerb, 4, s, 8);
  for (uint8_t s = 2; s <= 8; ++s)
    add(kPosVerb, 6, s, 32);
  for (uint8_t s = 2; s <= 8; ++s)
    add(kPosVerb, 3, s, 4);
  for (uint8_t s = 2; s <= 8; ++s)
    add(kPosVerb, 21, s, 255);
  add(kPosVerb, 16, 2, 255);
  add(kPosVerb, 15, 3, 255);
  add(kPosVerb, 14, 4, 255);
  add(kPosVerb, 12, 5, 255);
  add(kPosVerb, 13, 6, 255);
  add(kPosVerb, 18, 7, 255);
  add(kPosVerb, 19, 8, 255);
  add(kPosVerb, 19, 10, 255);
  add(kPosVerb, 17, 9, 255);
  add(kPosVerb, 7, 1, 30);
  return rows;
}

constexpr std::array<SSpanishFormRow, 80> kFormRows = MakeFormRows();
static_assert(kFormRows[79].partOfSpeech == kPosVerb && kFormRows[79].formCode == 7,
              "the Spanish form table has 80 rows");

bool SetHasMask(const CFeatureSet& flags, uint8_t slot, uint8_t mask) {
  if (slot != kAnySlot)
    return (flags.Get(slot) & mask) != 0;
  for (uint32_t k = 0; k < flags.GetCount(); ++k)
    if ((flags.Get(k) & mask) != 0)
      return true;
  return false;
}

struct SPronounRow {
  uint8_t gender;  // 0 any, 2 feminine
  uint8_t person;
  const char* forms[5];  // subject, accusative, dative, reflexive, prepositional
};

// The first row of the person index whose gender fits answers. Second
// person plural is "os" as object and "vosotros" after a preposition.
constexpr SPronounRow kPronouns[] = {
    {0, 1, {"yo", "me", "me", "me", "m\xED"}},
    {0, 2, {"t\xFA", "te", "te", "te", "ti"}},
    {0, 2, {"Uds.", "les", "les", "se", "les"}},
    {0, 2, {"usted", "le", "le", "se", "usted"}},
    {2, 3, {"ella", "la", "le", "se", "ella"}},
    {0, 3, {"\xE9l", "lo", "le", "se", "\xE9l"}},
    {2, 3, {"", "la", "la", "sa", "ella"}},
    {0, 3, {"", "lo", "lo", "so", "lo"}},
    {0, 4, {"nosotros", "nos", "nos", "nos", "nosotros"}},
    {0, 5, {"vosotros", "os", "os", "os", "vosotros"}},
    {0, 5, {"Uds.", "les", "les", "se", "les"}},
    {2, 6, {"ellas", "las", "les", "se", "ellas"}},
    {0, 6, {"ellos", "los", "les", "se", "ellos"}},
    {2, 6, {"ellas", "las", "les", "se", "ellas"}},
    {0, 6, {"ellos", "los", "les", "se", "ellos"}},
    {0, 3, {"\xE9l", "\xE9l", "\xE9l", "\xE9l", "\xE9l"}},
    {0, 3, {"ella", "ella", "ella", "ella", "ella"}},
    {0, 4, {"nosotros", "nos", "nos", "nos", "nosotros"}},
};
static_assert(sizeof(kPronouns) / sizeof(kPronouns[0]) == 18, "the pronoun table has 18 rows");

// Vowels of Windows-1252 Spanish text: plain a e i o u, accented
// á é í ó ú and ü (lower and upper case).
enum EVowel : uint8_t { kNoVowel, kStrong, kWeak, kAccented };

EVowel VowelKind(char c) {
  switch (static_cast<uint8_t>(c)) {
    case 'a': case 'e': case 'o': case 'A': case 'E': case 'O':
      return kStrong;
    case 'i': case 'u': case 'I': case 'U': case 0xFC: case 0xDC:
      return kWeak;
    case 0xE1: case 0xE9: case 0xED: case 0xF3: case 0xFA:
    case 0xC1: case 0xC9: case 0xCD: case 0xD3: case 0xDA:
      return kAccented;
    default:
      return kNoVowel;
  }
}

// The accented letter of a plain vowel; the letter itself otherwise.
char Accented(char c) {
  switch (c) {
    case 'a': return '\xE1';
    case 'e': return '\xE9';
    case 'i': return '\xED';
    case 'o': return '\xF3';
    case 'u': return '\xFA';
    case 'A': return '\xC1';
    case 'E': return '\xC9';
    case 'I': return '\xCD';
    case 'O': return '\xD3';
    case 'U': return '\xDA';
    default: return c;
  }
}

// What the stress rule needs of the syllable nuclei of a word: their
// number, the strong vowel (the one that carries the accent) of the last
// two, and whether one has a written accent.
struct SNuclei {
  uint32_t count = 0;
  uint32_t last = 0;
  uint32_t beforeLast = 0;
  bool accented = false;
};

// A weak vowel joins the vowel next to it; two strong or accented vowels
// are two syllables.
SNuclei FindNuclei(const CPoolString& text) {
  SNuclei nuclei;
  const uint32_t n = text.GetLength();
  uint32_t i = 0;
  while (i < n) {
    const EVowel kind = VowelKind(static_cast<char>(text.CharAt(i)));
    if (kind == kNoVowel) {
      ++i;
      continue;
    }
    uint32_t strong = i;
    bool haveStrong = kind != kWeak;
    bool accented = kind == kAccented;
    uint32_t j = i + 1;
    for (; j < n; ++j) {
      const EVowel next = VowelKind(static_cast<char>(text.CharAt(j)));
      if (next == kNoVowel || (next != kWeak && haveStrong))
        break;
      if (next != kWeak) {
        strong = j;
        haveStrong = true;
        accented = next == kAccented;
      } else if (!haveStrong) {
        strong = j;  // two weak vowels: the second carries the stress
      }
    }
    nuclei.beforeLast = nuclei.last;
    nuclei.last = strong;
    nuclei.accented = nuclei.accented || accented;
    ++nuclei.count;
    i = j;
  }
  return nuclei;
}

}  // namespace

const SSpanishFormRow* GetSpanishFormRows(uint32_t& count) {
  count = static_cast<uint32_t>(kFormRows.size());
  return kFormRows.data();
}

bool SpanishHasForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t formCode) {
  const bool wordRecord = entries.HasWordRecord();
  const CDictEntryRef record = wordRecord ? entries.GetWordRecord() : CDictEntryRef();
  for (const SSpanishFormRow& row : kFormRows) {
    if (row.partOfSpeech != partOfSpeech || row.formCode != formCode)
      continue;
    if (wordRecord) {
      if (record.GetPartOfSpeech() == partOfSpeech && row.slot == kAnySlot &&
          SetHasMask(record.GetFeatureSetC(), kAnySlot, row.mask))
        return true;
      continue;
    }
    for (uint32_t i = 0, n = entries.GetCount(); i < n; ++i)
      if (entries.GetEntryPos(i, true) == partOfSpeech &&
          SetHasMask(entries.GetEntryFeatures(i), row.slot, row.mask))
        return true;
  }
  return false;
}

CPoolString SpanishPronoun(uint32_t personIndex, uint32_t genderIndex,
                           ESpanishPronounCase pronounCase) {
  const uint8_t gender = genderIndex == 2 ? 2 : 1;
  for (const SPronounRow& row : kPronouns)
    if (row.person == personIndex && (row.gender == 0 || row.gender == gender))
      return CPoolString(row.forms[static_cast<uint8_t>(pronounCase)]);
  return CPoolString();
}

CPoolString AttachSpanishClitics(const CPoolString& form, const CPoolString& indirect,
                                 const CPoolString& direct) {
  CPoolString clitics = indirect;
  clitics.Append(direct);
  if (clitics.IsEmpty())
    return form;
  CPoolString result = form;
  // Find the stressed nucleus of the last word of the form.
  uint32_t start = 0;
  for (uint32_t i = form.GetLength(); i > 0; --i) {
    if (form.CharAt(i - 1) == ' ') {
      start = i;
      break;
    }
  }
  CPoolString last;
  form.Mid(last, start, kRestOfText);
  const SNuclei nuclei = FindNuclei(last);
  // A written accent already marks the stress and stays.
  if (nuclei.count != 0 && !nuclei.accented) {
    const char end = static_cast<char>(last.CharFromEnd(0));
    const bool penultimate = nuclei.count >= 2 && (VowelKind(end) != kNoVowel || end == 'n' ||
                                                   end == 's' || end == 'N' || end == 'S');
    const uint32_t after = (penultimate ? 1 : 0) + FindNuclei(clitics).count;
    if (after >= 2) {
      const uint32_t at = start + (penultimate ? nuclei.beforeLast : nuclei.last);
      result.SetCharAt(at, Accented(static_cast<char>(result.CharAt(at))));
    }
  }
  result.Append(clitics);
  return result;
}
