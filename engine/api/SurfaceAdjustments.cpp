#include "engine/api/SurfaceAdjustments.h"

#include "engine/api/SentencePipeline.h"
#include "engine/base/CharTables.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/NodePath.h"
#include "engine/model/TreeCursor.h"

namespace {

struct SBuiltinRow {
  const char* first;
  const char* second;
  const char* result;
};

constexpr SBuiltinRow kBuiltinRows[] = {
    {".", ".", "."}, {",", ".", "."}, {",", ",", ","},
    {",", "?", "?"}, {",", "!", "!"}, {".", ".", "."},
};
static_assert(sizeof(kBuiltinRows) / sizeof(kBuiltinRows[0]) == kBuiltinSurfaceEntryCount);

const CPoolString kPlaceholder("~w~");

bool StartsWithStar(const CPoolString& text) {
  return !text.IsEmpty() && text.CharAt(0) == '*';
}

bool EndsWithStar(const CPoolString& text) {
  return !text.IsEmpty() && text.CharFromEnd(0) == '*';
}

bool IsPlaceholder(const CPoolString& text) {
  return text.Compare(kPlaceholder, kCompareUpper) == kCompareEqual;
}

bool ContainsPlaceholder(const CPoolString& text) {
  return text.Contains(kPlaceholder, kCompareUpper);
}

// Replaces the first placeholder (either case) by the word.
void FillPlaceholder(CPoolString& text, const CPoolString& word) {
  uint32_t at = 0;
  if (!text.FindPos(kPlaceholder, at, kCompareUpper))
    return;
  text.Delete(at, kPlaceholder.GetLength());
  text.Insert(at, word);
}

// A replacement text without its leading and trailing '*'.
CPoolString Unstarred(CPoolString text) {
  if (StartsWithStar(text))
    text.Delete(0, 1);
  if (EndsWithStar(text))
    text.DropRight(1);
  return text;
}

CPoolString FirstUpper(CPoolString text, bool skipStar) {
  uint32_t i = 0;
  while (skipStar && i < text.GetLength() && text.CharAt(i) == '*')
    ++i;
  if (i < text.GetLength())
    text.SetCharAt(i, ToUpperChar(text.CharAt(i)));
  return text;
}

bool BeginsWithVowel(const CPoolString& word) {
  return !word.IsEmpty() && CharIsVowelFlag(static_cast<uint8_t>(word.CharAt(0))) != 0;
}

bool IsOneOfClosingQuotes(const CPoolString& word) {
  return IsClosingDoubleQuoteToken(word) || IsClosingSingleQuoteToken(word);
}

// The split of a join: where the second word's share of the result begins.
uint32_t JoinSplit(const CPoolString& first, const CPoolString& second, const CPoolString& result) {
  const uint32_t sum = first.GetLength() + second.GetLength();
  return sum == 0 ? 0 : result.GetLength() * first.GetLength() / sum;
}

// A match text beginning with '*' against a word that ends with its rest:
// the word's beginning goes in front of the replacement and the word becomes
// the match.
void MatchSuffix(CPoolString& match, const CPoolString& word, CPoolString& replacement) {
  if (!StartsWithStar(match))
    return;
  CPoolString rest;
  match.Mid(rest, 1, match.GetLength());
  match = rest;
  if (word.EndsWith(rest)) {
    CPoolString beginning;
    word.Mid(beginning, 0, word.GetLength() - rest.GetLength());
    replacement = beginning + replacement;
    match = word;
  }
}

// A match text ending with '*' against a word that begins with its rest:
// the word's remainder goes at the end of the replacement.
void MatchPrefix(CPoolString& match, const CPoolString& word, CPoolString& replacement,
                 bool allowed = true) {
  if (!EndsWithStar(match))
    return;
  match.DropRight(1);
  if (allowed && word.StartsWith(match)) {
    CPoolString remainder;
    word.Mid(remainder, match.GetLength(), word.GetLength());
    replacement.Append(remainder);
    match = word;
  }
}

}  // namespace

