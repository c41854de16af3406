#include "engine/morphology/GermanMorphology.h"

#include <cstdint>

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/EntryRef.h"
#include "engine/morphology/LanguageMorphology.h"

namespace {

constexpr uint32_t kImpersonalBit = 2;

// The separable prefixes, by the list of their initial letter (ü prefixes
// stand in the u list); inside a list the first that begins a word wins,
// so a longer prefix stands before a shorter one that begins it.
struct SSeparablePrefix {
  char letter;
  const char* text;
};

// clang-format off
constexpr SSeparablePrefix kSeparablePrefixes[] = {
    {'a', "ab"}, {'a', "allein"}, {'a', "anheim"}, {'a', "an"}, {'a', "aufeinander"},
    {'a', "aufrecht"}, {'a', "auf"}, {'a', "auseinander"}, {'a', "aus"},
    {'b', "beiseite"}, {'b', "bei"}, {'b', "bekannt"}, {'b', "bereit"}, {'b', "bevor"},
    {'b', "brach"},
    {'d', "dabei"}, {'d', "daher"}, {'d', "dahinter"}, {'d', "dahin"}, {'d', "danieder"},
    {'d', "daneben"}, {'d', "daran"}, {'d', "darauf"}, {'d', "darein"}, {'d', "darin"},
    {'d', "darnieder"}, {'d', "dar\xFC" "ber"}, {'d', "dar"}, {'d', "davon"}, {'d', "davor"},
    {'d', "dazu"}, {'d', "dazwischen"}, {'d', "da"}, {'d', "durcheinander"}, {'d', "durch"},
    {'e', "einher"}, {'e', "einw\xE4" "rts"}, {'e', "ein"}, {'e', "empor"}, {'e', "entgegen"},
    {'e', "entlang"},
    {'f', "fehl"}, {'f', "fern"}, {'f', "fertig"}, {'f', "fest"}, {'f', "fl\xFC" "ssig"},
    {'f', "fort"}, {'f', "frei"},
    {'g', "gegen\xFC" "ber"}, {'g', "gleich"}, {'g', "gut"},
    {'h', "heim"}, {'h', "heiss"}, {'h', "herab"}, {'h', "heran"}, {'h', "heraus"},
    {'h', "herauf"}, {'h', "herbei"}, {'h', "herein"}, {'h', "her\xFC" "ber"}, {'h', "herum"},
    {'h', "herunter"}, {'h', "hervor"}, {'h', "her"}, {'h', "hieraus"}, {'h', "hierbei"},
    {'h', "hierzu"}, {'h', "hinab"}, {'h', "hinaus"}, {'h', "hinauf"}, {'h', "hinan"},
    {'h', "hindurch"}, {'h', "hinein"}, {'h', "hinterher"}, {'h', "hinter"},
    {'h', "hin\xFC" "ber"}, {'h', "hinunter"}, {'h', "hinweg"}, {'h', "hinzu"}, {'h', "hin"},
    {'h', "hoch"},
    {'i', "ineinander"}, {'i', "inne"}, {'i', "instand"}, {'i', "irre"},
    {'k', "kalt"}, {'k', "kennen"}, {'k', "kund"}, {'k', "kurz"},
    {'l', "leer"}, {'l', "lieb"}, {'l', "los"},
    {'m', "mi\xDF"}, {'m', "mit"},
    {'n', "nach"}, {'n', "nebeneinander"}, {'n', "neu"}, {'n', "nieder"}, {'n', "not"},
    {'o', "offen"},
    {'r', "rad"}, {'r', "raus"}, {'r', "richtig"}, {'r', "rollschun"}, {'r', "r\xFC" "ck"},
    {'s', "schi"}, {'s', "schlaf"}, {'s', "selbst"}, {'s', "sicher"}, {'s', "ski"},
    {'s', "sitzen"}, {'s', "spazieren"}, {'s', "statt"}, {'s', "stehen"}, {'s', "still"},
    {'t', "teil"}, {'t', "trocken"},
    {'u', "\xFC" "bereinander"}, {'u', "\xFC" "berein"}, {'u', "\xFC" "ber"}, {'u', "umher"},
    {'u', "um"}, {'u', "unter"},
    {'v', "verloren"}, {'v', "voll"}, {'v', "vorab"}, {'v', "voran"}, {'v', "voraus"},
    {'v', "vorbei"}, {'v', "vorher"}, {'v', "vor\xFC" "ber"}, {'v', "vorw\xE4" "rts"},
    {'v', "vorweg"}, {'v', "vor"},
    {'w', "wahr"}, {'w', "weg"}, {'w', "weh"}, {'w', "weis"}, {'w', "weiter"}, {'w', "wett"},
    {'w', "wider"}, {'w', "wiederan"}, {'w', "wiederauf"}, {'w', "wiederein"},
    {'w', "wiedergut"}, {'w', "wiederher"}, {'w', "wiederzu"}, {'w', "wieder"}, {'w', "wohl"},
    {'z', "zufrieden"}, {'z', "zugrunde"}, {'z', "zurecht"}, {'z', "zur\xFC" "ck"},
    {'z', "zusammen"}, {'z', "zuwider"}, {'z', "zu"}, {'z', "zweck"}, {'z', "zwischen"},
};
// clang-format on
static_assert(sizeof(kSeparablePrefixes) / sizeof(kSeparablePrefixes[0]) == 158,
              "158 separable prefixes");

constexpr char kSmallUmlautU = '\xFC';

// The umlaut letters, and what UmlautWord makes of the letters it umlauts.
constexpr char kUmlautLetters[] = "\xE4\xEB\xEF\xF6\xFC\xC4\xD6\xDC";
constexpr char kUmlautRemoved[] = "aeiouAOU";
constexpr char kUmlautable[] = "AauUoO";
constexpr char kUmlauted[] = "\xC4\xE4\xFC\xDC\xF6\xD6";
static_assert(sizeof(kUmlautLetters) == sizeof(kUmlautRemoved), "one base per umlaut");
static_assert(sizeof(kUmlautable) == sizeof(kUmlauted), "one umlaut per letter");

// Texts of two vowels that German pronounces as two syllables.
constexpr const char* kTwoSyllableVowels[] = {"BEE", "EUE", "AUE", "EA"};

// Position of c in a letter string, or -1.
int LetterIndex(const char* letters, char c) {
  for (int i = 0; letters[i] != 0; ++i) {
    if (letters[i] == c)
      return i;
  }
  return -1;
}

// The text folded the German way (umlauts and sharp s spelled out) and
// upper-cased.
CPoolString GermanKey(const CPoolString& text) {
  CLangString folded(kLanguageGerman);
  folded.SetText(text);
  folded.FoldAccents();
  return folded.GetString().Upper();
}

bool StartsWithText(const CPoolString& text, const char* start) {
  return text.StartsWith(CPoolString(start));
}

}  // namespace

