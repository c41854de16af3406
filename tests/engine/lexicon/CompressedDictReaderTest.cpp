#include "engine/lexicon/CompressedDictReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/LexiconErrors.h"
#include "tests/engine/lexicon/DictFileTestTree.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the key and the decoded bytes of the record last read.
class CRawRecord : public CRecordBuffer {
public:
  uint8_t* GetData() override { return m_data; }
  void SetKey(const CPoolString& key) override { key_ = key.GetText(); }
  void Read() override { bytes = std::string(reinterpret_cast<char*>(m_data), m_stored); }
  std::string key_;
  std::string bytes;
};

void Add(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes)
    out.push_back(static_cast<uint8_t>(b));
}
void Add32(Bytes& out, uint32_t v) {
  Add(out, {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}
void AddText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}
// A counted separator in a level-1 (14 bytes) or level-2 (16 bytes) entry.
void AddSeparator(Bytes& out, const std::string& key, uint32_t value, bool level2) {
  size_t start = out.size();
  out.push_back(static_cast<uint8_t>(key.size()));
  AddText(out, key);
  out.resize(start + 12, 0);
  if (level2) {
    Add32(out, value);
  } else {
    Add(out, {int(value & 0xFF), int(value >> 8)});
  }
}

// The 3164-byte header.
Bytes Header(const std::string& version, uint32_t n, uint32_t k, uint32_t pages, uint32_t s,
             const std::string& table1, const std::string& table2,
             const std::string& abbreviations = "") {
  Bytes h(3164, 0);
  h[0] = static_cast<uint8_t>(version.size());
  std::memcpy(h.data() + 1, version.data(), version.size());
  for (int i = 0; i < 4; ++i)
    h[16 + i] = static_cast<uint8_t>(n >> (8 * i));
  const std::string description = "Test dictionary";
  h[20] = static_cast<uint8_t>(description.size());
  std::memcpy(h.data() + 21, description.data(), description.size());
  h[124] = static_cast<uint8_t>(k);
  h[126] = static_cast<uint8_t>(pages);
  for (int i = 0; i < 4; ++i)
    h[128 + i] = static_cast<uint8_t>(s >> (8 * i));
  std::memcpy(h.data() + 134, table1.data(), 15);
  std::memcpy(h.data() + 149, table2.data(), 15);
  std::memcpy(h.data() + 164, abbreviations.data(), abbreviations.size());
  return h;
}

const std::string kTable1 = std::string("\0xyz", 4) + "abcdefghijk";  // 15 bytes
const std::string kTable2 = "PQRSTUVWXYZ0123";

// K = 2, five keys B BA C D E over two pages; blocks {B, BA} {C, D} {E, E}.
// Coded records, each given as its stored bytes (length field included).
Bytes CodedK2(const std::string& version, const std::vector<Bytes>& records) {
  std::vector<uint32_t> at;
  uint32_t offset = 0;
  for (const Bytes& r : records) {
    at.push_back(offset);
    offset += static_cast<uint32_t>(r.size());
  }
  Bytes level3;
  Add(level3, {1, 0, 'B'});
  Add32(level3, at[0]);
  Add(level3, {2, 1, 'A'});
  Add32(level3, at[1]);
  Add(level3, {1, 0, 'C'});  // block 1 at 14
  Add32(level3, at[2]);
  Add(level3, {1, 0, 'D'});
  Add32(level3, at[3]);
  Add(level3, {1, 0, 'E'});  // block 2 at 28
  Add32(level3, at[4]);
  Add(level3, {1, 1});  // padding: E again
  Add32(level3, at[4]);
  Bytes file = Header(version, 5, 2, 2, static_cast<uint32_t>(level3.size()), kTable1, kTable2,
                      "abbr.|etc.");
  AddSeparator(file, "B", 0, false);
  AddSeparator(file, "E", 1, false);
  AddSeparator(file, "B", 0, true);
  AddSeparator(file, "C", 14, true);
  AddSeparator(file, "E", 28, true);
  AddSeparator(file, std::string(11, '\xFF'), 28, true);
  file.insert(file.end(), level3.begin(), level3.end());
  for (const Bytes& r : records)
    file.insert(file.end(), r.begin(), r.end());
  return file;
}

// The coded records of CodedK2 under a 4-byte length: "z", "S", "A" (a
// literal), "" and "xy", each with its 0.
std::vector<Bytes> NewerRecords() {
  return {{2, 0, 0, 0, 0x30},
          {2, 0, 0, 0, 0xF3, 0x00},
          {2, 0, 0, 0, 0xFF, 0x41, 0x00},
          {1, 0, 0, 0, 0x00},
          {3, 0, 0, 0, 0x12, 0x00}};
}

// The same keys in plain mode: a 32-bit base per block, 16-bit offsets.
Bytes PlainK2() {
  const std::vector<std::string> records = {"b", "ba", "c", "d", "e"};
  std::vector<uint32_t> at;
  uint32_t offset = 0;
  for (const std::string& r : records) {
    at.push_back(offset);
    offset += static_cast<uint32_t>(r.size() + 1);
  }
  Bytes level3;
  Add32(level3, at[0]);
  Add(level3, {1, 0, 'B', 0, 0, 2, 1, 'A', int(at[1] - at[0]), 0});
  Add32(level3, at[2]);  // block 1 at 14
  Add(level3, {1, 0, 'C', 0, 0, 1, 0, 'D', int(at[3] - at[2]), 0});
  Add32(level3, at[4]);  // block 2 at 28
  Add(level3, {1, 0, 'E', 0, 0, 1, 1, 0, 0});
  Bytes file = Header("CT1.02", 5, 2, 2, static_cast<uint32_t>(level3.size()), kTable1, kTable2);
  AddSeparator(file, "B", 0, false);
  AddSeparator(file, "E", 1, false);
  AddSeparator(file, "B", 0, true);
  AddSeparator(file, "C", 14, true);
  AddSeparator(file, "E", 28, true);
  AddSeparator(file, std::string(11, '\xFF'), 28, true);
  file.insert(file.end(), level3.begin(), level3.end());
  for (const std::string& r : records) {
    AddText(file, r);
    file.push_back(0);
  }
  return file;
}

// K = 3, ten keys over two pages; block 2 begins with a 12-character key
// that shares its first 11 characters with the last key of block 1.
const std::vector<std::string> kK3Keys = {"A", "B", "C", "D", "E", "FGHIJKLMNOPA", "FGHIJKLMNOPC",
                                          "G", "H", "I"};
Bytes CodedK3() {
  Bytes level3;
  std::vector<uint32_t> blocks;
  for (size_t b = 0; b < 4; ++b) {
    blocks.push_back(static_cast<uint32_t>(level3.size()));
    std::string previous = " ";
    for (size_t j = 0; j < 3; ++j) {
      size_t i = std::min<size_t>(b * 3 + j, kK3Keys.size() - 1);
      const std::string& key = kK3Keys[i];
      size_t p = 0;
      while (p < key.size() && p < previous.size() && key[p] == previous[p])
        ++p;
      Add(level3, {int(key.size()), int(p)});
      AddText(level3, key.substr(p));
      Add32(level3, static_cast<uint32_t>(2 * i));  // record i: nibble i + 1, then 0
      previous = key;
    }
  }
  Bytes file = Header("CT1.01", 10, 3, 2, static_cast<uint32_t>(level3.size()), kTable1, kTable2);
  AddSeparator(file, "A", 0, false);
  AddSeparator(file, "I", 1, false);
  AddSeparator(file, std::string(11, '\xFF'), 1, false);
  AddSeparator(file, "A", blocks[0], true);
  AddSeparator(file, "D", blocks[1], true);
  AddSeparator(file, "FGHIJKLMNOP", blocks[2], true);
  AddSeparator(file, "I", blocks[3], true);
  AddSeparator(file, std::string(11, '\xFF'), blocks[3], true);
  AddSeparator(file, std::string(11, '\xFF'), blocks[3], true);
  file.insert(file.end(), level3.begin(), level3.end());
  // Record i: the one-byte length 2, then the nibbles i + 1 and 0.
  for (size_t i = 0; i < kK3Keys.size(); ++i)
    Add(file, {2, int((i + 1) << 4)});
  return file;
}

class CompressedDictReaderTest : public DictFileTestTree {
protected:
  std::string Key(CCompressedDictReader& reader, uint32_t ordinal) {
    return reader.KeyAt(ordinal).GetText();
  }
};

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.push_back(text);
}

}  // namespace

