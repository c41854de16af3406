#include "engine/morphology/InflectionCodeTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/MorphologyErrors.h"
#include "engine/morphology/TableFile.h"
#include "engine/morphology/TableWriter.h"
#include "platform/Heap.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;
constexpr uint32_t kBoth = 0x1000000;

constexpr char kCodeSource[] =
    "language Spanish\n"
    "paradigm Unknown 1\n"
    "paradigm Noun 1\n"
    "code N1 ; M:+o\n"
    "code N1f ; F:+a\n"
    "paradigm Verb 2\n"
    "code V2 ; +er\n";

void Put16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// One 56-byte record, field by field.
std::string Record(uint8_t pos, int16_t inflectionClass, const std::string& code,
                   const std::string& condition) {
  std::string record(56, '\0');
  record[0] = static_cast<char>(pos);
  Put16(record, 2, static_cast<uint16_t>(inflectionClass));
  record[4] = static_cast<char>(code.size());
  record.replace(5, code.size(), code);
  record[26] = static_cast<char>(condition.size());
  record.replace(27, condition.size(), condition);
  return record;
}

std::string Header(int16_t count, int16_t length) {
  std::string header(4, '\0');
  Put16(header, 0, static_cast<uint16_t>(count));
  Put16(header, 2, static_cast<uint16_t>(length));
  return header;
}

// The codes of kCodeSource, written out by hand.
std::string CodeBytes() {
  return Header(3, 168) + Record(1, 1, "N1", "M:+o") + Record(1, 1, "N1f", "F:+a") +
         Record(3, 2, "V2", "+er");
}

std::string WrittenCodes(const char* source) {
  CTableWriter writer;
  CBlockDyn image;
  EXPECT_TRUE(writer.ReadSource(source, static_cast<uint32_t>(std::strlen(source))));
  EXPECT_TRUE(writer.BuildModuleImage(image));
  return std::string(image.GetData(), image.GetLength());
}

class CodeTableTest : public MorphologyTree {
protected:
  // Reads the data folder's Spanish.MOD into a new handle.
  CInflectionCodeTableRef LoadCodes() {
    m_reader.ClearError();
    CapturedMessages().clear();
    CInflectionCodeTableRef handle;
    handle.Create(&m_reader, kLanguageSpanish);
    return handle;
  }
};

SInflectionCodeRecord ConditionRecord(uint8_t pos, const char* condition) {
  SInflectionCodeRecord record;
  record.partOfSpeech = pos;
  record.conditionLength = static_cast<uint8_t>(std::strlen(condition));
  std::memcpy(record.condition, condition, record.conditionLength);
  return record;
}

}  // namespace

TEST_F(CodeTableTest, BytesByHandAndTheWritersAgreeAndLoad) {
  ASSERT_EQ(WrittenCodes(kCodeSource), CodeBytes());
  PutTables("Spanish.MOD", CodeBytes());
  CInflectionCodeTableRef handle = LoadCodes();
  ASSERT_EQ(handle.GetError(), 0);
  EXPECT_EQ(m_reader.GetError(), 0);
  const CInflectionCodeTable& table = *handle.GetTable();
  EXPECT_EQ(table.GetRecordCount(), 3u);
  EXPECT_EQ(table.GetHeaderCount(), 3);
  EXPECT_EQ(table.GetHeaderLength(), 168);
  EXPECT_STREQ(table.GetCode(kPosNoun, 1).GetText(), "N1");
  EXPECT_STREQ(table.GetCode(kPosVerb, 2).GetText(), "V2");
  // The low byte of the class is compared.
  EXPECT_STREQ(table.GetCode(kPosVerb, 0x102).GetText(), "V2");
  EXPECT_TRUE(table.GetCode(kPosVerb, 1).IsEmpty());

  CFormEntryArray found;
  EXPECT_EQ(handle.FindMatchingCodes(CPoolString("gato"), kPosNoun, CAttrBitSet(kMasculine), found),
            1);
  EXPECT_STREQ(found.At(0).text.GetText(), "N1");
  EXPECT_EQ(found.At(0).code, 1);
  EXPECT_EQ(handle.FindMatchingCodes(CPoolString("casa"), kPosNoun, CAttrBitSet(kFeminine), found),
            2);
  EXPECT_STREQ(found.At(1).text.GetText(), "N1f");
}

