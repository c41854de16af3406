#include "engine/lexicon/DirectionLexicon.h"

#include "engine/base/CharTables.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/RuleValue.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/TranslationTextScanner.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/PosTable.h"
#include "engine/model/Reading.h"
#include "platform/Isam.h"

namespace {

constexpr uint32_t kSlotCapitalized = 10;
constexpr uint32_t kSlotAllCaps = 11;
constexpr uint32_t kSlotUnknownWord = 60;
constexpr uint32_t kSlotLiteralWord = 61;
constexpr uint8_t kPposCode = 14;
constexpr int32_t kAttrArgPartOfSpeech = 144;
constexpr uint32_t kMinSplitLength = 3;
// No dictionary key is longer (keys are cut to 40 characters), so the
// split of an unknown word starts at first parts of at most this length:
// a long word is tried 40 times at most, not once per character.
constexpr uint32_t kMaxSplitLength = 40;

// How a text is written, observed once before any look-up.
struct SWrittenShape {
  bool capitalised;
  bool hasPeriod;
  bool allCaps;
};

SWrittenShape Observe(const CPoolString& text) {
  SWrittenShape shape;
  const char first = text.CharAt(0);
  shape.capitalised = ToUpperChar(first) == first && !(first >= '0' && first <= '9');
  shape.hasPeriod = text.ContainsChar('.');
  shape.allCaps = text.Compare(text.Upper(), kCompareExact) == kCompareEqual;
  return shape;
}

void SetTrue(CWordRef& word, uint32_t slot) {
  word.SetSynthAttr(CNodePath(), slot, CRuleValue::FromInt(kRuleTrue));
}

void SetText(CWordRef& word, uint32_t slot, const CPoolString& text) {
  word.SetSynthAttr(CNodePath(), slot, CRuleValue::FromString(text));
}

bool Append(CGrowArray<CWordRef>& words, const CWordRef& word) {
  return words.Append(word);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

void CDirectionLexicon::Create(CLexiconRef& handle, CLexiconDataFiles* files, int32_t language,
                               int32_t otherLanguage, CDictionaryList* dictionaries) {
  handle.Release();
  handle.SetError(0);
  CDirectionLexicon* lexicon =
      NewObject<CDirectionLexicon>(files, language, otherLanguage, dictionaries);
  if (lexicon == nullptr) {
    handle.SetError(kerr::kOutOfMemory);
    return;
  }
  handle = CLexiconRef(lexicon);
}

CDirectionLexicon::CDirectionLexicon(CLexiconDataFiles* files, int32_t language, int32_t otherLanguage,
                                     CDictionaryList* dictionaries)
    : CLexicon(language, otherLanguage), m_dictionaries(dictionaries), m_files(files) {
  m_grammar.Create(dictionaries, files, language);
  if (m_grammar.GetError() != 0 && m_error == 0) {
    m_error = m_grammar.GetError();
    m_grammar.ClearError();
  }
  m_entries = CWordEntryListRef(language, otherLanguage);
  if (m_entries.GetError() != 0 || m_entries.IsEmpty()) {
    if (m_error == 0)
      m_error = m_entries.GetError() != 0 ? m_entries.GetError() : kerr::kOutOfMemory;
    m_entries.ClearError();
  }
}

CDirectionLexicon::~CDirectionLexicon() {
  m_cache.Clear();
  m_absentCache.Clear();
  m_headwordCache.Clear();
}

// ---------------------------------------------------------------------------
// Word look-up

bool CDirectionLexicon::LookupEntries(const CPoolString& word, bool atSentenceStart,
                                      uint8_t partOfSpeech) {
  bool found = false;
  if (m_dictionaries != nullptr) {
    m_cache.MatchChangeCount(m_dictionaries->GetChangeCount(), IsamWriteGeneration());
    m_absentCache.MatchChangeCount(m_dictionaries->GetChangeCount(), IsamWriteGeneration());
    m_phraseScans.MatchChangeCount(m_dictionaries->GetChangeCount(), IsamWriteGeneration());
  }
  uint8_t mark = 0;
  if (m_cache.Find(word, atSentenceStart, false, m_entries, &mark)) {
    m_cliticPartOfSpeech = mark;
    found = true;
  } else if (m_absentCache.Find(word, atSentenceStart, false, m_entries, &mark)) {
    // Asked before and not found: the same list and mark as then.
    m_cliticPartOfSpeech = mark;
    return false;
  } else {
    // A fresh list: the one held may be shared with the cache.
    m_entries.Release();
    m_entries.CreateList();
    m_cliticPartOfSpeech = 0;
    if (m_entries.IsEmpty() || m_entries.GetError() != 0) {
      m_error = m_entries.GetError() != 0 ? m_entries.GetError() : kerr::kOutOfMemory;
      m_entries.ClearError();
      return false;
    }
    CLangString tagged(m_language);
    tagged.SetText(word);
    if (LookupWithVariants(tagged, m_entries)) {
      found = BuildCompoundEntries(atSentenceStart, tagged, m_entries);
    } else {
      if (m_error != 0)
        return false;
      m_splitLength = MakeKeyForm(word, m_language).GetLength();
      if (m_splitLength > kMaxSplitLength)
        m_splitLength = kMaxSplitLength;
      while (m_splitLength >= kMinSplitLength && !found) {
        const uint32_t before = m_splitLength;
        CLangString unfolded(m_language);
        unfolded.SetText(word);
        if (SplitCompoundWord(*this, unfolded, m_entries)) {
          CLangString whole(m_language);
          whole.SetText(word);
          found = BuildCompoundEntries(atSentenceStart, whole, m_entries);
        }
        if (before < m_splitLength)
          m_splitLength = before;
        if (m_splitLength > 0)
          --m_splitLength;
      }
      if (m_error != 0)
        return false;
    }
    if (found && partOfSpeech == 0)
      m_cache.Add(word, atSentenceStart, false, m_entries, m_cliticPartOfSpeech);
    if (!found && m_entries.GetError() == 0)
      m_absentCache.Add(word, atSentenceStart, false, m_entries, m_cliticPartOfSpeech);
  }
  if (!found)
    return false;
  if (partOfSpeech == 0)
    return true;
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i)
    if (m_entries.GetEntryPos(i, true) == partOfSpeech)
      return true;
  return false;
}

void CDirectionLexicon::CheckHeadwordCase(bool& capitalised, bool& allCaps) const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (m_entries.IsPhraseEntry(i))
      continue;
    const CPoolString headword = m_entries.GetEntry(i).GetSecondText();
    const char first = headword.CharAt(0);
    if (ToUpperChar(first) != first) {
      capitalised = false;
      if (headword.GetLength() == 1)
        allCaps = false;
    }
    return;
  }
}

