#include "engine/morphology/CliticSplitter.h"

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageGrammar.h"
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
bool KeepCliticVerbForms(CLexEntryRef& entries, bool anySubForm) {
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
      const bool usable =
          code.codeA == 9 || (code.codeA == 1 && (anySubForm || code.codeB == 1 || code.codeB == 6));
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
    if (lexicon.LookupWordForm(stem, entries) && KeepCliticVerbForms(entries, false)) {
      word.SetText(stemText);
      return true;
    }
    if (lexicon.GetError() != 0)
      return false;
  }
  return false;
}


struct SPlainRow {
  const char* suffix;
  const char* clitic;
};

constexpr SPlainRow kFrenchClitics[] = {
    {"-Y", "y"},       {"-EN", "en"},     {"-IL", "il"},       {"-ILS", "ils"},
    {"-ELLE", "elle"}, {"-ELLES", "elles"}, {"-ON", "on"},     {"-JE", "je"},
    {"-TU", "tu"},     {"-TOI", "toi"},   {"-NOUS", "nous"},   {"-VOUS", "vous"},
    {"-LEUR", "leur"}, {"-LES", "les"},   {"-LE", "le"},       {"-LA", "la"},
    {"-CE", "ce"},     {"-ME", "me"},     {"-MOI", "moi"},     {"-LUI", "lui"},
    {"-T-IL", "il"},   {"-T-ELLE", "elle"}, {"-T-ON", "on"},
};
static_assert(sizeof(kFrenchClitics) / sizeof(kFrenchClitics[0]) == 23,
              "the French clitic table has 23 rows");

constexpr SPlainRow kItalianClitics[] = {
    {"GLIELA", "gli la"}, {"GLIELE", "gli le"}, {"GLIELI", "gli li"}, {"GLIELO", "gli lo"},
    {"GLIENE", "gli ne"}, {"GLIERNE", "gli ne"},
    {"CELA", "ce la"}, {"CELE", "ce le"}, {"CELI", "ce li"}, {"CELO", "ce lo"}, {"CENE", "ce ne"},
    {"MELA", "me la"}, {"MELE", "me le"}, {"MELI", "me li"}, {"MELO", "me lo"}, {"MENE", "me ne"},
    {"TELA", "te la"}, {"TELE", "te le"}, {"TELI", "te li"}, {"TELO", "te lo"}, {"TENE", "te ne"},
    {"VELA", "ve la"}, {"VELE", "ve le"}, {"VELI", "ve li"}, {"VELO", "ve lo"}, {"VENE", "ve ne"},
    {"SELA", "se la"}, {"SELE", "se le"}, {"SELI", "se li"}, {"SELO", "se lo"}, {"SENE", "se ne"},
    {"GLI", "gli"}, {"CI", "ci"}, {"LA", "la"}, {"LI", "li"}, {"LO", "lo"}, {"MI", "mi"},
    {"TI", "ti"}, {"VI", "vi"}, {"LE", "le"}, {"NE", "ne"}, {"SI", "si"},
};
static_assert(sizeof(kItalianClitics) / sizeof(kItalianClitics[0]) == 42,
              "the Italian clitic table has 42 rows");

constexpr SPlainRow kPortugueseClitics[] = {
    {"ME", "me"}, {"TE", "te"}, {"SE", "se"}, {"NOS", "nos"}, {"VOS", "vos"}, {"LHE", "lhe"},
    {"LHES", "lhes"}, {"O", "o"}, {"A", "a"}, {"OS", "os"}, {"AS", "as"}, {"LO", "o"},
    {"LA", "a"}, {"LOS", "os"}, {"LAS", "as"}, {"NO", "o"}, {"NA", "a"}, {"NAS", "as"},
};
static_assert(sizeof(kPortugueseClitics) / sizeof(kPortugueseClitics[0]) == 18,
              "the Portuguese clitic table has 18 rows");

bool TextIs(const CPoolString& text, const char* literal) {
  return text.Compare(literal, kCompareExact) == kCompareEqual;
}

CPoolString Rest(const CPoolString& text, uint32_t pos) {
  CPoolString rest;
  text.Mid(rest, pos, kRestOfText);
  return rest;
}

CPoolString Head(const CPoolString& text, uint32_t count) {
  CPoolString head;
  text.Mid(head, 0, count);
  return head;
}

// The text folded for the language and upper-cased.
CPoolString FoldedKey(int32_t language, const CPoolString& text) {
  CLangString folded(language);
  folded.SetText(text);
  folded.FoldAccents();
  return folded.GetString().Upper();
}

bool LookUp(CLexicon& lexicon, CLexEntryRef& entries, const CPoolString& text) {
  CLangString candidate(lexicon.m_language);
  candidate.SetText(text);
  return lexicon.LookupWordForm(candidate, entries);
}