uint16_t LastUmlautPosition(const CPoolString& word) {
  for (uint32_t i = word.GetLength(); i-- > 0;) {
    if (LetterIndex(kUmlautLetters, static_cast<char>(word.CharAt(i))) >= 0)
      return i < kNoEndingPosition ? static_cast<uint16_t>(i) : kNoEndingPosition;
  }
  return kNoEndingPosition;
}

char RemoveUmlaut(char c) {
  const int at = LetterIndex(kUmlautLetters, c);
  return at < 0 ? c : kUmlautRemoved[at];
}

void UmlautWord(CLangString& word, uint32_t n) {
  CPoolString text = word.GetString();
  const uint32_t length = text.GetLength();
  // n not below the length means the whole word.
  const uint32_t first = (n == 0 || n >= length) ? 0 : length - n;
  for (uint32_t i = first; i < length; ++i) {
    const int at = LetterIndex(kUmlautable, static_cast<char>(text.CharAt(i)));
    if (at < 0)
      continue;
    text.SetCharAt(i, kUmlauted[at]);
    word.SetText(text);
    return;
  }
}

CPoolString FindSeparablePrefix(const CPoolString& word, const CPoolString& previous) {
  if (word.IsEmpty())
    return CPoolString();
  char letter = static_cast<char>(ToLowerChar(word.CharAt(0)));
  if (letter == kSmallUmlautU)
    letter = 'u';
  if (letter < 'a' || letter > 'z')
    return CPoolString();
  bool searching = previous.IsEmpty();
  for (const SSeparablePrefix& prefix : kSeparablePrefixes) {
    if (prefix.letter != letter)
      continue;
    if (!searching) {
      searching = previous.Compare(prefix.text) == kCompareEqual;
      continue;
    }
    // StartsWith compares only as far as the word goes: a prefix longer
    // than the word does not begin it.
    const CPoolString text(prefix.text);
    if (text.GetLength() <= word.GetLength() && word.StartsWith(text))
      return text;
  }
  return CPoolString();
}

