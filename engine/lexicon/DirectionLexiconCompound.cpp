// The splitting of a word that no dictionary holds into known parts.

#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/KeyedEntryList.h"
#include "engine/model/PosTable.h"

namespace {

constexpr uint8_t kAllFlags = 0xFF;

bool IsVowelKeyChar(char c) {
  const char base = ToLowerBaseChar(c);
  return base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u';
}

bool HasVowel(const CPoolString& text) {
  for (uint32_t i = 0; i < text.GetLength(); ++i)
    if (IsVowelKeyChar(text.CharAt(i)))
      return true;
  return false;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A headword with more than one capital, or a capital after its first
// letter, unless the rest goes on with it and a hyphen. The headword
// becomes its key form.
bool IsOddCaseHeadword(CPoolString& headword, const CPoolString& restKey, int32_t language) {
  CLangString tagged(language);
  tagged.SetText(headword);
  uint8_t kind = 0;
  CPoolString mask;
  GetWordShape(tagged, kind, mask);
  headword = MakeKeyForm(headword, language);
  return kind == kCaseMixed && !restKey.StartsWith(headword + "-");
}

// The spelling with which a found part stands at the start of the rest.
CPoolString PickPartSurface(const CLexEntryRef& entries, const CPoolString& rest) {
  CPoolString fallback;
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    if (entries.GetEntryMark(i) != 0 || entries.IsPhraseEntry(i))
      continue;
    const CDictEntryRef& entry = entries.GetEntry(i);
    CPoolString candidate = entry.GetAltText();
    if (candidate.IsEmpty())
      candidate = entry.GetTextItems().At(0).text;
    if (candidate.IsEmpty())
      candidate = entry.GetSecondText();
    if (!candidate.IsEmpty() && rest.StartsWith(candidate))
      return candidate;
    if (fallback.IsEmpty())
      fallback = candidate;
  }
  if (fallback.IsEmpty() && rest.CharAt(0) != '-')
    return rest;
  return fallback;
}

}  // namespace

