#include "engine/morphology/CliticSplitter.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/Lexicon.h"

namespace {

constexpr int32_t kNoRow = -1;

struct SCliticRow {
  const char* suffix;
  const char* clitic;
  int32_t next;
};

// A row that fails passes to its next row: a stem that is no verb with two
// clitics may still be one with the last alone.
constexpr SCliticRow kSpanishClitics[] = {
    {"LES", "les", 1},         {"LE", "le", kNoRow},      {"ME", "me", kNoRow},
    {"TE", "te", kNoRow},      {"SE", "se", kNoRow},      {"NOS", "nos", kNoRow},
    {"NOSLO", "nos lo", 10},   {"NOSLA", "nos la", 11},   {"NOSLOS", "nos los", 12},
    {"NOSLAS", "nos las", 13}, {"OSLO", "os lo", 26},     {"OSLA", "os la", 27},
    {"OSLOS", "os los", 28},   {"OSLAS", "os las", 29},   {"MELO", "me lo", 26},
    {"MELA", "me la", 27},     {"MELOS", "me los", 28},   {"MELAS", "me las", 29},
    {"TELO", "te lo", 26},     {"TELA", "te la", 27},     {"TELOS", "te los", 28},
    {"TELAS", "te las", 29},   {"SELO", "se lo", 26},     {"SELA", "se la", 27},
    {"SELOS", "se los", 28},   {"SELAS", "se las", 29},   {"LO", "lo", kNoRow},
    {"LA", "la", kNoRow},      {"LOS", "los", kNoRow},    {"LAS", "las", kNoRow},
    {"OS", "os", kNoRow},
};
constexpr int32_t kSpanishRowCount =
    static_cast<int32_t>(sizeof(kSpanishClitics) / sizeof(kSpanishClitics[0]));
static_assert(kSpanishRowCount == 31, "the Spanish clitic table has 31 rows");

// The character at a position; 0 before the start of the word.
char At(const CPoolString& text, int32_t position) {
  return position >= 0 ? static_cast<char>(text.CharAt(static_cast<uint32_t>(position))) : '\0';
}

// Keeps the verb readings that can carry enclitics: entries without form
// codes count when they are verbs; of a verb's form codes the imperatives
// (form 9) and forms 1.1 and 1.6 stay. Other entries are set aside. True
// when a verb reading is left.
bool KeepCliticVerbForms(CLexEntryRef& entries) {
  bool hit = false;
  for (uint32_t i = 0, n = entries.GetCount(); i < n; ++i) {
    CDictEntryRef entry = entries.GetEntry(i);
    const bool verb = entries.GetEntryPos(i, false) == kPosVerb;
    const CTextItemArray& codes = entry.GetTextItems();
    if (codes.GetCount() == 0) {
      if (verb)
        hit = true;
      else
        entries.SetEntryMark(i, 1);
      continue;
    }
    CTextItemArray kept;
    for (uint32_t k = 0; k < codes.GetCount(); ++k) {
      const CTextItem& code = codes.At(k);
      const bool usable = code.codeA == 9 || (code.codeA == 1 && (code.codeB == 1 || code.codeB == 6));
      if (verb && usable)
        kept.Append(code);
    }
    const bool changed = kept.GetCount() != codes.GetCount();
    if (changed) {
      entry.EditTextItems() = kept;
      entries.SetEntry(i, entry);
    }
    entries.SetEntryMark(i, kept.GetCount() == 0 ? 1 : 0);
    if (kept.GetCount() != 0)
      hit = true;
  }
  return hit;
}

bool SplitSpanish(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                  CLangString& clitic, const CPoolString& key) {
  word.SetText(key);
  for (int32_t row = ChooseSpanishCliticRow(key); row != kNoRow; row = kSpanishClitics[row].next) {
    const SCliticRow& entry = kSpanishClitics[row];
    const CPoolString suffix(entry.suffix);
    if (key.GetLength() < suffix.GetLength() + 2 || !key.EndsWith(suffix))
      continue;
    CPoolString stemText;
    key.Mid(stemText, 0, key.GetLength() - suffix.GetLength());
    CLangString stem(lexicon.m_language);
    stem.SetText(stemText);
    clitic.SetText(CPoolString(entry.clitic));
    if (lexicon.LookupWordForm(stem, entries) && KeepCliticVerbForms(entries)) {
      word.SetText(stemText);
      return true;
    }
    if (lexicon.GetError() != 0)
      return false;
  }
  return false;
}

}  // namespace

int32_t ChooseSpanishCliticRow(const CPoolString& key) {
  int32_t p = static_cast<int32_t>(key.GetLength()) - 1;
  if (p < 0)
    return kNoRow;
  bool plural = false;
  if (At(key, p) == 'S') {
    plural = true;
    --p;
  }
  const char last = At(key, p);
  if (last == 'E') {
    const char before = At(key, p - 1);
    if (plural)
      return before == 'L' ? 0 : kNoRow;
    switch (before) {
      case 'L': return 1;
      case 'M': return 2;
      case 'T': return 3;
      case 'S': return 4;
      default: return kNoRow;
    }
  }
  if (last != 'O' && last != 'A')
    return kNoRow;
  const bool masculine = last == 'O';
  const bool feminine = last == 'A';
  const char q = At(key, p - 1);
  if (plural && masculine && q == 'N')
    return 5;
  if (q != 'L')
    return 30;
  // Letters before the word's start read as 0, so short words ("DILO")
  // reach the single-clitic rows.
  int32_t row = 26;
  const char third = At(key, p - 2);
  if (third == 'E') {
    switch (At(key, p - 3)) {
      case 'M': row = 14; break;
      case 'T': row = 18; break;
      case 'S': row = 22; break;
      default: row = 26; break;
    }
  } else if (third == 'S' && At(key, p - 3) == 'O') {
    row = At(key, p - 4) == 'N' ? 6 : 10;
  }
  if (plural)
    row += 2;
  if (feminine)
    row += 1;
  return row;
}

bool SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                  CLangString& clitic) {
  CLangString folded = word;
  folded.SetLanguage(lexicon.m_language);
  folded.FoldAccents();
  CPoolString key = folded.GetString().Upper();
  lexicon.SetCliticPartOfSpeech(0);
  const uint32_t length = word.GetString().GetLength();
  if (length >= 1 && length <= 3)
    return false;
  if (lexicon.m_language == kLanguageSpanish)
    return SplitSpanish(lexicon, entries, word, clitic, key);
  return false;
}
