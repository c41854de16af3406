// German form analysis: umlaut, participle, adjective and capital endings,
// the infinitive sub-forms of verbs and the genitive of nominalised
// infinitives (des Lesens).
#include "engine/morphology/GermanMorphology.h"

#include <cstdint>

#include "engine/base/CharTables.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/EntryRef.h"

namespace {

constexpr uint8_t kMarked = 1;
constexpr char kUmlautMark = '"';

bool SameText(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b) == kCompareEqual;
}

char UpperAt(const CPoolString& text, uint32_t i) {
  return static_cast<char>(ToUpperChar(text.CharAt(i)));
}

// Letters that may follow the E of an adjective ending.
bool IsAdjectiveEndingLetter(char c) {
  return c == 'R' || c == 'N' || c == 'M' || c == 'S';
}

}  // namespace

uint16_t CGermanMorphology::FindText(const CEndingRule& ending, const CPoolString& base,
                                     const CPoolString& upper) {
  if (ending.alternativesPosition != 0) {
    for (uint32_t i = 0; i < ending.alternatives.GetCount(); ++i) {
      uint32_t at = 0;
      if (upper.FindPos(base + ending.alternatives.At(i), at) && at < kNoEndingPosition)
        return static_cast<uint16_t>(at);
    }
    return kNoEndingPosition;
  }
  if (base.IsChar(kUmlautMark))
    return LastUmlautPosition(upper);
  const uint32_t start = GetEndingSearchStart();
  if (start > upper.GetLength())
    return kNoEndingPosition;
  // An empty text occurs at the search start: a pair without a first half
  // inserts its pattern there.
  if (base.IsEmpty())
    return static_cast<uint16_t>(start);
  uint32_t at = 0;
  if (!upper.FindPos(base, at, kCompareExact, start) || start + at >= kNoEndingPosition)
    return kNoEndingPosition;
  return static_cast<uint16_t>(start + at);
}

uint16_t CGermanMorphology::FindEnding(const CEndingRule& ending, const CLangString& word,
                                       bool usePair) {
  return FindText(ending, usePair ? ending.pairFirst : ending.key, word.GetString().Upper());
}

