// The reader of the read-only compressed dictionary files: "IDD" (entries,
// nibble-coded records) and "IID" (word forms, plain NUL-terminated
// records). Both files hold a sorted list of keys (1 to 40 characters) in a
// three-level index of a fixed fan-out K, each key pointing at one record,
// which the reader decodes into a record buffer and has it parse.
//
// File layout (little-endian):
//   0     16     version text: length byte (0..14), characters, NUL
//   16    4      N, the number of keys
//   20    42     description: length byte (0..41), characters
//   62    62     a text kept as it is
//   124   2      K, fan-out (1..255)
//   126   2      P, the number of level-2 pages (1..256)
//   128   4      S, size of the level-3 area
//   132   2      a value kept as it is
//   134   15     code table 1
//   149   15     code table 2
//   164   3000   abbreviation list ('|'-separated), NUL-terminated
//   3164  14K    level-1 table: K entries {counted key of up to 11
//                characters, at +12 a 16-bit value whose low byte is a page}
//   ...   16K*P  level-2 pages: K entries {counted key of up to 11
//                characters, at +12 the 32-bit offset of a level-3 block}
//   L3    S      level-3 blocks of K entries: (plain files: a 32-bit base B)
//                then per entry the length n (1..40), the count p of leading
//                characters shared with the previous key (a single blank
//                before the first entry of a block), the other n - p
//                characters, the record offset (plain: 16 bits added to B,
//                coded: 32 bits)
//   D=L3+S ...   records at D + offset. Coded: the decoded length L (one or
//                two bytes, 7 bits each, under a version text ending in
//                "CT1.01" or containing "7.00", else 4 bytes), then L
//                nibble-coded bytes whose last is the record's 0. Plain: the
//                bytes up to and including a NUL, at most 16,384.
// Nibble coding, high nibble first: n < 15 is byte n of code table 1; 15, m
// with m < 15 is byte m of code table 2; 15, 15, h, l is the byte h*16 + l.
//
// The ordinal of a position (i1, i2, i3) is (i1 * K + i2) * K + i3; the N
// keys have the ordinals 0 to N - 1 in key order and every other slot is
// padding, which no search or step of this reader ever answers.
//
// Nothing in the file is trusted: a header or level-1 table that does not
// fit the bytes gives error 3 at opening (and the message "Error reading "
// with the file name); a page, block or record that cannot be read or does
// not fit gives error 1, an impossible level-3 entry error 6. The caller
// reads the error word after each operation and clears it.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/RecordBuffer.h"

class CNamedFile;

// A position of the reader: level-1 entry, level-2 entry, level-3 entry.
struct CReaderPosition {
  uint16_t level1 = 0;
  uint16_t level2 = 0;
  uint16_t level3 = 0;
};

class CCompressedDictReader : public CEngineObject {
public:
  static constexpr uint8_t kPlainMode = 0;
  static constexpr uint8_t kCodedMode = 1;
  static constexpr uint32_t kHeaderSize = 3164;
  static constexpr uint32_t kMaxKey = 40;
  static constexpr uint32_t kPlainRecordLimit = 16384;

  // Opens the file (engine file area 0) and reads its header and level-1
  // table; the record buffer is not owned. An empty name opens nothing and
  // gives a reader without keys and without error.
  CCompressedDictReader(const CPoolString& fileName, CRecordBuffer* record, uint8_t mode);
  virtual ~CCompressedDictReader();
  CCompressedDictReader(const CCompressedDictReader&) = delete;
  CCompressedDictReader& operator=(const CCompressedDictReader&) = delete;

  // Whether the key is stored; the position is left where the search ended.
  bool Contains(const CPoolString& key);
  // Goes to the slot where the key is or would be and has the record buffer
  // parse that slot's record (its key set to the slot's key first).
  bool Seek(const CPoolString& key);
  // The first stored key greater (last smaller) than the key; empty when
  // there is none. No record is read.
  CPoolString KeyAfter(const CPoolString& key);
  CPoolString KeyBefore(const CPoolString& key);
  // The longest stored key that begins the text: its record is parsed and
  // its length given.
  bool FindLongestPrefix(const CPoolString& text, uint32_t& length);

  CReaderPosition GetPosition() const;
  // Goes to the position and parses its record.
  bool SetPosition(const CReaderPosition& position);
  // One key forward (back) from the position, which is updated, and parses
  // its record; false at the end (start) with the position unchanged.
  bool Next(CReaderPosition& position);
  bool Previous(CReaderPosition& position);

  uint32_t GetEntryCount() const { return m_count; }
  uint32_t GetOrdinal() const { return m_ordinal; }
  // The key of the ordinal; empty past the last key or when the page or
  // block cannot be read. The position does not change.
  CPoolString KeyAt(uint32_t ordinal);

