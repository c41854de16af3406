#include "engine/model/ContractTable.h"

#include "engine/base/FieldCursor.h"

namespace {

constexpr uint32_t kMaxRedivided = 5;

CPoolString Decimal(uint32_t n) {
  return CPoolString::FromULong(n, 0, 0, ' ');
}

uint8_t Byte(uint32_t n) {
  return static_cast<uint8_t>(n & 0xFF);
}

// Cut k (1 ... count - 1) of a text of the given length, kept between the
// previous cut and the end, so that no part starts outside the text or has
// a negative length (a caller may pass -1 for "not computed").
uint32_t CutPoint(const uint32_t* cuts, uint32_t k, uint32_t count, uint32_t length) {
  if (k == 0)
    return 0;
  if (k >= count)
    return length;
  const uint32_t previous = CutPoint(cuts, k - 1, count, length);
  const uint32_t cut = cuts[k - 1];
  return cut < previous ? previous : (cut > length ? length : cut);
}

// The offset and length of part k of a whole text of the given length cut
// into `count` parts.
CContractEntry PartEntry(const uint32_t* cuts, uint32_t k, uint32_t count, uint32_t length) {
  const uint32_t start = CutPoint(cuts, k, count, length);
  CContractEntry entry;
  entry.offset = Byte(start);
  entry.length = Byte(CutPoint(cuts, k + 1, count, length) - start);
  return entry;
}

}  // namespace

void CContractTable::InitFromWords(const CStringPairListRef& words) {
  m_entries.Clear();
  m_texts.Clear();
  AddWords(words);
}

void CContractTable::AddWords(const CStringPairListRef& words) {
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    CContractEntry entry;
    entry.position = i;
    entry.length = Byte(words.GetFirst(i).GetLength());
    m_entries.Append(entry);
  }
}

uint32_t CContractTable::AppendText(const CPoolString& text) {
  const uint32_t index = m_texts.GetCount();
  m_texts.AppendGrowing(text);
  return index;
}

void CContractTable::SplitWord(uint32_t pos, const CPoolString& whole, const CPoolString* parts,
                               uint32_t count, const uint32_t* cuts) {
  const uint32_t total = m_entries.GetCount();
  uint32_t first = 0;
  while (first < total && m_entries.At(first).position != pos)
    ++first;
  if (first + 1 < total && m_entries.At(first + 1).position == pos) {
    m_error = kmodel::kContractMismatch;  // already split
    return;
  }

  CContractEntryArray entries;
  for (uint32_t i = 0; i < first; ++i)
    entries.Append(m_entries.At(i));

  const uint32_t firstPart = m_texts.GetCount();
  for (uint32_t k = 0; k < count; ++k)
    AppendText(parts[k]);
  const uint32_t wholeIndex = AppendText(whole);

  for (uint32_t k = 0; k < count; ++k) {
    CContractEntry entry = PartEntry(cuts, k, count, whole.GetLength());
    entry.position = pos;
    entry.partText = firstPart + k;
    entry.wholeText = wholeIndex;
    entries.Append(entry);
  }

  for (uint32_t i = first + 1; i < total; ++i)
    entries.Append(m_entries.At(i));
  m_entries = entries;
}

void CContractTable::SplitWord2(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                                const CPoolString& part2, uint32_t cut) {
  const CPoolString parts[] = {part1, part2};
  const uint32_t cuts[] = {cut};
  SplitWord(pos, whole, parts, 2, cuts);
}

void CContractTable::SplitWord3(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                                const CPoolString& part2, const CPoolString& part3, uint32_t cut1,
                                uint32_t cut2) {
  const CPoolString parts[] = {part1, part2, part3};
  const uint32_t cuts[] = {cut1, cut2};
  SplitWord(pos, whole, parts, 3, cuts);
}

void CContractTable::SplitWord4(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                                const CPoolString& part2, const CPoolString& part3,
                                const CPoolString& part4, uint32_t cut1, uint32_t cut2,
                                uint32_t cut3) {
  const CPoolString parts[] = {part1, part2, part3, part4};
  const uint32_t cuts[] = {cut1, cut2, cut3};
  SplitWord(pos, whole, parts, 4, cuts);
}