bool SplitFrench(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                 CLangString& clitic, const CPoolString& key) {
  word.SetText(key);
  const uint32_t length = key.GetLength();
  for (const SPlainRow& row : kFrenchClitics) {
    const CPoolString suffix(row.suffix);
    if (suffix.GetLength() >= length || !key.EndsWith(suffix))
      continue;
    const CPoolString stem = Head(key, length - suffix.GetLength());
    if (LookUp(lexicon, entries, stem)) {
      word.SetText(stem);
      clitic.SetText(CPoolString(row.clitic));
      return true;
    }
    if (lexicon.GetError() != 0)
      return false;
  }
  return false;
}

// Outcome of one candidate stem.
enum class ETry { kFailed, kPassed, kError };

bool SplitItalian(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                  CLangString& clitic, const CPoolString& key) {
  word.SetText(key);
  const uint32_t length = key.GetLength();
  auto attempt = [&](const CPoolString& candidate, bool restrict, bool mustBeHeld) {
    if (mustBeHeld && !lexicon.ContainsWord(candidate))
      return lexicon.GetError() != 0 ? ETry::kError : ETry::kFailed;
    if (LookUp(lexicon, entries, candidate) && KeepVerbEntries(entries)) {
      CLanguageGrammar* grammar = lexicon.GetGrammar().GetGrammar();
      if (restrict && grammar != nullptr)
        grammar->RestrictToForm(entries, kPosVerb, 17);
      word.SetText(candidate);
      return ETry::kPassed;
    }
    return lexicon.GetError() != 0 ? ETry::kError : ETry::kFailed;
  };
  for (const SPlainRow& row : kItalianClitics) {
    const CPoolString suffix(row.suffix);
    if (length < suffix.GetLength() + 2 || !key.EndsWith(suffix))
      continue;
    const CPoolString stem = Head(key, length - suffix.GetLength());
    const uint32_t n = stem.GetLength();
    const char last = static_cast<char>(stem.CharAt(n - 1));
    const char beforeLast = n >= 2 ? static_cast<char>(stem.CharAt(n - 2)) : '\0';
    ETry result = attempt(stem, true, false);
    if (result == ETry::kFailed && n >= 3 && last == 'R' &&
        (beforeLast == 'A' || beforeLast == 'I' || beforeLast == 'E'))
      result = attempt(stem + "E", false, true);
    if (result == ETry::kFailed && n >= 4 && last == 'R')
      result = attempt(stem + "RE", false, true);
    if (result == ETry::kFailed && n >= 2 && last != 'R')
      result = attempt(stem + "'", true, false);
    if (result == ETry::kFailed && n >= 2 && n <= 5 && last == row.suffix[0] &&
        (last == 'L' || last == 'M' || last == 'C')) {
      const CPoolString shorter = Head(stem, n - 1);
      result = attempt(shorter, true, false);
      if (result == ETry::kFailed)
        result = attempt(shorter + "'", true, false);
    }
    if (result == ETry::kError)
      return false;
    if (result == ETry::kPassed) {
      clitic.SetText(CPoolString(row.clitic));
      return true;
    }
  }
  return false;
}

char CaseOf(char letter, bool upper) {
  return upper ? letter : static_cast<char>(ToLowerChar(letter));
}

bool SplitPortuguese(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                     CLangString& clitic) {
  const CPoolString& text = word.GetString();
  uint32_t hyphen = 0;
  if (!text.FindCharAt('-', hyphen))
    return false;
  CPoolString verb = Head(text, hyphen);
  CPoolString part = Rest(text, hyphen + 1);
  bool inside = false;
  uint32_t inner = 0;
  if (part.FindCharAt('-', inner)) {
    verb.Append(Rest(part, inner + 1));
    part = Head(part, inner);
    inside = true;
  }
  if (verb.IsEmpty())
    return false;
  const CPoolString partKey = FoldedKey(lexicon.m_language, part);
  const char last = static_cast<char>(verb.CharAt(verb.GetLength() - 1));
  const bool upper = CharIsUpperFlag(static_cast<unsigned char>(last)) != 0;
  const CPoolString verbKey = FoldedKey(lexicon.m_language, verb);
  auto passes = [&](const CPoolString& candidate) {
    if (!LookUp(lexicon, entries, candidate))
      return false;
    entries.KeepPos(kPosVerb);
    return entries.GetCount() != 0;
  };
  static constexpr char kAccented[] = "Ii\xE1\xC1\xEA\xCA\xED\xCD\xF4\xD4";
  for (const SPlainRow& row : kPortugueseClitics) {
    if (!TextIs(partKey, row.suffix))
      continue;
    clitic.SetText(CPoolString(row.clitic));
    CPoolString returned;
    bool found = false;
    if (!partKey.StartsWith(CPoolString("LO")) && !partKey.StartsWith(CPoolString("LA"))) {
      if (passes(verbKey)) {
        returned = verb;
        found = true;
      } else if (lexicon.GetError() == 0 && !inside && TextIs(partKey, "NOS") &&
                 verbKey.EndsWith(CPoolString("O")) && passes(verbKey + "S")) {
        returned = verb + CaseOf('S', upper);
        found = true;
      }
    } else {
      bool accented = false;
      for (const char* c = kAccented; *c != '\0'; ++c)
        accented = accented || *c == last;
      const char* order = accented ? "RZS" : "SRZ";
      for (const char* letter = order; *letter != '\0' && !found; ++letter) {
        if (!passes(verbKey + *letter)) {
          if (lexicon.GetError() != 0)
            break;
          continue;
        }
        returned = verb;
        if (accented) {
          CPoolString plain(last);
          plain.RemoveAccents();
          returned.DropRight(1);
          returned.Append(plain);
        }
        returned.AppendChar(CaseOf(*letter, upper));
        found = true;
      }
    }
    if (lexicon.GetError() != 0)
      return false;
    if (found && entries.GetCount() != 0) {
      word.SetText(returned);
      lexicon.SetCliticPartOfSpeech(14);
      return true;
    }
  }
  return false;
}

