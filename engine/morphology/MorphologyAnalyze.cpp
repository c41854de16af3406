// Form analysis: candidate lemmas from the endings or the full-form index,
// and their verification by generating the word back.
#include "engine/morphology/Morphology.h"

#include <cstdint>

#include "engine/base/Errors.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/EntryRef.h"
#include "engine/morphology/InflectionGuesser.h"

namespace {

constexpr uint8_t kMarked = 1;

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b) == kCompareEqual;
}

bool IsOneOf(const CPoolString& word, const char* const* words) {
  for (; *words != nullptr; ++words) {
    if (word.Compare(*words) == kCompareEqual)
      return true;
  }
  return false;
}

constexpr const char* kBeKeys[] = {"IS", "AM", "ARE", nullptr};
constexpr const char* kWasKeys[] = {"WAS", "WERE", nullptr};
constexpr const char* kBeWords[] = {"is", "am", "are", nullptr};
constexpr const char* kWasWords[] = {"was", "were", nullptr};

// Whether the key of a be-placeholder ending stands for the word (in the
// spelling of the keys).
bool BePlaceholderFits(const CPoolString& endingKey, const CPoolString& key) {
  return (endingKey.Compare("@BE") == kCompareEqual && IsOneOf(key, kBeKeys)) ||
         (endingKey.Compare("@WAS") == kCompareEqual && IsOneOf(key, kWasKeys));
}

// T ends W, where '&' in T stands for a letter equal to the one before it.
bool EndsWithDoubling(const CPoolString& word, const CPoolString& ending) {
  const uint32_t w = word.GetLength();
  const uint32_t t = ending.GetLength();
  if (t > w)
    return false;
  for (uint32_t k = 1; k <= t; ++k) {
    const char c = static_cast<char>(ending.CharAt(t - k));
    const uint32_t at = w - k;
    if (c == '&') {
      if (at == 0 || word.CharAt(at) != word.CharAt(at - 1))
        return false;
    } else if (word.CharAt(at) != c) {
      return false;
    }
  }
  return true;
}

CPoolString WithoutLast(const CPoolString& text) {
  CPoolString result = text;
  result.DropRight(1);
  return result;
}

bool HasCode(const CTextItemArray& codes, uint8_t form, uint8_t subForm) {
  for (uint32_t i = 0; i < codes.GetCount(); ++i) {
    if (codes.At(i).codeA == form && codes.At(i).codeB == subForm)
      return true;
  }
  return false;
}

// The form-flag set of a list of codes: bit s - 1 of byte f per code.
CFeatureSet FlagsOfCodes(const CTextItemArray& codes) {
  CFeatureSet flags;
  for (uint32_t i = 0; i < codes.GetCount(); ++i) {
    const CTextItem& code = codes.At(i);
    if (code.codeB >= 1 && code.codeB <= 8)
      flags.Set(code.codeA, static_cast<uint8_t>(flags.Get(code.codeA) | (1u << (code.codeB - 1))));
  }
  return flags;
}

}  // namespace

struct CMorphology::SVerifyWork {
  EVerifyKind kind = kVerifyEndings;
  const CGrowArray<uint32_t>* endings = nullptr;
  const CTextItemArray* pairs = nullptr;  // candidates or the form list
  bool everyForm = false;                 // candidates: try every form
  CPoolStringArray* surfaces = nullptr;   // the form list's accepted forms
};

CPoolString CMorphology::KeyOf(const CPoolString& text) const {
  CLangString folded(m_language);
  folded.SetText(text);
  folded.FoldAccents();
  return folded.GetString().Upper();
}

uint16_t CMorphology::FindEnding(const CEndingRule& ending, const CLangString& word, bool usePair) {
  const CPoolString& base = usePair ? ending.pairFirst : ending.key;
  const CPoolString& text = word.GetString();
  if (ending.alternativesPosition != 0) {
    for (uint32_t i = 0; i < ending.alternatives.GetCount(); ++i) {
      uint32_t at = 0;
      if (text.FindPos(base + ending.alternatives.At(i), at))
        return static_cast<uint16_t>(at);
    }
    return kNoEndingPosition;
  }
  uint32_t at = 0;
  if (base.IsEmpty() || m_endingSearchStart > text.GetLength() ||
      !text.FindPos(base, at, kCompareExact, m_endingSearchStart))
    return kNoEndingPosition;
  return static_cast<uint16_t>(m_endingSearchStart + at);
}