TEST_F(CompressedDictReaderTest, CodedRecordsDecodeThroughBothTablesAndLiterals) {
  PutData("EN.IDD", CodedK2("CT1.02", NewerRecords()));
  CRawRecord record;
  CCompressedDictReader reader("EN.IDD", &record, CCompressedDictReader::kCodedMode);
  ASSERT_EQ(reader.GetError(), 0);
  EXPECT_EQ(reader.GetEntryCount(), 5u);
  EXPECT_STREQ(reader.GetVersion().GetText(), "CT1.02");
  EXPECT_STREQ(reader.GetDescription().GetText(), "Test dictionary");
  EXPECT_STREQ(reader.GetAbbreviationList().GetText(), "abbr.|etc.");
  struct Case {
    const char* key;
    std::string bytes;
  };
  for (const Case& c : {Case{"B", std::string("z\0", 2)}, Case{"BA", std::string("S\0", 2)},
                        Case{"C", std::string("A\0", 2)}, Case{"D", std::string("\0", 1)},
                        Case{"E", std::string("xy\0", 3)}}) {
    EXPECT_TRUE(reader.Contains(c.key)) << c.key;
    ASSERT_TRUE(reader.Seek(c.key)) << c.key;
    EXPECT_EQ(record.key_, c.key);
    EXPECT_EQ(record.bytes, c.bytes) << c.key;
  }
  EXPECT_EQ(reader.GetError(), 0);
}

