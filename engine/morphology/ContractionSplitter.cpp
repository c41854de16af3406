#include "engine/morphology/ContractionSplitter.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"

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
  }

  if (capitalised && !first.IsEmpty()) {
    const CPoolString head(static_cast<char>(first.CharAt(0)));
    first.SetCharAt(0, static_cast<char>(head.Upper().CharAt(0)));
  }
  if (allCapitals)
    first.MakeUpper();
  return fired;
}