bool CMorphology::ApplyEndingPair(CLangString& word, CLangString pattern,
                                  const CEndingRule& ending) {
  CPoolString l = pattern.GetString();
  uint32_t comma = 0;
  if (!l.FindCharAt(',', comma))
    return false;
  l.KeepMid(0, comma);
  const CPoolString& a = ending.pairFirst.IsEmpty() ? ending.key : ending.pairFirst;
  CPoolString text = word.GetString();
  if (l.IsEmpty() || l.CharFromEnd(0) != '$') {
    const uint16_t at = FindEnding(ending, word, true);
    if (at == kNoEndingPosition)
      return false;
    text.Delete(at, a.GetLength());
    text.Insert(at, l);
    word.SetText(text);
    return true;
  }
  if (a.IsEmpty())
    return false;
  l.DropRight(1);
  if (a.Compare("*") == kCompareEqual) {
    word.SetText(text + l);
    return true;
  }
  if (!text.EndsWith(a))
    return false;
  text.DropRight(a.GetLength());
  word.SetText(text + l);
  return true;
}

bool CMorphology::EndingApplies(uint32_t, const CLangString& word, const CEndingRule& ending) {
  if (ending.lastKeyChar == ' ')
    return false;
  if (ending.key.CharAt(0) == '*')
    return true;
  if ((ending.flags & kEndingPair) == 0)
    return true;
  if (FindEnding(ending, word, true) == kNoEndingPosition)
    return false;
  return word.GetString().EndsWith(ending.pairSecond) ||
         ending.pairSecond.Compare("*") == kCompareEqual;
}

bool CMorphology::AttachFeatureSets(CLexEntryRef& readings, int32_t index) {
  const uint32_t count = readings.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (index >= 0 && static_cast<uint32_t>(index) != i)
      continue;
    const uint8_t partOfSpeech = readings.GetEntryPos(i, false);
    const uint8_t inflectionClass = readings.GetEntryFlag(i);
    if (partOfSpeech == kPosPhrase || inflectionClass == 0 || inflectionClass == 255)
      continue;
    if (!SelectParadigm(partOfSpeech, inflectionClass))
      readings.SetEntryMark(i, kMarked);
    else
      readings.SetEntryFeatures(i, m_currentFeatures);
  }
  return true;
}

bool CMorphology::DeriveReadings(CLangString&, CLexEntryRef&, bool&) {
  return true;
}

uint32_t CMorphology::ServingEnding(uint8_t form, uint8_t subForm) const {
  int32_t link = GetFormLink(form);
  uint8_t sub = subForm;
  for (uint32_t step = 0; step < kMaxChainSteps; ++step) {
    if (link <= 0 || link > m_chainCount || sub == 0 || sub > kMaxSubForms)
      return 0;
    const uint16_t number = ChainValue(link, sub);
    if (number == 0 || number == 65535 || number > m_endings.GetCount()) {
      link = static_cast<int16_t>(ChainValue(link, 7));
      continue;
    }
    bool malformed = false;
    if (FollowChainMark(m_endings.At(number - 1u).text, link, sub, malformed)) {
      if (malformed)
        return 0;
      continue;
    }
    return number;
  }
  return 0;
}

