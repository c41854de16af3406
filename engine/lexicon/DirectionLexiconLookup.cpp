// The dictionary search of one word: spelling variants, enclitic pronouns,
// reference entries, inflected forms, and the case and accent selection of
// the found entries.

#include "engine/base/CharTables.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/WordShape.h"
#include "platform/Isam.h"
#include "engine/model/PosTable.h"

namespace {

// English spelling variants, tried in order; each works on the key the
// earlier ones left.
struct SVariant {
  const char* pattern;
  const char* replacement;
};
constexpr SVariant kEnglishVariants[] = {
    {"OUR", "OR"}, {"ISE", "IZE"}, {"RED", "ERED"}, {"RED", "ERRED"}, {"RE", "ER"},
};

// Ranks of entries of case kinds 1, 2 and 3, by the kinds present among a
// part's entries (4 x kind 1 + 2 x kind 2 + kind 3 present), the case kind
// of the word (1..3) and whether it stands at the start of a sentence
// (0) or elsewhere (1). Rank 0 drops the entry.
constexpr uint8_t kCaseRanks[8][3][2][3] = {
    // none
    {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
    // 3
    {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}}},
    // 2
    {{{0, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 0}}},
    // 2 and 3
    {{{0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}, {0, 1, 2}}, {{0, 0, 1}, {0, 0, 1}}},
    // 1
    {{{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}},
    // 1 and 3
    {{{1, 0, 0}, {1, 0, 0}}, {{1, 0, 2}, {1, 0, 2}}, {{2, 0, 1}, {0, 0, 1}}},
    // 1 and 2
    {{{1, 0, 0}, {1, 0, 0}}, {{2, 1, 0}, {2, 1, 0}}, {{1, 0, 0}, {1, 0, 0}}},
    // 1, 2 and 3
    {{{1, 0, 0}, {1, 0, 0}}, {{2, 1, 3}, {2, 1, 3}}, {{2, 0, 1}, {0, 0, 1}}},
};

constexpr uint8_t kNoFormCode = 255;

bool IsReference(const CPoolString& translation) {
  return translation.CharAt(0) == '@';
}

CLangString Tagged(const CPoolString& text, int32_t language) {
  CLangString tagged(language);
  tagged.SetText(text);
  return tagged;
}

// The typed word written in the case kind of a headword.
CPoolString InCaseOf(const CPoolString& word, const CPoolString& headword) {
  uint8_t kind = 0;
  CPoolString mask;
  GetWordShape(Tagged(headword, kLanguageNone), kind, mask);
  if (kind == kCaseLower)
    return word.Lower();
  if (kind == kCaseMixed)
    return word.Upper();
  CPoolString text = word.Lower();
  text.MakeFirstUpper();
  return text;
}

bool NamedValuesHold(const CNamedValuesList& values, const char* name) {
  return values.HasName(CPoolString(name));
}

CPoolString NamedValueText(const CNamedValuesList& values, const char* name) {
  return values.GetFirstValue(CPoolString(name)).ToString();
}

}  // namespace

// ---------------------------------------------------------------------------
// The dictionaries

bool CDirectionLexicon::FindInDictionaries(const CPoolString& word, CLexEntryRef& entries) {
  if (m_dictionaries == nullptr)
    return false;
  CEntryListRef plain(m_language, m_otherLanguage);
  if (!m_dictionaries->Lookup(word, plain)) {
    m_error = m_dictionaries->TakeError();
    return false;
  }
  CWordEntryList::FromEntryList(entries, plain);
  entries.SetKeyText(word);
  if (!m_grammar.IsEmpty())
    m_grammar.GetGrammar()->AssignClasses(entries);
  return true;
}

bool CDirectionLexicon::FindPrefixInDictionaries(const CPoolString& text, uint32_t& length,
                                                 CLexEntryRef& entries) {
  if (m_dictionaries == nullptr)
    return false;
  CEntryListRef plain(m_language, m_otherLanguage);
  length = 0;
  if (!m_dictionaries->FindLongestPrefix(text, length, plain)) {
    m_error = m_dictionaries->TakeError();
    return false;
  }
  CWordEntryList::FromEntryList(entries, plain);
  if (!m_grammar.IsEmpty())
    m_grammar.GetGrammar()->AssignClasses(entries);
  return true;
}

