#include "engine/morphology/TableFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/LanguageMorphology.h"
#include "engine/morphology/MorphologyErrors.h"
#include "platform/Heap.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// Two paradigms: (Unknown, 1) without rules and (Noun, 1) whose form 1
// appends "s" for sub-form 2.
constexpr char kSmallSource[] =
    "language English\n"
    "names Noun Forms\n"
    "paradigm Unknown 1\n"
    "paradigm Noun 1\n"
    "features 1:15\n"
    "form 1\n"
    "step $ ; ; s\n";

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Append(std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more);
}

// The table file of kSmallSource, field by field.
std::string SmallTableBytes() {
  std::vector<uint8_t> bytes(3300, 0);
  const char signature[] = "6.01 Copyright \xA9 1993, Vornatek, Inc. ";
  bytes[0] = 38;
  for (int i = 0; i < 38; ++i)
    bytes[1 + i] = static_cast<uint8_t>(signature[i]);
  Put16(bytes, 40, 2);   // paradigms
  Put16(bytes, 42, 48);  // form links
  Put16(bytes, 44, 1);   // chains
  Put16(bytes, 46, 1);   // lemma patterns
  Put16(bytes, 48, 1);   // endings
  Put16(bytes, 50, 2);   // pool bytes
  Put16(bytes, 56, 0);   // ending-class rows
  for (int p = 0; p < 22; ++p)
    Put16(bytes, 396 + 132 * p, 0xFFFF);  // no paradigms
  Put16(bytes, 396, 0);                   // Unknown: paradigm 0 + class
  Put16(bytes, 528, 1);                   // Noun: paradigm 1 + class
  bytes[534] = 5;
  for (int i = 0; i < 5; ++i)
    bytes[535 + i] = static_cast<uint8_t>("Forms"[i]);
  Append(bytes, {0, 0, 24, 0});  // paradigm starts
  for (int i = 0; i < 48; ++i)
    Append(bytes, {static_cast<uint8_t>(i == 24 ? 1 : 0), 0});            // form links
  Append(bytes, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});  // chain 1
  Append(bytes, {0x00, 0x10});                                            // pattern 1: "$" at 0
  Append(bytes, {0, 1, 0x01, 0x10});  // ending 1: pattern 1, "s" at 1
  Append(bytes, {'$', 's'});          // the pool
  Append(bytes, {2, 0});              // two feature sets
  bytes.insert(bytes.end(), 27, 0);   // paradigm 1
  Append(bytes, {0, 0, 0, 15});       // paradigm 2: flag 1 = 15
  bytes.insert(bytes.end(), 23, 0);
  return std::string(bytes.begin(), bytes.end());
}

std::string Patched(std::string bytes, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t value : values)
    bytes[at++] = static_cast<char>(value);
  return bytes;
}

class TableFileTest : public MorphologyTree {};

}  // namespace

TEST_F(TableFileTest, WriterMakesTheBytesOfTheSmallTable) {
  std::string expected = SmallTableBytes();
  ASSERT_EQ(expected.size(), 3480u);
  EXPECT_EQ(WriteTables(kSmallSource), expected);
}

TEST_F(TableFileTest, BytesWrittenByHandLoad) {
  PutTables("English.VER", SmallTableBytes());
  CMorphologyRef handle = Load(kLanguageEnglish);
  ASSERT_EQ(handle.GetError(), 0) << CapturedMessages();
  CMorphology& morphology = *handle.GetMorphology();
  EXPECT_TRUE(morphology.IsLoaded());
  EXPECT_EQ(morphology.GetParadigmCount(), 2);
  EXPECT_EQ(morphology.GetFormLinkCount(), 48);
  EXPECT_EQ(morphology.GetChainCount(), 1);
  ASSERT_EQ(morphology.GetLemmaPatterns().GetCount(), 1u);
  EXPECT_STREQ(morphology.GetLemmaPatterns().At(0).text.GetText(), "$");
  ASSERT_EQ(morphology.GetEndings().GetCount(), 1u);
  EXPECT_STREQ(morphology.GetEndings().At(0).text.GetText(), "s");
  EXPECT_EQ(morphology.GetEndings().At(0).patternNumber, 1);
  ASSERT_EQ(morphology.GetParadigmFeatureSets().GetCount(), 2u);
  EXPECT_EQ(morphology.GetParadigmFeatureSets().At(1).Get(1), 15);
  // The pattern references, endings and pool live in the arrays now.
  EXPECT_EQ(morphology.GetRawTable(kRawStringPool), nullptr);
  EXPECT_EQ(morphology.GetRawTable(kRawEndings), nullptr);
  EXPECT_NE(morphology.GetRawTable(kRawFormLinks), nullptr);
  EXPECT_EQ(morphology.GetRawTableSize(kRawRuleChains), 16u);

  SGenerated plural = Generate(morphology, "house", kPosNoun, 1, 1, 2);
  EXPECT_TRUE(plural.found);
  EXPECT_EQ(plural.word, "houses");
  SGenerated singular = Generate(morphology, "house", kPosNoun, 1, 1, 1);
  EXPECT_TRUE(singular.found);
  EXPECT_EQ(singular.word, "house");
  EXPECT_STREQ(morphology.GetFormName(kPosNoun, 1).GetText(), "Forms");
  EXPECT_EQ(CapturedMessages(), "");
}

