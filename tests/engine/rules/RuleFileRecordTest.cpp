#include "engine/rules/RuleFileRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/engine/rules/RuleBytes.h"

namespace {

Bytes Written(CRuleRecord& record) {
  record.ClearError();
  record.Write();
  EXPECT_EQ(record.GetError(), 0);
  if (record.GetError() != 0)
    return {};
  const uint8_t* data = record.GetData();
  return Bytes(data, data + record.GetLength());
}

// Hands the record bytes as the record file does: the whole buffer holds
// `bytes`, of which the first `stored` were read from the file.
void Load(CRuleRecord& record, const Bytes& bytes, size_t stored) {
  record.Clear();
  record.ClearError();
  uint8_t* data = record.Reserve(static_cast<uint32_t>(bytes.size()));
  ASSERT_NE(data, nullptr);
  if (!bytes.empty())
    std::memcpy(data, bytes.data(), bytes.size());
  record.SetStoredLength(static_cast<uint32_t>(stored));
  record.Read();
}
void Load(CRuleRecord& record, const Bytes& bytes) {
  Load(record, bytes, bytes.size());
}

CKeyedRuleEntry Entry(const char* ruleKey, uint32_t stage) {
  CKeyedRuleEntry entry;
  entry.ruleKey = ruleKey;
  entry.stage = stage;
  return entry;
}

const Bytes kSourceMainX = {0x0A, 0x00, 'm', 'a', 'i', 'n', 0x00, 'x', 0x00};
const Bytes kImageMain = {0x0A, 0x00, 0x65, 0x00, 'm', 'a', 'i', 'n', 0x00, 0x03, 0x00, 1, 2, 3};
const Bytes kListOne = {0x01, 0x00, 0x06, 0x00, '_', 'k', 'e', 'y', '#', '1', 0x00};

}  // namespace

TEST(CRuleNameRecord, WritesItsTextAndANul) {
  CRuleNameRecord record;
  EXPECT_EQ(Written(record), (Bytes{0x00}));
  EXPECT_EQ(record.GetLength(), 1u);
  record.SetText("abc");
  EXPECT_EQ(Written(record), (Bytes{'a', 'b', 'c', 0x00}));
}

TEST(CRuleSourceRecord, WritesKindNameAndText) {
  CRuleSourceRecord record;
  record.SetKind(10);
  record.SetRulesetName("main");
  record.SetText("x");
  EXPECT_EQ(Written(record), kSourceMainX);
  EXPECT_EQ(record.GetLength(), 9u);
}

TEST(CRuleImageRecord, WritesKindAndCodeAsTwoFieldsThenNameAndImage) {
  CRuleImageRecord record;
  record.SetKind(10);
  record.SetCompileCode(101);
  record.SetRulesetName("main");
  record.SetImage(Block({1, 2, 3}));
  EXPECT_EQ(Written(record), kImageMain);
  EXPECT_EQ(record.GetLength(), 14u);
}

TEST(CKeyedRuleRecord, WritesCountThenStageAndKeyOfEachEntry) {
  CKeyedRuleRecord record;
  EXPECT_EQ(Written(record), (Bytes{0x00, 0x00}));
  record.GetRuleList().Append(Entry("_key#1", 6));
  EXPECT_EQ(Written(record), kListOne);
  record.GetRuleList().Append(Entry("r", 0x0102));
  EXPECT_EQ(
      Written(record),
      Concat({{0x02, 0x00}, Bytes(kListOne.begin() + 2, kListOne.end()), {0x02, 0x01, 'r', 0x00}}));
}

TEST(CRuleFileRecords, ReadParsesTheStoredFields) {
  CRuleNameRecord name;
  Load(name, {'a', 'b', 0x00});
  EXPECT_EQ(name.GetError(), 0);
  EXPECT_STREQ(name.GetText().GetText(), "ab");

  CRuleSourceRecord source;
  Load(source, kSourceMainX);
  EXPECT_EQ(source.GetError(), 0);
  EXPECT_EQ(source.GetKind(), 10);
  EXPECT_STREQ(source.GetRulesetName().GetText(), "main");
  EXPECT_STREQ(source.GetText().GetText(), "x");

  CRuleImageRecord image;
  Load(image, kImageMain);
  EXPECT_EQ(image.GetError(), 0);
  EXPECT_EQ(image.GetKind(), 10);
  EXPECT_EQ(image.GetCompileCode(), 101);
  EXPECT_STREQ(image.GetRulesetName().GetText(), "main");
  EXPECT_EQ(BytesOf(image.GetImage()), (Bytes{1, 2, 3}));

  CKeyedRuleRecord list;
  Load(
      list,
      Concat({{0x02, 0x00}, Bytes(kListOne.begin() + 2, kListOne.end()), {0xFF, 0xFF, 'r', 0x00}}));
  EXPECT_EQ(list.GetError(), 0);
  ASSERT_EQ(list.GetRuleList().GetCount(), 2u);
  EXPECT_STREQ(list.GetRuleList().At(0).ruleKey.GetText(), "_key#1");
  EXPECT_EQ(list.GetRuleList().At(0).stage, 6u);
  EXPECT_STREQ(list.GetRuleList().At(1).ruleKey.GetText(), "r");
  EXPECT_EQ(list.GetRuleList().At(1).stage, 65535u);
}