int32_t CContractTable::FindEntry(uint32_t pos, uint32_t offset, uint32_t start) const {
  int32_t found = -1;
  for (uint32_t i = start; i < m_entries.GetCount(); ++i) {
    const CContractEntry& entry = m_entries.At(i);
    if (entry.position != pos || entry.offset > offset)
      continue;
    if (found < 0 || entry.offset > m_entries.At(static_cast<uint32_t>(found)).offset)
      found = static_cast<int32_t>(i);
  }
  return found;
}

// The word-list pair that holds the text of entry i while the entry still
// refers to the word list. A split turns one pair into several entries and
// a join several pairs into one position, so neither the entry index nor
// the position is the pair index in general: the pair index is the entry
// index less the entries that splits added before it. Split parts are
// recognised by their texts, which a split appends before the whole text
// (a join appends the whole text first).
uint32_t CContractTable::WordIndexOfEntry(uint32_t i) const {
  uint32_t added = 0;
  for (uint32_t j = 1; j < i && j < m_entries.GetCount(); ++j) {
    const CContractEntry& previous = m_entries.At(j - 1);
    const CContractEntry& entry = m_entries.At(j);
    if (entry.wholeText != kContractWordText && entry.position == previous.position &&
        entry.wholeText == previous.wholeText && previous.partText < entry.wholeText &&
        entry.partText < entry.wholeText && entry.partText == previous.partText + 1)
      ++added;
  }
  return i - added;
}

CPoolString CContractTable::GetText(uint32_t pos, uint32_t offset,
                                    const CStringPairListRef& words) const {
  const int32_t found = FindEntry(pos, offset, 0);
  if (found < 0)
    return CPoolString();
  return GetEntryText(static_cast<uint32_t>(found), words);
}

CPoolString CContractTable::GetEntryText(uint32_t i, const CStringPairListRef& words) const {
  if (i >= m_entries.GetCount())
    return CPoolString();
  const CContractEntry& entry = m_entries.At(i);
  if (entry.partText == kContractWordText)
    return words.GetFirst(WordIndexOfEntry(i));
  return m_texts.At(entry.partText);
}

int32_t CContractTable::GetEntryPosition(uint32_t i) const {
  if (i >= m_entries.GetCount())
    return -1;
  return static_cast<int32_t>(m_entries.At(i).position);
}

uint32_t CContractTable::GetEntryOffset(uint32_t i) const {
  return i < m_entries.GetCount() ? m_entries.At(i).offset : 0;
}

uint32_t CContractTable::GetEntryLength(uint32_t i) const {
  return i < m_entries.GetCount() ? m_entries.At(i).length : 0;
}

uint32_t CContractTable::GetWordCount() const {
  const uint32_t count = m_entries.GetCount();
  return count == 0 ? 0 : m_entries.At(count - 1).position + 1;
}

CPoolString CContractTable::GetTextForPosition(uint32_t pos,
                                               const CStringPairListRef& words) const {
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const CContractEntry& entry = m_entries.At(i);
    if (entry.position != pos)
      continue;
    if (entry.wholeText == kContractWordText)
      return words.GetFirst(WordIndexOfEntry(i));
    return m_texts.At(entry.wholeText);
  }
  return CPoolString();
}

uint32_t CContractTable::CountEntriesForPosition(uint32_t pos) const {
  uint32_t count = 0;
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const uint32_t position = m_entries.At(i).position;
    if (position > pos)
      break;
    if (position == pos)
      ++count;
  }
  return count;
}

void CContractTable::SetEntryText(uint32_t i, const CPoolString& text) {
  if (i >= m_entries.GetCount())
    return;
  CContractEntry entry = m_entries.At(i);
  if (entry.wholeText != kContractWordText && entry.wholeText < m_texts.GetCount())
    m_texts.SetAt(entry.wholeText, text);
  else
    entry.wholeText = AppendText(text);
  entry.offset = 0;
  entry.length = Byte(text.GetLength());
  m_entries.SetAt(i, entry);
}