TEST_F(TableFileTest, AnotherVersionTextIsRefused) {
  const std::string good = SmallTableBytes();
  std::string oneCharacter = Patched(good, 1, {'7'});
  std::string shorter = Patched(good, 0, {37});
  std::string longer = Patched(good, 0, {39});
  std::string lastCharacter = Patched(good, 38, {'.'});
  for (const std::string& bytes : {oneCharacter, shorter, longer, lastCharacter}) {
    CapturedMessages().clear();
    PutTables("English.VER", bytes);
    CMorphologyRef handle = Load(kLanguageEnglish);
    EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded);
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_FALSE(handle.GetMorphology()->IsLoaded());
    EXPECT_EQ(handle.GetMorphology()->GetError(), 0);  // moved into the handle
    EXPECT_EQ(CapturedMessages(),
              "Table Version mismatch!\nError reading \\Program Files\\Kv\\DATA\\English.VER\n");
  }
}

TEST_F(TableFileTest, AMissingFileIsReportedWithItsPath) {
  CMorphologyRef handle = Load(kLanguageSpanish);
  EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(CapturedMessages(), "Couldn't open \\Program Files\\Kv\\DATA\\Spanish.VER\n");
}

TEST_F(TableFileTest, AFileOnlyInTheSharedFolderIsFound) {
  SetSharedFolder(CPoolString("\\Shared"));
  Put("Shared/English.VER", SmallTableBytes());
  CMorphologyRef handle = Load(kLanguageEnglish);
  EXPECT_EQ(handle.GetError(), 0) << CapturedMessages();
  EXPECT_EQ(CapturedMessages(), "");
}

TEST_F(TableFileTest, AnUnknownLanguageGetsAnEnglishMorphologyWithoutTables) {
  PutTables("English.VER", SmallTableBytes());
  CMorphologyRef handle = Load(1010);
  EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded);
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_NE(dynamic_cast<CEnglishMorphology*>(handle.GetMorphology()), nullptr);
  EXPECT_EQ(handle.GetMorphology()->GetLanguage(), kLanguageNone);
  EXPECT_EQ(CapturedMessages(), "Couldn't open \\Program Files\\Kv\\DATA\\\n");
  // Without tables nothing is generated.
  SGenerated got = Generate(*handle.GetMorphology(), "house", kPosNoun, 1, 1, 2);
  EXPECT_FALSE(got.found);
  EXPECT_EQ(got.word, "house");
}

TEST_F(TableFileTest, TheFactoryBuildsEachLanguagesClass) {
  struct Case {
    int32_t language;
    bool (*isClass)(CMorphology*);
  };
  const Case cases[] = {
      {kLanguageEnglish,
       [](CMorphology* m) { return dynamic_cast<CEnglishMorphology*>(m) != nullptr; }},
      {kLanguageSpanish,
       [](CMorphology* m) { return dynamic_cast<CSpanishMorphology*>(m) != nullptr; }},
      {kLanguageGerman, [](CMorphology* m) { return m->SubFormCount(kPosVerb, 1) == 3; }},
      {kLanguageFrench,
       [](CMorphology* m) { return dynamic_cast<CFrenchMorphology*>(m) != nullptr; }},
      {kLanguageItalian,
       [](CMorphology* m) { return dynamic_cast<CItalianMorphology*>(m) != nullptr; }},
      {kLanguagePortuguese,
       [](CMorphology* m) { return dynamic_cast<CPortugueseMorphology*>(m) != nullptr; }},
  };
  for (const Case& c : cases) {
    CMorphologyRef handle = Load(c.language);
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_TRUE(c.isClass(handle.GetMorphology())) << c.language;
    EXPECT_EQ(handle.GetMorphology()->GetLanguage(), c.language);
    EXPECT_EQ(handle.GetMorphology()->m_refCount, 1);
  }
}