bool SplitCompoundWord(CDirectionLexicon& lexicon, const CLangString& word, CLexEntryRef& entries) {
  const int32_t language = lexicon.m_language;
  const bool german = IsGermanLanguage(language);
  const CPoolString& text = word.GetString();
  if (!german && !text.ContainsChar('-'))
    return false;
  if (text.CharFromEnd(0) == '*')
    return false;
  entries.Reset();
  if (text.ContainsChar(' '))
    return false;

  // Failure: the list emptied, the lexicon's error from the list involved.
  auto fail = [&](const CLexEntryRef& involved) {
    const int32_t error = involved.GetError() != 0 ? involved.GetError() : entries.GetError();
    entries.Reset();
    entries.ClearError();
    lexicon.SetError(error);
    return false;
  };

  CPoolString rest = text;
  CPoolString restKey = MakeKeyForm(rest, language);
  const char firstChar = text.CharAt(0);
  const bool capital = ToUpperChar(firstChar) == firstChar;
  bool firstPart = true;
  bool linking = false;
  CPoolString joined;

  CDictEntryRef wholeWord;
  wholeWord.CreateWith(text, kPosNoun, 0, CFeatureSet(kAllFlags), CAttrBitSet(), joined,
                       CPoolString(), CPoolString());
  if (!entries.AddEntry(wholeWord) || entries.GetError() != 0)
    return fail(entries);

  CWordEntryListRef parts(language, lexicon.m_otherLanguage);
  for (;;) {
    bool wholeRestTaken = false;
    bool partFound = false;
    parts.Reset();

    if (german) {
      if (restKey.GetLength() == 2 && restKey.CharAt(0) == 'E')
        return fail(parts);
      if (restKey.GetLength() < 5 && !HasVowel(restKey))
        return fail(parts);
      if (IsDigit(restKey.CharAt(0))) {
        uint32_t end = 1;
        while (end < restKey.GetLength() &&
               (IsDigit(restKey.CharAt(end)) || restKey.CharAt(end) == ',' ||
                restKey.CharAt(end) == '.'))
          ++end;
        CPoolString number;
        rest.Mid(number, 0, end);
        parts.SetSingleEntry(number);
        partFound = true;
      }
    } else {
      lexicon.SetSplitLength(0);
      CPoolString candidate = rest;
      uint32_t hyphen = 0;
      if (rest.FindCharAt('-', hyphen))
        rest.Mid(candidate, 0, hyphen);
      CLangString key(language);
      key.SetText(MakeKeyForm(candidate, language));
      bool found = lexicon.LookupWordForm(key, parts) && lexicon.SelectEntries(parts);
      if (lexicon.GetError() != 0)
        return fail(parts);
      if (!found || parts.GetCount() == 0) {
        parts.SetSingleEntry(candidate);
        parts.SetEntryBaseText(0, candidate);
      }
      partFound = true;
    }

    if (german && !partFound && !firstPart) {
      CLangString key(language);
      key.SetText(restKey);
      const bool found = lexicon.LookupWordForm(key, parts) && lexicon.SelectEntries(parts);
      if (lexicon.GetError() != 0)
        return false;
      CPoolString headword = parts.GetEntry(0).GetSecondText();
      if (found && parts.GetCount() != 0 && !IsOddCaseHeadword(headword, restKey, language) &&
          lexicon.HasUsablePartOfSpeech(parts, true, false)) {
        wholeRestTaken = true;
        partFound = true;
      }
    }

    if (german && !partFound) {
      CPoolString probe = restKey;
      if (firstPart)
        probe.KeepMid(0, lexicon.GetSplitLength());
      uint32_t length = 0;
      parts.Reset();
      const bool found = lexicon.LookupLongestPrefix(probe, length, parts);
      if (!found || length == 0 || parts.GetCount() == 0) {
        const int32_t own = lexicon.GetError();
        entries.Reset();
        lexicon.SetError(own != 0 ? own : parts.GetError());
        return false;
      }
      CPoolString headword = parts.GetEntry(0).GetSecondText();
      CPoolString candidate = headword;
      if (candidate.IsEmpty()) {
        uint32_t pieceLength = 0;
        CLangString restTagged(language);
        restTagged.SetText(rest);
        if (lexicon.MakeHyphenPartEntry(word, restTagged, pieceLength, parts))
          candidate = parts.GetEntry(0).GetSecondText();
      }
      CPoolString headwordKey = headword;
      const bool oddCase = IsOddCaseHeadword(headwordKey, restKey, language);
      if (oddCase)
        candidate.Clear();
      candidate = MakeKeyForm(candidate, language);
      if (firstPart)
        lexicon.SetSplitLength(candidate.GetLength());

      if (!restKey.StartsWith(candidate) || candidate.IsEmpty()) {
        static const char* const kSyllables[][2] = {
            {"um", "UM"}, {"un", "UN"}, {"ig", "IG"}, {"ar", "AR"}};
        for (const auto& syllable : kSyllables) {
          if (!rest.StartsWith(CPoolString(syllable[0])))
            continue;
          parts.Reset();
          uint32_t syllableLength = 0;
          if (!lexicon.LookupLongestPrefix(CPoolString(syllable[1]), syllableLength, parts) ||
              syllableLength == 0) {
            const int32_t own = lexicon.GetError();
            entries.Reset();
            lexicon.SetError(own != 0 ? own : parts.GetError());
            return false;
          }
          if (parts.GetEntry(0).GetFirstText().IsEmpty()) {
            uint32_t pieceLength = 0;
            CLangString restTagged(language);
            restTagged.SetText(rest);
            lexicon.MakeHyphenPartEntry(word, restTagged, pieceLength, parts);
          }
          candidate = parts.GetEntry(0).GetFirstText();
          headword = parts.GetEntry(0).GetSecondText();
          headwordKey = headword;
          break;
        }
      }

      CPoolString oddProbe = headword;
      if (!candidate.IsEmpty() && restKey.StartsWith(candidate) &&
          !IsOddCaseHeadword(oddProbe, restKey, language)) {
        const CPoolString keyOfHeadword = MakeKeyForm(headword, language);
        const char lead = rest.CharAt(0);
        bool linked = false;
        if (!firstPart && !linking && rest.GetLength() >= 3 &&
            keyOfHeadword.GetLength() < restKey.GetLength() &&
            (lead == 'e' || lead == 's' || lead == 'n' || lead == 'E' || lead == 'S' ||
             lead == 'N')) {
          const CPoolString savedRest = rest;
          const CPoolString savedKey = restKey;
          rest.Delete(0, 1);
          restKey = MakeKeyForm(rest, language);
          linking = true;
          CWordEntryListRef shortened(language, lexicon.m_otherLanguage);
          CLangString key(language);
          key.SetText(restKey);
          const bool found =
              lexicon.LookupWordForm(key, shortened) && lexicon.SelectEntries(shortened);
          CPoolString shortHead = shortened.GetEntry(0).GetSecondText();
          if (found && shortened.GetCount() != 0 &&
              MakeKeyForm(shortHead, language).Compare(restKey) == kCompareEqual &&
              !IsOddCaseHeadword(shortHead, restKey, language) &&
              lexicon.HasUsablePartOfSpeech(shortened, true, false)) {
            parts = shortened;
            wholeRestTaken = true;
            linked = true;
          } else {
            rest = savedRest;
            restKey = savedKey;
          }
        }
        if (!linked) {
          if (!lexicon.HasUsablePartOfSpeech(parts, keyOfHeadword.Compare(restKey) == kCompareEqual,
                                             firstPart))
            return fail(parts);
          linking = false;
        }
        partFound = true;
      } else {
        // No usable prefix here: a linking letter may be dropped.
        if (rest.GetLength() < 3 || firstPart || linking)
          return fail(parts);
        const char lower = ToLowerChar(restKey.CharAt(0));
        if (lower != 'e' && lower != 's' && lower != 'n')
          return fail(parts);
        rest.Delete(0, 1);
        if (rest.CharAt(0) == '-')
          rest.Delete(0, 1);
        linking = true;
        restKey = MakeKeyForm(rest, language);
        continue;
      }
    }

    // Step 8 on: the part's surface and its record.
    CPoolString surface = PickPartSurface(parts, rest);
    const uint32_t start = text.GetLength() - rest.GetLength();
    uint32_t length = surface.GetLength();
    uint32_t translationStart = joined.GetLength();
    if (!joined.IsEmpty()) {
      joined.AppendChar('-');
      ++translationStart;
    }
    joined.Append(parts.GetEntry(0).GetBaseText());
    if (joined.CharFromEnd(0) == '*')
      joined.DropRight(1);
    const uint32_t translationLength = joined.GetLength() - translationStart;

    const bool lastPart =
        wholeRestTaken || MakeKeyForm(surface, language).Compare(restKey) == kCompareEqual;
    if (lastPart) {
      length = rest.GetLength();
      if (firstPart)
        return fail(parts);
    } else {
      rest.Delete(0, surface.GetLength());
      if (rest.CharAt(0) == '-')
        rest.Delete(0, 1);
      restKey = MakeKeyForm(rest, language);
    }
    const uint32_t before = entries.GetCount();
    for (uint32_t i = 0; i < parts.GetCount(); ++i)
      if (!entries.AddEntry(parts.GetEntry(i)) || entries.GetError() != 0)
        return fail(entries);
    firstPart = false;
    CEntryPosition position;
    position.words[0] = static_cast<int32_t>(start);
    position.words[1] = static_cast<int32_t>(length);
    position.words[2] = static_cast<int32_t>(translationStart);
    position.words[3] = static_cast<int32_t>(translationLength);
    // Counted as they stand once the compound entry is at index 0.
    position.words[4] = static_cast<int32_t>(before + 1);
    position.words[5] = static_cast<int32_t>(parts.GetCount());
    position.words[6] = position.words[4];
    position.words[7] = 0;
    entries.AddPosition(position);
    if (entries.GetError() != 0)
      return fail(entries);
    if (lastPart)
      break;
    if (rest.IsEmpty())
      return fail(parts);
  }

  joined.AppendChar('*');
  const CEntryPosition last = entries.GetPosition(entries.GetPositionCount() - 1);
  const CDictEntryRef lastEntry = entries.GetEntry(static_cast<uint32_t>(last.words[4]) - 1);
  uint8_t partOfSpeech = lastEntry.GetPartOfSpeech();
  CFeatureSet features = lastEntry.GetFeatureSetC();
  CAttrBitSet attributes = lastEntry.GetAttributes();
  if (partOfSpeech == kPosSuffix) {
    features = CFeatureSet(kAllFlags);
    PosFromSuffixAttrs(capital, partOfSpeech, attributes);
  }
  CDictEntryRef compound;
  compound.CreateWith(text, partOfSpeech, lastEntry.GetFirstFlag(), features, attributes, joined,
                      CPoolString(), CPoolString());
  // Insert at index 0: every entry moves up by one.
  const uint32_t count = entries.GetCount();
  if (!entries.AddEntry(entries.GetEntry(count - 1)))
    return fail(entries);
  for (uint32_t k = count - 1; k > 0; --k)
    entries.SetEntry(k, entries.GetEntry(k - 1));
  entries.SetEntry(0, compound);
  if (entries.GetError() != 0)
    return fail(entries);
  bool anyKnown = false;
  for (uint32_t i = 1; i < entries.GetCount(); ++i)
    if (entries.GetEntry(i).GetPartOfSpeech() != kPosUnknown)
      anyKnown = true;
  if (!anyKnown)
    return fail(entries);
  entries.SelectEntry(0);
  entries.SetKeyText(text);
  return true;
}