bool CGermanMorphology::ApplyEndingPair(CLangString& word, CLangString pattern,
                                        const CEndingRule& ending) {
  CPoolString l = pattern.GetString();
  uint32_t comma = 0;
  if (!l.FindCharAt(',', comma))
    return false;
  l.KeepMid(0, comma);
  const CPoolString& a = ending.pairFirst;
  CPoolString text = word.GetString();
  if (l.IsEmpty() || l.CharFromEnd(0) != '$') {
    const uint16_t at = FindEnding(ending, word, true);
    if (at == kNoEndingPosition || at > text.GetLength())
      return false;
    if (a.IsChar(kUmlautMark)) {
      text.SetCharAt(at, RemoveUmlaut(static_cast<char>(text.CharAt(at))));
    } else {
      text.Delete(at, a.GetLength());
      text.Insert(at, l);
    }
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
  if (a.GetLength() > text.GetLength() || !text.Upper().EndsWith(a))
    return false;
  text.DropRight(a.GetLength());
  word.SetText(text + l);
  return true;
}

bool CGermanMorphology::EndingApplies(uint32_t, const CLangString& word,
                                      const CEndingRule& ending) {
  if (ending.lastKeyChar == ' ')
    return false;
  const CPoolString& text = word.GetString();
  const signed char first = text.CharAt(0);
  // A capital letter, or a character without case.
  const bool capital = ToUpperChar(first) == first;
  const bool result = !capital || (ending.flags & kEndingCapitalized) != 0;
  CPoolString t = ending.key;
  if (t.CharAt(0) == kUmlautMark && LastUmlautPosition(text) != kNoEndingPosition)
    return result;
  if (t.CharAt(0) == 'G')
    t.Delete(0, 1);
  if (t.CharAt(0) == 'A')
    return result;
  if (t.CharAt(0) == '*')
    return true;
  if ((ending.flags & kEndingPair) != 0) {
    if (FindEnding(ending, word, true) == kNoEndingPosition)
      return false;
    const CPoolString upper = text.Upper();
    const bool ends = ending.pairSecond.GetLength() <= upper.GetLength() &&
                      upper.EndsWith(ending.pairSecond);
    return (ends || ending.pairSecond.Compare("*") == kCompareEqual) ? result : false;
  }
  return result;
}

void CGermanMorphology::StripEndingMarks(CPoolString& word, CPoolString& key, bool& geRemoved) {
  geRemoved = false;
  if (key.CharAt(0) == 'A') {
    const uint32_t length = word.GetLength();
    uint32_t removed = 0;
    if (length >= 1 && UpperAt(word, length - 1) == 'E')
      removed = 1;
    else if (length >= 2 && UpperAt(word, length - 2) == 'E' &&
             IsAdjectiveEndingLetter(UpperAt(word, length - 1)))
      removed = 2;
    if (removed != 0) {
      word.DropRight(removed);
      key.Delete(0, 1);
    }
  }
  uint32_t at = 0;
  if (key.CharAt(0) == 'G' && word.Upper().FindPos(CPoolString("GE"), at)) {
    SetEndingSearchStart(at < kNoEndingPosition ? static_cast<uint16_t>(at) : 0);
    word.Delete(at, 2);
    key.Delete(0, 1);
    geRemoved = true;
  }
}

bool CGermanMorphology::AnalyzeByEndings(const CLangString& word, CLexEntryRef& result,
                                         bool& found) {
  bool answer = found;
  CDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr)
    return answer;
  const int32_t source = dictionary->GetSourceLanguage();
  const int32_t target = dictionary->GetTargetLanguage();
  CTranslationRef looked(1, source, target);
  CTranslationRef candidate(1, source, target);
  CTranslationRef scratch(1, source, target);
  if (looked.GetError() != 0 || candidate.GetError() != 0 || scratch.GetError() != 0) {
    m_error = kerr::kOutOfMemory;
    found = false;
    return false;
  }

  const CPoolString upper = word.GetString().Upper();
  const CGrowArray<CEndingRule>& endings = GetEndings();
  const CGrowArray<CLemmaPattern>& patterns = GetLemmaPatterns();
  CGrowArray<uint32_t> endingNumbers;
  CPoolStringArray candidates;
  for (uint32_t n = 1; n <= endings.GetCount(); ++n) {
    const CEndingRule& ending = endings.At(n - 1);
    // The capital rule reads the word as written.
    if (!EndingApplies(n, word, ending))
      continue;
    SetEndingSearchStart(0);
    if (ending.patternNumber == 0 || ending.patternNumber > patterns.GetCount())
      continue;
    CPoolString w = upper;
    CEndingRule stripped = ending;
    bool geRemoved = false;
    StripEndingMarks(w, stripped.key, geRemoved);

    bool rewrote = false;
    auto collect = [&](const CPoolString& rewritten) {
      const CPoolString lemma = KeyOf(rewritten);
      if (lemma.IsEmpty())
        return;
      rewrote = true;
      for (uint32_t k = 0; k < candidates.GetCount(); ++k) {
        if (SameText(candidates.At(k), lemma))
          return;
      }
      candidates.Append(lemma);
    };
    if (geRemoved && stripped.key.IsEmpty())
      collect(w);
    CLangString shortened(kLanguageGerman);
    shortened.SetText(w);
    CPoolString rewritten;
    if (RewriteByEnding(shortened, stripped, patterns.At(ending.patternNumber - 1u).key,
                        geRemoved, rewritten))
      collect(rewritten);
    if (rewrote)
      endingNumbers.Append(n);
  }
  SetEndingSearchStart(0);

  if (LookUpCandidates(word, candidates, endingNumbers, looked, candidate, result))
    answer = true;
  found = answer;
  return answer;
}