bool CDirectionLexicon::ContainsWord(const CPoolString& word) {
  if (m_dictionaries == nullptr)
    return false;
  const bool contains = m_dictionaries->Contains(word);
  m_error = m_dictionaries->TakeError();
  return contains;
}

bool CDirectionLexicon::LookupWordForm(CLangString& word, CLexEntryRef& entries) {
  entries.Reset();
  const bool found = FindInDictionaries(word.GetString(), entries);
  if (!found && m_error != 0)
    return false;
  if (m_grammar.IsEmpty())
    return false;
  return m_grammar.GetGrammar()->AnalyzeWord(word, entries);
}

bool CDirectionLexicon::LookupHeadword(const CPoolString& word, CLexEntryRef& entries,
                                       bool allowForms) {
  // The mark keeps whether the look-up found the word (the high bit) and
  // the clitic mark it left behind.
  constexpr uint8_t kFoundBit = 0x80;
  if (m_dictionaries != nullptr)
    m_headwordCache.MatchChangeCount(m_dictionaries->GetChangeCount(), IsamWriteGeneration());
  uint8_t mark = 0;
  if (!word.IsEmpty() && m_headwordCache.Find(word, allowForms, true, entries, &mark)) {
    m_error = 0;
    m_cliticPartOfSpeech = static_cast<uint8_t>(mark & ~kFoundBit);
    return (mark & kFoundBit) != 0;
  }
  const bool found = LookupHeadwordUncached(word, entries, allowForms);
  if (m_error == 0 && entries.GetError() == 0 && !word.IsEmpty() &&
      m_cliticPartOfSpeech < kFoundBit) {
    mark = static_cast<uint8_t>(m_cliticPartOfSpeech | (found ? kFoundBit : 0));
    m_headwordCache.Add(word, allowForms, true, entries, mark);
  }
  return found;
}

bool CDirectionLexicon::LookupHeadwordUncached(const CPoolString& word, CLexEntryRef& entries,
                                               bool allowForms) {
  entries.Reset();
  m_error = 0;
  CLangString key = Tagged(MakeKeyForm(word, m_language), m_language);
  CLangString typed = Tagged(word, m_language);
  if (allowForms) {
    if (!LookupWithVariants(key, entries))
      return false;
    return BuildCompoundEntries(false, typed, entries);
  }
  if (!FindInDictionaries(key.GetString(), entries))
    return false;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    if (entries.GetEntry(i).GetSecondText().Compare(word, kCompareExact) != kCompareEqual)
      entries.SetEntryMark(i, 1);
  entries.RemoveMarkedEntries();
  if (!m_grammar.IsEmpty() && m_grammar.GetGrammar()->HasMorphology())
    m_grammar.GetGrammar()->AttachFeatureSets(entries, -1);
  if (!SelectEntries(entries))
    return false;
  entries.SetKeyText(word);
  entries.SetSecondKeyText(CPoolString());
  // A list that kept no entry found nothing.
  return entries.GetCount() != 0;
}

bool CDirectionLexicon::SplitOffClitics(CLangString& word, CLangString& rest,
                                        CLexEntryRef& entries) {
  const CPoolString& text = word.GetString();
  if (text.CharFromEnd(0) == '*' || text.ContainsChar(' '))
    return false;
  bool split = false;
  if (!m_grammar.IsEmpty())
    split = m_grammar.GetGrammar()->SplitClitics(*this, entries, word, rest);
  if (!split)
    rest.ClearText();
  return split;
}

