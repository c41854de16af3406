#include "engine/morphology/ContractionSplitter.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/LangString.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/WordShape.h"
#include "engine/morphology/GermanMorphology.h"

namespace {

struct SWholeWord {
  const char* word;
  const char* first;
  uint8_t firstHint;
  const char* second;
};

// Tried before any test for an apostrophe.
constexpr SWholeWord kEnglishPlainWords[] = {
    {"cannot", "can", kPosVerb, "not"},
    {"an", "a", 0, ""},
};

// Tried only for words with an apostrophe. "let's" stands for "let us"; its
// "let" is the verb.
constexpr SWholeWord kEnglishApostropheWords[] = {
    {"won't", "will", kPosVerb, "not"}, {"can't", "can", kPosVerb, "not"},
    {"what's", "what", 0, "is"},        {"how's", "how", 0, "is"},
    {"when's", "when", 0, "is"},        {"that's", "that", 0, "is"},
    {"it's", "it", 0, "is"},            {"he's", "he", 0, "is"},
    {"she's", "she", 0, "is"},          {"who's", "who", 0, "is"},
    {"there's", "there", 0, "is"},      {"i'm", "I", 0, "am"},
    {"let's", "let", kPosVerb, "us"},
};

struct SEnding {
  const char* sequence;
  const char* second;
  uint8_t secondHint;
};

constexpr SEnding kEnglishEndings[] = {
    {"n't", "not", 0},
    {"'ll", "will", kPosVerb},
    {"'re", "are", 0},
    {"'ve", "have", 0},
};

// Compared after the case of the word's first letter was taken down.
constexpr SWholeWord kSpanishWords[] = {
    {"del", "de", 0, "el"},    {"conmigo", "con", 0, "m\xED"}, {"contigo", "con", 0, "ti"},
    {"al", "a", 0, "el"},      {"vd", "Ud.", 0, ""},
};


// Part-of-speech hints of the other languages' rules.
constexpr uint8_t kHintPreposition = 6;
constexpr uint8_t kHintArticle = 9;
constexpr uint8_t kHintPersonalPronoun = 14;

struct SPairWord {
  const char* word;
  const char* first;
  const char* second;
  uint8_t firstHint;
  uint8_t secondHint;
};

// Compared exactly, after the first letter was taken down.
constexpr SPairWord kPortugueseWords[] = {
    {"comigo", "com", "mim", 0, 0},        {"conosco", "com", "n\xF3s", 0, 0},
    {"contigo", "com", "ti", 0, 0},        {"convosco", "com", "v\xF3s", 0, 0},
    {"ao", "a", "o", 6, 9},                {"aos", "a", "os", 6, 9},
    {"\xE0", "a", "a", 0, 0},              {"\xE0s", "a", "as", 0, 0},
    {"aonde", "a", "onde", 0, 0},          {"\xE0quele", "a", "aquele", 0, 0},
    {"\xE0queles", "a", "aqueles", 0, 0},  {"\xE0quela", "a", "aquela", 0, 0},
    {"\xE0quelas", "a", "aquelas", 0, 0},  {"\xE0quilo", "a", "aquilo", 0, 0},
    {"da\xED", "de", "a\xED", 0, 0},       {"dali", "de", "ali", 0, 0},
    {"daqui", "de", "aqui", 0, 0},         {"daquele", "de", "aquele", 0, 0},
    {"daqueles", "de", "aqueles", 0, 0},   {"daquela", "de", "aquela", 0, 0},
    {"daquelas", "de", "aquelas", 0, 0},   {"daquilo", "de", "aquilo", 0, 0},
    {"dele", "de", "ele", 6, 14},          {"deles", "de", "eles", 6, 14},
    {"dela", "de", "ela", 6, 14},          {"delas", "de", "elas", 6, 14},
    {"dessa", "de", "essa", 0, 0},         {"dessas", "de", "essas", 0, 0},
    {"deste", "de", "este", 0, 0},         {"desta", "de", "esta", 0, 0},
    {"destes", "de", "estes", 0, 0},       {"destas", "de", "estas", 0, 0},
    {"disso", "de", "isso", 0, 0},         {"disto", "de", "isto", 0, 0},
    {"donde", "de", "onde", 0, 0},         {"do", "de", "o", 6, 0},
    {"dos", "de", "os", 6, 0},             {"da", "de", "a", 6, 0},
    {"das", "de", "as", 6, 0},             {"dum", "de", "um", 6, 9},
    {"duma", "de", "uma", 6, 9},           {"duns", "de", "uns", 6, 9},
    {"dumas", "de", "umas", 6, 9},         {"naquele", "em", "aquele", 0, 0},
    {"naqueles", "em", "aqueles", 0, 0},   {"naquela", "em", "aquela", 0, 0},
    {"naquelas", "em", "aquelas", 0, 0},   {"naquilo", "em", "aquilo", 6, 9},
    {"nele", "em", "ele", 6, 14},          {"neles", "em", "eles", 6, 14},
    {"nela", "em", "ela", 6, 14},          {"nelas", "em", "elas", 6, 14},
    {"nesse", "em", "esse", 0, 0},         {"nessa", "em", "essa", 0, 0},
    {"nesses", "em", "esses", 0, 0},       {"nessas", "em", "essas", 0, 0},
    {"neste", "em", "este", 0, 0},         {"nesta", "em", "esta", 0, 0},
    {"nestes", "em", "estes", 0, 0},       {"nestas", "em", "estas", 0, 0},
    {"nisso", "em", "isso", 0, 0},         {"nisto", "em", "isto", 0, 0},
    {"no", "em", "o", 0, 0},               {"noutro", "em", "outro", 0, 0},
    {"noutra", "em", "outra", 0, 0},       {"noutros", "em", "outros", 0, 0},
    {"noutras", "em", "outras", 0, 0},     {"na", "em", "a", 0, 0},
    {"nas", "em", "as", 0, 0},             {"num", "em", "um", 6, 9},
    {"numa", "em", "uma", 6, 9},           {"nuns", "em", "uns", 6, 9},
    {"numas", "em", "umas", 6, 9},         {"pelo", "por", "o", 6, 9},
    {"pelos", "por", "os", 6, 9},          {"pela", "por", "a", 6, 9},
    {"pelas", "por", "as", 6, 9},
};

// German rules 1 to 4; the second hint is an article's.
constexpr SPairWord kGermanWords[] = {
    {"am", "an", "dem", 0, 9},
    {"dabei", "bei", "es", 0, 9},        {"dadurch", "durch", "es", 0, 9},
    {"daf\xFCr", "f\xFCr", "es", 0, 9},  {"dagegen", "gegen", "es", 0, 9},
    {"dahinter", "hinter", "es", 0, 9},  {"danach", "nach", "es", 0, 9},
    {"daneben", "neben", "es", 0, 9},    {"dar\xFC" "ber", "\xFC" "ber", "es", 0, 9},
    {"daran", "an", "es", 0, 9},         {"darauf", "auf", "es", 0, 9},
    {"daraus", "aus", "es", 0, 9},       {"darein", "in", "es", 0, 9},
    {"darin", "in", "es", 0, 9},         {"darnach", "nach", "es", 0, 9},
    {"darneben", "neben", "es", 0, 9},   {"darum", "um", "es", 0, 9},
    {"darunter", "unter", "es", 0, 9},   {"davon", "von", "es", 0, 9},
    {"davor", "vor", "es", 0, 9},        {"dazu", "zu", "es", 0, 9},
    {"dazwischen", "zwischen", "es", 0, 9},
    {"wobei", "bei", "was", 0, 9},       {"wodurch", "durch", "was", 0, 9},
    {"wof\xFCr", "f\xFCr", "was", 0, 9}, {"wogegen", "gegen", "was", 0, 9},
    {"wohinter", "hinter", "was", 0, 9}, {"womit", "mit", "was", 0, 9},
    {"wonach", "nach", "was", 0, 9},     {"woneben", "neben", "was", 0, 9},
    {"wor\xFC" "ber", "\xFC" "ber", "was", 0, 9},
    {"woran", "an", "was", 0, 9},        {"worauf", "auf", "was", 0, 9},
    {"woraus", "aus", "was", 0, 9},      {"worein", "in", "was", 0, 9},
    {"worin", "in", "was", 0, 9},        {"worum", "um", "was", 0, 9},
    {"worunter", "unter", "was", 0, 9},  {"wovon", "von", "was", 0, 9},
    {"wovor", "vor", "was", 0, 9},       {"wozu", "zu", "was", 0, 9},
    {"wozwischen", "zwischen", "was", 0, 9},
    {"ans", "an", "das", 0, 9},          {"beim", "bei", "dem", 0, 9},
    {"ins", "in", "das", 0, 9},          {"im", "in", "dem", 0, 9},
    {"zum", "zu", "dem", 0, 9},          {"zur", "zu", "der", 0, 9},
    {"vom", "von", "dem", 0, 9},         {"aufs", "auf", "das", 0, 9},
    {"durchs", "durch", "das", 0, 9},    {"f\xFCrs", "f\xFCr", "das", 0, 9},
    {"ums", "um", "das", 0, 9},          {"\xFC" "bers", "\xFC" "ber", "das", 0, 9},
    {"vors", "vor", "das", 0, 9},
};

struct SItalianContraction {
  const char* contracted;
  const char* expansion;  // one word, or two separated by one blank
};

// Tried in this order; the expansions are handed on as they stand.
constexpr SItalianContraction kItalianContractions[] = {
    {"glielo", "gliw lo"}, {"gliela", "gliw la"}, {"glieli", "gliw li"},
    {"gliele", "gliw le"}, {"gliel'", "gliw l'"}, {"gliene", "gliw ne"},
    {"al", "a il"},        {"allo", "a lo"},      {"all'", "a l'"},
    {"ai", "a i"},         {"agli", "a gli"},     {"agli'", "a gli"},
    {"alla", "a la"},      {"alle", "a le"},      {"dal", "da il"},
    {"dallo", "da lo"},    {"dall'", "da l'"},    {"dai", "da i"},
    {"dagli", "da gli"},   {"dagli'", "da gli"},  {"dalla", "da la"},
    {"dalle", "da le"},    {"sul", "su il"},      {"sullo", "su lo"},
    {"sull'", "su l'"},    {"sui", "su i"},       {"sugli", "su gli"},
    {"sugli'", "su gli"},  {"sulla", "su la"},    {"sulle", "su le"},
    {"del", "di il"},      {"dello", "di lo"},    {"dell'", "di l'"},
    {"dei", "di i"},       {"degli", "di gli"},   {"degli'", "di gli"},
    {"della", "di la"},    {"delle", "di le"},    {"nel", "in il"},
    {"nello", "in lo"},    {"nei", "in i"},       {"negli", "in gli"},
    {"negli'", "in gli"},  {"nella", "in la"},    {"nell'", "in l'"},
    {"nelle", "in le"},    {"col", "con il"},     {"coi", "con i"},
    {"un'", "un'"},        {"l'", "l'"},          {"dov'", "dove"},
    {"com'", "come"},      {"quand'", "quando"},  {"cos'", "cosa"},
    {"tutt'", "tutt_"},    {"senz'", "senza"},    {"quest'", "quest_"},
};

// Elided form: full form.
constexpr SItalianContraction kItalianElisions[] = {
    {"bell'", "bell'"},         {"quell'", "quell'"},         {"anch'", "anche"},
    {"vent'", "venti"},         {"trent'", "trenta"},         {"quarant'", "quaranta"},
    {"cinquant'", "cinquanta"}, {"sessant'", "sessanta"},     {"settant'", "settanta"},
    {"ottant'", "ottanta"},     {"novant'", "novanta"},       {"cent'", "cento"},
    {"ventun'", "ventuno"},     {"trentun'", "trentuno"},     {"quarantun'", "quarantuno"},
    {"cinquantun'", "cinquantuno"}, {"sessantun'", "sessantuno"}, {"settantun'", "settantuno"},
    {"ottantun'", "ottantuno"}, {"novantun'", "novantuno"},   {"centun'", "centuno"},
    {"duecent'", "duecento"},   {"trecent'", "trecento"},     {"quattrocent'", "quattrocento"},
    {"cinquecent'", "cinquecento"}, {"seicent'", "seicento"}, {"settecent'", "settecento"},
    {"ottocent'", "ottocento"}, {"novecent'", "novecento"},   {"duecentun'", "duecentuno"},
    {"trecentun'", "trecentuno"}, {"quattrocentun'", "quattrocentuno"},
    {"cinquecentun'", "cinquecentuno"}, {"seicentun'", "seicentuno"},
    {"settecentun'", "settecentuno"}, {"ottocentun'", "ottocentuno"},
    {"novecentun'", "novecentuno"},
};

struct SParts {
  CPoolString* first;
  CPoolString* second;
  uint8_t* firstHint;
  uint8_t* secondHint;
};

void Take(const SWholeWord& row, const SParts& parts) {
  *parts.first = CPoolString(row.first);
  *parts.firstHint = row.firstHint;
  *parts.second = CPoolString(row.second);
}

template <uint32_t N>
bool MatchWhole(const CPoolString& word, const SWholeWord (&rows)[N], const SParts& parts) {
  for (const SWholeWord& row : rows) {
    if (TextEquals(word, row.word)) {
      Take(row, parts);
      return true;
    }
  }
  return false;
}

bool SplitEnglish(const CPoolString& word, const SParts& parts) {
  if (MatchWhole(word, kEnglishPlainWords, parts))
    return true;
  if (!word.ContainsChar('\''))
    return false;
  if (MatchWhole(word, kEnglishApostropheWords, parts))
    return true;
  for (const SEnding& ending : kEnglishEndings) {
    uint32_t at = 0;
    if (word.FindPos(CPoolString(ending.sequence), at)) {
      word.Mid(*parts.first, 0, at);
      *parts.second = CPoolString(ending.second);
      *parts.secondHint = ending.secondHint;
      return true;
    }
  }
  const uint32_t length = word.GetLength();
  const bool endsWithD = word.EndsWith(CPoolString("'d"));
  if (endsWithD && (length >= 4 || TextEquals(word, "i'd"))) {
    word.Mid(*parts.first, 0, length - 2);
    *parts.second = CPoolString("'d");
    return true;
  }
  if (word.EndsWith(CPoolString("'s")) && length >= 4) {
    word.Mid(*parts.first, 0, length - 2);
    *parts.second = CPoolString("'s");
    return true;
  }
  return false;
}


template <uint32_t N>
bool MatchPair(const CPoolString& word, const SPairWord (&rows)[N], const SParts& parts) {
  for (const SPairWord& row : rows) {
    if (TextEquals(word, row.word)) {
      *parts.first = CPoolString(row.first);
      *parts.second = CPoolString(row.second);
      *parts.firstHint = row.firstHint;
      *parts.secondHint = row.secondHint;
      return true;
    }
  }
  return false;
}

// The rest of the text from pos (empty past its end).
CPoolString Rest(const CPoolString& text, uint32_t pos) {
  CPoolString rest;
  text.Mid(rest, pos, kRestOfText);
  return rest;
}

// Moves the text after the apostrophe into the second part.
void TakeThirdAsSecond(CPoolString& third, const SParts& parts) {
  *parts.second = third;
  third = CPoolString();
}

// The word is cut at its first apostrophe; the third part holds the rest.
bool SplitPortuguese(const CPoolString& word, const SParts& parts) {
  if (word.Compare("d'", kCompareUpper) == kCompareEqual) {
    *parts.first = CPoolString("de");
    return true;
  }
  return MatchPair(word, kPortugueseWords, parts);
}

bool SplitGerman(const CPoolString& word, CPoolString& third, const SParts& parts) {
  if (MatchPair(word, kGermanWords, parts))
    return true;
  if (TextEquals(third, "s") && (TextEquals(word, "war'") || TextEquals(word, "w\xE4r'"))) {
    *parts.first = CPoolString(TextEquals(word, "war'") ? "war" : "w\xE4re");
    *parts.second = CPoolString("es");
    *parts.secondHint = kHintArticle;
    third = CPoolString();
    return true;
  }
  if (SplitSelbJenig(word, *parts.first, *parts.second)) {
    *parts.firstHint = kHintArticle;
    return true;
  }
  if (SplitZuInfinitive(word, *parts.first, *parts.second)) {
    *parts.secondHint = kPosVerb;
    return true;
  }
  return false;
}

struct SFrenchElision {
  const char* start;  // compared without regard to case
  const char* first;
};

constexpr SFrenchElision kFrenchElisions[] = {
    {"L'", "l'"}, {"D'", "de"}, {"J'", "je"}, {"M'", "me"}, {"N'", "ne"}, {"T'", "te"}, {"C'", "ce"},
};

bool IsOneOf(const CPoolString& word, const char* const (&words)[4]) {
  for (const char* w : words)
    if (TextEquals(word, w))
      return true;
  return false;
}

// The word keeps its apostrophes and hyphens; no hints are set.
bool SplitFrench(const CPoolString& word, CPoolString& third, const SParts& parts) {
  for (const SFrenchElision& row : kFrenchElisions) {
    if (!word.StartsWith(CPoolString(row.start), kCompareUpper))
      continue;
    *parts.first = CPoolString(row.first);
    *parts.second = Rest(word, 2);
    if (row.first[0] == 'd') {
      if (TextEquals(*parts.second, "au")) {
        *parts.second = CPoolString("\xE0");
        third = CPoolString("le");
      } else if (TextEquals(*parts.second, "aux")) {
        *parts.second = CPoolString("\xE0");
        third = CPoolString("les");
      }
    }
    return true;
  }
  if (word.Compare("S'ILS", kCompareUpper) == kCompareEqual) {
    *parts.first = CPoolString("si");
    *parts.second = CPoolString("ils");
    return true;
  }
  if (word.Compare("S'IL", kCompareUpper) == kCompareEqual) {
    *parts.first = CPoolString("si");
    *parts.second = CPoolString("il");
    return true;
  }
  if (word.StartsWith(CPoolString("S'"), kCompareUpper)) {
    *parts.first = CPoolString("se");
    *parts.second = Rest(word, 2);
    return true;
  }
  uint32_t at = 0;
  if (word.FindPos(CPoolString("QU'"), at, kCompareUpper)) {
    word.Mid(*parts.first, 0, at);
    parts.first->Append(CPoolString("que"));
    *parts.second = Rest(word, at + 3);
    return true;
  }
  const SWholeWord articles[] = {
      {"au", "\xE0", 0, "le"}, {"aux", "\xE0", 0, "les"}, {"des", "de", 0, "les"}, {"du", "de", 0, "le"}};
  for (const SWholeWord& row : articles) {
    if (TextEquals(word, row.word)) {
      *parts.first = CPoolString(row.first);
      *parts.second = CPoolString(row.second);
      return true;
    }
  }
  const uint32_t length = word.GetLength();
  static constexpr const char* kCiPronouns[4] = {"celui-ci", "celle-ci", "ceux-ci", "celles-ci"};
  static constexpr const char* kLaPronouns[4] = {"celui-l\xE0", "celle-l\xE0", "ceux-l\xE0",
                                                 "celles-l\xE0"};
  if (word.EndsWith(CPoolString("-ci")) && !IsOneOf(word, kCiPronouns)) {
    word.Mid(*parts.first, 0, length - 3);
    *parts.second = CPoolString("ci");
    return true;
  }
  if (word.EndsWith(CPoolString("-l\xE0")) && !IsOneOf(word, kLaPronouns)) {
    word.Mid(*parts.first, 0, length - 3);
    *parts.second = CPoolString("l\xE0");
    return true;
  }
  if (word.FindPos(CPoolString("-t-"), at)) {
    word.Mid(*parts.first, 0, at);
    CPoolString after = Rest(word, at + 3);
    uint32_t again = 0;
    if (after.FindPos(CPoolString("-t-"), again)) {
      after.Mid(*parts.second, 0, again);
      third = Rest(after, again + 3);
    } else {
      third = after;
    }
    return true;
  }
  return false;
}

// The word is cut at its first apostrophe; the third part holds the rest.
bool SplitItalian(const CPoolString& word, CPoolString& third, const SParts& parts) {
  for (const SItalianContraction& row : kItalianContractions) {
    if (!TextEquals(word, row.contracted))
      continue;
    const CPoolString expansion(row.expansion);
    uint32_t blank = 0;
    if (expansion.FindCharAt(' ', blank)) {
      expansion.Mid(*parts.first, 0, blank);
      *parts.second = Rest(expansion, blank + 1);
    } else {
      *parts.first = expansion;
    }
    return true;
  }
  if (word.EndsWith(CPoolString("'"))) {
    for (const SItalianContraction& row : kItalianElisions) {
      if (TextEquals(word, row.contracted)) {
        *parts.first = CPoolString(row.expansion);
        TakeThirdAsSecond(third, parts);
        return true;
      }
    }
  }
  // "buon'" before a word not beginning with "a" stays unsplit.
  if (TextEquals(word, "gl'") && third.CharAt(0) == 'i') {
    *parts.first = CPoolString("gli");
    *parts.firstHint = kHintPersonalPronoun;
  } else if (TextEquals(word, "d'")) {
    *parts.first = CPoolString("di");
    *parts.firstHint = kHintPreposition;
  } else if (TextEquals(word, "buon'") && third.CharAt(0) == 'a') {
    *parts.first = CPoolString("buona");
  } else if (TextEquals(word, "m'") || TextEquals(word, "t'") || TextEquals(word, "v'") ||
             TextEquals(word, "c'") || TextEquals(word, "s'")) {
    *parts.first = CPoolString(static_cast<char>(word.CharAt(0)));
    parts.first->AppendChar('i');
  } else if (TextEquals(word, "degl'")) {
    *parts.first = CPoolString("di");
    *parts.second = CPoolString("gli");
    return true;
  } else {
    return false;
  }
  TakeThirdAsSecond(third, parts);
  return true;
}

}  // namespace