bool CGermanMorphology::AttachFeatureSets(CLexEntryRef& readings, int32_t index) {
  const uint32_t count = readings.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (index >= 0 && static_cast<uint32_t>(index) != i)
      continue;
    const uint8_t partOfSpeech = readings.GetEntryPos(i, false);
    const uint8_t inflectionClass = readings.GetEntryFlag(i);
    if (partOfSpeech == kPosPhrase || inflectionClass == 0 || inflectionClass == 255)
      continue;
    if (!SelectParadigm(partOfSpeech, inflectionClass)) {
      readings.SetEntryMark(i, kMarked);
      continue;
    }
    CFeatureSet features = GetCurrentFeatureSet();
    if (partOfSpeech == kPosVerb) {
      // The verb claims the infinitive sub-forms that give its lemma back.
      const CDictEntryRef reading = readings.GetEntry(i);
      const CPoolString lemma = reading.GetSecondText();
      uint8_t infinitive = 0;
      for (uint8_t s = 1; s <= 2; ++s) {
        CPoolString generated = lemma;
        CPoolString prefix;
        bool made = false;
        GenerateForm(generated, reading, 1, s, made, prefix);
        if (made && SameText(generated, prefix + lemma))
          infinitive = static_cast<uint8_t>(infinitive | (1u << (s - 1)));
      }
      features.Set(1, infinitive);
    }
    readings.SetEntryFeatures(i, features);
  }
  return true;
}

bool CGermanMorphology::MatchSubForms(const CLangString& word, CLexEntryRef& readings,
                                      uint32_t index, uint8_t form, uint8_t& mask) {
  mask = 0;
  const uint8_t inflectionClass = readings.GetEntryFlag(index);
  if (inflectionClass == 0 || inflectionClass == 255)
    return CMorphology::MatchSubForms(word, readings, index, form, mask);
  const CDictEntryRef& reading = readings.GetEntry(index);
  const CPoolString& text = word.GetString();
  const uint8_t subForms = SubFormCount(readings.GetEntryPos(index, false), form);
  for (uint8_t s = 1; s <= subForms && s <= 8; ++s) {
    CPoolString generated = reading.GetSecondText();
    CPoolString prefix;
    bool made = false;
    GenerateForm(generated, reading, form, s, made, prefix);
    if (!made)
      continue;
    if ((!prefix.IsEmpty() && SameText(text, prefix + generated)) || SameText(text, generated))
      mask = static_cast<uint8_t>(mask | (1u << (s - 1)));
  }
  return mask != 0;
}

bool CGermanMorphology::DeriveReadings(CLangString& word, CLexEntryRef& readings, bool& found) {
  // Found readings stay as they are. A participle reading would be named by
  // ParticipleReadingName; which feature set an adjective reading derived
  // from it would carry is not settled, so none is derived.
  if (found)
    return true;
  const CPoolString& text = word.GetString();
  if (text.GetLength() < 3 || !text.Upper().EndsWith(CPoolString("ENS")))
    return true;
  CPoolString shortened = text;
  shortened.DropRight(1);
  word.SetText(shortened);
  CDictionary* dictionary = GetDictionary();
  if (dictionary == nullptr)
    return true;
  CTranslationRef looked(1, dictionary->GetSourceLanguage(), dictionary->GetTargetLanguage());
  if (looked.GetError() != 0) {
    m_error = kerr::kOutOfMemory;
    return true;
  }
  if (!dictionary->Lookup(KeyOf(shortened), looked) || !looked.KeepPos(kPosVerb))
    return true;
  readings.Reset();
  readings.CopyEntriesFrom(looked);
  readings.SetKeyText(shortened);
  const CNamedValues mark(CPoolString("+GermanInfinitiveWithS"));
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    CDictEntryRef entry = readings.GetEntry(i);
    entry.EditValueList().Append(mark);
    readings.SetEntry(i, entry);
  }
  found = true;
  return true;
}

const char* CGermanMorphology::ParticipleReadingName(const CTextItemArray& codes) {
  if (codes.GetCount() == 0)
    return nullptr;
  switch (codes.At(0).codeA) {
    case 7:
      return "+GermAdjFromPastPart";
    case 8:
      return "+GermAdjFromPresPart";
    default:
      return nullptr;
  }
}