TEST_F(CompressedDictReaderTest, SearchesAndStepsAcrossBlocksAndPages) {
  for (bool coded : {true, false}) {
    PutData("EN.IDD", coded ? CodedK2("CT1.02", NewerRecords()) : PlainK2());
    CRawRecord record;
    CCompressedDictReader reader(
        "EN.IDD", &record,
        coded ? CCompressedDictReader::kCodedMode : CCompressedDictReader::kPlainMode);
    ASSERT_EQ(reader.GetError(), 0);
    // Smaller than every key: page 0, block 0, absent; the first key after.
    EXPECT_FALSE(reader.Contains("A"));
    EXPECT_EQ(reader.GetOrdinal(), 0u);
    EXPECT_STREQ(reader.KeyAfter("A").GetText(), "B");
    EXPECT_STREQ(reader.KeyBefore("A").GetText(), "");
    // Equal to the last key.
    EXPECT_STREQ(reader.KeyAfter("E").GetText(), "");
    EXPECT_STREQ(reader.KeyBefore("E").GetText(), "D");
    // Between blocks, between pages, past the end (never the padding).
    EXPECT_STREQ(reader.KeyAfter("BB").GetText(), "C");
    EXPECT_STREQ(reader.KeyBefore("BB").GetText(), "BA");
    EXPECT_STREQ(reader.KeyAfter("DA").GetText(), "E");
    EXPECT_FALSE(reader.Contains("F"));
    EXPECT_EQ(reader.GetOrdinal(), 4u);
    EXPECT_STREQ(reader.KeyBefore("F").GetText(), "E");
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < 6; ++i)
      keys.push_back(Key(reader, i));
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "BA", "C", "D", "E", ""}));

    ASSERT_TRUE(reader.Seek("B"));
    CReaderPosition position = reader.GetPosition();
    std::vector<std::string> walked = {record.key_};
    while (reader.Next(position))
      walked.push_back(record.key_);
    EXPECT_EQ(walked, (std::vector<std::string>{"B", "BA", "C", "D", "E"}));
    EXPECT_EQ(position.level1, 1);
    EXPECT_EQ(position.level2, 0);
    EXPECT_EQ(position.level3, 0);
    walked.clear();
    while (reader.Previous(position))
      walked.push_back(record.key_);
    EXPECT_EQ(walked, (std::vector<std::string>{"D", "C", "BA", "B"}));
    EXPECT_EQ(reader.GetOrdinal(), 0u);
    EXPECT_EQ(reader.GetError(), 0) << coded;

    if (!coded) {
      ASSERT_TRUE(reader.Seek("D"));
      EXPECT_EQ(record.bytes, std::string("d\0", 2));
    }
  }
}