bool CDirectionLexicon::LookupWithVariants(CLangString& word, CLexEntryRef& entries) {
  const CPoolString typed = word.GetString();
  if (typed.CharFromEnd(0) == '*' && typed.ContainsChar(' '))
    return false;
  if (typed.CharAt(0) == '[' && typed.CharFromEnd(0) == ']')
    return false;
  CLangString key = Tagged(MakeKeyForm(typed, m_language), m_language);
  CLangString rest(m_language);
  bool found = LookupWordForm(key, entries);
  if (!found) {
    if (m_error != 0)
      return false;
    CLangString candidate = word;
    if (SplitOffClitics(candidate, rest, entries)) {
      word = candidate;
      found = true;
    }
  }
  if (!found && m_language == kLanguageEnglish) {
    for (const SVariant& variant : kEnglishVariants) {
      if (found)
        break;
      CPoolString text = key.GetString();
      uint32_t at = 0;
      if (!text.FindPos(CPoolString(variant.pattern), at))
        continue;
      text.Delete(at, CPoolString(variant.pattern).GetLength());
      text.Insert(at, CPoolString(variant.replacement));
      key.SetText(text);
      found = LookupWordForm(key, entries);
      if (m_error != 0)
        return false;
    }
  }
  if (!found)
    return false;
  if (!SelectEntries(entries))
    return false;
  entries.SetKeyText(typed);
  entries.SetSecondKeyText(rest.GetString());
  return true;
}

bool CDirectionLexicon::SelectEntries(CLexEntryRef& entries) {
  bool anyReference = false;
  for (uint32_t i = 0; i < entries.GetCount() && !anyReference; ++i)
    anyReference = IsReference(entries.GetEntry(i).GetBaseText());
  if (!anyReference) {
    entries.RemoveMarkedEntries();
    return true;
  }
  uint32_t i = 0;
  while (i < entries.GetCount()) {
    CPoolString t = entries.GetEntry(i).GetBaseText();
    if (!IsReference(t) || entries.GetEntryMark(i) != 0) {
      ++i;
      continue;
    }
    CPoolString form = entries.GetKeyText();
    uint32_t comma = 0;
    if (t.FindCharAt(',', comma)) {
      const uint32_t from = t.CharAt(comma + 1) == ' ' ? comma + 2 : comma + 1;
      t.Mid(form, from, 65535);
      t.KeepMid(0, comma);
    }
    t.Delete(0, 1);
    const CPoolString written = t;
    CLangString target = Tagged(MakeKeyForm(t, m_language), m_language);
    CLangString formKey = Tagged(MakeKeyForm(form, m_language), m_language);
    CWordEntryListRef temp(m_language, m_otherLanguage);
    const bool found = FindInDictionaries(target.GetString(), temp);
    const bool ok = found && !m_grammar.IsEmpty() &&
                    m_grammar.GetGrammar()->AnalyzeWordAs(formKey, temp, target.GetString());
    const CPoolString headword = entries.GetEntry(i).GetSecondText();
    if (!found || !ok) {
      if (m_error != 0)
        return false;
      if (temp.GetError() != 0) {
        entries.SetError(temp.GetError());
        return false;
      }
      entries.SetEntryMark(i, 1);
      ++i;
      continue;
    }
    for (uint32_t j = 0; j < temp.GetCount(); ++j) {
      const CDictEntryRef& e = temp.GetEntry(j);
      if (IsReference(e.GetBaseText()) ||
          e.GetSecondText().Compare(written, kCompareExact) != kCompareEqual)
        temp.SetEntryMark(j, 1);
    }
    temp.RemoveMarkedEntries();
    const uint32_t m = temp.GetCount();
    const uint32_t n = entries.GetCount();
    if (m == 0) {
      // No referenced entry survives: the reference goes, as one that
      // cannot be confirmed.
      entries.SetEntryMark(i, 1);
      ++i;
      continue;
    }
    // The list rebuilt: entries before i, the m referenced entries, then
    // the entries after i, each of which is marked when it repeats one of
    // the inserted ones.
    CGrowArray<CDictEntryRef> rebuilt;
    for (uint32_t k = 0; k < i; ++k)
      rebuilt.Append(entries.GetEntry(k));
    for (uint32_t j = 0; j < m; ++j) {
      CDictEntryRef inserted = temp.GetEntry(j);
      inserted.SetAltText(headword);
      rebuilt.Append(inserted);
    }
    for (uint32_t k = i + 1; k < n; ++k) {
      CDictEntryRef follower = entries.GetEntry(k);
      for (uint32_t j = 0; j < m; ++j) {
        const CDictEntryRef& e = rebuilt.At(i + j);
        if (follower.GetFirstText().Compare(e.GetFirstText(), kCompareExact) != kCompareEqual ||
            follower.GetFirstFlag() != e.GetFirstFlag() ||
            follower.GetPartOfSpeech() != e.GetPartOfSpeech())
          continue;
        bool reached = false;
        const CTextItemArray& forms = e.GetTextItems();
        if (forms.GetCount() == 0) {
          CPoolString through = follower.GetAltText();
          if (through.IsEmpty())
            through = follower.GetSecondText();
          reached = through.Compare(headword, kCompareExact) == kCompareEqual;
        } else {
          for (uint32_t q = 0; q < forms.GetCount() && !reached; ++q) {
            CPoolString through = follower.GetAltText();
            if (through.IsEmpty())
              through = follower.GetTextItems().At(q).text;
            reached = through.Compare(headword, kCompareExact) == kCompareEqual;
          }
        }
        if (reached) {
          follower.SetMarkByte(1);
          break;
        }
      }
      rebuilt.Append(follower);
    }
    if (rebuilt.GetCount() != n + m - 1) {
      m_error = kerr::kOutOfMemory;
      return false;
    }
    for (uint32_t k = 0; k < rebuilt.GetCount(); ++k) {
      const bool stored =
          k < n ? entries.SetEntry(k, rebuilt.At(k)) : entries.AddEntry(rebuilt.At(k));
      if (!stored || entries.GetError() != 0) {
        m_error = entries.GetError() != 0 ? entries.GetError() : kerr::kOutOfMemory;
        entries.ClearError();
        return false;
      }
    }
    // Entry i is now a referenced entry, which is no reference.
  }
  entries.RemoveMarkedEntries();
  return true;
}