TEST_F(CodeTableTest, HeaderSizesZeroAndTwoRecords) {
  PutTables("Spanish.MOD", Header(0, 0));
  CInflectionCodeTableRef empty = LoadCodes();
  EXPECT_EQ(m_reader.GetError(), 0);
  EXPECT_EQ(empty.GetTable()->GetRecordCount(), 0u);
  EXPECT_TRUE(empty.GetTable()->GetCode(kPosNoun, 1).IsEmpty());

  PutTables("Spanish.MOD", Header(2, 112) + Record(1, 4, "A", "") + Record(4, 7, "B", "-x"));
  CInflectionCodeTableRef two = LoadCodes();
  EXPECT_EQ(m_reader.GetError(), 0);
  EXPECT_EQ(two.GetTable()->GetRecordCount(), 2u);
  EXPECT_STREQ(two.GetTable()->GetCode(kPosAdjective, 7).GetText(), "B");
  // Bytes after the block are not read.
  PutTables("Spanish.MOD", Header(1, 56) + Record(1, 4, "A", "") + "trailing");
  EXPECT_EQ(LoadCodes().GetTable()->GetRecordCount(), 1u);
}

TEST_F(CodeTableTest, DamagedFilesAreRefusedWithAnEmptyTable) {
  const std::string record = Record(1, 1, "N1", "");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"count above length / 56", Header(2, 56) + record + record},
      {"count below length / 56", Header(1, 112) + record + record},
      {"length no multiple of 56", Header(1, 57) + record + "x"},
      {"negative count", Header(-1, 56) + record},
      {"negative length", Header(0, -56)},
      {"code length past its field",
       Header(1, 56) + Record(1, 1, std::string(21, 'c'), "").replace(4, 1, std::string(1, 22))},
      {"condition length past its field",
       Header(1, 56) + Record(1, 1, "N", "").replace(26, 1, std::string(1, 30))},
      {"ends inside the header", Header(1, 56).substr(0, 3)},
      {"empty file", ""},
      {"ends inside the block", Header(2, 112) + record + record.substr(0, 30)},
  };
  for (const Case& c : cases) {
    PutTables("Spanish.MOD", c.bytes);
    CInflectionCodeTableRef handle = LoadCodes();
    EXPECT_EQ(m_reader.GetError(), kmorph::kCodesNotRead) << c.what;
    EXPECT_EQ(CapturedMessages(),
              "File I/O error\nError reading \\Program Files\\Kv\\DATA\\Spanish.MOD\n")
        << c.what;
    ASSERT_FALSE(handle.IsEmpty()) << c.what;
    EXPECT_EQ(handle.GetTable()->GetRecordCount(), 0u) << c.what;
    EXPECT_TRUE(handle.GetTable()->GetCode(kPosNoun, 1).IsEmpty()) << c.what;
  }
}

TEST_F(CodeTableTest, AMissingFileIsError3AndNamed) {
  CInflectionCodeTableRef handle = LoadCodes();
  EXPECT_EQ(m_reader.GetError(), kmorph::kCodesNotRead);
  EXPECT_EQ(CapturedMessages(), "Couldn't open \\Program Files\\Kv\\DATA\\Spanish.MOD\n");
  EXPECT_EQ(handle.GetError(), 0);
  EXPECT_EQ(handle.GetTable()->GetRecordCount(), 0u);

  // Found in the shared folder when the data folder lacks it.
  Put("Shared/Spanish.MOD", CodeBytes());
  SetSharedFolder(CPoolString("\\Shared"));
  handle = LoadCodes();
  EXPECT_EQ(m_reader.GetError(), 0);
  EXPECT_EQ(handle.GetTable()->GetRecordCount(), 3u);
}

TEST_F(CodeTableTest, CutAndDamagedFilesLoadOrAreRefused) {
  const std::string good = CodeBytes();
  for (size_t cut = 0; cut < good.size(); ++cut) {
    PutTables("Spanish.MOD", good.substr(0, cut));
    CInflectionCodeTableRef handle = LoadCodes();
    ASSERT_EQ(m_reader.GetError(), kmorph::kCodesNotRead) << cut;
    ASSERT_EQ(handle.GetTable()->GetRecordCount(), 0u) << cut;
  }
  std::mt19937 random(26);
  int loaded = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k)
      bytes[random() % bytes.size()] = static_cast<char>(random());
    PutTables("Spanish.MOD", bytes);
    CInflectionCodeTableRef handle = LoadCodes();
    ASSERT_TRUE(m_reader.GetError() == 0 || m_reader.GetError() == kmorph::kCodesNotRead) << trial;
    if (m_reader.GetError() != 0) {
      ASSERT_EQ(handle.GetTable()->GetRecordCount(), 0u);
      continue;
    }
    ++loaded;
    CFormEntryArray found;
    for (uint8_t pos = 0; pos < 5; ++pos) {
      handle.FindMatchingCodes(CPoolString("gatos"), pos, CAttrBitSet(kMasculine | kFeminine),
                               found);
      for (int c = 0; c < 4; ++c)
        handle.GetTable()->GetCode(pos, c);
    }
  }
  EXPECT_GT(loaded, 0);
}