CGermanMorphology::CGermanMorphology() : CMorphology(nullptr, nullptr, kLanguageGerman) {
  BuildFeatureSets();
}

CGermanMorphology::CGermanMorphology(CTableFile* tableFile, CDictionary* dictionary,
                                     int32_t language)
    : CMorphology(tableFile, dictionary, language) {
  BuildFeatureSets();
}

void CGermanMorphology::BuildFeatureSets() {
  struct SFlag {
    uint8_t set;
    uint8_t form;
    uint8_t mask;
  };
  constexpr SFlag kFlags[] = {
      {0, 1, 1},  {0, 2, 3}, {0, 3, 3}, {0, 6, 3},  {0, 8, 3}, {1, 5, 1}, {1, 6, 12},
      {1, 8, 8},  {2, 5, 4}, {2, 7, 4}, {3, 1, 14}, {3, 2, 12}, {3, 3, 12}, {3, 4, 15},
      {3, 5, 10}, {3, 7, 8}, {3, 8, 4}, {4, 7, 3},
  };
  for (const SFlag& flag : kFlags)
    m_featureSets[flag.set].Set(flag.form, flag.mask);
}

uint8_t CGermanMorphology::FormCount(uint8_t partOfSpeech) {
  return LookupFormCount(kCountsGerman, partOfSpeech).forms;
}

uint8_t CGermanMorphology::SubFormCount(uint8_t partOfSpeech, uint8_t form) {
  if (partOfSpeech == kPosVerb && form == 1)
    return 3;
  return LookupFormCount(kCountsGerman, partOfSpeech).subForms;
}

uint8_t CGermanMorphology::CountVowelGroups(const CPoolString& word) {
  uint32_t count = CMorphology::CountVowelGroups(word);
  for (const char* pair : kTwoSyllableVowels) {
    if (word.Contains(CPoolString(pair)))
      ++count;
  }
  return static_cast<uint8_t>(count);
}

bool CGermanMorphology::TakesGePrefix(const CLangString& lemma, const CLangString& stem) {
  const CPoolString l = GermanKey(lemma.GetString());
  const CPoolString s = GermanKey(stem.GetString());
  const bool unstressedStart = l.EndsWith(CPoolString("IEREN")) || StartsWithText(s, "VER") ||
                               StartsWithText(s, "BE") || StartsWithText(s, "GE") ||
                               StartsWithText(s, "ZE") || s.CharAt(0) == 'E';
  return !(unstressedStart && CountVowelGroups(s) > 2);
}

CLangString CGermanMorphology::GetSeparablePrefix(const CLangString& word) const {
  CLangString prefix(kLanguageGerman);
  prefix.SetText(FindSeparablePrefix(word.GetString(), CPoolString()));
  return prefix;
}

CLangString CGermanMorphology::ApplyRewrite(CLangString word, CLangString pattern,
                                            CLangString replacement) {
  CPoolString r = replacement.GetString();
  bool ge = r.CharAt(0) == 'G';
  if (ge) {
    r.Delete(0, 1);
    replacement.SetText(r);
    // A suffix pattern that does not end the word makes no ge either.
    CPoolString p = pattern.GetString();
    const CPoolString& text = word.GetString();
    if (!p.IsEmpty() && p.CharFromEnd(0) == '$' && p.GetLength() > 1) {
      p.DropRight(1);
      if (p.CharFromEnd(0) == '-') {
        if (text.IsEmpty())
          ge = false;
        else
          p.SetCharAt(p.GetLength() - 1, static_cast<char>(text.CharFromEnd(0)));
      }
      if (ge && (p.GetLength() > text.GetLength() || !text.EndsWith(p)))
        ge = false;
    }
  }
  CLangString rewritten = CMorphology::ApplyRewrite(word, pattern, replacement);
  if (!ge)
    return rewritten;
  const CPoolString& text = rewritten.GetString();
  const bool capital = !text.IsEmpty() && CharIsUpperFlag(text.CharAt(0)) != 0;
  rewritten.SetText(CPoolString(capital ? "GE" : "ge") + text);
  return rewritten;
}