CWordRef CDirectionLexicon::LookupWord(const CPoolString& word, bool atSentenceStart,
                                       CDefEntryListRef* definitions) {
  SWrittenShape shape = Observe(word);
  const bool found = LookupEntries(word, atSentenceStart, 0);
  if (m_error != 0)
    return CWordRef();
  CWordRef result;
  if (found) {
    result = BuildWordReadings(definitions);
    if (atSentenceStart && shape.capitalised)
      CheckHeadwordCase(shape.capitalised, shape.allCaps);
    SetText(result, kSlotLiteralWord, word);
    if (result.QueryFirstReading())
      SetText(result, kSlotWord, word);
  } else {
    const bool proper = shape.hasPeriod || shape.capitalised || word.GetLength() == 1;
    result.SetLiteral(word, kPosNoun, proper, word, m_language, m_otherLanguage);
    SetTrue(result, kSlotUnknownWord);
    SetText(result, kSlotLiteralWord, word);
  }
  if (shape.capitalised)
    SetTrue(result, kSlotCapitalized);
  if (shape.allCaps)
    SetTrue(result, kSlotAllCaps);
  return result;
}

uint8_t CDirectionLexicon::GuessWordClass(const CPoolString& word, uint8_t partOfSpeech,
                                          int32_t genderKind) {
  static constexpr uint32_t kGenderMasks[] = {0, 0x800, 0x1000, 0x2000, 0x1000000};
  const uint32_t mask = genderKind >= 1 && genderKind <= 4 ? kGenderMasks[genderKind] : 0;
  if (m_grammar.IsEmpty())
    return 0;
  return m_grammar.GetGrammar()->GuessClass(word, partOfSpeech, CAttrBitSet(mask));
}

// ---------------------------------------------------------------------------
// Sentence look-up

void CDirectionLexicon::BuildWords(bool phraseBuilder, const CPoolString& text,
                                   bool atSentenceStart, CDefEntryListRef* definitions,
                                   CGrowArray<CWordRef>& words) {
  words.Clear();
  if (phraseBuilder) {
    words = BuildPhraseReadings(text, atSentenceStart, definitions);
  } else {
    Append(words, BuildWordReadings(definitions));
  }
}

void CDirectionLexicon::AddTrailingWords(bool phraseBuilder, bool allCaps,
                                         CDefEntryListRef* definitions,
                                         CGrowArray<CWordRef>& result) {
  if (!m_entries.HasSecondKeyText())
    return;
  CPoolString rest = m_entries.GetSecondKeyText();
  while (!rest.IsEmpty()) {
    CPoolString word;
    uint32_t blank = 0;
    if (rest.FindCharAt(' ', blank)) {
      rest.Mid(word, 0, blank);
      rest.Delete(0, blank + 1);
    } else {
      word = rest;
      rest.Clear();
    }
    if (!LookupEntries(word, false, 0))
      continue;
    if (m_cliticPartOfSpeech != 0)
      m_entries.KeepPos(m_cliticPartOfSpeech);
    CGrowArray<CWordRef> words;
    BuildWords(phraseBuilder, word, false, definitions, words);
    CWordRef first = words.At(0);
    first.SetAttr(CNodePath(),
                  CAttrArg(kAttrArgPartOfSpeech, kPposCode, CRuleValue::FromInt(kPposCode)));
    if (allCaps)
      SetTrue(first, kSlotAllCaps);
    Append(result, first);
  }
}