bool TextEquals(const CPoolString& text, const char* literal) {
  return text.Compare(literal, kCompareExact) == kCompareEqual;
}

bool TextDiffers(const CPoolString& text, const char* literal) {
  return !TextEquals(text, literal);
}

void TrimCharBothEnds(CPoolString& text, char ch) {
  text.TrimRight(ch);
  text.TrimLeft(ch);
}

bool SplitContraction(int32_t language, CPoolString word, CPoolString& first, CPoolString& second,
                      CPoolString& third, uint8_t& firstHint, uint8_t& secondHint,
                      uint8_t& thirdHint) {
  first = CPoolString();
  second = CPoolString();
  third = CPoolString();
  firstHint = 0;
  secondHint = 0;
  thirdHint = 0;

  bool allCapitals = false;
  if (word.Compare(word.Upper(), kCompareExact) == kCompareEqual) {
    allCapitals = true;
    word.MakeLower();
  }
  bool capitalised = false;
  {
    const CPoolString head(static_cast<char>(word.CharAt(0)));
    if (head.Compare(head.Upper(), kCompareExact) == kCompareEqual) {
      capitalised = true;
      if (!word.IsEmpty())
        word.SetCharAt(0, static_cast<char>(head.Lower().CharAt(0)));
    }
  }

  const SParts parts{&first, &second, &firstHint, &secondHint};
  bool fired = false;
  if (language == kLanguageEnglish) {
    fired = SplitEnglish(word, parts);
  } else {
    if (language != kLanguageFrench) {
      uint32_t at = 0;
      if (word.FindCharAt('\'', at)) {
        word.Mid(third, at + 1, kRestOfText);
        word.SetLength(at + 1);
      }
    }
    if (language == kLanguageSpanish)
      fired = MatchWhole(word, kSpanishWords, parts);
    else if (language == kLanguagePortuguese)
      fired = SplitPortuguese(word, parts);
    else if (language == kLanguageGerman)
      fired = SplitGerman(word, third, parts);
    else if (language == kLanguageFrench)
      fired = SplitFrench(word, third, parts);
    else if (language == kLanguageItalian)
      fired = SplitItalian(word, third, parts);
  }

  if (capitalised && !first.IsEmpty()) {
    const CPoolString head(static_cast<char>(first.CharAt(0)));
    first.SetCharAt(0, static_cast<char>(head.Upper().CharAt(0)));
  }
  if (allCapitals)
    first.MakeUpper();
  return fired;
}

