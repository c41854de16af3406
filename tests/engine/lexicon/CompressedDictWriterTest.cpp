#include "engine/lexicon/CompressedDictWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/lexicon/LexiconErrors.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Add(Bytes& out, std::initializer_list<int> bytes) {
  for (int b : bytes)
    out.push_back(static_cast<uint8_t>(b));
}

}  // namespace

TEST(CCompressedDictWriter, AFormIndexOfOneKeyIsLaidOutByteForByte) {
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.AddSource("%fanout\t1\ndog\tNoun\t0\tperro\n%form\tdogs\tdog\t2\t1\n"));
  Bytes entries;
  Bytes forms;
  ASSERT_TRUE(writer.Build(entries, forms)) << writer.GetMessage();

  Bytes expected(3164, 0);
  expected[0] = 6;
  std::memcpy(expected.data() + 1, "CT1.02", 6);
  expected[16] = 1;                                                         // N
  expected[124] = 1;                                                        // K
  expected[126] = 1;                                                        // P
  expected[128] = 12;                                                       // S
  Add(expected, {4, 'D', 'O', 'G', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0});        // level 1
  Add(expected, {4, 'D', 'O', 'G', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // page 0
  Add(expected, {0, 0, 0, 0, 4, 0, 'D', 'O', 'G', 'S', 0, 0});              // block 0
  Add(expected, {0x84, 0xFF, 0x80, 1, 2 * 8 + 1, 0});                       // DOG, 2, 1
  EXPECT_EQ(forms, expected);

  // The entry file of the same key: a coded record whose decoded bytes are
  // the block record of "dog".
  ASSERT_GT(entries.size(), 3164u + 14 + 16 + 10);
  EXPECT_EQ(entries[16], 1);
  EXPECT_EQ(entries[3164], 3);
  EXPECT_EQ(std::string(entries.begin() + 3165, entries.begin() + 3168), "DOG");
}

TEST(CCompressedDictWriter, RefusesWhatTheFormatsCannotHoldWithTheLineNumber) {
  struct Case {
    std::string line;
    const char* why;
  };
  const std::string longText(256, 't');
  for (const auto& [line, why] : std::vector<Case>{
           {std::string(41, 'k') + "\tNoun\t0\tt", "key over 40"},
           {"word\tNoun\t0\t" + longText, "translation over 255"},
           {"word\tNoun\t0\tt\t0\t\t" + longText, "comment over 255"},
           {"word\tNoun\t0\tt\t0\tgender=f", "value text not in list form"},
           {"word\tNoun\t256\tt", "class over 255"},
           {"word\tNoan\t0\tt", "unknown part of speech"},
           {"word\tNoun\t0\tt\t0\t\t\t\textra", "too many fields"},
           {"\tNoun\t0\tt", "empty headword"},
           {"\xE6\x97\xA5\tNoun\t0\tt", "no Windows-1252 byte"},
           {"w\xC3\tNoun\t0\tt", "broken UTF-8"},
           {"%form\t\xE2\x82\xACuro\t\xE2\x82\xACuro\t1\t1", "index word byte 0x80"},
           {"%form\twords\tword\t0\t0", "code byte 0"},
           {"%form\twords\tword\t32\t1", "form over 31"},
           {"%form\twords\tword\t1\t8", "sub-form over 7"},
           {"%form\twords\tword\t1\t1\t32512", "value 32,512"},
           {"%form\twords\tword\t1\t1\t32768", "value over 32,767"},
           {"%form\twords\tword\t1", "form line too short"},
           {"%version\tCT1.02 and more", "version over 14"},
           {"%fanout\t0", "fan-out 0"},
           {"%fanout\t256", "fan-out 256"},
           {"%colour\tblue", "unknown option"},
       }) {
    CCompressedDictWriter writer;
    EXPECT_FALSE(writer.AddSource("# a comment\nfirst\tNoun\t0\tt\n\n" + line + "\n")) << why;
    EXPECT_EQ(writer.GetError(), kcdw::kBadLine) << why;
    EXPECT_EQ(writer.GetErrorLine(), 4u) << why;
  }
}

TEST(CCompressedDictWriter, RefusesAValueThatOneGroupWouldLose) {
  CCompressedDictWriter writer;
  EXPECT_TRUE(writer.AddLine("%form\twent\tgo\t3\t1\t5", 1));
  EXPECT_TRUE(writer.AddLine("%form\twent\tgo\t3\t2\t5", 2));
  EXPECT_FALSE(writer.AddLine("%form\twent\tgo\t3\t3\t6", 3));
  EXPECT_EQ(writer.GetErrorLine(), 3u);
}

TEST(CCompressedDictWriter, TheOlderLayoutHoldsAt255EntriesOfOneKey) {
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.AddLine("%version\t7.00", 1));
  for (uint32_t i = 0; i < 255; ++i)
    ASSERT_TRUE(writer.AddLine("run\tVerb\t0\tcorrer", 2 + i));
  EXPECT_FALSE(writer.AddLine("run\tNoun\t0\tcarrera", 257));
  EXPECT_EQ(writer.GetErrorLine(), 257u);
}

TEST(CCompressedDictWriter, RefusesMoreKeysThanTheFanOutIndexes) {
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.SetFanOut(2));
  for (int i = 0; i < 9; ++i)
    ASSERT_TRUE(writer.AddLine("w" + std::to_string(i) + "\tNoun\t0\tt", 1 + i));
  Bytes entries;
  Bytes forms;
  EXPECT_FALSE(writer.Build(entries, forms));
  EXPECT_EQ(writer.GetError(), kcdw::kTooManyKeys);
}