CGrowArray<CWordRef> CDirectionLexicon::LookupText(const CPoolString& piece, bool atSentenceStart,
                                                   CDefEntryListRef* definitions) {
  SWrittenShape shape = Observe(piece);
  CGrowArray<CWordRef> result;
  if (m_error != 0)
    return result;
  const bool phraseBuilder =
      m_files != nullptr && m_files->UsesPhraseReadings(m_language, m_otherLanguage) != 0;

  CPoolString parts[3];
  uint8_t codes[3] = {0, 0, 0};
  const bool contraction =
      !m_grammar.IsEmpty() && m_grammar.GetGrammar()->SplitContraction(*this, piece, parts, codes);

  CGrowArray<CWordRef> words;
  if (!contraction) {
    const bool found = LookupEntries(piece, atSentenceStart, 0);
    if (found) {
      BuildWords(phraseBuilder, piece, atSentenceStart, definitions, words);
      for (uint32_t i = 0; i < words.GetCount(); ++i) {
        CWordRef word = words.At(i);
        if (atSentenceStart && shape.capitalised)
          CheckHeadwordCase(shape.capitalised, shape.allCaps);
        SetText(word, kSlotLiteralWord, piece);
        if (word.QueryFirstReading())
          SetText(word, kSlotWord, piece);
        if (shape.capitalised)
          SetTrue(word, kSlotCapitalized);
        if (shape.allCaps)
          SetTrue(word, kSlotAllCaps);
        Append(result, word);
      }
    }
    AddTrailingWords(phraseBuilder, shape.allCaps, definitions, result);
    if (!found) {
      CWordRef word;
      if (phraseBuilder && m_language == kLanguageGerman && !shape.capitalised) {
        word.SetLiteral(piece, kPosAdjective, false, piece, m_language, m_otherLanguage);
      } else {
        const bool proper = shape.hasPeriod || shape.capitalised || piece.GetLength() == 1;
        word.SetLiteral(piece, kPosNoun, proper, piece, m_language, m_otherLanguage);
      }
      SetText(word, kSlotLiteralWord, piece);
      if (shape.capitalised)
        SetTrue(word, kSlotCapitalized);
      if (shape.allCaps)
        SetTrue(word, kSlotAllCaps);
      SetTrue(word, kSlotUnknownWord);
      Append(result, word);
    }
    return result;
  }

  for (uint32_t p = 0; p < 3; ++p) {
    const CPoolString& part = parts[p];
    if (part.IsEmpty())
      continue;
    const bool first = p == 0;
    const bool found = LookupEntries(part, first ? atSentenceStart : false, 0);
    if (!found) {
      CWordRef word;
      const bool proper = first && (shape.hasPeriod || shape.capitalised || piece.GetLength() == 1);
      word.SetLiteral(part, kPosNoun, proper, part, m_language, m_otherLanguage);
      SetTrue(word, kSlotUnknownWord);
      SetText(word, kSlotLiteralWord, part);
      if (first && shape.capitalised)
        SetTrue(word, kSlotCapitalized);
      if (shape.allCaps)
        SetTrue(word, kSlotAllCaps);
      Append(result, word);
      continue;
    }
    const uint8_t code = codes[p];
    if (code != 0) {
      if (first || m_entries.GetPositionCount() == 0) {
        m_entries.KeepPos(code);
      } else {
        const CEntryPosition last = m_entries.GetPosition(m_entries.GetPositionCount() - 1);
        const uint32_t start = static_cast<uint32_t>(last.words[4]);
        const uint32_t count = static_cast<uint32_t>(last.words[5]);
        for (uint32_t i = start; i < start + count && i < m_entries.GetCount(); ++i) {
          const uint8_t pos = m_entries.GetEntryPos(i, true);
          if (m_entries.GetEntryMark(i) != 0 || (pos != kPosPhrase && pos != code))
            m_entries.SetEntryMark(i, 1);
        }
      }
    }
    if (m_entries.GetCount() != 0) {
      BuildWords(phraseBuilder, part, first ? atSentenceStart : false, definitions, words);
      for (uint32_t i = 0; i < words.GetCount(); ++i) {
        CWordRef word = words.At(i);
        if (first && atSentenceStart && shape.capitalised)
          CheckHeadwordCase(shape.capitalised, shape.allCaps);
        SetText(word, kSlotLiteralWord, part);
        if (first && shape.capitalised)
          SetTrue(word, kSlotCapitalized);
        if (shape.allCaps)
          SetTrue(word, kSlotAllCaps);
        Append(result, word);
      }
    }
    AddTrailingWords(phraseBuilder, shape.allCaps, definitions, result);
  }
  return result;
}
