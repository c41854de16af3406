// The record of a dictionary index member: a key word and its index items,
// each a word with a 16-bit value and a two-part code (code A 5 bits, code
// B 3 bits).
//
// Record bytes: a NUL-terminated string of groups separated by ','. A group
// holds one word and the codes of the consecutive items with that word:
//   1  prefix byte n + 1, n = the characters the word shares with the key;
//      + 0x80 when nothing follows those n characters
//   s  the rest of the word, each byte below 0x80, the last + 0x80
//   2  the value: low byte L (0 written as 0xFF with 0x80 added to the high
//      byte), high byte H (0 written as 0xFF)
//   1  the count C of codes (1 to 255)
//   C  one code byte per item: (code A & 31) * 8 + (code B & 7)
// Every item of a group reads back with the group's value.
//
// Limits, which Write enforces (error 16, nothing built): words of 7-bit
// characters, values 0 to 32,767 but not 32,512, code bytes other than 0,
// a NUL-terminated record of at most 16,384 bytes. More than 255 items of
// one word go on in a new group. Items with an empty word are not written.
// Read of bytes that run out or do not fit the key gives error 17 and no
// items.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/RecordBuffer.h"

class CIndexRecord : public CRecordBuffer {
public:
  static constexpr uint32_t kRecordLimit = 16384;

  CIndexRecord() = default;
  ~CIndexRecord() override;

  uint8_t* GetData() override;
  // The length of the NUL-terminated record text plus 1; 0 without bytes.
  uint32_t GetLength() override;
  void Clear() override;  // empties the key and the items
  CPoolString GetKey() override;
  void SetKey(const CPoolString& key) override;
  void Read() override;
  void Write() override;

  void SetKeyAndItems(const CPoolString& key, const CTextItemArray& items);
  // The key without blanks at either end, and a copy of the items.
  void GetKeyAndItems(CPoolString& key, CTextItemArray& items) const;
  const CTextItemArray& GetItems() const { return m_items; }

private:
  CPoolString m_key;
  CTextItemArray m_items;
};