CSurfaceRule GetBuiltinSurfaceEntry(uint32_t i) {
  if (i >= kBuiltinSurfaceEntryCount)
    return CSurfaceRule();
  const SBuiltinRow& row = kBuiltinRows[i];
  return CSurfaceRule(kLanguageNone, kSurfaceJoinWords, CPoolString(row.first), 0,
                      CPoolString(row.second), 0, CPoolString(row.result), CPoolString());
}

CSurfaceAdjuster::CSurfaceAdjuster(const CNodeRef& root, int32_t targetLanguage,
                                   CContractTable& table, const CStringPairListRef& words)
    : m_root(root), m_language(targetLanguage), m_table(table), m_words(words) {}

void CSurfaceAdjuster::ApplyAll() {
  FillTargetPosItems();
  for (uint32_t i = 0; i < kBuiltinSurfaceEntryCount; ++i)
    ApplyEntry(GetBuiltinSurfaceEntry(i), false);
  for (uint32_t i = 0; i < GetSurfaceRuleCount(m_language); ++i)
    ApplyEntry(GetSurfaceRule(m_language, i), true);
}

void CSurfaceAdjuster::ApplyEntry(const CSurfaceRule& entry, bool decides) {
  m_deciding = decides;
  ++m_entryNumber;
  switch (entry.kind) {
    case kSurfaceReplaceWord:
      ApplyWordEntry(entry);
      break;
    case kSurfaceJoinWords:
      ApplyJoinEntry(entry, -1);
      break;
    case kSurfaceReplaceBefore:
      ApplyPairEntry(entry);
      break;
    default:
      break;
  }
  m_deciding = false;
}

void CSurfaceAdjuster::FillTargetPosItems() {
  m_scratch.Release();
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  CTreeCursor cursor(m_root);
  cursor.Restart();
  uint32_t k = 0;
  while (!m_root.IsEmpty() && cursor.NextInTree()) {
    const CNodeRef node = cursor.GetCurrent();
    CPoolString rest = node.GetText();
    rest.TrimLeft(' ');
    rest.TrimRight(' ');
    if (rest.IsEmpty())
      continue;
    const uint8_t pos = node.GetLexRecord(target).GetPartOfSpeech();
    CPoolString word;
    while (TakeOutputWord(rest, word)) {
      if (k < m_table.GetEntryCount()) {
        CLexItemRef item;
        item.SetPartOfSpeech(pos);
        m_scratch.SetItem(static_cast<uint32_t>(m_table.GetEntryPosition(k)), item);
      }
      ++k;
    }
  }
}

CPoolString CSurfaceAdjuster::WordAt(uint32_t p) {
  if (!m_textsRead) {
    m_texts.Clear();
    const uint32_t count = m_table.GetWordCount();
    for (uint32_t q = 0; q < count; ++q)
      m_texts.Append(m_table.GetTextForPosition(q, m_words));
    m_textsRead = true;
  }
  return m_texts.At(p);
}

uint8_t CSurfaceAdjuster::PosAt(uint32_t p) const {
  return m_scratch.GetItem(p).GetPartOfSpeech();
}

bool CSurfaceAdjuster::FlagHolds(int32_t flag, uint32_t p, bool negativeDiffers) const {
  const int32_t condition = static_cast<int8_t>(flag & 0xFF);
  if (condition == 0)
    return true;
  if (condition < 0 && negativeDiffers)
    return PosAt(p) != -condition;
  return PosAt(p) == condition;
}

bool CSurfaceAdjuster::IsDecidedElsewhere(uint32_t p) const {
  const uint32_t by = m_decidedBy.At(p);
  return m_deciding && by != 0 && by != m_entryNumber;
}

void CSurfaceAdjuster::Decide(uint32_t p) {
  if (!m_deciding)
    return;
  while (m_decidedBy.GetCount() <= p) {
    if (!m_decidedBy.Append(0))
      return;
  }
  m_decidedBy.SetAt(p, m_entryNumber);
}

void CSurfaceAdjuster::Replace(uint32_t p, const CPoolString& text) {
  m_table.ReplaceWordText(p, text, m_words);
  m_textsRead = false;
  FillTargetPosItems();
}