  const CPoolString& GetFileName() const { return m_fileName; }
  // The header texts: version text, description, the abbreviation list.
  const CPoolString& GetVersion() const { return m_version; }
  const CPoolString& GetDescription() const { return m_description; }
  const CPoolString& GetAbbreviationList() const { return m_abbreviations; }
  uint32_t GetFanOut() const { return m_fanOut; }
  bool IsOpen() const { return m_file != nullptr; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  int32_t TakeError() {
    int32_t error = m_error;
    m_error = 0;
    return error;
  }

private:
  struct SBlockEntry {
    uint8_t length;
    char key[kMaxKey + 1];
    uint32_t record;
  };

  bool Open();
  void FailOpen();
  // The ordinal of the slot where the key is or would be; false when the
  // reader holds no keys or a page or block failed.
  bool Locate(const char* key, uint32_t length, uint32_t& ordinal);
  // Loads the page and block of the ordinal; false on a read error.
  bool LoadOrdinal(uint32_t ordinal);
  bool LoadPage(uint32_t page);
  bool LoadBlock(uint32_t offset);
  const SBlockEntry& EntryOf(uint32_t ordinal) const { return m_block[ordinal % m_fanOut]; }
  // Decodes and parses the record of the ordinal (loaded), which becomes the
  // position.
  bool ReadRecordAt(uint32_t ordinal);
  bool DecodeRecord(uint32_t offset);
  // Reads from the file through the windows: up to count bytes at the
  // offset, fewer at the end of the file; false when the file fails.
  bool ReadAt(uint64_t offset, uint8_t* bytes, uint32_t count, uint32_t& got);
  // The read buffer.
  void StartReading(uint64_t offset, uint64_t end);
  // The next byte from the read buffer, refilled when it is used up.
  bool ReadByte(uint8_t& byte) {
    if (m_bufferNext == m_bufferFill && !RefillBuffer())
      return false;
    byte = m_buffer[m_bufferNext++];
    return true;
  }
  bool ReadNibble(uint8_t& nibble) {
    if (m_lowNibbleNext) {
      nibble = m_nibbleByte & 15;
      m_lowNibbleNext = false;
      return true;
    }
    if (!ReadByte(m_nibbleByte))
      return false;
    nibble = m_nibbleByte >> 4;
    m_lowNibbleNext = true;
    return true;
  }
  // Reads the next bytes into the empty read buffer; false at the end of the
  // bytes that may be read (which sets m_pastEnd) or when the file fails.
  bool RefillBuffer();

  int32_t m_error = 0;
  CPoolString m_fileName;
  CNamedFile* m_file = nullptr;
  uint64_t m_fileSize = 0;
  CPoolString m_version;
  CPoolString m_description;
  uint8_t m_keptText[62] = {};
  uint16_t m_keptValue = 0;
  CPoolString m_abbreviations;
  uint32_t m_count = 0;
  static constexpr uint32_t kDefaultFanOut = 255;
  uint32_t m_fanOut = kDefaultFanOut;
  uint32_t m_pageCount = 0;
  uint32_t m_level3Size = 0;
  uint8_t m_codeTable1[15] = {};
  uint8_t m_codeTable2[15] = {};
  uint64_t m_pagesStart = 0;
  uint64_t m_level3Start = 0;
  uint64_t m_recordsStart = 0;
  uint8_t m_level1[14 * 255] = {};
  uint8_t m_page[16 * 255] = {};
  uint32_t m_pageNumber = 0xFF;
  bool m_pageLoaded = false;
  SBlockEntry m_block[255] = {};
  uint32_t m_blockOffset = 0xFFFFFFFFu;
  bool m_blockLoaded = false;
  uint32_t m_ordinal = 0;
  // The read buffer: 512 bytes from the file, its fill, the next byte, the
  // file offset after it and the end of the bytes that may be read.
  uint8_t m_buffer[512] = {};
  // Windows on the file: the last pieces read, kept so that the blocks and
  // records a look-up meets again are read without asking the file. Each
  // window holds kWindowSize bytes from an offset that is a multiple of it.
  static constexpr uint32_t kWindowSize = 16384;
  static constexpr uint32_t kWindowCount = 8;
  struct SWindow {
    uint8_t* bytes = nullptr;
    uint64_t start = 0;
    uint32_t fill = 0;
    uint32_t lastUse = 0;
  };
  SWindow m_windows[kWindowCount];
  uint32_t m_windowClock = 0;
  uint32_t m_bufferFill = 0;
  uint32_t m_bufferNext = 0;
  uint64_t m_readOffset = 0;
  uint64_t m_readEnd = 0;
  bool m_pastEnd = false;
  uint8_t m_nibbleByte = 0;
  bool m_lowNibbleNext = false;
  CRecordBuffer* m_record;
  uint8_t m_mode;
};