bool CDirectionLexicon::LookupLongestPrefix(const CPoolString& text, uint32_t& length,
                                            CLexEntryRef& entries) {
  const bool found = FindPrefixInDictionaries(text, length, entries);
  if (!found && m_error != 0)
    return false;
  CPoolString prefix;
  text.Mid(prefix, 0, length);
  entries.SetKeyText(prefix);
  return SelectEntries(entries);
}

bool CDirectionLexicon::SelectContentEntry(CLexEntryRef& entries, bool suffixPosition,
                                           bool prefixPosition) {
  uint8_t order[8];
  uint32_t count = 0;
  for (uint8_t pos : {kPosNoun, kPosAdjective, kPosVerb, kPosAdverb})
    order[count++] = pos;
  if (suffixPosition) {
    order[count++] = kPosSuffix;
  } else if (prefixPosition) {
    order[count++] = kPosPrefix;
  } else {
    order[count++] = kPosPrefix;
    order[count++] = kPosSuffix;
  }
  order[count++] = kPosQuantifier;
  for (uint32_t k = 0; k < count; ++k)
    if (entries.SelectByPos(order[k]))
      return true;
  return false;
}

bool CDirectionLexicon::MakeHyphenPartEntry(const CLangString& word, const CLangString& part,
                                            uint32_t& length, CLexEntryRef& entries) {
  length = 0;
  if (!word.GetString().ContainsChar('-'))
    return false;
  CPoolString piece;
  uint32_t hyphen = 0;
  if (part.GetString().FindCharAt('-', hyphen))
    part.GetString().Mid(piece, 0, hyphen);
  else if (part.GetString().GetLength() != word.GetString().GetLength())
    piece = part.GetString();
  length = piece.GetLength();
  if (length == 0)
    return false;
  // The single entry's translation is the piece itself.
  entries.SetSingleEntry(piece);
  entries.SetEntryBaseText(0, piece);
  return true;
}

