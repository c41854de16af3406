// The readings of the entries a word look-up left in the lexicon's list.

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/RuleValue.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/TranslationTextScanner.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/CompoundReading.h"
#include "engine/model/PosTable.h"

namespace {

constexpr uint32_t kSlotUnknownWord = 60;
constexpr uint32_t kSlotIsFromCompound = 64;

void SetTrue(CWordRef& word, uint32_t slot) {
  word.SetSynthAttr(CNodePath(), slot, CRuleValue::FromInt(kRuleTrue));
}

}  // namespace

bool CDirectionLexicon::IsUsable(uint32_t i) const {
  return i < m_entries.GetCount() && !m_entries.IsPhraseEntry(i) && m_entries.GetEntryMark(i) == 0;
}

CReadingRef CDirectionLexicon::MakePairReading(uint32_t i, const CPoolString& text) const {
  const CDictEntryRef& entry = m_entries.GetEntry(i);
  CLiteralEntryRef source;
  source.TakeFromRecord(text, entry, true, m_language);
  CLiteralEntryRef target;
  target.TakeFromRecord(text, entry, false, m_otherLanguage);
  return CReadingRef(source, target);
}

CWordRef CDirectionLexicon::BuildWordReadings(CDefEntryListRef* definitions) {
  CWordRef word;
  const CPoolString text = m_entries.GetEntry(0).GetFirstText();
  const uint32_t parts = m_entries.GetPositionCount();
  if (parts != 0) {
    CReadingRef compound(NewObject<CCompoundReading>());
    for (uint32_t p = 0; p < parts; ++p) {
      const CEntryPosition position = m_entries.GetPosition(p);
      const uint32_t first = static_cast<uint32_t>(position.words[4]);
      const uint32_t count = static_cast<uint32_t>(position.words[5]);
      CWordRef part;
      part.Detach();
      for (uint32_t e = first; e < first + count; ++e)
        if (IsUsable(e) && !m_entries.GetEntry(e).GetBaseText().IsEmpty())
          part.AddReading(MakePairReading(e, text));
      compound.AppendCompound(part);
    }
    word.AddReading(compound);
    return word;
  }

  bool made = false;
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    if (m_entries.GetEntryMark(i) != 0 || m_entries.GetEntryPos(i, true) == kPosNote)
      continue;
    if (!m_entries.IsPhraseEntry(i)) {
      if (m_entries.GetEntry(i).GetBaseText().IsEmpty())
        continue;
      word.AddReading(MakePairReading(i, text));
      made = true;
      continue;
    }
    const uint8_t plainPos = m_entries.GetEntryPos(i, false);
    if (definitions == nullptr || plainPos == kPosVerb || plainPos == kPosPhrase)
      continue;
    // The definition carries the phrase's entry, whose reading the lexical
    // phrase stage makes when it puts the phrase in place of its words;
    // the entry's text is scanned once and the scan kept for the next time
    // the entry comes.
    const CDictEntryRef& entry = m_entries.GetEntry(i);
    CPhraseScan* scan =
        m_phraseScans.Get(m_language, entry.GetSecondText(), m_entries.GetEntryPos(i, true),
                          entry.GetFirstFlag(), entry.GetLabel(), entry.GetBaseText());
    if (scan == nullptr)
      continue;
    definitions->Add(CPhraseDefinition(scan, entry, m_otherLanguage));
  }
  if (!made)
    word.SetLiteral(m_entries.GetKeyText(), kPosNoun, false, m_entries.GetKeyText(), m_language,
                    m_otherLanguage);
  return word;
}

CGrowArray<CWordRef> CDirectionLexicon::BuildPhraseReadings(const CPoolString& text, bool,
                                                            CDefEntryListRef* definitions) {
  CGrowArray<CWordRef> words;
  const uint32_t parts = m_entries.GetPositionCount();
  if (parts == 0) {
    words.Append(BuildWordReadings(definitions));
    return words;
  }
  const CPoolString readingText = m_entries.GetEntry(0).GetFirstText();
  const bool german = IsGermanLanguage(m_language);

  // The class of the compound, from its last part.
  const CEntryPosition last = m_entries.GetPosition(parts - 1);
  const uint32_t lastFirst = static_cast<uint32_t>(last.words[4]);
  const uint32_t lastCount = static_cast<uint32_t>(last.words[5]);
  uint8_t cls = 0;
  bool haveClass = false;
  for (uint32_t e = lastFirst; e < lastFirst + lastCount; ++e) {
    if (!IsUsable(e))
      continue;
    const uint8_t pos = m_entries.GetEntry(e).GetPartOfSpeech();
    if (!haveClass) {
      cls = pos;
      haveClass = true;
    } else if (pos != cls) {
      if (german) {
        const char firstChar = text.CharAt(0);
        if (ToUpperChar(firstChar) == firstChar && !(firstChar >= '0' && firstChar <= '9'))
          cls = kPosNoun;
        else if (cls == kPosNoun)
          cls = pos;
      }
      break;
    }
  }

  const bool onePerPart = !german || cls == kPosNoun;
  CReadingRef compound;
  for (uint32_t p = 0; p < parts; ++p) {
    const CEntryPosition position = m_entries.GetPosition(p);
    const uint32_t first = static_cast<uint32_t>(position.words[4]);
    const uint32_t count = static_cast<uint32_t>(position.words[5]);
    CWordRef part;
    if (m_entries.GetEntry(first).GetPartOfSpeech() == kPosUnknown) {
      const CPoolString translation = m_entries.GetEntry(first).GetBaseText();
      part.SetLiteral(translation, kPosNoun, false, translation, m_language, m_otherLanguage);
      SetTrue(part, kSlotUnknownWord);
    } else {
      part.Detach();
      for (uint32_t e = first; e < first + count; ++e)
        if (IsUsable(e) && !m_entries.GetEntry(e).GetBaseText().IsEmpty())
          part.AddReading(MakePairReading(e, readingText));
    }
    if (onePerPart) {
      SetTrue(part, kSlotIsFromCompound);
      words.Append(part);
    } else {
      if (compound.IsEmpty())
        compound = CReadingRef(NewObject<CCompoundReading>());
      compound.AppendCompound(part);
    }
  }
  if (!onePerPart) {
    CWordRef word;
    word.AddReading(compound);
    words.Append(word);
  }
  return words;
}