void CContractTable::Redivide(uint32_t first, uint32_t count, const CPoolString& text,
                              const uint32_t* cuts, const CStringPairListRef& words) {
  const uint32_t last = first + count - 1;
  if (count > kMaxRedivided || last >= m_entries.GetCount())
    return;
  // The pairs are found before any entry changes: rewriting an earlier
  // entry would hide the split parts that the later entries are counted by.
  uint32_t pairs[kMaxRedivided];
  for (uint32_t j = 0; j < count; ++j)
    pairs[j] = WordIndexOfEntry(first + j);
  const uint32_t position = m_entries.At(first).position;
  const uint32_t lowered = m_entries.At(last).position - position;
  const uint32_t wholeIndex = AppendText(text);
  for (uint32_t j = 0; j < count; ++j) {
    CContractEntry entry = PartEntry(cuts, j, count, text.GetLength());
    entry.position = position;
    entry.partText = AppendText(words.GetFirst(pairs[j]));
    entry.wholeText = wholeIndex;
    m_entries.SetAt(first + j, entry);
  }
  for (uint32_t i = last + 1; i < m_entries.GetCount(); ++i) {
    CContractEntry entry = m_entries.At(i);
    entry.position -= lowered;
    m_entries.SetAt(i, entry);
  }
}

void CContractTable::ReplaceWordText(uint32_t pos, const CPoolString& text,
                                     const CStringPairListRef& words) {
  const uint32_t count = CountEntriesForPosition(pos);
  const int32_t found = FindEntry(pos, 0, 0);
  if (found < 0) {
    m_error = kmodel::kContractMismatch;
    return;
  }
  const uint32_t first = static_cast<uint32_t>(found);
  if (count == 1) {
    SetEntryText(first, text);
    return;
  }
  if (count > kMaxRedivided)
    return;
  const uint32_t oldLength = GetTextForPosition(pos, words).GetLength();
  if (oldLength == 0) {
    m_error = kmodel::kContractMismatch;  // nothing to scale the parts by
    return;
  }
  const uint64_t newLength = text.GetLength();
  uint32_t cuts[kMaxRedivided - 1];
  for (uint32_t j = 1; j < count; ++j)
    cuts[j - 1] = static_cast<uint32_t>(GetEntryOffset(first + j) * newLength / oldLength);
  Redivide(first, count, text, cuts, words);
}

void CContractTable::ReplaceWords(uint32_t pos, uint32_t words, const CPoolString& text,
                                  const uint32_t* cuts, const CStringPairListRef& wordList) {
  uint32_t count = 0;
  for (uint32_t k = 0; k < words; ++k)
    count += CountEntriesForPosition(pos + k);
  const int32_t found = FindEntry(pos, 0, 0);
  if (found < 0 || count < words || (words == kMaxRedivided && count > kMaxRedivided)) {
    m_error = kmodel::kContractMismatch;
    return;
  }
  const uint32_t first = static_cast<uint32_t>(found);
  if (count == words) {
    Redivide(first, count, text, cuts, wordList);
    return;
  }
  if (count > kMaxRedivided)
    return;
  uint64_t lengths[kMaxRedivided];
  uint64_t sum = 0;
  for (uint32_t j = 0; j < count; ++j) {
    lengths[j] = wordList.GetFirst(WordIndexOfEntry(first + j)).GetLength();
    sum += lengths[j];
  }
  if (sum == 0) {
    m_error = kmodel::kContractMismatch;  // nothing to share the text by
    return;
  }
  uint32_t shared[kMaxRedivided - 1];
  uint64_t before = 0;
  for (uint32_t j = 1; j < count; ++j) {
    before += lengths[j - 1];
    shared[j - 1] = static_cast<uint32_t>(before * text.GetLength() / sum);
  }
  Redivide(first, count, text, shared, wordList);
}

void CContractTable::ReplaceTwoWordText(uint32_t pos, const CPoolString& text, uint32_t cut,
                                        const CStringPairListRef& words) {
  const uint32_t cuts[] = {cut};
  ReplaceWords(pos, 2, text, cuts, words);
}

