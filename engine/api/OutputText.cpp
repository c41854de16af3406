#include "engine/api/OutputText.h"

#include <cstring>

#include "engine/base/TextScanner.h"

namespace {

constexpr const char* kNoSpaceBefore[] = {
    ",",   ".",  ";",   ":",  "?",     "!",    ")",    "]",    "}",    "%",    ">>",   "--",
    "-\"", "-'", "...", "..", "\\062", "\x85", "\x94", "\x92", "\x96", "\x97", "\xBB", "\xA2",
};

constexpr const char* kNoSpaceAfter[] = {
    "(",    "{",    "[",    "$",    "#",    "\"-",  "'-",   "<<",   "--",   "\xA3$", "\\060",
    "\x93", "\xA2", "\xBF", "\xA1", "\x91", "\x82", "\x84", "\x96", "\x97", "\xAB",  "\xA5",
};

template <size_t N>
bool IsIn(const CPoolString& word, const char* const (&list)[N]) {
  for (const char* entry : list) {
    if (std::strcmp(word.GetText(), entry) == 0)
      return true;
  }
  return false;
}

bool IsQuoteChar(char c) {
  return c == '"' || c == '\'';
}

}  // namespace

bool IsNoSpaceBefore(const CPoolString& word) {
  return IsIn(word, kNoSpaceBefore);
}

bool IsNoSpaceAfter(const CPoolString& word) {
  return IsIn(word, kNoSpaceAfter);
}

bool IsUnknownOutputWord(const CContextRef& context, uint32_t i) {
  const int32_t entry = context.GetTargetContractions().FindEntry(i, 0, 0);
  const uint32_t items = context.GetItemCount();
  for (uint32_t k = 0; k < items; ++k) {
    const CLexItemRef item = context.GetItem(k);
    if (item.GetSecondIndex() == entry)
      return item.IsUnknownWord();
  }
  return false;
}

namespace {

// IsUnknownOutputWord for every output word at once, in one pass over the
// contractions and one over the context's items: word i is unknown when
// `unknown[i]` is 1. False when memory fails.
bool MarkUnknownOutputWords(const CContextRef& context, uint32_t count,
                            CGrowArray<uint8_t>& unknown) {
  const CContractTable contractions = context.GetTargetContractions();
  const CContractEntryArray& entries = contractions.GetEntries();
  // FindEntry(i, 0, 0): the first entry of position i at offset 0.
  CGrowArray<int32_t> entryOf;
  if (!entryOf.SetSize(count + 1))
    return false;
  for (uint32_t i = 0; i <= count; ++i)
    entryOf.ElementAt(i) = -1;
  for (uint32_t e = entries.GetCount(); e-- > 0;) {
    const CContractEntry& entry = entries.At(e);
    if (entry.position < count && entry.offset == 0)
      entryOf.ElementAt(entry.position) = static_cast<int32_t>(e);
  }
  // The first item that names an entry decides for it; slot e + 1 holds
  // entry e, slot 0 "no entry" (-1), which items may name as well.
  const uint32_t slots = entries.GetCount() + 1;
  CGrowArray<uint8_t> state;  // 0 undecided, 1 known, 2 unknown
  if (!state.SetSize(slots))
    return false;
  for (uint32_t k = 0; k < slots; ++k)
    state.ElementAt(k) = 0;
  const uint32_t items = context.GetItemCount();
  for (uint32_t k = 0; k < items; ++k) {
    const CLexItemRef item = context.GetItem(k);
    const int32_t entry = item.GetSecondIndex();
    if (entry < -1)
      continue;
    const auto slot = static_cast<uint32_t>(entry + 1);
    if (slot < slots && state.At(slot) == 0)
      state.ElementAt(slot) = item.IsUnknownWord() ? 2 : 1;
  }
  if (!unknown.SetSize(count + 1))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    const auto slot = static_cast<uint32_t>(entryOf.At(i) + 1);
    unknown.ElementAt(i) = state.At(slot) == 2 ? 1 : 0;
  }
  return true;
}

}  // namespace

CPoolString AssembleOutputText(const CStringPairListRef& outputWords, const CContextRef& context,
                               const CPoolString& prefix, const CPoolString& suffix,
                               bool appendSecond) {
  CPoolString result;
  bool blankAllowed = false;
  const uint32_t count = outputWords.GetCount();
  CGrowArray<uint8_t> unknown;
  const bool marked = MarkUnknownOutputWords(context, count, unknown);
  for (uint32_t i = 0; i < count; ++i) {
    CPoolString word = outputWords.GetFirst(i);
    if (blankAllowed && !IsNoSpaceBefore(word))
      result.AppendChar(' ');
    if (marked ? unknown.At(i) != 0 : IsUnknownOutputWord(context, i))
      word = prefix + word + suffix;
    if (appendSecond)
      result.Append(outputWords.GetSecond(i));
    const uint32_t length = word.GetLength();
    if (length == 2 && word.CharAt(0) == '-' && IsQuoteChar(static_cast<char>(word.CharAt(1))))
      result.AppendChar(static_cast<char>(word.CharAt(1)));
    else if (length == 2 && IsQuoteChar(static_cast<char>(word.CharAt(0))) && word.CharAt(1) == '-')
      result.AppendChar(static_cast<char>(word.CharAt(0)));
    else if (length == 1 && static_cast<uint8_t>(word.CharAt(0)) == 0x96)
      result.AppendChar('-');
    else
      result.Append(word);
    blankAllowed = !IsNoSpaceAfter(word);
  }
  return result;
}

CStringPairListRef BuildSentenceInputWords(const CPoolString& text, const CPoolString* spanOpen,
                                           const CPoolString* spanClose, CPeriodWordTest& test) {
  CStringPairListRef words;
  words.SetExtra(CPoolString());
  CTokenIterator tokens(&text, kScannerSentence, spanOpen, spanClose);
  CPoolString token;
  CPoolString separator;
  uint32_t kind = 0;
  while (tokens.Next(token, separator, kind)) {
    if (kind == kTokenAbbrev && !test.KnowsWithPeriod(token)) {
      CPoolString word = token;
      word.DropRight(1);
      words.AppendPair(word, separator);
      words.AppendPair(CPoolString("."), separator);
      continue;
    }
    words.AppendPair(token, separator);
  }
  return words;
}