bool SplitSelbJenig(const CPoolString& word, CPoolString& first, CPoolString& second) {
  uint32_t at = 0;
  if (!word.FindPos(CPoolString("jenig"), at) && !word.FindPos(CPoolString("selb"), at))
    return false;
  if (at != 3)
    return false;
  const char head = static_cast<char>(CPoolString(static_cast<char>(word.CharAt(0))).Lower().CharAt(0));
  const char next = static_cast<char>(word.CharAt(1));
  if (head != 'd' || (next != 'e' && next != 'i' && next != 'a'))
    return false;
  word.Mid(first, 0, 3);
  second = Rest(word, 3);
  return true;
}

bool SplitZuInfinitive(const CPoolString& word, CPoolString& first, CPoolString& second) {
  if (!word.EndsWith(CPoolString("n")))
    return false;
  CLangString shaped(kLanguageGerman);
  shaped.SetText(word);
  uint8_t caseKind = 0;
  CPoolString accentMask;
  GetWordShape(shaped, caseKind, accentMask);
  if (caseKind == kCaseCapitalized)
    return false;
  const uint32_t length = word.GetLength();
  CPoolString prefix = FindSeparablePrefix(word, CPoolString());
  // The prefix lists are finite; the bound only guards against a list that
  // names one prefix twice.
  for (uint32_t tries = 0; !prefix.IsEmpty() && tries < 1000; ++tries) {
    const uint32_t n = prefix.GetLength();
    if (n + 2 <= length && word.CharAt(n) == 'z' && word.CharAt(n + 1) == 'u') {
      CPoolString tail = Rest(word, n + 2);
      if (length > n + 5 || tail.StartsWith(CPoolString("tun"))) {
        first = CPoolString("zu");
        second = word;
        second.Delete(n, 2);
        return true;
      }
    }
    prefix = FindSeparablePrefix(word, prefix);
  }
  return false;
}