void CSurfaceAdjuster::Join(uint32_t p, const CPoolString& text, uint32_t split) {
  m_table.ReplaceTwoWordText(p, text, split, m_words);
  m_textsRead = false;
  if (p + 1 < m_decidedBy.GetCount())
    m_decidedBy.RemoveAt(p + 1);
  FillTargetPosItems();
}

// --- One word ---

void CSurfaceAdjuster::ApplyWordForm(const CPoolString& first, const CPoolString& second) {
  for (uint32_t p = 0; p < m_table.GetWordCount(); ++p) {
    if (IsDecidedElsewhere(p))
      continue;
    const CPoolString word = WordAt(p);
    CPoolString match = first;
    CPoolString replacement = Unstarred(second);
    MatchSuffix(match, word, replacement);
    MatchPrefix(match, word, replacement);
    if (word.Compare(match) != kCompareEqual)
      continue;
    Decide(p);
    Replace(p, replacement);
  }
}

void CSurfaceAdjuster::ApplyWordEntry(const CSurfaceRule& entry) {
  ApplyWordForm(entry.firstWord, entry.secondWord);
  ApplyWordForm(FirstUpper(entry.firstWord, true), FirstUpper(entry.secondWord, true));
  ApplyWordForm(entry.firstWord.Upper(), entry.secondWord.Upper());
}

// --- Two words into one ---

void CSurfaceAdjuster::ApplyJoinForm(const CSurfaceRule& entry, const CPoolString& first,
                                     const CPoolString& second, const CPoolString& result,
                                     int32_t& split) {
  const bool pattern = StartsWithStar(first) || EndsWithStar(second) ||
                       ContainsPlaceholder(first) || ContainsPlaceholder(second);
  if (!pattern && split < 0 && !(first.IsEmpty() && second.IsEmpty()))
    split = static_cast<int32_t>(JoinSplit(first, second, result));
  for (uint32_t p = 0; p < m_table.GetWordCount(); ++p) {
    if (IsDecidedElsewhere(p))
      continue;
    const CPoolString word = WordAt(p);
    const CPoolString next = WordAt(p + 1);
    if (!pattern) {
      if (word.Compare(first) != kCompareEqual || next.Compare(second) != kCompareEqual ||
          !FlagHolds(entry.firstFlag, p, false) || !FlagHolds(entry.secondFlag, p + 1, false))
        continue;
      Decide(p);
      Join(p, result, static_cast<uint32_t>(split < 0 ? 0 : split));
      continue;
    }
    CPoolString one = first;
    CPoolString two = second;
    CPoolString joined = Unstarred(result);
    if (IsPlaceholder(one)) {
      one = word;
      FillPlaceholder(joined, word);
    } else {
      MatchSuffix(one, word, joined);
    }
    if (IsPlaceholder(two)) {
      two = next;
      FillPlaceholder(joined, next);
    } else {
      MatchPrefix(two, next, joined, !IsOneOfClosingQuotes(next));
    }
    if (word.Compare(one) != kCompareEqual || next.Compare(two) != kCompareEqual ||
        !FlagHolds(entry.firstFlag, p, true) || !FlagHolds(entry.secondFlag, p + 1, true))
      continue;
    const uint32_t cut = split < 0 ? JoinSplit(one, two, joined) : static_cast<uint32_t>(split);
    Decide(p);
    Join(p, joined, cut);
  }
}

void CSurfaceAdjuster::ApplyJoinEntry(const CSurfaceRule& entry, int32_t split) {
  ApplyJoinForm(entry, entry.firstWord, entry.secondWord, entry.result, split);
  ApplyJoinForm(entry, FirstUpper(entry.firstWord, true), entry.secondWord,
                FirstUpper(entry.result, true), split);
  ApplyJoinForm(entry, entry.firstWord.Upper(), entry.secondWord.Upper(), entry.result.Upper(),
                split);
}

// --- A word before another ---