TEST_F(TableFileTest, NoParadigmForUnknownClassOneFailsTheLoad) {
  PutTables("English.VER", WriteTables("paradigm Noun 1\nform 1\nstep $ ; ; s\n"));
  CMorphologyRef handle = Load(kLanguageEnglish);
  EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(CapturedMessages(), "");
}

TEST_F(TableFileTest, ReferencesOutsideTheirTablesAreRefused) {
  struct Case {
    const char* what;
    size_t at;
    std::initializer_list<uint8_t> values;
  };
  const Case cases[] = {
      {"negative paradigm count", 40, {0xFF, 0xFF}},
      {"negative pool size", 50, {0x00, 0x80}},
      {"negative class-row count", 56, {0xFE, 0xFF}},
      {"form names past their field", 534, {124}},
      {"paradigm start past the links", 3302, {49, 0}},
      {"negative paradigm start", 3302, {0xFF, 0xFF}},
      {"link past the chains", 3304 + 48, {2, 0}},
      {"link below -1", 3304 + 48, {0xFE, 0xFF}},
      {"chain pattern past the patterns", 3400, {2, 0}},
      {"chain ending past the endings", 3404, {2, 0}},
      {"next link past the chains", 3414, {2, 0}},
      {"pattern reference past the pool", 3416, {0x02, 0x10}},
      {"ending pattern past the patterns", 3419, {2}},
      {"ending reference past the pool", 3420, {0x01, 0x20}},
  };
  for (const Case& c : cases) {
    CapturedMessages().clear();
    PutTables("English.VER", Patched(SmallTableBytes(), c.at, c.values));
    CMorphologyRef handle = Load(kLanguageEnglish);
    EXPECT_EQ(handle.GetError(), kmorph::kTablesNotLoaded) << c.what;
    EXPECT_EQ(CapturedMessages(), "Error reading \\Program Files\\Kv\\DATA\\English.VER\n") << c.what;
    EXPECT_EQ(handle.GetMorphology()->GetRawTable(kRawFormLinks), nullptr) << c.what;
  }
}

TEST_F(TableFileTest, EndsInsideTheTablesAreRefusedWithTheFileNamed) {
  // The class row and three paradigms let the file end inside table 7 and
  // inside the third feature set.
  std::string bytes = WriteTables(
      "paradigm Unknown 1\nparadigm Noun 1\nparadigm Noun 2\nclassrow s ; Noun ; 1 ; 1\n");
  const size_t featureStart = bytes.size() - 3 * 27;
  const size_t rowStart = featureStart - 2 - 16;
  PutTables("English.VER", bytes.substr(0, rowStart + 8));
  CMorphologyRef insideRows = Load(kLanguageEnglish);
  EXPECT_EQ(insideRows.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(insideRows.GetMorphology()->GetParadigmFeatureSets().GetCount(), 0u);

  PutTables("English.VER", bytes.substr(0, featureStart + 2 * 27 + 10));
  CMorphologyRef insideThird = Load(kLanguageEnglish);
  EXPECT_EQ(insideThird.GetError(), kmorph::kTablesNotLoaded);
  EXPECT_EQ(insideThird.GetMorphology()->GetParadigmFeatureSets().GetCount(), 2u);
  EXPECT_EQ(CapturedMessages(), "Error reading \\Program Files\\Kv\\DATA\\English.VER\n"
                                "Error reading \\Program Files\\Kv\\DATA\\English.VER\n");

  // A feature-set count of 0 loads with no feature sets.
  std::string none = Patched(bytes, featureStart - 2, {0, 0});
  PutTables("English.VER", none.substr(0, featureStart));
  CMorphologyRef noSets = Load(kLanguageEnglish);
  EXPECT_EQ(noSets.GetError(), 0);
  EXPECT_EQ(noSets.GetMorphology()->GetParadigmFeatureSets().GetCount(), 0u);
  EXPECT_EQ(noSets.GetMorphology()->GetClassRowCount(), 1);
}

TEST_F(TableFileTest, AFileCutAtAnyOffsetIsRefused) {
  const std::string bytes = SmallTableBytes();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    PutTables("English.VER", bytes.substr(0, cut));
    CMorphologyRef handle = Load(kLanguageEnglish);
    ASSERT_EQ(handle.GetError(), kmorph::kTablesNotLoaded) << cut;
  }
}