TEST_F(CompressedDictReaderTest, OlderVersionsTakeAOneOrTwoByteLength) {
  // 0x85 0x02: 5 + 2 * 128 = 261 bytes, 260 times nibble 1 ('x') and a 0.
  Bytes longRecord = {0x85, 0x02};
  longRecord.insert(longRecord.end(), 130, 0x11);
  longRecord.push_back(0x00);
  std::vector<Bytes> records = {
      {2, 0x30}, {2, 0xF3, 0x00}, {2, 0xFF, 0x41, 0x00}, {1, 0x00}, longRecord};
  PutData("EN.IDD", CodedK2("CT1.01", records));
  CRawRecord record;
  CCompressedDictReader reader("EN.IDD", &record, CCompressedDictReader::kCodedMode);
  ASSERT_EQ(reader.GetError(), 0);
  ASSERT_TRUE(reader.Seek("C"));
  EXPECT_EQ(record.bytes, std::string("A\0", 2));
  ASSERT_TRUE(reader.Seek("E"));
  EXPECT_EQ(record.bytes, std::string(260, 'x') + std::string(1, '\0'));
}

TEST_F(CompressedDictReaderTest, ALongKeyBeforeItsBlocksFirstKeyEndsInTheBlockBefore) {
  Bytes file = CodedK3();
  PutData("EN.IDD", file);
  CRawRecord record;
  CCompressedDictReader reader("EN.IDD", &record, CCompressedDictReader::kCodedMode);
  ASSERT_EQ(reader.GetError(), 0);
  EXPECT_FALSE(reader.Contains("FGHIJKLMNOPB"));
  EXPECT_EQ(reader.GetOrdinal(), 5u);
  EXPECT_STREQ(reader.KeyAfter("FGHIJKLMNOPB").GetText(), "FGHIJKLMNOPC");
  EXPECT_STREQ(reader.KeyBefore("FGHIJKLMNOPB").GetText(), "FGHIJKLMNOPA");
  ASSERT_TRUE(reader.Seek("FGHIJKLMNOPB"));
  EXPECT_EQ(record.key_, "FGHIJKLMNOPA");
  for (size_t i = 0; i < kK3Keys.size(); ++i) {
    ASSERT_TRUE(reader.Seek(kK3Keys[i].c_str())) << i;
    EXPECT_EQ(record.key_, kK3Keys[i]);
    EXPECT_EQ(record.bytes, std::string(1, kTable1[i + 1]) + std::string(1, '\0')) << i;
    EXPECT_EQ(reader.GetOrdinal(), i);
  }
  CReaderPosition position = reader.GetPosition();
  EXPECT_EQ(position.level1, 1);
  EXPECT_EQ(position.level2, 0);
  EXPECT_EQ(position.level3, 0);
  EXPECT_FALSE(reader.Next(position));
  EXPECT_EQ(Key(reader, 9), "I");
  EXPECT_EQ(Key(reader, 10), "");
}

TEST_F(CompressedDictReaderTest, KeyAtSplitsTheOrdinalByTheFanOut) {
  std::string source = "%fanout\t10\n";
  std::vector<std::string> keys;
  for (int i = 0; i < 130; ++i) {
    char word[8];
    std::snprintf(word, sizeof word, "w%03d", i);
    source += std::string(word) + "\tNoun\t0\tt\n";
    keys.push_back(CPoolString(word).Upper().GetText());
  }
  BuildDictionary("EN", source);
  CRawRecord record;
  CCompressedDictReader reader("EN.IDD", &record, CCompressedDictReader::kCodedMode);
  ASSERT_EQ(reader.GetError(), 0);
  ASSERT_EQ(reader.GetFanOut(), 10u);
  EXPECT_EQ(Key(reader, 123), keys[123]);
  EXPECT_TRUE(reader.Contains(keys[123].c_str()));
  CReaderPosition position = reader.GetPosition();
  EXPECT_EQ(position.level1, 1);
  EXPECT_EQ(position.level2, 2);
  EXPECT_EQ(position.level3, 3);
  EXPECT_EQ(Key(reader, 129), keys[129]);
  EXPECT_EQ(Key(reader, 130), "");
  EXPECT_EQ(Key(reader, 0xFFFFFFFFu), "");
}