bool CSurfaceAdjuster::ApplyPairForm(const CSurfaceRule& entry, const CPoolString& first,
                                     const CPoolString& second, const CPoolString& result,
                                     const CPoolString& extra) {
  const bool suffix = StartsWithStar(first);
  const bool prefix = EndsWithStar(second);
  const bool pattern = suffix || prefix;
  const bool anyVowel = !pattern && second.Compare("%") == kCompareEqual;
  // The pattern pieces of this form, and the replacements without their
  // outer '*'.
  CPoolString firstRest = first;
  CPoolString secondRest = second;
  CPoolString resultBase = result;
  CPoolString extraBase = extra;
  if (suffix)
    firstRest.Delete(0, 1);
  if (prefix)
    secondRest.DropRight(1);
  if (pattern && StartsWithStar(resultBase))
    resultBase.Delete(0, 1);
  if (pattern && EndsWithStar(extraBase))
    extraBase.DropRight(1);
  // Only the French exception can end an entry at a pair that does not
  // match.
  const bool french = m_language == kLanguageFrench;
  for (uint32_t p = 0; p < m_table.GetWordCount(); ++p) {
    if (IsDecidedElsewhere(p))
      continue;
    const CPoolString word = WordAt(p);
    const CPoolString next = WordAt(p + 1);
    const bool firstMatches =
        suffix ? word.EndsWith(firstRest) : word.Compare(first) == kCompareEqual;
    bool secondMatches = false;
    if (prefix)
      secondMatches = next.StartsWith(secondRest);
    else if (anyVowel)
      secondMatches = BeginsWithVowel(next);
    else
      secondMatches = next.Compare(second) == kCompareEqual;
    if (french) {
      const CPoolString one = suffix && firstMatches ? word : (suffix ? firstRest : first);
      const CPoolString two = prefix && secondMatches ? next : (prefix ? secondRest : second);
      if (IsFrenchVieuxException(m_language, pattern ? one : word, pattern ? two : next))
        return false;
    }
    if (!firstMatches || !secondMatches || !FlagHolds(entry.firstFlag, p, false) ||
        !FlagHolds(entry.secondFlag, p + 1, false))
      continue;
    CPoolString newFirst = resultBase;
    CPoolString newSecond = extraBase;
    if (suffix) {
      CPoolString beginning;
      word.Mid(beginning, 0, word.GetLength() - firstRest.GetLength());
      newFirst = beginning + newFirst;
    }
    if (prefix) {
      CPoolString remainder;
      next.Mid(remainder, secondRest.GetLength(), next.GetLength());
      newSecond.Append(remainder);
    }
    Decide(p);
    if (word.Compare(newFirst) != kCompareEqual)
      Replace(p, newFirst);
    if (second.Compare(newSecond) != kCompareEqual)
      Replace(p + 1, newSecond);
  }
  return true;
}

void CSurfaceAdjuster::ApplyPairEntry(const CSurfaceRule& entry) {
  const CPoolString& first = entry.firstWord;
  const CPoolString& second = entry.secondWord;
  const CPoolString& result = entry.result;
  const CPoolString& extra = entry.extra;
  const bool secondIsVowel = !second.IsEmpty() && second.CharAt(0) == '%';
  const bool starred = StartsWithStar(first) || StartsWithStar(result);
  if (!ApplyPairForm(entry, first, second, result, extra))
    return;
  if (!starred &&
      !ApplyPairForm(entry, FirstUpper(first, false), second, FirstUpper(result, false), extra))
    return;
  if (!starred && !secondIsVowel &&
      !ApplyPairForm(entry, FirstUpper(first, false), FirstUpper(second, false),
                     FirstUpper(result, false), FirstUpper(extra, false)))
    return;
  if (!secondIsVowel &&
      !ApplyPairForm(entry, first, FirstUpper(second, false), result, FirstUpper(extra, false)))
    return;
  (void)ApplyPairForm(entry, first.Upper(), second.Upper(), result.Upper(), extra.Upper());
}

void ApplySurfaceAdjustments(const CNodeRef& root, int32_t targetLanguage, CContractTable& table,
                             const CStringPairListRef& words) {
  CSurfaceAdjuster adjuster(root, targetLanguage, table, words);
  adjuster.ApplyAll();
}
