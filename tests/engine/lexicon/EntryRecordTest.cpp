#include "engine/lexicon/EntryRecord.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/DictEntryRecord.h"
#include "platform/FileSystemRoot.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct SEntry {
  const char* headword;
  uint8_t pos = 1;
  uint8_t morphology = 0;
  const char* translation = "t";
  uint8_t extraByte = 0;
  const char* values = "";
  const char* comment = "";
  const char* extraA = "";
  char codeA = ' ';
  char codeB = ' ';
  const char* extraB = "";
  uint32_t number = 0;
};

CDictEntryRef MakeEntry(const SEntry& e) {
  CDictEntryRef entry;
  entry.CreateFull(e.headword, e.pos, e.morphology, CFeatureSet(), CAttrBitSet(), e.translation,
                   e.comment, e.extraA);
  entry.EditValueList().FromText(e.values);
  entry.SetKindByte(e.extraByte);
  entry.SetSenseChar1(e.codeA);
  entry.SetSenseChar2(e.codeB);
  entry.SetSenseText(e.extraB);
  entry.SetSenseNumber2(static_cast<int32_t>(e.number));
  return entry;
}

void SetEntries(CEntryRecord& record, int32_t language, std::initializer_list<SEntry> entries) {
  CTranslationRef list(1, language, kLanguageNone);
  for (const SEntry& e : entries)
    list.AddEntry(MakeEntry(e));
  record.SetEntries(list);
}

Bytes Written(CEntryRecord& record) {
  return Bytes(record.GetData(), record.GetData() + record.GetLength());
}

void Load(CEntryRecord& record, const Bytes& bytes) {
  uint8_t* data = record.Reserve(static_cast<uint32_t>(bytes.size()));
  ASSERT_NE(data, nullptr);
  if (!bytes.empty())
    std::memcpy(data, bytes.data(), bytes.size());
  record.SetStoredLength(static_cast<uint32_t>(bytes.size()));
}

// Reads the bytes as stored under the version.
void ReadFrom(CEntryRecord& record, const char* version, const Bytes& bytes) {
  record.SetVersion(version);
  Load(record, bytes);
  record.Read();
}

CTranslationRef EntriesOf(CEntryRecord& record) {
  CTranslationRef list;
  record.GetEntries(list);
  return list;
}

std::vector<std::string> Headwords(CEntryRecord& record) {
  CTranslationRef list = EntriesOf(record);
  std::vector<std::string> words;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    words.push_back(list.GetEntry(i).GetSecondText().GetText());
  return words;
}

void Append(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes)
    out.push_back(static_cast<uint8_t>(b));
}
void AppendText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}
void AppendCounted(Bytes& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  AppendText(out, text);
}
void AppendKey(Bytes& out, const std::string& key) {
  AppendCounted(out, key);
  out.insert(out.end(), 40 - key.size(), 0);
}

// One item as the entry record stores it; `tail` = the reserved bytes after
// the extra number (11 newer, 7 otherwise).
void AppendItem(Bytes& out, const SEntry& e, int tail) {
  AppendCounted(out, e.headword);
  Append(out, {e.pos, e.morphology});
  AppendCounted(out, e.translation);
  Append(out, {e.extraByte});
  std::string values = e.values;
  Append(out, {int(values.size() & 0xFF), int(values.size() >> 8)});
  AppendText(out, values);
  Append(out, {0, 0});
  AppendCounted(out, e.comment);
  AppendCounted(out, e.extraA);
  Append(out, {0, 1, static_cast<uint8_t>(e.codeA), 1, static_cast<uint8_t>(e.codeB)});
  AppendCounted(out, e.extraB);
  Append(out, {int(e.number & 0xFF), int((e.number >> 8) & 0xFF), int((e.number >> 16) & 0xFF),
               int(e.number >> 24)});
  out.insert(out.end(), tail, 0);
}

const SEntry kCasa{"casa", 1, 2, "house", 5, "+Feminine", "c", "", 3, -2, "xb", 0x01020304};