void CGermanMorphology::GenerateForm(CPoolString& word, const CEntryRef& reading, uint8_t form,
                                     uint8_t subForm, bool& found, CPoolString& prefix) {
  bool zu = false;
  if (word.GetLength() >= 3 && StartsWithText(word, "zu ")) {
    word.Delete(0, 3);
    zu = true;
  }
  const CLangString lemma = [&] {
    CLangString text(kLanguageGerman);
    text.SetText(word);
    return text;
  }();
  CLangString w = lemma;
  found = false;
  // Emptied first, so that no early stop leaves the caller's old prefix.
  prefix.Clear();
  const uint8_t inflectionClass = reading.GetFirstFlag();
  const uint8_t partOfSpeech = reading.GetPartOfSpeech();
  const uint32_t attributes = reading.GetAttributes().GetMask();
  const bool verb = partOfSpeech == kPosVerb;
  if (inflectionClass == 255) {
    found = form == 1 && subForm == 1;
    return;
  }
  if (verb && (attributes & kImpersonalBit) != 0 && !(form == 1 || subForm == 3 || subForm == 6)) {
    word.Clear();
    return;
  }
  const CNamedValuesList values = reading.GetNamedValues();
  if (verb && (attributes & kGermanSeparable) != 0) {
    const CPoolString& stem = w.GetString();
    prefix = values.GetFirstValue(CPoolString("Separable")).ToString();
    if (prefix.IsEmpty() || prefix.GetLength() > stem.GetLength() || !stem.StartsWith(prefix))
      prefix = GetSeparablePrefix(w).GetString();
    CPoolString rest = stem;
    rest.Delete(0, prefix.GetLength());
    w.SetText(rest);
  }

  if (!SelectParadigm(partOfSpeech, inflectionClass) || form == 0 || form > kMaxForms ||
      subForm == 0 || subForm > kMaxSubForms)
    return;
  int32_t link = GetFormLink(form);
  if (link == kLinkNoForm) {
    word.Clear();
    return;
  }
  if (link == kLinkNoRule)
    return;

  CPoolString rule;
  EChainWalk walk = kWalkLemma;
  if (link != kLinkLemma)
    walk = WalkFormChain(link, subForm, rule);
  if (walk == kWalkStuck)
    return;
  if (walk == kWalkLemma) {
    found = true;
    word = w.GetString();
    if (verb && form == 1) {
      word = zu ? prefix + "zu" + w.GetString() : prefix + w.GetString();
      prefix.Clear();
    }
    return;
  }

  // Six chains without a replacement list pair no token.
  const CPoolString patterns = walk == kWalkRule ? GetChainRule(link, 0) : CPoolString();
  uint32_t patternAt = 0;
  uint32_t ruleAt = 0;
  bool geStep = false;
  CPoolString r;
  while (NextListToken(rule, ruleAt, r)) {
    CPoolString p;
    if (!NextListToken(patterns, patternAt, p))
      return;
    if (r.Compare("!") == kCompareEqual || r.Compare("!!") == kCompareEqual) {
      found = r.GetLength() == 2;
      word.Clear();
      return;
    }
    if (r.CharAt(0) == '&') {
      CPoolString text = w.GetString();
      if (!text.IsEmpty())
        text.AppendChar(static_cast<char>(text.CharFromEnd(0)));
      w.SetText(text);
      r.Delete(0, 1);
    }
    geStep = r.CharAt(0) == 'G';
    if (geStep) {
      r.Delete(0, 1);
      bool ge = TakesGePrefix(lemma, w);
      if ((attributes & kGermanSupressGE) != 0)
        ge = false;
      if ((attributes & kGermanForceGE) != 0)
        ge = true;
      if (ge) {
        CLangString anywhere(kLanguageGerman);
        anywhere.SetText(CPoolString("%"));
        CLangString marker(kLanguageGerman);
        marker.SetText(CPoolString("G"));
        w = ApplyRewrite(w, anywhere, marker);
      }
    }
    if (r.CharAt(0) == '"') {
      const int32_t n = values.GetFirstValue(CPoolString("GerNounPl")).ToInt();
      UmlautWord(w, n > 0 ? static_cast<uint32_t>(n) : 0);
      continue;
    }
    CLangString pattern(kLanguageGerman);
    pattern.SetText(p);
    CLangString replacement(kLanguageGerman);
    replacement.SetText(r);
    w = ApplyRewrite(w, pattern, replacement);
  }
  word = w.GetString();
  if ((verb && (form == 1 || form == 7 || form == 8)) || geStep) {
    word = prefix + word;
    prefix.Clear();
  }
  found = true;
}