bool CDirectionLexicon::HasUsablePartOfSpeech(const CLexEntryRef& entries, bool wholeRest,
                                              bool firstPart) const {
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const uint8_t pos = entries.GetEntryPos(i, true);
    if (pos == kPosNoun || pos == kPosAdjective || pos == kPosVerb || pos == kPosAdverb ||
        pos == kPosQuantifier)
      return true;
    if (pos == kPosSuffix && (wholeRest || !firstPart))
      return true;
    if (pos == kPosPrefix && !wholeRest)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Case and accent selection

bool CDirectionLexicon::BuildCompoundEntries(bool atSentenceStart, CLangString& word,
                                             CLexEntryRef& entries) {
  CWordEntryListRef out(m_language, m_otherLanguage);
  out.SetKeyText(entries.GetKeyText());
  out.SetSecondKeyText(entries.GetSecondKeyText());
  const bool split = entries.GetPositionCount() != 0;
  const uint32_t parts = split ? entries.GetPositionCount() : 1;
  const bool german = IsGermanLanguage(m_language);
  const CLangString whole = word;
  uint8_t w0 = kCaseLower;

  for (uint32_t p = 0; p < parts; ++p) {
    uint32_t first = 0;
    uint32_t n = entries.GetCount();
    CEntryPosition position;
    if (split) {
      position = entries.GetPosition(p);
      first = static_cast<uint32_t>(position.words[4]);
      n = static_cast<uint32_t>(position.words[5]);
      CPoolString piece;
      whole.GetString().Mid(piece, static_cast<uint32_t>(position.words[0]),
                            static_cast<uint32_t>(position.words[1]));
      word.SetText(piece);
    }
    uint8_t w = kCaseLower;
    CPoolString mask;
    GetWordShape(word, w, mask);
    if (p == 0)
      w0 = w;
    if (german)
      w = w0;
    const CPoolString wordKey = MakeKeyForm(word.GetString(), m_language);

    // The texts of entry i by which it is ranked: one for an entry without
    // word forms, one per form otherwise (form code 255 only where asked).
    auto textsOf = [&](uint32_t i, bool withNoForm, CGrowArray<CPoolString>& texts,
                       CGrowArray<uint32_t>& formIndexes) {
      texts.Clear();
      formIndexes.Clear();
      const CDictEntryRef& entry = entries.GetEntry(i);
      const CTextItemArray& forms = entry.GetTextItems();
      const CPoolString reference = entry.GetAltText();
      if (forms.GetCount() == 0) {
        CPoolString text = reference.IsEmpty() ? entry.GetSecondText() : reference;
        // An entry reached under another spelling (a spelling variant) is
        // compared as the word typed in the entry's case kind: the two
        // texts differ in length, so their accent masks never match.
        if (MakeKeyForm(text, m_language).Compare(wordKey) != kCompareEqual)
          text = InCaseOf(word.GetString(), text);
        texts.Append(text);
        formIndexes.Append(0);
        return;
      }
      CTextItemArray generated;
      for (uint32_t f = 0; f < forms.GetCount(); ++f) {
        const CTextItem& form = forms.At(f);
        if (form.codeA == kNoFormCode && !withNoForm)
          continue;
        CPoolString text = reference;
        if (text.IsEmpty()) {
          // The surface form of an analysed reading: the generated form of
          // its (form, sub-form) when that is the word, else the word in
          // the headword's case kind. Only that form is made.
          generated.Clear();
          if (!m_grammar.IsEmpty())
            m_grammar.GetGrammar()->ListFormsOfCodes(
                entry.GetSecondText(), entry.GetPartOfSpeech(), entry.GetFirstFlag(),
                entry.GetNamedValues(), form.codeA, form.codeB, generated);
          for (uint32_t g = 0; g < generated.GetCount() && text.IsEmpty(); ++g) {
            const CTextItem& item = generated.At(g);
            if (item.codeA == form.codeA && item.codeB == form.codeB &&
                MakeKeyForm(item.text, m_language).Compare(wordKey) == kCompareEqual)
              text = item.text;
          }
          if (text.IsEmpty())
            text = InCaseOf(word.GetString(), entry.GetSecondText());
        }
        texts.Append(text);
        formIndexes.Append(f);
      }
    };

    // The texts of each entry of the part, made once (with the form code
    // 255 texts) and then read as often as the ranking asks: making them
    // may generate every form of the entry. Phrase entries have none.
    CGrowArray<CPoolString> partTexts;
    CGrowArray<uint32_t> partForms;
    CGrowArray<uint32_t> partStarts;
    const uint32_t end = first + n < entries.GetCount() ? first + n : entries.GetCount();
    bool madeOnce = first <= end && partStarts.SetSize(end - first + 1);
    for (uint32_t i = first; i < end && madeOnce; ++i) {
      partStarts.SetAt(i - first, partTexts.GetCount());
      if (entries.IsPhraseEntry(i))
        continue;
      CGrowArray<CPoolString> made;
      CGrowArray<uint32_t> madeForms;
      textsOf(i, true, made, madeForms);
      for (uint32_t t = 0; t < made.GetCount(); ++t) {
        partTexts.Append(made.At(t));
        partForms.Append(madeForms.At(t));
      }
      madeOnce = made.GetError() == 0 && madeForms.GetError() == 0 &&
                 partTexts.GetError() == 0 && partForms.GetError() == 0;
    }
    if (madeOnce)
      partStarts.SetAt(end - first, partTexts.GetCount());
    // As textsOf(i, withNoForm, ...), from the texts made once.
    auto textsOfPart = [&](uint32_t i, bool withNoForm, CGrowArray<CPoolString>& texts,
                           CGrowArray<uint32_t>& formIndexes) {
      if (!madeOnce || i < first || i >= end) {
        textsOf(i, withNoForm, texts, formIndexes);
        return;
      }
      texts.Clear();
      formIndexes.Clear();
      const CTextItemArray& forms = entries.GetEntry(i).GetTextItems();
      for (uint32_t t = partStarts.At(i - first); t < partStarts.At(i - first + 1); ++t) {
        const uint32_t f = partForms.At(t);
        if (!withNoForm && forms.GetCount() != 0 && forms.At(f).codeA == kNoFormCode)
          continue;
        texts.Append(partTexts.At(t));
        formIndexes.Append(f);
      }
    };

    bool present[4] = {false, false, false, false};
    bool exact = false;
    bool similar = false;
    CGrowArray<CPoolString> texts;
    CGrowArray<uint32_t> formIndexes;
    for (uint32_t i = first; i < first + n && i < entries.GetCount(); ++i) {
      if (entries.IsPhraseEntry(i))
        continue;
      textsOfPart(i, false, texts, formIndexes);
      for (uint32_t t = 0; t < texts.GetCount(); ++t) {
        uint8_t k = 0;
        CPoolString textMask;
        GetWordShape(Tagged(texts.At(t), m_language), k, textMask);
        present[k] = true;
        if (textMask.Compare(mask, kCompareExact) == kCompareEqual)
          exact = true;
        else if (MatchAccentMask(textMask, mask))
          similar = true;
      }
    }
    const uint32_t presentIndex =
        (present[1] ? 4 : 0) + (present[2] ? 2 : 0) + (present[3] ? 1 : 0);
    const uint8_t* ranks = kCaseRanks[presentIndex][w - 1][atSentenceStart ? 0 : 1];

    auto accentClass = [&](const CPoolString& textMask) -> uint8_t {
      if (exact) {
        if (textMask.Compare(mask, kCompareExact) == kCompareEqual)
          return 1;
        if (w == kCaseCapitalized && similar && MatchAccentMaskExceptFirst(textMask, mask))
          return 2;
        return 0;
      }
      if ((w == kCaseCapitalized && MatchAccentMaskExceptFirst(textMask, mask)) ||
          MatchAccentMask(textMask, mask))
        return 1;
      return 0;
    };
    // The German adjustments of a text of kind 1.
    auto adjustKind = [&](uint32_t i, uint8_t k, bool withForms) -> uint8_t {
      if (!german || k != kCaseLower || ranks[0] != 0 || w != kCaseCapitalized)
        return k;
      const uint8_t pos = entries.GetEntryPos(i, false);
      if (pos == kPosVerb && !withForms)
        return kCaseCapitalized;
      if (pos == kPosAdjective &&
          NamedValueText(entries.GetEntry(i).GetNamedValues(), "TPofS").Compare("Noun") !=
              kCompareEqual) {
        for (uint32_t j = first; j < first + n && j < entries.GetCount(); ++j)
          if (entries.GetEntryPos(j, false) == kPosAdjective &&
              NamedValueText(entries.GetEntry(j).GetNamedValues(), "TPofS").Compare("Noun") ==
                  kCompareEqual)
            return kCaseCapitalized;
      }
      return k;
    };

    const uint32_t outBefore = out.GetCount();
    CPoolString lastTaken;
    bool anyTaken = false;
    for (uint8_t c = 1; c <= 2; ++c) {
      for (uint8_t r = 1; r <= 3; ++r) {
        for (uint32_t i = first; i < first + n && i < entries.GetCount(); ++i) {
          if (entries.GetEntryMark(i) != 0)
            continue;
          CDictEntryRef taken = entries.GetEntry(i);
          CPoolString qualified;
          bool take = false;
          if (entries.IsPhraseEntry(i)) {
            if (split)
              continue;
            take = true;
            qualified = anyTaken ? lastTaken : word.GetString();
          } else if (taken.GetTextItems().GetCount() == 0) {
            textsOfPart(i, true, texts, formIndexes);
            CPoolString text = texts.At(0);
            if (NamedValuesHold(taken.GetNamedValues(), "GermanInfinitiveWithS"))
              text.AppendChar('s');
            uint8_t k = 0;
            CPoolString textMask;
            GetWordShape(Tagged(text, m_language), k, textMask);
            k = adjustKind(i, k, false);
            if (accentClass(textMask) == c && ranks[k - 1] == r) {
              take = true;
              qualified = text;
            }
          } else {
            textsOfPart(i, true, texts, formIndexes);
            const CTextItemArray forms = taken.GetTextItems();
            for (uint32_t t = 0; t < texts.GetCount(); ++t) {
              uint8_t k = 0;
              CPoolString textMask;
              GetWordShape(Tagged(texts.At(t), m_language), k, textMask);
              if (entries.GetEntryPos(i, false) == kPosAdjective)
                k = adjustKind(i, k, true);
              if (accentClass(textMask) != c || ranks[k - 1] != r)
                continue;
              const CTextItem& form = forms.At(formIndexes.At(t));
              if (form.codeB >= 1 && form.codeB <= 8) {
                CFeatureSet& flags = taken.EditFlagSet();
                flags.OrMask(form.codeA, static_cast<uint8_t>(1u << (form.codeB - 1)));
              }
              take = true;
              qualified = texts.At(t);
            }
          }
          if (!take)
            continue;
          taken.EditText() = qualified;
          taken.SetMarkByte(0);
          out.AddEntry(taken);
          entries.SetEntryMark(i, 1);
          lastTaken = qualified;
          anyTaken = true;
        }
      }
    }
    if (split) {
      uint32_t added = out.GetCount() - outBefore;
      if (added == 0) {
        if (german) {
          entries.Reset();
          return false;
        }
        CDictEntryRef literal;
        literal.CreateWith(word.GetString(), 0, 255, CFeatureSet(), CAttrBitSet(), word.GetString(),
                           CPoolString(), CPoolString());
        out.AddEntry(literal);
        added = 1;
      }
      position.words[4] = static_cast<int32_t>(outBefore);
      position.words[5] = static_cast<int32_t>(added);
      out.AddPosition(position);
    }
  }
  if (out.GetError() != 0) {
    m_error = out.GetError();
    return false;
  }
  entries = out;
  return entries.GetCount() != 0;
}
