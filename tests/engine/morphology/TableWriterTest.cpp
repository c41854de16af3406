#include "engine/morphology/TableWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/morphology/MorphologyErrors.h"

namespace {

struct SRefusal {
  int32_t error;
  uint32_t line;
};

SRefusal Refusal(const std::string& source) {
  CTableWriter writer;
  CBlockDyn image;
  if (writer.ReadSource(source.data(), static_cast<uint32_t>(source.size())) &&
      writer.BuildImage(image))
    return SRefusal{0, 0};
  return SRefusal{writer.GetError(), writer.GetErrorLine()};
}

std::string Repeated(uint32_t count, const char* format) {
  std::string source;
  char line[64];
  for (uint32_t i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, format, i);
    source += line;
  }
  return source;
}

}  // namespace

TEST(CTableWriter, RefusesNamingTheLine) {
  struct Case {
    std::string source;
    int32_t error;
    uint32_t line;
  };
  const std::string names124(124, 'n');
  const Case cases[] = {
      {"paradigm Unknown 1\nnames Noun \xC4\x81\n", kmorph::kSourceNoByte, 2},  // a-macron
      {"names Noun \xE2\x80\n", kmorph::kSourceNoByte, 1},                      // cut UTF-8
      {"names Noun \xC2\x85\n", kmorph::kSourceNoByte, 1},                      // a C1 control
      {"paradigm Noun 1\nform 1\nstep $ ; abcdefghijklmnop\n", kmorph::kSourceTextTooLong, 3},
      {"ending abcdefghijklmnop\n", kmorph::kSourceTextTooLong, 1},
      {"paradigm Noun 0\n", kmorph::kSourceBadClass, 1},
      {"paradigm Noun 255\n", kmorph::kSourceBadClass, 1},
      {"classrow s ; Noun ; 255 ; 1\n", kmorph::kSourceBadClass, 1},
      {"classrow s ; Noun ; 0 ; 1\n", kmorph::kSourceBadClass, 1},
      {"paradigm Noun 1\nform 25 lemma\n", kmorph::kSourceBadForm, 2},
      {"paradigm Noun 1\nform 0 lemma\n", kmorph::kSourceBadForm, 2},
      {"paradigm Noun 1\nform 1\nstep $ ;a;b;c;d;e;f;g\n", kmorph::kSourceBadForm, 3},
      {"paradigm Noun 1\nform 2 lemma\nform 1\nstep $ ; #2F7\n", kmorph::kSourceBadForm, 4},
      {"paradigm Noun 1\nform 1 then 25\n", kmorph::kSourceBadForm, 2},
      {"paradigm Noun 1\nform 1\n" + Repeated(7, "step $ ; s%u\n"), kmorph::kSourceChainTooLong, 9},
      {"paradigm Noun 1\nform 1\nstep $ ; #2\nform 3 lemma\n", kmorph::kSourceMissingForm, 3},
      {"paradigm Noun 1\nform 2 none\nform 1\nstep $ ; ; #2\n", kmorph::kSourceMissingForm, 4},
      {"paradigm Noun 1\nform 1 then 2\nparadigm Noun 2\n", kmorph::kSourceMissingForm, 2},
      {"paradigm Noun 1\nform 1 then 2\nform 2 then 1\n", kmorph::kSourceMissingForm, 2},
      {"paradigm Noun 1\nparadigm Noun 1\n", kmorph::kSourceTwice, 2},
      {"paradigm Noun 1\nform 1 lemma\nform 1 none\n", kmorph::kSourceTwice, 3},
      {"paradigm Nown 1\n", kmorph::kSourceBadPartOfSpeech, 1},
      {"names 22 x\n", kmorph::kSourceBadPartOfSpeech, 1},
      {"names Noun " + names124 + "\n", kmorph::kSourceNamesTooLong, 1},
      {"classrow abcdefghijkl ; Noun ; 1 ; 1\n", kmorph::kSourceRowTextTooLong, 1},
      {"frobnicate\n", kmorph::kSourceSyntax, 1},
      {"paradigm Noun 1\nstep $ ; s\n", kmorph::kSourceSyntax, 2},
      {"form 1 lemma\n", kmorph::kSourceSyntax, 1},
      {"paradigm Noun 1\nform 1\n", kmorph::kSourceSyntax, 2},
      {"paradigm Noun 1\nfeatures 25:1\n", kmorph::kSourceSyntax, 2},
      // Patterns 1-255 may be restored by endings, pattern 256 not.
      {Repeated(256, "ending e ; 0 ; p%u\n"), kmorph::kSourcePatternPast255, 256},
      // Fifteen distinct characters a line: the 274th passes 4096 bytes.
      {Repeated(274, "ending x%014u\n"), kmorph::kSourcePoolFull, 274},
      {Repeated(32768, "classrow s ; Noun ; 1 ; 1\n"), kmorph::kSourceCountTooLarge, 32768},
  };
  for (const Case& c : cases) {
    SRefusal refusal = Refusal(c.source);
    EXPECT_EQ(refusal.error, c.error) << c.source.substr(0, 80);
    EXPECT_EQ(refusal.line, c.line) << c.source.substr(0, 80);
  }
}

