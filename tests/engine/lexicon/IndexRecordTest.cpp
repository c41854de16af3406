#include "engine/lexicon/IndexRecord.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictReader.h"
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordFile.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/lexicon/DictFileTestTree.h"

namespace {

using Bytes = std::vector<uint8_t>;

CTextItem Item(const char* word, int32_t value, uint8_t form, uint8_t subForm) {
  CTextItem item;
  item.number = value;
  item.codeA = form;
  item.codeB = subForm;
  item.text = word;
  return item;
}

Bytes Written(const char* key, std::initializer_list<CTextItem> items) {
  CIndexRecord record;
  CTextItemArray array;
  for (const CTextItem& item : items)
    array.Append(item);
  record.SetKeyAndItems(key, array);
  record.Write();
  if (record.GetError() != 0)
    return {};
  return Bytes(record.GetData(), record.GetData() + record.GetLength());
}

// Reads the bytes under the key; the items as (word, value, form, sub-form).
struct SRead {
  std::string word;
  int32_t value;
  int form;
  int subForm;
  bool operator==(const SRead&) const = default;
};
std::vector<SRead> ReadBack(const char* key, const Bytes& bytes, int32_t* error = nullptr) {
  CIndexRecord record;
  uint8_t* data = record.Reserve(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty())
    std::memcpy(data, bytes.data(), bytes.size());
  record.SetStoredLength(static_cast<uint32_t>(bytes.size()));
  record.SetKey(key);
  record.Read();
  if (error != nullptr)
    *error = record.GetError();
  std::vector<SRead> items;
  for (uint32_t i = 0; i < record.GetItems().GetCount(); ++i) {
    const CTextItem& item = record.GetItems().At(i);
    items.push_back({item.text.GetText(), item.number, item.codeA, item.codeB});
  }
  return items;
}

}  // namespace

TEST(CIndexRecord, ValuesAreCodedWithoutZeroBytes) {
  struct Case {
    int32_t value;
    uint8_t low;
    uint8_t high;
  };
  for (auto [value, low, high] :
       {Case{256, 0xFF, 0x81}, Case{1, 0x01, 0xFF}, Case{0, 0xFF, 0x80}, Case{255, 0xFF, 0xFF},
        Case{0x1234, 0x34, 0x12}, Case{32767, 0xFF, 0x7F}}) {
    // Word "DOGS" under key "DOG": prefix byte 4, suffix 'S' | 0x80.
    Bytes bytes = Written("DOG", {Item("DOGS", value, 1, 2)});
    EXPECT_EQ(bytes, (Bytes{4, 'S' | 0x80, low, high, 1, 1 * 8 + 2, 0})) << value;
    EXPECT_EQ(ReadBack("DOG", bytes), (std::vector<SRead>{{"DOGS", value, 1, 2}})) << value;
  }
}

TEST(CIndexRecord, AWordEqualToTheKeyHasNoSuffix) {
  Bytes bytes = Written("RUN", {Item("RUN", 3, 2, 1), Item("RAN", 4, 3, 1)});
  EXPECT_EQ(bytes, (Bytes{4 | 0x80, 3, 0xFF, 1, 2 * 8 + 1, ',', 2, 'A', 'N' | 0x80, 4, 0xFF, 1,
                          3 * 8 + 1, 0}));
  EXPECT_EQ(ReadBack("RUN", bytes), (std::vector<SRead>{{"RUN", 3, 2, 1}, {"RAN", 4, 3, 1}}));
}

TEST(CIndexRecord, ItemsOfOneWordShareTheFirstValue) {
  Bytes bytes = Written("GO", {Item("WENT", 3, 1, 1), Item("WENT", 9, 1, 2), Item("", 5, 1, 1)});
  EXPECT_EQ(bytes, (Bytes{1, 'W', 'E', 'N', 'T' | 0x80, 3, 0xFF, 2, 9, 10, 0}));
  EXPECT_EQ(ReadBack("GO", bytes), (std::vector<SRead>{{"WENT", 3, 1, 1}, {"WENT", 3, 1, 2}}));
}