TEST_F(CodeTableTest, MemoryFailuresGiveAnEmptyHandleOrAnEmptyTable) {
  PutTables("Spanish.MOD", CodeBytes());
  int withoutTable = 0;
  for (long skip = 0; skip < 12; ++skip) {
    CAllocationFailureScope refuse(skip, 1);
    CInflectionCodeTableRef handle = LoadCodes();
    if (handle.IsEmpty()) {
      EXPECT_EQ(handle.GetError(), kerr::kOutOfMemory) << skip;
      ++withoutTable;
      continue;
    }
    const uint32_t count = handle.GetTable()->GetRecordCount();
    EXPECT_TRUE(count == 0 || count == 3) << skip;
    if (count == 0) {
      EXPECT_NE(m_reader.GetError(), 0) << skip;
    }
  }
  EXPECT_GT(withoutTable, 0);
}

TEST(InflectionCondition, TheConditionLanguage) {
  struct Case {
    const char* condition;
    uint8_t pos;
    const char* word;
    uint32_t attributes;
    bool accepted;
  };
  const Case cases[] = {
      {"", 1, "gato", 0, true},  // an empty condition accepts every word
      {"", 3, "come", kMasculine, true},
      {"M:+e", 1, "padre", kMasculine, true},
      {"M:+e", 1, "madre", kFeminine, false},
      {"M:+e", 1, "gato", kMasculine, false},
      {"M:+e", 3, "come", kMasculine, false},  // letters never accept a verb
      {"M:", 1, "gato", kMasculine, true},     // letters alone
      {"Y:+e", 1, "gente", kBoth, true},
      {"N:+e", 1, "Messe", kNeuter | kMasculine, true},
      {"MF:+e", 1, "gente", kFeminine, true},  // any letter that the attributes hold
      {"F:&S", 1, "mes", kFeminine, false},
      {"F:&S", 1, "stra\xDF", kFeminine, false},
      {"F:&S", 1, "luz", kFeminine, false},
      {"F:&S", 1, "cancion", kFeminine, true},
      {"F:&S", 1, "CASAS", kFeminine, false},  // S is also tested as an ending
      {"+", 1, "gato", 0, true},               // operators alone
      {"=", 1, "gato", 0, true},
      {"-", 1, "gato", 0, true},
      {"&", 1, "gato", 0, false},
      {"^", 1, "gato", 0, false},
      {"!", 1, "gato", 0, false},
      {"!", 1, "", 0, true},
      {"+abcdefghijkl", 1, "xabcdefghijkl", 0, false},  // 12 characters never end a word
      {"=abcdefghijkl", 1, "abcdefghijkl", 0, false},
      {"&abcdefghijkl", 1, "abcdefghijkl", 0, true},
      {"+abcdefghijk", 1, "xabcdefghijk", 0, true},  // 11 do
      {"^ab", 1, "ab", 0, true},                     // any occurrence in 2 characters
      {"^ab", 1, "xxxabx", 0, true},                 // position 3 of 6
      {"^ab", 1, "xxxxab", 0, false},                // position 4 of 6
      {"^ab", 1, "abxxab", 0, true},                 // the first occurrence counts
      {"^zz", 1, "gato", 0, false},
      {"!gato", 1, "gato", 0, true},
      {"!gato", 1, "gatos", 0, false},
      {"!Gato", 1, "gato", 0, false},  // exact
      {"+o", 1, "gatO", 0, false},
      {"+o,+t", 1, "gato", 0, false},  // every token must pass
      {"+o;&so", 1, "gato", 0, true},
      {"+o;&so", 1, "peso", 0, false},
      {"M:+x,:+o", 1, "gato", kMasculine, true},  // "+x" is followed by ',' and ':'
      {"M:+x,+o", 1, "gato", kMasculine, false},
      {"+o,", 1, "gato", 0, true},     // a final separator makes no token
      {"AND,+o", 1, "gato", 0, true},  // tokens without an operator have no effect
      {"-o", 1, "gato", 0, true},      // '-' alone makes no test
      {"x-o", 1, "gato", 0, true},
      {"+o:", 1, "gato", 0, false},  // ':' asks for gender letters, which there are none
  };
  for (const Case& c : cases) {
    SInflectionCodeRecord record = ConditionRecord(c.pos, c.condition);
    EXPECT_EQ(
        EvaluateInflectionCondition(record, CPoolString(c.word), c.pos, CAttrBitSet(c.attributes)),
        c.accepted)
        << c.condition << " / " << c.word;
  }
  // A record of another part of speech accepts nothing.
  EXPECT_FALSE(
      EvaluateInflectionCondition(ConditionRecord(1, ""), CPoolString("gato"), 3, CAttrBitSet()));
}