TEST(CEntryRecord, WritesTheBytesOfEachLayoutVersion) {
  struct Case {
    const char* version;
    bool wideCount;
    int tail;
  };
  for (auto [version, wideCount, tail] : {Case{"Dravenlok Dictionary Ver. CT1.02", true, 11},
                                          {"X 7.01 Y", true, 11},
                                          {"Dravenlok Dictionary Ver. CT1.01", false, 7},
                                          {"7.00", false, 7},
                                          {"", true, 7},
                                          {"Dravenlok Dictionary Ver. CT1.03", true, 7},
                                          {"CT1.02 ", true, 7}}) {
    Bytes expected;
    AppendKey(expected, "CASA");
    if (wideCount)
      Append(expected, {1, 0, 0, 0});
    else
      Append(expected, {1});
    AppendItem(expected, kCasa, tail);
    Append(expected, {0, 0});

    CEntryRecord record(kLanguageSpanish, 1);
    record.SetVersion(version);
    SetEntries(record, kLanguageSpanish, {kCasa});
    record.Write();
    ASSERT_EQ(record.GetError(), 0) << version;
    EXPECT_EQ(Written(record), expected) << version;

    // Read back from the bytes of the test.
    CEntryRecord reader(kLanguageSpanish, 1);
    ReadFrom(reader, version, expected);
    ASSERT_EQ(reader.GetError(), 0) << version;
    CTranslationRef list = EntriesOf(reader);
    ASSERT_EQ(list.GetCount(), 1u) << version;
    const CDictEntryRef& e = list.GetEntry(0);
    EXPECT_STREQ(e.GetFirstText().GetText(), "casa");
    EXPECT_STREQ(e.GetSecondText().GetText(), "casa");
    EXPECT_EQ(e.GetPartOfSpeech(), 1);
    EXPECT_EQ(e.GetFirstFlag(), 2);
    EXPECT_STREQ(e.GetBaseText().GetText(), "house");
    EXPECT_EQ(e.GetKindByte(), 5);
    EXPECT_STREQ(e.GetNamedValues().ToText().GetText(), "+Feminine");
    EXPECT_EQ(e.GetAttributes().GetMask(), 0x1000u);  // the noun attribute Feminine
    EXPECT_STREQ(e.GetNote().GetText(), "c");
    EXPECT_TRUE(e.GetLabel().IsEmpty());
    EXPECT_EQ(e.GetSenseChar1(), 3);
    EXPECT_EQ(e.GetSenseChar2(), -2);
    EXPECT_STREQ(e.GetSenseText().GetText(), "xb");
    EXPECT_EQ(static_cast<uint32_t>(e.GetSenseNumber2()), 0x01020304u);
    EXPECT_STREQ(reader.GetKey().GetText(), "CASA");
  }
}

TEST(CEntryRecord, ReadDropsStarEntriesCutsNotesAndOrdersLowerCaseFirst) {
  Bytes bytes;
  AppendKey(bytes, "MARCH");
  Append(bytes, {4});
  AppendItem(bytes, SEntry{"March", 1, 0, "marzo"}, 7);
  AppendItem(bytes, SEntry{"march", 3, 0, "tree [a note]"}, 7);
  AppendItem(bytes, SEntry{"march", 1, 0, "*  "}, 7);
  AppendItem(bytes, SEntry{"march", 1, 0, ""}, 7);
  Append(bytes, {0, 0});

  CEntryRecord record(kLanguageEnglish, 1);
  ReadFrom(record, "CT1.01", bytes);
  ASSERT_EQ(record.GetError(), 0);
  EXPECT_EQ(Headwords(record), (std::vector<std::string>{"march", "march", "March"}));
  CTranslationRef list = EntriesOf(record);
  EXPECT_STREQ(list.GetEntry(0).GetBaseText().GetText(), "tree ");
  EXPECT_STREQ(list.GetEntry(1).GetBaseText().GetText(), " ");
  EXPECT_STREQ(list.GetEntry(2).GetBaseText().GetText(), "marzo");
}

TEST(CEntryRecord, GermanAllCapitalsComeLast) {
  CEntryRecord record(kLanguageGerman, 1);
  record.SetVersion("CT1.02");
  SetEntries(record, kLanguageGerman, {{"NATO"}, {"Nato"}, {"nato"}});
  record.Write();
  record.Read();
  EXPECT_EQ(Headwords(record), (std::vector<std::string>{"Nato", "nato", "NATO"}));
}