TEST(CTableWriter, AcceptsTheLimits) {
  const std::string names123(123, 'n');
  const std::string cases[] = {
      "paradigm Noun 254\nform 24 lemma\nform 1\nstep $ ; abcdefghijklmno ; ; ; ; ; #9F6\n"
      "form 9 lemma\n",
      "names Noun " + names123 + "\n",
      "paradigm Noun 1\nform 1\n" + Repeated(6, "step $ ; s%u\n"),
      Repeated(255, "ending e ; 0 ; p%u\n"),
      Repeated(273, "ending x%014u\n"),
      Repeated(32767, "classrow s ; Noun ; 1 ; 1\n"),
      "// comment only\r\n\r\n   \t\n",
      "",
      "names Noun caf\xC3\xA9|\xE2\x82\xAC\n",  // é and the euro sign have bytes
  };
  for (const std::string& source : cases) {
    SRefusal refusal = Refusal(source);
    EXPECT_EQ(refusal.error, 0) << source.substr(0, 80) << " line " << refusal.line;
  }
}

TEST(CTableWriter, SharesPooledTextsAndNumbersByFirstUse) {
  const char source[] =
      "language Spanish\n"
      "paradigm Noun 1\n"
      "form 1\n"
      "step ar$ ; aron ; ron ; on\n"
      "ending aron ; 4 ; ar$\n";
  CTableWriter writer;
  ASSERT_TRUE(writer.ReadSource(source, sizeof source - 1));
  EXPECT_STREQ(writer.GetLanguageName().GetText(), "Spanish");
  CBlockDyn image;
  ASSERT_TRUE(writer.BuildImage(image));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.GetData());
  auto u16 = [bytes](uint32_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  EXPECT_EQ(u16(46), 1);  // one pattern
  EXPECT_EQ(u16(48), 3);  // three endings
  EXPECT_EQ(u16(50), 7);  // "ar$aron": the other texts lie inside it
  // Paradigm starts (Noun 1), then 24 links, then the chain.
  const uint32_t chain = 3300 + 2 + 48;
  EXPECT_EQ(u16(chain), 1);
  EXPECT_EQ(u16(chain + 2), 1);
  EXPECT_EQ(u16(chain + 4), 2);
  EXPECT_EQ(u16(chain + 6), 3);
  EXPECT_EQ(u16(chain + 14), 0xFFFF);
  const uint32_t endings = chain + 16 + 2;
  EXPECT_EQ(bytes[endings], 4);  // the "ending" line set the flags of record 1
  EXPECT_EQ(bytes[endings + 1], 1);
  EXPECT_EQ(u16(endings + 2), 0x4003);   // "aron" at 3
  EXPECT_EQ(u16(endings + 6), 0x3004);   // "ron" at 4
  EXPECT_EQ(u16(endings + 10), 0x2005);  // "on" at 5
}

TEST(CTableWriter, NoFormLinkIsChain255) {
  // Chain 255 would read as "no such form" in a form link: the writer
  // gives that number to an empty chain.
  std::string source;
  for (uint32_t c = 1; c <= 11; ++c) {
    source += "paradigm Noun " + std::to_string(c) + "\n";
    for (uint32_t f = 1; f <= 24; ++f)
      source += "form " + std::to_string(f) + "\nstep $ ; s\n";
  }
  CTableWriter writer;
  ASSERT_TRUE(writer.ReadSource(source.data(), static_cast<uint32_t>(source.size())));
  CBlockDyn image;
  ASSERT_TRUE(writer.BuildImage(image));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.GetData());
  auto u16 = [bytes](uint32_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  ASSERT_EQ(u16(40), 11);
  ASSERT_EQ(u16(44), 265);
  for (uint32_t i = 0; i < 11 * 24; ++i) {
    int link = u16(3300 + 2 * 11 + 2 * i);
    EXPECT_NE(link, 255) << i;
    EXPECT_TRUE(link >= 1 && link <= 265) << i;
  }
}
