// The dictionary entry record: one record per headword key of a record
// dictionary (or journal), holding every dictionary entry of that key, and
// its shorter variant for the records of compressed dictionaries.
//
// The byte layout depends on the version text of the file that holds the
// record, classified on every Read and Write (exact comparisons, in order):
// newer when it ends with "CT1.02" or contains "7.01"; older when it ends
// with "CT1.01" or contains "7.00"; other for anything else. The owner sets
// the version after opening the file and before any Read or Write.
//
// Entry record bytes (little-endian, texts without NUL):
//   0   1       key length k (0..40)
//   1   40      key characters (k used, the rest written as 0)
//   41  4 | 1   item count N (1 byte in the older layout)
//   45 | 42     N items
//   end-2  2    0 (end mark)
// One item: headword (length byte + text), part of speech, morphology code,
// translation (length byte + text), extra byte, value text (16-bit length +
// text, then two 0 bytes), comment, extra text A (each length byte + text),
// the constants 0 and 1, extra code A, the constant 1, extra code B, extra
// text B (length byte + text), extra number (32-bit), 4 reserved bytes in
// the newer layout only, 7 reserved bytes (written as 0).
//
// Block record bytes (no key): record length with its end mark (2 bytes in
// the older layout, else 4), N (1 byte in the older layout, else 4), the
// items from the headword through extra text A, one 0 byte (end mark).
//
// Read parses the GetStoredLength() bytes at GetData(): whoever fills the
// block sets that length (the record file does). A record whose counts or
// lengths run past those bytes leaves the entry list empty and error 17.
// Write refuses (error 16, nothing built, the previous length kept) a record
// whose texts or count do not fit their length fields.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/RecordBuffer.h"
#include "engine/model/EntryListRef.h"

class CEntryRecord : public CRecordBuffer {
public:
  // An empty entry list of the language and kind.
  CEntryRecord(int32_t language, int32_t kind);
  ~CEntryRecord() override;

  uint8_t* GetData() override;
  // The record's list becomes the given list (shared).
  void SetEntries(const CLexEntryRef& entries) override;
  // The caller's handle shares the record's list.
  void GetEntries(CLexEntryRef& entries) override;
  uint32_t GetLength() override;
  void Clear() override;  // empties the entry list
  // The key text given by SetKey when the list is empty; otherwise the
  // first entry's headword with accents folded for the list's language and
  // upper-cased.
  CPoolString GetKey() override;
  void SetKey(const CPoolString& key) override;
  void Read() override;
  void Write() override;

  void SetVersion(const CPoolString& version) { m_version = version; }
  const CPoolString& GetVersion() const { return m_version; }

protected:
  enum class Layout { Newer, Older, Other };
  Layout Classify() const;
  // Orders the entries: German lists put every headword that is not all
  // capitals first, other languages every headword that begins with a
  // lower-case letter; both passes keep the list order.
  void OrderEntries();
  // The bytes of the record to write: `fixed`, plus itemFixed bytes and the
  // texts of every item (extra text B too when withExtraB). 0, with error
  // 16, when a text does not fit its length field, there are more than 255
  // items for a one-byte count, or the total is over `limit`.
  uint32_t MeasureRecord(uint32_t fixed, uint32_t itemFixed, bool byteCount, bool withExtraB,
                         uint64_t limit);
  // Ends a Read: error 17 when the bytes ran out; after any error the list
  // is emptied, else it is ordered.
  void FinishRead(bool bytesOk);

  CPoolString m_key;
  CTranslationRef m_entries;
  uint32_t m_length = 0;
  CPoolString m_version;
};

class CBlockEntryRecord : public CEntryRecord {
public:
  CBlockEntryRecord(int32_t language, int32_t kind);
  ~CBlockEntryRecord() override;

  void Read() override;
  void Write() override;
};