TEST(CEntryRecord, RecordWithoutItemsReadsAsTheKey) {
  Bytes bytes;
  AppendKey(bytes, "HOLA");
  Append(bytes, {0, 0, 0, 0, 0, 0});
  CEntryRecord record(kLanguageSpanish, 1);
  ReadFrom(record, "", bytes);
  ASSERT_EQ(record.GetError(), 0);
  CTranslationRef list = EntriesOf(record);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_STREQ(list.GetEntry(0).GetSecondText().GetText(), "HOLA");
  EXPECT_STREQ(list.GetEntry(0).GetBaseText().GetText(), " ");
  EXPECT_EQ(list.GetEntry(0).GetPartOfSpeech(), 17);
}

TEST(CEntryRecord, KeyIsTheFoldedHeadwordOrTheKeySet) {
  CEntryRecord record(kLanguageGerman, 1);
  record.SetKey("LAST SET");
  EXPECT_STREQ(record.GetKey().GetText(), "LAST SET");
  SetEntries(record, kLanguageGerman,
             {{"\xFC"
               "ber"}});
  EXPECT_STREQ(record.GetKey().GetText(), "UEBER");
  CEntryRecord spanish(kLanguageSpanish, 1);
  SetEntries(spanish, kLanguageSpanish,
             {{"ma\xF1"
               "ana"}});
  EXPECT_STREQ(spanish.GetKey().GetText(), "MANANA");
}

TEST(CEntryRecord, RecordWhoseLengthsRunPastItsBytesIsRefused) {
  CEntryRecord writer(kLanguageSpanish, 1);
  writer.SetVersion("CT1.02");
  SetEntries(writer, kLanguageSpanish, {kCasa, {"perro", 1, 0, "dog"}});
  writer.Write();
  Bytes whole = Written(writer);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    CEntryRecord record(kLanguageSpanish, 1);
    record.SetVersion("CT1.02");
    Load(record, Bytes(whole.begin(), whole.begin() + cut));
    record.Reserve(0);  // a larger block than the stored bytes stays
    record.Read();
    EXPECT_EQ(record.GetError(), kRecordMalformed) << cut;
    EXPECT_TRUE(Headwords(record).empty()) << cut;
  }
  // A length byte pointing far past the end.
  Bytes bad = whole;
  bad[45] = 200;
  CEntryRecord record(kLanguageSpanish, 1);
  ReadFrom(record, "CT1.02", bad);
  EXPECT_EQ(record.GetError(), kRecordMalformed);
}

TEST(CEntryRecord, TextsOrCountsTooLongForTheirFieldsAreRefused) {
  std::string longText(256, 'x');
  CEntryRecord record(kLanguageSpanish, 1);
  record.SetVersion("CT1.02");
  SetEntries(record, kLanguageSpanish, {kCasa});
  record.Write();
  const uint32_t length = record.GetLength();
  SetEntries(record, kLanguageSpanish, {{"casa", 1, 0, longText.c_str()}});
  record.Write();
  EXPECT_EQ(record.GetError(), kRecordTooLong);
  EXPECT_EQ(record.GetLength(), length);

  CEntryRecord older(kLanguageSpanish, 1);
  older.SetVersion("CT1.01");
  CTranslationRef list(1, kLanguageSpanish, kLanguageNone);
  for (int i = 0; i < 256; ++i)
    list.AddEntry(MakeEntry({"a"}));
  older.SetEntries(list);
  older.Write();
  EXPECT_EQ(older.GetError(), kRecordTooLong);
  older.ClearError();
  older.SetVersion("CT1.02");
  older.Write();
  EXPECT_EQ(older.GetError(), 0);
}

