#include "engine/morphology/SurfaceRules.h"

#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"

namespace {

struct SRuleRow {
  int32_t kind;
  const char* first;
  const char* second;
  const char* result;
  const char* extra;
};

constexpr SRuleRow kEnglishRules[] = {
    {kSurfaceJoinWords, "to", "to", "to", ""},
    {kSurfaceJoinWords, "a", "other", "another", ""},
    {kSurfaceReplaceBefore, "a", "a*", "an", "a*"},
    {kSurfaceReplaceBefore, "a", "e*", "an", "e*"},
    {kSurfaceReplaceBefore, "a", "i*", "an", "i*"},
    {kSurfaceReplaceBefore, "a", "o*", "an", "o*"},
    {kSurfaceReplaceBefore, "a", "u*", "an", "u*"},
    {kSurfaceJoinWords, "can", "not", "cannot", ""},
};

constexpr SRuleRow kSpanishRules[] = {
    {kSurfaceJoinWords, "de", "el", "del", ""},
    {kSurfaceJoinWords, "a", "el", "al", ""},
    {kSurfaceReplaceBefore, "le", "lo", "se", "lo"},
    {kSurfaceReplaceBefore, "les", "lo", "se", "lo"},
    {kSurfaceReplaceBefore, "le", "la", "se", "la"},
    {kSurfaceJoinWords, "con", "m\xED", "conmigo", ""},
    {kSurfaceJoinWords, "con", "ti", "contigo", ""},
    {kSurfaceJoinWords, "m\xE1s", "mejor", "mejor", ""},
    {kSurfaceJoinWords, "m\xE1s", "bueno", "mejor", ""},
    {kSurfaceJoinWords, "m\xE1s", "buena", "mejor", ""},
    {kSurfaceJoinWords, "m\xE1s", "malo", "peor", ""},
    {kSurfaceJoinWords, "m\xE1s", "mala", "peor", ""},
    // Before "hie..." (hielo, hierba) "y" stays; this rule must come first.
    {kSurfaceReplaceBefore, "y", "hie*", "y", "hie*"},
    {kSurfaceReplaceBefore, "y", "i*", "e", "i*"},
    {kSurfaceReplaceBefore, "y", "hi*", "e", "hi*"},
    {kSurfaceReplaceBefore, "o", "o*", "u", "o*"},
    {kSurfaceReplaceBefore, "o", "ho*", "u", "ho*"},
};

template <uint32_t N>
constexpr uint32_t CountOf(const SRuleRow (&)[N]) {
  return N;
}

bool IsOneOf(const CPoolString& word, const char* a, const char* b) {
  return word.Compare(a, kCompareExact) == kCompareEqual ||
         word.Compare(b, kCompareExact) == kCompareEqual;
}

}  // namespace

uint32_t GetSurfaceRuleCount(int32_t language) {
  if (language == kLanguageEnglish)
    return CountOf(kEnglishRules);
  if (language == kLanguageSpanish)
    return CountOf(kSpanishRules);
  return 0;
}

CSurfaceRule GetSurfaceRule(int32_t language, uint32_t i) {
  if (i >= GetSurfaceRuleCount(language))
    return CSurfaceRule();
  const SRuleRow& row = language == kLanguageEnglish ? kEnglishRules[i] : kSpanishRules[i];
  return CSurfaceRule(language, row.kind, CPoolString(row.first), 0, CPoolString(row.second), 0,
                      CPoolString(row.result), CPoolString(row.extra));
}

void AddSpanishInvertedMark(int32_t language, const CPoolString& sentence, CPoolString& output) {
  if (language != kLanguageSpanish || sentence.IsEmpty())
    return;
  const char last = static_cast<char>(sentence.CharFromEnd(0));
  if (last == '!')
    output.InsertChar(0, '\xA1');
  else if (last == '?')
    output.InsertChar(0, '\xBF');
}

void AdjustArticleOrConjunction(int32_t language, CPoolString& word, const CPoolString& nextWord,
                                bool, bool, uint8_t* changed) {
  if (changed != nullptr)
    *changed = 0;
  const CPoolString next = nextWord.Upper();
  const char head = static_cast<char>(next.CharAt(0));
  if (language == kLanguageEnglish) {
    if (!IsOneOf(word, "a", "A"))
      return;
    const bool vowel = head == 'A' || head == 'E' || head == 'I' || head == 'O' || head == 'U';
    if (vowel || next.Compare("HOUR", kCompareExact) == kCompareEqual)
      word.AppendChar('n');
    return;
  }
  if (language != kLanguageSpanish)
    return;
  if (IsOneOf(word, "o", "O") && head == 'O')
    word = CPoolString(word.CharAt(0) == 'o' ? "u" : "U");
  if (IsOneOf(word, "y", "Y") && head == 'I')
    word = CPoolString(word.CharAt(0) == 'y' ? "e" : "E");
}

bool IsFrenchVieuxException(int32_t language, const CPoolString& first,
                            const CPoolString& second) {
  if (language != kLanguageFrench)
    return false;
  CLangString a(kLanguageFrench);
  a.SetText(first);
  a.FoldAccents();
  CLangString b(kLanguageFrench);
  b.SetText(second);
  b.FoldAccents();
  const CPoolString one = a.GetString().Upper();
  const CPoolString two = b.GetString().Upper();
  if (one.Compare("VIEUX", kCompareExact) != kCompareEqual)
    return false;
  return two.CharFromEnd(0) == 'S' || two.Compare("ET", kCompareExact) == kCompareEqual;
}

void NormalizeUsted(int32_t language, CPoolString& word) {
  if (language != kLanguageSpanish)
    return;
  const CPoolString upper = word.Upper();
  struct SForm {
    const char* written;
    const char* normal;
  };
  static constexpr SForm kForms[] = {
      {"USTED", "usted"},     {"UD", "usted"},  {"VD", "usted"}, {"USTEDES", "ustedes"},
      {"UDS", "ustedes"},     {"VDS", "ustedes"}, {"DI", "d\xED"},
  };
  for (const SForm& form : kForms) {
    if (upper.Compare(form.written, kCompareExact) == kCompareEqual) {
      word = CPoolString(form.normal);
      return;
    }
  }
}