bool CMorphology::CollectCodes(const CPoolString& key, SVerifyWork& work,
                               const CLexEntryRef& readings, uint32_t index, CTextItemArray& codes,
                               CPoolStringArray& surfaces) {
  const CDictEntryRef& reading = readings.GetEntry(index);
  const uint8_t partOfSpeech = readings.GetEntryPos(index, false);
  const CPoolString lemma = readings.GetEntryText(index, false);
  const CPoolString lemmaKey = KeyOf(lemma);
  if (!SelectParadigm(partOfSpeech, readings.GetEntryFlag(index)))
    return false;

  auto tryForm = [&](uint8_t f, uint8_t s, bool filterByEnding) {
    if (HasCode(codes, f, s))
      return;
    // Generation reselects the paradigm; the walk reads the current one.
    if (!SelectParadigm(partOfSpeech, readings.GetEntryFlag(index)))
      return;
    const int16_t link = GetFormLink(f);
    if (link == kLinkNoRule || link == kLinkNoForm)
      return;
    const uint32_t ending = ServingEnding(f, s);
    if (ending != 0 && BePlaceholderFits(m_endings.At(ending - 1).key, key)) {
      codes.Append(CTextItem{0, f, s, key});
      surfaces.Append(key);
      return;
    }
    if (filterByEnding) {
      bool listed = false;
      for (uint32_t k = 0; k < work.endings->GetCount() && !listed; ++k)
        listed = work.endings->At(k) == ending;
      if (!listed)
        return;
    }
    CPoolString form = lemma;
    CPoolString prefix;
    bool found = false;
    GenerateForm(form, reading, f, s, found, prefix);
    if (!found)
      return;
    const CPoolString surface = prefix + form;
    if (KeyOf(surface).Compare(key) != kCompareEqual)
      return;
    codes.Append(CTextItem{0, f, s, lemma});
    surfaces.Append(surface);
  };

  if (work.kind == kVerifyEndings || work.everyForm) {
    const bool filter = work.kind == kVerifyEndings && work.endings->GetCount() > 0;
    const uint8_t forms = FormCount(partOfSpeech);
    for (uint8_t f = 1; f <= forms; ++f) {
      const uint8_t subForms = SubFormCount(partOfSpeech, f);
      for (uint8_t s = 1; s <= subForms; ++s)
        tryForm(f, s, filter);
    }
  } else {
    for (uint32_t k = 0; k < work.pairs->GetCount(); ++k) {
      const CTextItem& pair = work.pairs->At(k);
      if (work.kind == kVerifyCandidates && !SameText(KeyOf(pair.text), lemmaKey))
        continue;
      if (pair.codeA < 1 || pair.codeA > FormCount(partOfSpeech) || pair.codeB < 1 ||
          pair.codeB > SubFormCount(partOfSpeech, pair.codeA))
        continue;
      tryForm(pair.codeA, pair.codeB, false);
    }
  }
  return codes.GetCount() > 0;
}

bool CMorphology::VerifyAll(const CLangString& word, SVerifyWork& work, CLexEntryRef& readings) {
  const CPoolString key = KeyOf(word.GetString());
  bool result = false;
  bool haveLast = false;
  uint8_t lastPos = 0;
  uint8_t lastClass = 0;
  CPoolString lastText;
  CTextItemArray lastCodes;
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    const uint8_t partOfSpeech = readings.GetEntryPos(i, false);
    const uint8_t inflectionClass = readings.GetEntryFlag(i);
    const CPoolString text = readings.GetEntryText(i, false);
    if (partOfSpeech == kPosPhrase)
      continue;
    if (FormCount(partOfSpeech) == 0) {
      readings.SetEntryMark(i, kMarked);
      continue;
    }
    CTextItemArray codes;
    CPoolStringArray surfaces;
    if (haveLast && partOfSpeech == lastPos && inflectionClass == lastClass &&
        SameText(text, lastText)) {
      codes = lastCodes;
    } else if (inflectionClass == 0 || inflectionClass == 255) {
      if (!readings.IsPhraseEntry(i))
        readings.SetEntryMark(i, kMarked);
      continue;
    } else if (!CollectCodes(key, work, readings, i, codes, surfaces)) {
      readings.SetEntryMark(i, kMarked);
      continue;
    }
    result = true;
    haveLast = true;
    lastPos = partOfSpeech;
    lastClass = inflectionClass;
    lastText = text;
    lastCodes = codes;
    if (work.kind == kVerifyFormList) {
      for (uint32_t k = 0; k < surfaces.GetCount(); ++k)
        work.surfaces->Append(surfaces.At(k));
      continue;
    }
    CDictEntryRef entry = readings.GetEntry(i);
    entry.EditTextItems() = codes;
    entry.EditFlagSet() = FlagsOfCodes(codes);
    readings.SetEntry(i, entry);
  }
  return result;
}

bool CMorphology::VerifyReadings(const CLangString& word, const CGrowArray<uint32_t>& endingNumbers,
                                 CLexEntryRef& readings) {
  SVerifyWork work;
  work.kind = kVerifyEndings;
  work.endings = &endingNumbers;
  return VerifyAll(word, work, readings);
}

bool CMorphology::VerifyFullFormReadings(const CLangString& word, const CTextItemArray& candidates,
                                         CLexEntryRef& readings) {
  SVerifyWork work;
  work.kind = kVerifyCandidates;
  work.pairs = &candidates;
  work.everyForm = candidates.GetCount() == 0;
  return VerifyAll(word, work, readings);
}

bool CMorphology::VerifyReadingsByFormList(const CLangString& word, const CTextItemArray& formList,
                                           CLexEntryRef& readings, CPoolStringArray& forms) {
  SVerifyWork work;
  work.kind = kVerifyFormList;
  work.pairs = &formList;
  work.surfaces = &forms;
  return VerifyAll(word, work, readings);
}