TEST_F(TableFileTest, DamagedFilesLoadOrAreRefusedAndNeverReadOutside) {
  const std::string good = WriteTables(kSpanishSource);
  std::mt19937 random(25);
  int loaded = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      // The counts, the part-of-speech rows and the tables.
      size_t at = 0;
      switch (random() % 3) {
        case 0:
          at = 40 + random() % 20;
          break;
        case 1:
          at = 396 + random() % (22 * 132);
          break;
        default:
          at = 3300 + random() % (bytes.size() - 3300);
      }
      bytes[at] = static_cast<char>(random());
    }
    PutTables("Spanish.VER", bytes);
    CMorphologyRef handle = Load(kLanguageSpanish);
    ASSERT_TRUE(handle.GetError() == 0 || handle.GetError() == kmorph::kTablesNotLoaded) << trial;
    if (handle.GetError() != 0)
      continue;
    ++loaded;
    for (uint8_t pos : {kPosUnknown, kPosNoun, kPosVerb, kPosAdjective}) {
      for (uint8_t inflectionClass : {1, 2, 3, 4, 5, 6, 7, 200}) {
        CPoolStringArray forms;
        handle.ListForms(CPoolString("hablar"), pos, inflectionClass, CNamedValuesList(), forms);
      }
    }
  }
  EXPECT_GT(loaded, 0);
}

TEST_F(TableFileTest, MemoryFailuresFailTheLoad) {
  PutTables("Spanish.VER", WriteTables(kSpanishSource));
  bool arraysFailed = false;
  bool objectFailed = false;
  for (long skip = 0; skip < 2000; ++skip) {
    CMorphologyRef handle;
    {
      CAllocationFailureScope scope(skip, 1);
      handle.Create(&m_reader, nullptr, kLanguageSpanish);
      if (GetRefusedAllocations() == 0)
        break;
    }
    int32_t error = handle.GetError();
    ASSERT_TRUE(error == 0 || error == kmorph::kTablesNotLoaded || error == kerr::kOutOfMemory)
        << skip;
    if (handle.IsEmpty()) {
      EXPECT_EQ(error, kerr::kOutOfMemory);
      objectFailed = true;
      continue;
    }
    CMorphology& morphology = *handle.GetMorphology();
    if (error == kerr::kOutOfMemory && morphology.GetFormLinkCount() == 0)
      arraysFailed = true;
    if (error == 0) {
      // A load that succeeds has every pattern and ending.
      EXPECT_TRUE(morphology.IsLoaded());
      SGenerated got = Generate(morphology, "hablar", kPosVerb, 1, 2, 1);
      EXPECT_EQ(got.word, "hablo") << skip;
    } else {
      EXPECT_FALSE(morphology.IsLoaded());
    }
  }
  EXPECT_TRUE(objectFailed);
  EXPECT_TRUE(arraysFailed);
}

TEST_F(TableFileTest, ASecondLoadReadsTheNewTablesWhole) {
  PutTables("English.VER", SmallTableBytes());
  CMorphologyRef handle = Load(kLanguageEnglish);
  ASSERT_EQ(handle.GetError(), 0);
  CMorphology& morphology = *handle.GetMorphology();
  ASSERT_TRUE(morphology.SelectParadigm(kPosNoun, 1));

  // Larger tables under the same name: no buffer of the first load is
  // reused for them, and nothing of the old paradigm stays selected.
  PutTables("English.VER", WriteTables(kSpanishSource));
  ASSERT_TRUE(morphology.LoadInflectionTables());
  EXPECT_EQ(morphology.GetParadigmFeatureSets().GetCount(),
            static_cast<uint32_t>(morphology.GetParadigmCount()));
  EXPECT_EQ(Generate(morphology, "hablar", kPosVerb, 1, 2, 1).word, "hablo");
  EXPECT_EQ(Generate(morphology, "casa", kPosNoun, 1, 1, 3).word, "casas");

  PutTables("English.VER", SmallTableBytes());
  ASSERT_TRUE(morphology.LoadInflectionTables());
  EXPECT_EQ(morphology.GetParadigmFeatureSets().GetCount(), 2u);
  EXPECT_EQ(Generate(morphology, "house", kPosNoun, 1, 1, 2).word, "houses");
  EXPECT_FALSE(Generate(morphology, "hablar", kPosVerb, 1, 2, 1).found);
}