TEST(CIndexRecord, MoreThan255ItemsOfOneWordGoOnInANewGroup) {
  CIndexRecord record;
  CTextItemArray items;
  for (int i = 0; i < 300; ++i)
    items.Append(Item("SEE", 7, static_cast<uint8_t>(1 + i % 31), static_cast<uint8_t>(i % 8)));
  record.SetKeyAndItems("SEE", items);
  record.Write();
  ASSERT_EQ(record.GetError(), 0);
  const uint8_t* data = record.GetData();
  EXPECT_EQ(data[3], 255);  // first group: 255 codes
  EXPECT_EQ(data[4 + 255], ',');
  EXPECT_EQ(data[4 + 255 + 4], 45);  // second group: the other 45
  Bytes bytes(data, data + record.GetLength());
  std::vector<SRead> read = ReadBack("SEE", bytes);
  ASSERT_EQ(read.size(), 300u);
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(read[i], (SRead{"SEE", 7, 1 + i % 31, i % 8})) << i;
}

TEST(CIndexRecord, WriteRefusesItemsThatWouldReadBackWrong) {
  struct Case {
    CTextItem item;
    const char* why;
  };
  for (const auto& [item, why] :
       {Case{Item("CAF\xC9", 1, 1, 1), "byte 0x80 or more"}, Case{Item("CAFE", 1, 0, 0), "code 0"},
        Case{Item("CAFE", 32512, 1, 1), "value 32,512"}, Case{Item("CAFE", 32768, 1, 1), "32,768"},
        Case{Item("CAFE", -1, 1, 1), "negative"}}) {
    CIndexRecord record;
    CTextItemArray items;
    items.Append(item);
    record.SetKeyAndItems("CAFE", items);
    record.Write();
    EXPECT_EQ(record.GetError(), kRecordTooLong) << why;
    EXPECT_EQ(record.GetStoredLength(), 0u) << why;
  }
  // A record over 16,384 bytes.
  CIndexRecord record;
  CTextItemArray items;
  for (int i = 0; i < 1200; ++i)
    items.Append(Item(("W" + std::to_string(i) + "XXXXXXXXXX").c_str(), 1, 1, 1));
  record.SetKeyAndItems("K", items);
  record.Write();
  EXPECT_EQ(record.GetError(), kRecordTooLong);
}

TEST(CIndexRecord, BytesThatRunOutGiveError17AndNoItems) {
  struct Case {
    Bytes bytes;
    const char* why;
  };
  for (const auto& [bytes, why] :
       {Case{{4, 'S' | 0x80, 1, 0xFF}, "ends in the value"},
        Case{{4, 'S' | 0x80, 1, 0xFF, 3, 9}, "fewer codes than counted"},
        Case{{4, 'S', 'T'}, "suffix without its last byte"},
        Case{{4 | 0x80, 1, 0xFF, 1, 9, ',', 9 | 0x80, 1, 0xFF, 1, 9, 0}, "prefix past the key"},
        Case{{4 | 0x80, 1, 0xFF, 0, 0}, "no codes"}, Case{{}, "no bytes"}}) {
    int32_t error = 0;
    EXPECT_TRUE(ReadBack("DOG", bytes, &error).empty()) << why;
    EXPECT_EQ(error, kRecordMalformed) << why;
  }
}

class CDictionaryIndexMemberTest : public DictFileTestTree {};

TEST_F(CDictionaryIndexMemberTest, APossessiveFindsItsWord) {
  BuildDictionary("EN", "dog\tNoun\t1\tperro\n%form\tdogs\tdog\t2\t1\n%form\tdog\tdog\t1\t1\n");
  CDictionaryIndexMember member(CDictionaryIndexMember::Kind::kCompressed, "EN.IID",
                                kLanguageEnglish);
  ASSERT_NE(member.GetReader(), nullptr);
  CPoolString word = "DOGS'";
  CTextItemArray items;
  ASSERT_TRUE(member.FindWordForms(word, items));
  EXPECT_STREQ(word.GetText(), "DOGS");
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items.At(0).text.GetText(), "DOG");
  EXPECT_EQ(items.At(0).codeA, 2);
  EXPECT_EQ(items.At(0).codeB, 1);
  word = "CATS";
  EXPECT_FALSE(member.FindWordForms(word, items));
  EXPECT_EQ(member.GetError(), 0);

  CDictionaryIndexMember spanish(CDictionaryIndexMember::Kind::kCompressed, "EN.IID",
                                 kLanguageSpanish);
  word = "DOGS'";
  EXPECT_FALSE(spanish.FindWordForms(word, items));
}

TEST_F(CDictionaryIndexMemberTest, AMissingFileIsNoError) {
  CDictionaryIndexMember member(CDictionaryIndexMember::Kind::kCompressed, "NONE.IID",
                                kLanguageEnglish);
  EXPECT_EQ(member.GetError(), 0);
  ASSERT_NE(member.GetReader(), nullptr);
  EXPECT_EQ(member.GetReader()->GetError(), 0);
  CPoolString word = "DOGS";
  CTextItemArray items;
  EXPECT_FALSE(member.FindWordForms(word, items));
  EXPECT_EQ(member.GetError(), 0);
}