TEST(CRuleFileRecords, ReadDoesNotSetTheKey) {
  CRuleSourceRecord record;
  record.SetKey("rule");
  Load(record, kSourceMainX);
  EXPECT_STREQ(record.GetKey().GetText(), "rule");
}

TEST(CKeyedRuleRecord, ReadOfAnEmptyListLeavesTheClearedList) {
  CKeyedRuleRecord record;
  record.GetRuleList().Append(Entry("old", 1));
  Load(record, {0x00, 0x00});
  EXPECT_EQ(record.GetError(), 0);
  EXPECT_TRUE(record.GetRuleList().IsEmpty());
}

// Each case: bytes that run past the stored length somewhere. The buffer
// holds the missing bytes beyond the stored length, so a reader that looks
// past it would parse them.
TEST(CRuleFileRecords, ReadStopsAtTheStoredLength) {
  struct Case {
    const char* what;
    CRuleRecord* record;
    Bytes bytes;
    size_t stored;
  };
  CRuleNameRecord name;
  CRuleSourceRecord source;
  CRuleImageRecord image;
  CKeyedRuleRecord list;
  const Case cases[] = {
      {"name without NUL", &name, {'a', 'b', 0x00}, 2},
      {"name of no bytes", &name, {0x00}, 0},
      {"source: half a kind", &source, kSourceMainX, 1},
      {"source: name without NUL", &source, kSourceMainX, 6},
      {"source: text without NUL", &source, kSourceMainX, 8},
      {"image: no code", &image, kImageMain, 3},
      {"image: no image length", &image, kImageMain, 10},
      {"image: image cut short", &image, kImageMain, 13},
      {"list: count beyond the entries", &list, kListOne, 4},
      {"list: key without NUL", &list, kListOne, 10},
      {"list: half a count", &list, kListOne, 1},
  };
  for (const Case& c : cases) {
    Load(*c.record, c.bytes, c.stored);
    EXPECT_EQ(c.record->GetError(), kRecordMalformed) << c.what;
  }
  EXPECT_TRUE(name.GetText().IsEmpty());
  EXPECT_TRUE(source.GetText().IsEmpty());
  EXPECT_TRUE(image.GetImage().IsEmpty());
  EXPECT_TRUE(list.GetRuleList().IsEmpty());
}

TEST(CRuleFileRecords, ClearKeepsKindCodeAndKey) {
  CRuleSourceRecord source;
  Load(source, kSourceMainX);
  source.SetKey("k");
  source.Clear();
  EXPECT_TRUE(source.GetText().IsEmpty());
  EXPECT_TRUE(source.GetRulesetName().IsEmpty());
  EXPECT_STREQ(source.GetKey().GetText(), "k");
  // A later Write without a new kind stores the old one.
  EXPECT_EQ(Written(source), (Bytes{0x0A, 0x00, 0x00, 0x00}));

  CRuleImageRecord image;
  Load(image, kImageMain);
  image.Clear();
  EXPECT_TRUE(image.GetImage().IsEmpty());
  EXPECT_EQ(Written(image), (Bytes{0x0A, 0x00, 0x65, 0x00, 0x00, 0x00, 0x00}));
}

TEST(CRuleFileRecords, WriteRefusesWhatItsFieldCannotHold) {
  CRuleImageRecord image;
  image.SetKind(10);
  image.SetCompileCode(101);
  image.SetImage(CBlockDyn('i', 65535));
  image.Write();
  EXPECT_EQ(image.GetError(), 0);
  EXPECT_EQ(image.GetLength(), 65535u + 7);
  image.SetImage(CBlockDyn('i', 65536));
  image.Write();
  EXPECT_EQ(image.GetError(), kRecordTooLong);

  // A kind of more than 16 bits keeps its low 16 bits, in both records.
  for (const auto& [kind, stored] : {std::pair{65536 + 12, 12}, {0x7FFF0010, 16}, {-1, 65535}}) {
    CRuleSourceRecord source;
    source.SetKind(kind);
    source.Write();
    ASSERT_EQ(source.GetError(), 0) << kind;
    CRuleSourceRecord readSource;
    Load(readSource, Bytes(source.GetData(), source.GetData() + source.GetLength()));
    EXPECT_EQ(readSource.GetKind(), stored) << kind;
    CRuleImageRecord kindImage;
    kindImage.SetKind(kind);
    kindImage.SetCompileCode(101);
    kindImage.Write();
    ASSERT_EQ(kindImage.GetError(), 0) << kind;
    EXPECT_EQ(kindImage.GetData()[0] | kindImage.GetData()[1] << 8, stored) << kind;
  }

  CKeyedRuleRecord list;
  list.GetRuleList().Append(Entry("r", 65536));
  list.Write();
  EXPECT_EQ(list.GetError(), kRecordTooLong);

  // 65535 entries of an empty key and stage 0 fit; one more does not.
  list.Clear();
  list.ClearError();
  ASSERT_TRUE(list.GetRuleList().SetSize(65535));
  list.Write();
  EXPECT_EQ(list.GetError(), 0);
  EXPECT_EQ(list.GetLength(), 2u + 65535u * 3);
  EXPECT_EQ(list.GetData()[0], 0xFF);
  EXPECT_EQ(list.GetData()[1], 0xFF);
  list.GetRuleList().Append(Entry("r", 1));
  list.Write();
  EXPECT_EQ(list.GetError(), kRecordTooLong);
}