// The stem in upper case with the umlaut of its last vowel taken back.
CPoolString TakeBackUmlaut(const CPoolString& stem) {
  CPoolString text = stem.Upper();
  const uint32_t length = text.GetLength();
  if (length == 0)
    return text;
  uint32_t at = 0;
  for (uint32_t i = length - 1; i >= 1; --i) {
    if (CharIsVowelFlag(static_cast<unsigned char>(text.CharAt(i))) != 0) {
      at = i;
      break;
    }
  }
  const char vowel = static_cast<char>(text.CharAt(at));
  if (vowel == '\xDC')
    text.SetCharAt(at, 'U');
  else if (vowel == '\xC4')
    text.SetCharAt(at, 'A');
  else if (vowel == '\xD6')
    text.SetCharAt(at, 'O');
  else if (vowel == 'U' && at >= 1 && text.CharAt(at - 1) == static_cast<signed char>('\xC4'))
    text.SetCharAt(at - 1, 'A');
  return text;
}

// A noun with a diminutive ending. The genitive "s" is taken off the
// caller's word also when no stem is found.
bool SplitGerman(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                 CLangString& clitic) {
  CPoolString text = word.GetString();
  const char* endings[] = {"chen", "lein", "chens", "leins"};
  bool diminutive = false;
  for (const char* ending : endings)
    diminutive = diminutive || text.EndsWith(CPoolString(ending), kCompareUpper);
  if (!diminutive)
    return false;
  const bool genitive = text.EndsWith(CPoolString("s"), kCompareUpper);
  if (genitive) {
    text.DropRight(1);
    word.SetText(text);
  }
  const uint32_t length = text.GetLength();  // at least 4
  const CPoolString stem = Head(text, length - 4);
  const int32_t language = lexicon.m_language;
  const CPoolString plain = TakeBackUmlaut(stem);
  const CPoolString candidates[] = {stem, stem + "E", plain, plain + "E"};
  bool found = false;
  for (const CPoolString& candidate : candidates) {
    if (LookUp(lexicon, entries, FoldedKey(language, candidate))) {
      entries.KeepPos(kPosNoun);
      if (entries.GetCount() != 0) {
        found = true;
        break;
      }
    }
    if (lexicon.GetError() != 0)
      return false;
  }
  if (!found)
    return false;
  clitic.SetText(Rest(text, length - 4));
  const CPoolString headword = entries.GetFirstEntryText();
  word.SetText(headword);
  LookUp(lexicon, entries, FoldedKey(language, headword));
  if (genitive) {
    for (uint32_t i = 0, n = entries.GetCount(); i < n; ++i) {
      CDictEntryRef entry = entries.GetEntry(i);
      CFeatureSet& flags = entry.EditFlagSet();
      if (flags.Get(1) == 0)
        continue;
      flags.Set(1, 4);
      flags.Set(2, 4);
      flags.Set(3, 4);
      entries.SetEntry(i, entry);
    }
  }
  return true;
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
  // Every split of enclitic pronouns marks them for the sentence look-up,
  // which then reads each split-off word as a personal pronoun; a German
  // diminutive ending is no pronoun and leaves the mark at 0.
  bool pronouns = false;
  switch (lexicon.m_language) {
    case kLanguageFrench: pronouns = SplitFrench(lexicon, entries, word, clitic, key); break;
    case kLanguageItalian: pronouns = SplitItalian(lexicon, entries, word, clitic, key); break;
    case kLanguageSpanish: pronouns = SplitSpanish(lexicon, entries, word, clitic, key); break;
    case kLanguagePortuguese: pronouns = SplitPortuguese(lexicon, entries, word, clitic); break;
    case kLanguageGerman: return SplitGerman(lexicon, entries, word, clitic);
    default: return false;
  }
  if (pronouns)
    lexicon.SetCliticPartOfSpeech(kPosPPro);
  return pronouns;
}

bool KeepVerbEntries(CLexEntryRef& entries) {
  if (!entries.KeepPos(kPosVerb))
    return false;
  return KeepCliticVerbForms(entries, true);
}