void CContractTable::ReplaceThreeWordText(uint32_t pos, const CPoolString& text, uint32_t cut1,
                                          uint32_t cut2, const CStringPairListRef& words) {
  const uint32_t cuts[] = {cut1, cut2};
  ReplaceWords(pos, 3, text, cuts, words);
}

void CContractTable::ReplaceFourWordText(uint32_t pos, const CPoolString& text, uint32_t cut1,
                                         uint32_t cut2, uint32_t cut3,
                                         const CStringPairListRef& words) {
  const uint32_t cuts[] = {cut1, cut2, cut3};
  ReplaceWords(pos, 4, text, cuts, words);
}

void CContractTable::ReplaceFiveWordText(uint32_t pos, const CPoolString& text, uint32_t cut1,
                                         uint32_t cut2, uint32_t cut3, uint32_t cut4,
                                         const CStringPairListRef& words) {
  const uint32_t cuts[] = {cut1, cut2, cut3, cut4};
  ReplaceWords(pos, 5, text, cuts, words);
}

CPoolString CContractTable::ToText() const {
  CPoolString text;
  text.AppendField(CPoolString("contract"));
  text.AppendField(Decimal(m_entries.GetCount()));
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const CContractEntry& entry = m_entries.At(i);
    text.AppendField(Decimal(entry.position));
    text.AppendField(Decimal(entry.partText));
    text.AppendField(Decimal(entry.wholeText));
    text.AppendField(Decimal(entry.offset));
    text.AppendField(Decimal(entry.length));
  }
  text.AppendField(Decimal(m_texts.GetCount()));
  for (uint32_t i = 0; i < m_texts.GetCount(); ++i)
    text.AppendField(m_texts.At(i));
  return text;
}

namespace {

// The shortest texts of one entry (five fields "~1#0") and of one text
// ("~0#"): a count is never taken for more than the rest can hold.
constexpr uint32_t kShortestEntryText = 5 * 4;
constexpr uint32_t kShortestTextField = 3;

}  // namespace

void CContractTable::FromText(const CPoolString& text) {
  m_entries.Clear();
  m_texts.Clear();
  if (!ReadText(text)) {
    // A table that fails to read is empty: entries read before the failure
    // may name texts that never came.
    m_entries.Clear();
    m_texts.Clear();
    m_error = kmodel::kContractMismatch;
  }
}

bool CContractTable::ReadText(const CPoolString& text) {
  CFieldCursor rest(text);
  if (!rest.HasField() || rest.TakeField().Compare(CPoolString("contract"), 0) != 3)
    return false;
  uint32_t entryCount = 0;
  if (!rest.TakeNumber(entryCount) || entryCount > rest.Remaining() / kShortestEntryText)
    return false;
  if (entryCount != 0 && !m_entries.Reserve(entryCount))
    return false;
  for (uint32_t i = 0; i < entryCount; ++i) {
    uint32_t position = 0, partText = 0, wholeText = 0, offset = 0, length = 0;
    if (!rest.TakeNumber(position) || !rest.TakeNumber(partText) ||
        !rest.TakeNumber(wholeText) || !rest.TakeNumber(offset) || !rest.TakeNumber(length))
      return false;
    if (!m_entries.Append(
            CContractEntry{position, partText, wholeText, Byte(offset), Byte(length)}))
      return false;
  }
  uint32_t textCount = 0;
  if (!rest.TakeNumber(textCount) || textCount > rest.Remaining() / kShortestTextField)
    return false;
  if (textCount != 0 && !m_texts.Reserve(textCount))
    return false;
  for (uint32_t i = 0; i < textCount; ++i) {
    if (!rest.HasField() || !m_texts.Append(rest.TakeField()))
      return false;
  }
  // An entry that names a text the table does not hold is no table.
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const CContractEntry& entry = m_entries.At(i);
    for (uint32_t index : {entry.partText, entry.wholeText})
      if (index != kContractWordText && index >= m_texts.GetCount())
        return false;
  }
  return true;
}