namespace {

// A record-file index member "\Data\enSp.CID"/".CII" made in a temporary
// device tree.
class RecordFileIndexMemberTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kidxXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
    std::filesystem::create_directories(m_root / "Data");
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_root);
  }
  void Make(std::initializer_list<std::pair<const char*, std::vector<CTextItem>>> records) {
    CIndexRecord record;
    CIsamRecordFile file(&record, EmptyHeaderFieldList());
    ASSERT_TRUE(file.Create("", "\\Data\\enSp.CID", "\\Data\\enSp.CII", 1)) << file.GetError();
    for (const auto& [key, items] : records) {
      CTextItemArray array;
      for (const CTextItem& item : items)
        array.Append(item);
      record.SetKeyAndItems(key, array);
      file.StoreRecord();
      ASSERT_EQ(file.GetError(), 0) << key;
    }
  }
  std::filesystem::path m_root;
};

}  // namespace

TEST_F(RecordFileIndexMemberTest, LooksUpAndBrowsesTheRecordFile) {
  Make({{"DOGS", {Item("DOG", 1, 2, 1)}},
        {"MICE", {Item("MOUSE", 1, 2, 1)}},
        {"WENT", {Item("GO", 3, 4, 1), Item("GO", 3, 4, 2)}}});
  CDictionaryIndexMember member(CDictionaryIndexMember::Kind::kRecordFile, "\\Data\\enSp",
                                kLanguageEnglish);
  ASSERT_EQ(member.GetError(), 0);
  ASSERT_NE(member.GetRecordFile(), nullptr);
  CPoolString word = "DOGS'";
  CTextItemArray items;
  ASSERT_TRUE(member.Lookup(word, items));
  EXPECT_STREQ(word.GetText(), "DOGS");
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items.At(0).text.GetText(), "DOG");
  word = "WENT";
  ASSERT_TRUE(member.Lookup(word, items));
  EXPECT_EQ(items.GetCount(), 2u);
  word = "CATS";
  EXPECT_FALSE(member.Lookup(word, items));
  EXPECT_EQ(member.GetError(), 0);

  CPoolString next;
  ASSERT_TRUE(member.NextKey("DOGS", next));
  EXPECT_STREQ(next.GetText(), "MICE");
  ASSERT_TRUE(member.NextKey("E", next));
  EXPECT_STREQ(next.GetText(), "MICE");
  EXPECT_FALSE(member.NextKey("WENT", next));
  EXPECT_NE(member.TakeError(), 0);
}

TEST_F(RecordFileIndexMemberTest, AbsentFilesAreNoErrorByName) {
  CDictionaryIndexMember member(CDictionaryIndexMember::Kind::kRecordFile, "\\Data\\none",
                                kLanguageEnglish);
  EXPECT_EQ(member.GetError(), 0);
  CPoolString word = "DOGS";
  CTextItemArray items;
  EXPECT_FALSE(member.Lookup(word, items));
  CPoolString next;
  EXPECT_FALSE(member.NextKey("DOGS", next));
  EXPECT_EQ(member.GetError(), 0);
}

TEST_F(RecordFileIndexMemberTest, OpenedByNumberItIsMadeOnlyWhenAsked) {
  CIndexRecord record;
  CIsamRecordFile main(&record, EmptyHeaderFieldList());
  ASSERT_TRUE(main.Create("\\Data\\User.CDS", "\\Data\\user.cdd", "\\Data\\user.cdi", 0));
  const int32_t number = main.GetSuperfileNumber();
  {
    CDictionaryIndexMember absent(number, "\\Data\\User.CDS!user", kLanguageEnglish, false);
    EXPECT_EQ(absent.GetError(), krf::kFileAbsent);
  }
  {
    CDictionaryIndexMember made(number, "\\Data\\User.CDS!user", kLanguageEnglish, true);
    ASSERT_EQ(made.GetError(), 0);
    ASSERT_TRUE(made.GetRecordFile()->IsOpen());
    CPoolString word = "DOGS";
    CTextItemArray items;
    EXPECT_FALSE(made.Lookup(word, items));
    EXPECT_EQ(made.GetError(), 0);
  }
  // The member left the superfile open for its opener.
  CDictionaryIndexMember again(number, "\\Data\\User.CDS!user", kLanguageEnglish, false);
  EXPECT_EQ(again.GetError(), 0);
  EXPECT_TRUE(again.GetRecordFile()->IsOpen());
}
