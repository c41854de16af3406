// Contraction table: how the words of a sentence are cut into parts and how
// parts are joined into one word.
//
// Every entry is one part: the word position it belongs to, its own text,
// the whole word's text and where the part lies inside the whole word. The
// word texts themselves stay in the sentence word list; an entry refers to
// its own texts by index into the table's texts, 65535 meaning "the word
// list's text". Entries of one position are consecutive, in the order of
// their offsets, and positions rise along the table.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/ModelErrors.h"
#include "engine/model/StringPairList.h"

inline constexpr uint32_t kContractWordText = 65535;  // text index: the word list's text

struct CContractEntry {
  uint32_t position = 0;
  uint32_t partText = kContractWordText;
  uint32_t wholeText = kContractWordText;
  uint8_t offset = 0;  // of the part inside the whole text
  uint8_t length = 0;  // of the part
};

using CContractEntryArray = CGrowArray<CContractEntry>;
using CPoolStringArray = CGrowArray<CPoolString>;

class CContractTable {
public:
  CContractTable() = default;
  CContractTable(const CContractTable& other) = default;
  CContractTable& operator=(const CContractTable& other) = default;
  ~CContractTable() = default;

  // One entry {i, 65535, 65535, 0, length of pair i's text} per pair.
  void InitFromWords(const CStringPairListRef& words);
  // The same entries appended without emptying the table.
  void AddWords(const CStringPairListRef& words);

  // Replaces the entry of pos by one entry per part; the parts lie at
  // offsets 0, cut1, ... of the whole text. A position without entry gets
  // its parts at the end. A position that already has two or more entries
  // is not split again: the error word is set and the table kept.
  void SplitWord2(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                  const CPoolString& part2, uint32_t cut);
  void SplitWord3(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                  const CPoolString& part2, const CPoolString& part3, uint32_t cut1, uint32_t cut2);
  void SplitWord4(uint32_t pos, const CPoolString& whole, const CPoolString& part1,
                  const CPoolString& part2, const CPoolString& part3, const CPoolString& part4,
                  uint32_t cut1, uint32_t cut2, uint32_t cut3);

  // Among the entries from start on of position pos whose offset is not
  // above offset, the one with the highest offset (the first of equal
  // ones); -1 when none.
  int32_t FindEntry(uint32_t pos, uint32_t offset, uint32_t start) const;
  // The part text of the entry FindEntry(pos, offset, 0) finds; empty when none.
  CPoolString GetText(uint32_t pos, uint32_t offset, const CStringPairListRef& words) const;
  // Entry i's part text; empty outside the table.
  CPoolString GetEntryText(uint32_t i, const CStringPairListRef& words) const;
  int32_t GetEntryPosition(uint32_t i) const;  // -1 past the end
  uint32_t GetEntryOffset(uint32_t i) const;   // 0 past the end
  uint32_t GetEntryLength(uint32_t i) const;   // 0 past the end
  uint32_t GetEntryCount() const { return m_entries.GetCount(); }
  // The last entry's position + 1; 0 for an empty table.
  uint32_t GetWordCount() const;
  // The whole text of the first entry of pos; empty when pos has none.
  CPoolString GetTextForPosition(uint32_t pos, const CStringPairListRef& words) const;
  // Entries of pos, counted from the start up to the first higher position.
  uint32_t CountEntriesForPosition(uint32_t pos) const;
  // Entry i gets text as its whole text, offset 0 and the text's length.
  void SetEntryText(uint32_t i, const CPoolString& text);

  // Gives position pos a new text; a split word keeps its parts in
  // proportion to the new length.
  void ReplaceWordText(uint32_t pos, const CPoolString& text, const CStringPairListRef& words);
  // Makes positions pos ... pos+m-1 one position with text. When each has
  // one entry the parts start at the caller's cut points, otherwise the
  // text is shared in proportion to the word lengths.
  void ReplaceTwoWordText(uint32_t pos, const CPoolString& text, uint32_t cut,
                          const CStringPairListRef& words);
  void ReplaceThreeWordText(uint32_t pos, const CPoolString& text, uint32_t cut1, uint32_t cut2,
                            const CStringPairListRef& words);
  void ReplaceFourWordText(uint32_t pos, const CPoolString& text, uint32_t cut1, uint32_t cut2,
                           uint32_t cut3, const CStringPairListRef& words);
  void ReplaceFiveWordText(uint32_t pos, const CPoolString& text, uint32_t cut1, uint32_t cut2,
                           uint32_t cut3, uint32_t cut4, const CStringPairListRef& words);

  // Fields: "contract", the entry count, five numbers per entry, the text
  // count, the texts.
  CPoolString ToText() const;
  // Empties the table and reads a text of ToText. A text that does not
  // begin with the field "contract", ends early, states more entries or
  // texts than it holds, or has an entry naming a text it lacks, leaves the
  // table empty with the error word set. Linear in the text.
  void FromText(const CPoolString& text);

  // kmodel::kContractMismatch after a refused change or a bad text.
  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  const CContractEntryArray& GetEntries() const { return m_entries; }
  CContractEntryArray& GetEntries() { return m_entries; }
  const CPoolStringArray& GetTexts() const { return m_texts; }
  CPoolStringArray& GetTexts() { return m_texts; }

private:
  void SplitWord(uint32_t pos, const CPoolString& whole, const CPoolString* parts, uint32_t count,
                 const uint32_t* cuts);
  void Redivide(uint32_t first, uint32_t count, const CPoolString& text, const uint32_t* cuts,
                const CStringPairListRef& words);
  void ReplaceWords(uint32_t pos, uint32_t words, const CPoolString& text, const uint32_t* cuts,
                    const CStringPairListRef& wordList);
  // FromText without the cleanup of a failure; false when the text is not
  // a sound table.
  bool ReadText(const CPoolString& text);
  uint32_t WordIndexOfEntry(uint32_t i) const;
  uint32_t AppendText(const CPoolString& text);

  int32_t m_error = 0;
  CContractEntryArray m_entries;
  CPoolStringArray m_texts;
};