TEST(InflectionCondition, LettersAndAttributeBits) {
  EXPECT_TRUE(MatchConditionLetters(3, CAttrBitSet(), CPoolString("+ar")));
  EXPECT_FALSE(MatchConditionLetters(3, CAttrBitSet(kMasculine), CPoolString("M:+ar")));
  EXPECT_TRUE(MatchConditionLetters(1, CAttrBitSet(kMasculine), CPoolString("+a:M")));
  EXPECT_FALSE(MatchConditionLetters(1, CAttrBitSet(kMasculine), CPoolString("m:+a")));
  EXPECT_TRUE(AttrBitsContain(CAttrBitSet(kMasculine | kFeminine), CAttrBitSet(kFeminine)));
  EXPECT_FALSE(AttrBitsContain(CAttrBitSet(kFeminine), CAttrBitSet(kFeminine | kNeuter)));
  EXPECT_TRUE(AttrBitsContain(CAttrBitSet(), CAttrBitSet()));
}

TEST(InflectionCondition, ThreeHundredCharacterWords) {
  const std::string word(299, 'a');
  const CPoolString longWord((word + "o").c_str());
  const std::string eleven = "=" + std::string(10, 'a') + "o";
  for (const char* condition : {"+o", "^a", "&S", "!x", "M:+ao", eleven.c_str()}) {
    SInflectionCodeRecord record = ConditionRecord(1, condition);
    const bool expected = condition[0] != '!' && condition[0] != 'M';
    EXPECT_EQ(EvaluateInflectionCondition(record, longWord, 1, CAttrBitSet()), expected)
        << condition;
  }
}

TEST_F(CodeTableTest, MatchesAppendInFileOrderAndDuplicatesGiveTheFirstCode) {
  PutTables("Spanish.MOD", Header(5, 280) + Record(1, 2, "first", "+o") +
                               Record(1, 2, "second", "") + Record(3, 2, "verb", "") +
                               Record(1, 300, "wide", "") + Record(1, 9, "other", "=x"));
  CInflectionCodeTableRef handle = LoadCodes();
  ASSERT_EQ(m_reader.GetError(), 0);
  CFormEntryArray found;
  found.Append(CFormEntry{CPoolString("a"), 0});
  found.Append(CFormEntry{CPoolString("b"), 0});
  // Three records match after the two entries already there.
  EXPECT_EQ(handle.FindMatchingCodes(CPoolString("gato"), kPosNoun, CAttrBitSet(), found), 5);
  const char* expected[] = {"a", "b", "first", "second", "wide"};
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_STREQ(found.At(i).text.GetText(), expected[i]);
  EXPECT_EQ(found.At(4).code, 300 & 0xFF);
  EXPECT_STREQ(handle.GetTable()->GetCode(kPosNoun, 2).GetText(), "first");
  // A class outside 0-255 is never found.
  EXPECT_TRUE(handle.GetTable()->GetCode(kPosNoun, 300).IsEmpty());
  EXPECT_TRUE(handle.GetTable()->GetCode(kPosNoun, 44).IsEmpty());
}

TEST(CTableWriter, RefusesCodesPastTheirLimitsNamingTheLine) {
  struct Case {
    std::string source;
    int32_t error;
    uint32_t line;
  };
  const std::string head = "paradigm Unknown 1\nparadigm Noun 1\n";
  std::string many = head;
  for (int i = 0; i < 585; ++i)
    many += "code N ; +o\n";
  const Case cases[] = {
      {head + "code " + std::string(21, 'c') + " ; " + std::string(29, 'x') + "\n", 0, 0},
      {head + "code " + std::string(22, 'c') + "\n", kmorph::kSourceCodeTooLong, 3},
      {head + "code N ; " + std::string(30, 'x') + "\n", kmorph::kSourceConditionTooLong, 3},
      {many, 0, 0},
      {many + "code N ; +a\n", kmorph::kSourceTooManyCodes, 588},
      {"code N ; +o\n", kmorph::kSourceSyntax, 1},  // outside a paradigm
  };
  for (const Case& c : cases) {
    CTableWriter writer;
    CBlockDyn image;
    const bool read = writer.ReadSource(c.source.data(), static_cast<uint32_t>(c.source.size()));
    EXPECT_EQ(read, c.error == 0) << c.line;
    if (read) {
      EXPECT_TRUE(writer.BuildModuleImage(image));
      EXPECT_EQ(image.GetLength(), 4 + 56 * writer.GetCodeCount());
      continue;
    }
    EXPECT_EQ(writer.GetError(), c.error) << c.line;
    EXPECT_EQ(writer.GetErrorLine(), c.line);
  }
}

TEST(CTableWriter, ACodeConditionMayHoldSemicolons) {
  const std::string bytes = WrittenCodes(
      "paradigm Unknown 1\n"
      "paradigm Noun 3\n"
      "code  N3 ;  F:&S;+n  \n"
      "code N0\n");
  ASSERT_EQ(bytes, Header(2, 112) + Record(1, 3, "N3", "F:&S;+n") + Record(1, 3, "N0", ""));
}