TEST(CBlockEntryRecord, WritesAndReadsTheBlockLayout) {
  struct Case {
    const char* version;
    bool older;
  };
  for (auto [version, older] : {Case{"CT1.01", true}, {"CT1.02", false}, {"", false}}) {
    Bytes item;
    AppendCounted(item, "casa");
    Append(item, {1, 2});
    AppendCounted(item, "house");
    Append(item, {5, 9, 0});
    AppendText(item, "+Feminine");
    Append(item, {0, 0});
    AppendCounted(item, "c");
    AppendCounted(item, "");
    Bytes expected;
    uint32_t total = static_cast<uint32_t>((older ? 3 : 8) + item.size() + 1);
    if (older)
      Append(expected, {int(total), 0, 1});
    else
      Append(expected, {int(total), 0, 0, 0, 1, 0, 0, 0});
    expected.insert(expected.end(), item.begin(), item.end());
    Append(expected, {0});

    CBlockEntryRecord record(kLanguageSpanish, 1);
    record.SetVersion(version);
    SetEntries(record, kLanguageSpanish, {kCasa});
    record.Write();
    ASSERT_EQ(record.GetError(), 0);
    EXPECT_EQ(Written(record), expected) << version;

    CBlockEntryRecord reader(kLanguageSpanish, 1);
    ReadFrom(reader, version, expected);
    ASSERT_EQ(reader.GetError(), 0);
    CTranslationRef list = EntriesOf(reader);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_STREQ(list.GetEntry(0).GetBaseText().GetText(), "house");
    EXPECT_EQ(list.GetEntry(0).GetAttributes().GetMask(), 0x1000u);
    EXPECT_STREQ(list.GetEntry(0).GetNote().GetText(), "c");
  }
  // No items: one entry "???".
  CBlockEntryRecord empty(kLanguageSpanish, 1);
  ReadFrom(empty, "", Bytes{9, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Headwords(empty), std::vector<std::string>{"???"});
}

TEST(PutCountedString, ClipsToTheField) {
  uint8_t field[41] = {};
  EXPECT_EQ(PutCountedString(std::string(50, 'a').c_str(), field, 41), 41u);
  EXPECT_EQ(field[0], 40);
  EXPECT_EQ(field[40], 'a');
  EXPECT_EQ(PutCountedString("abc", field, 41), 4u);
  EXPECT_EQ(field[0], 3);
}

TEST(CEntryRecord, StoredInARecordFileReadsBackWhole) {
  std::string pattern = (fs::temp_directory_path() / "kentryXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  SetFileSystemRoot(pattern.c_str());
  {
    CHeaderFieldList fields;
    fields.Append(CHeaderField(kHeaderVersion, "version", "Dravenlok Dictionary Ver. CT1.01", 1));
    CEntryRecord record(kLanguageSpanish, 1);
    CIsamRecordFile file(&record, fields);
    ASSERT_TRUE(file.Create("\\ESEN.CDS", "\\ESEN.CDD", "\\ESEN.CDI", 0)) << file.GetError();
    record.SetVersion(file.GetVersionText());
    SetEntries(record, kLanguageSpanish, {kCasa, {"Casa", 1, 0, "House"}});
    file.StoreRecord();
    ASSERT_EQ(file.GetError(), 0);
  }
  CEntryRecord record(kLanguageSpanish, 1);
  CIsamRecordFile file("\\ESEN.CDS", "\\ESEN.CDD", "\\ESEN.CDI", &record, []() {
    CHeaderFieldList f;
    f.Append(CHeaderField(kHeaderVersion, "version", "", 1));
    return f;
  }());
  ASSERT_TRUE(file.IsOpen());
  record.SetVersion(file.GetVersionText());
  file.Find("CASA");
  file.ReadRecord();
  ASSERT_EQ(file.GetError(), 0);
  EXPECT_EQ(Headwords(record), (std::vector<std::string>{"casa", "Casa"}));
  EXPECT_STREQ(file.GetCurrentKey().GetText(), "CASA");
  SetFileSystemRoot(nullptr);
  fs::remove_all(pattern);
}

TEST(CEntryRecord, LongRecordReadsWhole) {
  // 8,000 items: the list grows geometrically, not 5 slots at a time.
  Bytes bytes;
  AppendKey(bytes, "casa");
  const uint32_t count = 8000;
  Append(bytes, {int(count & 0xFF), int(count >> 8), 0, 0});
  for (uint32_t i = 0; i < count; ++i) {
    const std::string headword = "w" + std::to_string(i);
    SEntry entry{headword.c_str()};
    AppendItem(bytes, entry, 11);
  }
  Append(bytes, {0, 0});
  CEntryRecord record(kLanguageSpanish, 1);
  ReadFrom(record, "Dravenlok Dictionary Ver. CT1.02", bytes);
  ASSERT_EQ(record.GetError(), 0);
  CTranslationRef list = EntriesOf(record);
  ASSERT_EQ(list.GetCount(), count);
  EXPECT_STREQ(list.GetEntry(7999).GetSecondText().GetText(), "w7999");
}

// A three-byte varint of the store's row format.
std::string Varint3(uint32_t value) {
  return {static_cast<char>(0x80 | (value >> 14)), static_cast<char>(0x80 | ((value >> 7) & 0x7F)),
          static_cast<char>(value & 0x7F)};
}

TEST(CEntryRecord, StoredLengthLongerThanTheFileIsDamage) {
  std::string pattern = (fs::temp_directory_path() / "kentryXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  SetFileSystemRoot(pattern.c_str());
  const std::string values = "+" + std::string(20000, 'v');
  uint32_t length = 0;
  {
    CHeaderFieldList fields;
    fields.Append(CHeaderField(kHeaderVersion, "version", "Dravenlok Dictionary Ver. CT1.02", 1));
    CEntryRecord record(kLanguageSpanish, 1);
    CIsamRecordFile file(&record, fields);
    ASSERT_TRUE(file.Create("\\ESEN.CDS", "\\ESEN.CDD", "\\ESEN.CDI", 0)) << file.GetError();
    record.SetVersion(file.GetVersionText());
    SEntry entry{"casa"};
    entry.values = values.c_str();
    SetEntries(record, kLanguageSpanish, {entry});
    file.StoreRecord();
    ASSERT_EQ(file.GetError(), 0);
    length = record.GetLength();
  }
  // A row states its payload size (the varint before the row id) and, in
  // its header, the record's length as the varint of 2 * length + 12. A
  // damaged file states about 1 MB in both, so that the store can answer
  // the length without reading the record.
  ASSERT_GE(length, 16384u);
  ASSERT_LT(length, 1u << 20);
  constexpr uint32_t kStated = 1000000;
  const std::string serial = Varint3(2 * length + 12);
  fs::path store;
  for (const auto& item : fs::recursive_directory_iterator(pattern))
    if (item.is_regular_file() && (store.empty() || item.file_size() > fs::file_size(store)))
      store = item.path();
  ASSERT_FALSE(store.empty());
  ASSERT_LT(fs::file_size(store), kStated);
  std::string contents;
  {
    FILE* in = std::fopen(store.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;)
      contents.append(chunk, got);
    std::fclose(in);
  }
  const size_t at = contents.find(serial);
  ASSERT_NE(at, std::string::npos);
  size_t payloadAt = 0;
  uint32_t payload = 0;
  for (size_t back = 4; back <= 12 && payloadAt == 0; ++back) {
    const auto* b = reinterpret_cast<const uint8_t*>(contents.data() + at - back);
    const uint32_t value = (b[0] & 0x7F) << 14 | (b[1] & 0x7F) << 7 | b[2];
    if ((b[0] & 0x80) && (b[1] & 0x80) && !(b[2] & 0x80) && value >= length &&
        value < length + 64) {
      payloadAt = at - back;
      payload = value;
    }
  }
  ASSERT_NE(payloadAt, 0u);
  contents.replace(at, 3, Varint3(2 * kStated + 12));
  contents.replace(payloadAt, 3, Varint3(payload - length + kStated));
  {
    FILE* out = std::fopen(store.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(contents.data(), 1, contents.size(), out);
    std::fclose(out);
  }

  CEntryRecord record(kLanguageSpanish, 1);
  CIsamRecordFile file("\\ESEN.CDS", "\\ESEN.CDD", "\\ESEN.CDI", &record, []() {
    CHeaderFieldList f;
    f.Append(CHeaderField(kHeaderVersion, "version", "", 1));
    return f;
  }());
  ASSERT_TRUE(file.IsOpen());
  record.SetVersion(file.GetVersionText());
  file.Find("CASA");
  file.ReadRecord();
  EXPECT_EQ(file.GetError(), krf::kRecordDamaged);
  EXPECT_EQ(EntriesOf(record).GetCount(), 0u);
  SetFileSystemRoot(nullptr);
  fs::remove_all(pattern);
}

}  // namespace