bool CMorphology::MatchSubForms(const CLangString& word, CLexEntryRef& readings, uint32_t index,
                                uint8_t form, uint8_t& mask) {
  mask = 0;
  const CDictEntryRef& reading = readings.GetEntry(index);
  const uint8_t inflectionClass = readings.GetEntryFlag(index);
  const CPoolString& text = word.GetString();
  if (inflectionClass == 0 || inflectionClass == 255)
    return text.Compare(reading.GetSecondText()) == kCompareEqual;
  const uint8_t partOfSpeech = readings.GetEntryPos(index, false);
  const uint8_t subForms = SubFormCount(partOfSpeech, form);
  for (uint8_t s = 1; s <= subForms && s <= 8; ++s) {
    CPoolString generated = reading.GetSecondText();
    CPoolString prefix;
    bool found = false;
    GenerateForm(generated, reading, form, s, found, prefix);
    if (!found)
      continue;
    bool fits = false;
    if (generated.Compare("@be") == kCompareEqual)
      fits = IsOneOf(text, kBeWords);
    else if (generated.Compare("@was") == kCompareEqual)
      fits = IsOneOf(text, kWasWords);
    else
      fits = (prefix + generated).Compare(text, kCompareUnaccented) == kCompareEqual;
    if (fits)
      mask = static_cast<uint8_t>(mask | (1u << (s - 1)));
  }
  return mask != 0;
}

bool CMorphology::MatchSurfaceForm(const CLangString& word, CLexEntryRef& readings,
                                   uint32_t index) {
  const uint8_t partOfSpeech = readings.GetEntryPos(index, false);
  const uint8_t forms = FormCount(partOfSpeech);
  if (forms == 0)
    return word.GetString().Compare(readings.GetEntryText(index, false), kCompareUnaccented) ==
           kCompareEqual;
  bool any = false;
  for (uint8_t f = 1; f <= forms; ++f) {
    uint8_t mask = 0;
    if (!MatchSubForms(word, readings, index, f, mask))
      continue;
    any = true;
    if (mask != 0)
      readings.SetEntryFeature(index, f, mask);
  }
  return any;
}

bool CMorphology::RewriteByEnding(const CLangString& word, const CEndingRule& ending,
                                  const CPoolString& l, bool evenIfSame, CPoolString& rewritten) {
  const CPoolString& w = word.GetString();
  const CPoolString& t = ending.key;
  const char mark = l.IsEmpty() ? 0 : static_cast<char>(l.CharFromEnd(0));
  if ((ending.flags & kEndingPair) != 0) {
    CLangString pattern(m_language);
    pattern.SetText(l);
    CLangString pairWord = word;
    if (!ApplyEndingPair(pairWord, pattern, ending))
      return false;
    rewritten = pairWord.GetString();
    return !SameText(rewritten, w);
  }
  const CPoolString bare = (mark == '!' || mark == '$') ? WithoutLast(l) : l;
  const CPoolString inserted = bare.Compare("%") == kCompareEqual ? CPoolString() : bare;
  const bool replace = evenIfSame || !SameText(bare, t);
  if (!replace)
    return false;
  if (mark == '!') {
    if (!SameText(w, t))
      return false;
    rewritten = inserted;
    return true;
  }
  if (mark == '$') {
    if (t.Compare("*") == kCompareEqual) {
      rewritten = w + inserted;
      return true;
    }
    if (!EndsWithDoubling(w, t))
      return false;
    rewritten = w;
    rewritten.DropRight(t.GetLength());
    rewritten.Append(inserted);
    return true;
  }
  if (t.IsEmpty())
    return false;
  const uint16_t at = FindEnding(ending, word, false);
  if (at == kNoEndingPosition)
    return false;
  rewritten = w;
  rewritten.Delete(at, t.GetLength());
  rewritten.Insert(at, inserted);
  return true;
}

bool CMorphology::LookUpCandidates(const CLangString& word, const CPoolStringArray& candidates,
                                   const CGrowArray<uint32_t>& endingNumbers,
                                   CLexEntryRef& looked, CLexEntryRef& candidate,
                                   CLexEntryRef& result) {
  bool kept = false;
  for (uint32_t k = 0; k < candidates.GetCount(); ++k) {
    const CPoolString& lemma = candidates.At(k);
    if (!m_dictionary->Lookup(lemma, looked))
      continue;
    candidate.Reset();
    candidate.CopyEntriesFrom(looked);
    candidate.SetKeyText(lemma);
    if (m_guesser != nullptr)
      m_guesser->AssignClasses(candidate);
    if (VerifyReadings(word, endingNumbers, candidate)) {
      kept = true;
      result.MergeUnlessPresent(candidate);
    }
  }
  return kept;
}