TEST_F(CompressedDictReaderTest, FindLongestPrefixFindsShortKeysBelowTheText) {
  BuildDictionary("EN", "ab\tNoun\t0\tx\naba\tNoun\t0\ty\nabcdef\tNoun\t0\tz\nb\tNoun\t0\tw\n");
  CRawRecord record;
  CCompressedDictReader reader("EN.IDD", &record, CCompressedDictReader::kCodedMode);
  struct Case {
    const char* text;
    bool found;
    uint32_t length;
  };
  for (auto [text, found, length] :
       {Case{"ABCD", true, 2}, Case{"ABAB", true, 3}, Case{"ABCDEFG", true, 6}, Case{"AB", true, 2},
        Case{"A", false, 0}, Case{"BZ", true, 1}, Case{"", false, 0}, Case{"C", false, 0}}) {
    uint32_t got = 0;
    EXPECT_EQ(reader.FindLongestPrefix(text, got), found) << text;
    if (found) {
      EXPECT_EQ(got, length) << text;
    }
  }
}

TEST_F(CompressedDictReaderTest, AnEmptyNameHoldsNoKeys) {
  CRawRecord record;
  CCompressedDictReader reader("", &record, CCompressedDictReader::kCodedMode);
  EXPECT_EQ(reader.GetError(), 0);
  EXPECT_EQ(reader.GetEntryCount(), 0u);
  EXPECT_EQ(reader.GetFanOut(), 255u);
  EXPECT_FALSE(reader.Contains("A"));
  EXPECT_FALSE(reader.Seek("A"));
  EXPECT_STREQ(reader.KeyAt(0).GetText(), "");
  CReaderPosition position;
  EXPECT_FALSE(reader.Next(position));
}

TEST_F(CompressedDictReaderTest, AFileThatWillNotOpenReportsItsName) {
  g_messages.clear();
  MessageHandler previous = SetMessageHandler(Collect);
  CRawRecord record;
  CCompressedDictReader reader("NONE.IDD", &record, CCompressedDictReader::kCodedMode);
  SetMessageHandler(previous);
  EXPECT_EQ(reader.GetError(), kcdr::kOpenFailed);
  EXPECT_EQ(reader.GetEntryCount(), 0u);
  EXPECT_EQ(g_messages, std::vector<std::string>{"Error reading NONE.IDD"});
}

// A header of zeros says fan-out 0: the file is refused and the reader
// keeps the fan-out of a reader without file, which positions divide by.
TEST_F(CompressedDictReaderTest, AFanOutOfZeroIsRefusedAndNotKept) {
  PutData("ZERO.IDD", Bytes(CCompressedDictReader::kHeaderSize, 0));
  CRawRecord record;
  CCompressedDictReader reader("ZERO.IDD", &record, CCompressedDictReader::kCodedMode);
  EXPECT_EQ(reader.GetError(), kcdr::kOpenFailed);
  EXPECT_EQ(reader.GetFanOut(), 255u);
  const CReaderPosition position = reader.GetPosition();
  EXPECT_EQ(position.level1 + position.level2 + position.level3, 0);
  CReaderPosition next;
  EXPECT_FALSE(reader.Next(next));
  EXPECT_FALSE(reader.Seek("A"));
}

TEST_F(CompressedDictReaderTest, APlainRecordEndsWithinSixteenKilobytes) {
  // K = 1, the one key "A" whose record is the given bytes.
  auto file = [](const std::string& record) {
    Bytes level3;
    Add32(level3, 0);
    Add(level3, {1, 0, 'A', 0, 0});
    Bytes out = Header("CT1.02", 1, 1, 1, static_cast<uint32_t>(level3.size()), kTable1, kTable2);
    AddSeparator(out, "A", 0, false);
    AddSeparator(out, "A", 0, true);
    out.insert(out.end(), level3.begin(), level3.end());
    AddText(out, record);
    return out;
  };
  struct Case {
    std::string record;
    bool read;
    int32_t error;
  };
  for (const auto& [bytes, read, error] :
       {Case{std::string(16383, 'x') + std::string(1, '\0'), true, 0},
        Case{std::string(16384, 'x') + std::string(1, '\0'), false, kcdr::kReadFailed},
        Case{std::string(17000, 'x'), false, kcdr::kReadFailed},
        Case{std::string(10, 'x'), false, kcdr::kReadFailed}}) {
    PutData("EN.IID", file(bytes));
    CRawRecord record;
    CCompressedDictReader reader("EN.IID", &record, CCompressedDictReader::kPlainMode);
    ASSERT_EQ(reader.GetError(), 0);
    EXPECT_EQ(reader.Seek("A"), read) << bytes.size();
    EXPECT_EQ(reader.GetError(), error) << bytes.size();
    if (read) {
      EXPECT_EQ(record.bytes.size(), 16384u);
    }
  }
}