bool CMorphology::AnalyzeByEndings(const CLangString& word, CLexEntryRef& result, bool& found) {
  bool answer = found;
  if (m_dictionary == nullptr)
    return answer;
  const int32_t source = m_dictionary->GetSourceLanguage();
  const int32_t target = m_dictionary->GetTargetLanguage();
  CTranslationRef looked(1, source, target);
  CTranslationRef candidate(1, source, target);
  CTranslationRef scratch(1, source, target);
  if (looked.GetError() != 0 || candidate.GetError() != 0 || scratch.GetError() != 0) {
    m_error = kerr::kOutOfMemory;
    found = false;
    return false;
  }

  CLangString given(m_language);
  given.SetText(KeyOf(word.GetString()));
  CGrowArray<uint32_t> endingNumbers;
  CPoolStringArray candidates;
  const uint32_t endingCount = m_endings.GetCount();
  for (uint32_t n = 1; n <= endingCount; ++n) {
    const CEndingRule& ending = m_endings.At(n - 1);
    if (!EndingApplies(n, given, ending))
      continue;
    m_endingSearchStart = 0;
    // An ending without a lemma pattern restores no lemma.
    if (ending.patternNumber == 0 || ending.patternNumber > m_patterns.GetCount())
      continue;
    CPoolString rewritten;
    if (!RewriteByEnding(given, ending, m_patterns.At(ending.patternNumber - 1u).key, false,
                         rewritten) ||
        rewritten.IsEmpty())
      continue;
    endingNumbers.Append(n);
    bool present = false;
    for (uint32_t k = 0; k < candidates.GetCount() && !present; ++k)
      present = SameText(candidates.At(k), rewritten);
    if (!present)
      candidates.Append(rewritten);
  }
  m_endingSearchStart = 0;

  if (LookUpCandidates(word, candidates, endingNumbers, looked, candidate, result))
    answer = true;
  found = answer;
  return answer;
}

bool CMorphology::AnalyzeWord(const CLangString& word, CLexEntryRef& readings) {
  if (word.GetString().IsEmpty())
    return false;
  bool result = false;
  if (readings.GetCount() > 0)
    result = AttachFeatureSets(readings, -1);
  if (m_dictionary == nullptr || !m_dictionary->HasFormIndex()) {
    result = AnalyzeByEndings(word, readings, result);
    CLangString derived = word;
    DeriveReadings(derived, readings, result);
    return result;
  }

  const CPoolString key = KeyOf(word.GetString());
  CTextItemArray candidates;
  if (m_dictionary->GetWordForms(key, candidates)) {
    const int32_t source = m_dictionary->GetSourceLanguage();
    const int32_t target = m_dictionary->GetTargetLanguage();
    CTranslationRef looked(1, source, target);
    CTranslationRef found(1, source, target);
    const bool apostrophe = m_language == kLanguageEnglish && key.CharFromEnd(0) == '\'';
    CPoolString previous;
    for (uint32_t k = 0; k < candidates.GetCount(); ++k) {
      const CPoolString lemma = KeyOf(candidates.At(k).text);
      if (k > 0 && SameText(lemma, previous))
        continue;
      previous = lemma;
      if (!m_dictionary->Lookup(lemma, looked))
        continue;
      if (m_guesser != nullptr)
        m_guesser->AssignClasses(looked);
      found.Reset();
      found.CopyEntriesFrom(looked);
      found.SetKeyText(key);
      // A word with a final apostrophe is tried against every form.
      const CTextItemArray none;
      if (VerifyFullFormReadings(word, apostrophe ? none : candidates, found)) {
        result = true;
        readings.MergeUnlessPresent(found);
      }
    }
  }
  CLangString derived = word;
  DeriveReadings(derived, readings, result);
  return result;
}

bool CMorphology::AnalyzeWordAs(const CLangString& word, CLexEntryRef& readings,
                                const CPoolString& lemma) {
  if (readings.GetCount() > 0 && word.GetString().Compare(lemma) == kCompareEqual)
    return AttachFeatureSets(readings, -1);
  const CGrowArray<uint32_t> none;
  return VerifyReadings(word, none, readings);
}
