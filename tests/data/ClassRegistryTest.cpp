// The class registry (data/classes.registry) against the built tables:
// every registered class has its paradigm and one inflection-code record
// of its name, the grammars' pinned classes are where they expect them,
// and each paradigm's feature set names forms that are the lemma itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "tests/data/BuiltTables.h"

#ifndef KESTRELON_DATA_SOURCE_DIR
#error "KESTRELON_DATA_SOURCE_DIR names the data sources"
#endif

namespace {

struct SRegistryRow {
  std::string language;
  uint8_t partOfSpeech = 0;
  int inflectionClass = 0;
  std::string name;     // UTF-8
  std::string example;  // UTF-8
};

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The part-of-speech code of a name of the tables ("Verb"); -1 for none.
int PartOfSpeechNamed(const std::string& name) {
  const std::pair<const char*, int> names[] = {{"Unknown", kPosUnknown},
                                               {"Noun", kPosNoun},
                                               {"Pronoun", kPosPronoun},
                                               {"Verb", kPosVerb},
                                               {"Adjective", kPosAdjective},
                                               {"Adverb", kPosAdverb},
                                               {"Demonstrative", kPosDemonstrative},
                                               {"Article", kPosArticle},
                                               {"Relative", kPosRelative},
                                               {"PossessiveAdjective", kPosPossessiveAdjective},
                                               {"Interrogative", kPosInterrogative},
                                               {"PPro", kPosPPro},
                                               {"Quantifier", kPosQuantifier}};
  for (auto [text, code] : names) {
    if (name == text)
      return code;
  }
  return -1;
}

// The rows of the registry; a line it cannot read fails the test.
std::vector<SRegistryRow> ReadRegistry() {
  std::vector<SRegistryRow> rows;
  std::ifstream in(std::string(KESTRELON_DATA_SOURCE_DIR) + "/classes.registry");
  EXPECT_TRUE(in.good()) << "no classes.registry";
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (Trim(line).empty() || Trim(line).rfind("//", 0) == 0)
      continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      size_t bar = line.find('|', start);
      fields.push_back(Trim(line.substr(start, bar == std::string::npos ? bar : bar - start)));
      if (bar == std::string::npos)
        break;
      start = bar + 1;
    }
    const int partOfSpeech = fields.size() == 5 ? PartOfSpeechNamed(fields[1]) : -1;
    if (partOfSpeech < 0) {
      ADD_FAILURE() << "classes.registry line " << number << " not understood: " << line;
      continue;
    }
    SRegistryRow row;
    row.language = fields[0];
    row.partOfSpeech = static_cast<uint8_t>(partOfSpeech);
    row.inflectionClass = std::stoi(fields[2]);
    row.name = fields[3];
    row.example = fields[4];
    rows.push_back(row);
  }
  return rows;
}

struct SLanguage {
  const char* name;
  int32_t id;
};

void PrintTo(const SLanguage& language, std::ostream* out) {
  *out << language.name;
}

class RegistryTables : public BuiltTables, public ::testing::WithParamInterface<SLanguage> {
protected:
  void SetUp() override {
    BuiltTables::SetUp();
    LoadLanguage(GetParam().name, GetParam().id);
    for (const SRegistryRow& row : ReadRegistry()) {
      if (row.language == GetParam().name)
        m_rows.push_back(row);
    }
    ASSERT_FALSE(m_rows.empty());
  }
  std::vector<SRegistryRow> m_rows;
};

}  // namespace

TEST_P(RegistryTables, ClassNumbersAreGivenOnce) {
  std::set<std::pair<int, int>> seen;
  for (const SRegistryRow& row : m_rows) {
    EXPECT_TRUE(row.inflectionClass >= 1 && row.inflectionClass <= 254) << row.name;
    EXPECT_TRUE(seen.insert({row.partOfSpeech, row.inflectionClass}).second)
        << "class " << row.inflectionClass << " given twice";
  }
  EXPECT_EQ(seen.count({kPosUnknown, 1}), 1u) << "Unknown 1 is registered";
}

TEST_P(RegistryTables, EveryClassHasItsCodeRecordAndNoOtherExists) {
  CInflectionCodeTableRef codes;
  codes.Create(&m_reader, GetParam().id);
  ASSERT_FALSE(codes.IsEmpty());
  ASSERT_EQ(m_reader.GetError(), 0);
  const CInflectionCodeTable& table = *codes.GetTable();
  uint32_t registered = 0;
  for (const SRegistryRow& row : m_rows) {
    if (row.partOfSpeech == kPosUnknown)
      continue;
    ++registered;
    uint32_t matches = 0;
    for (uint32_t i = 0; i < table.GetRecordCount(); ++i) {
      const SInflectionCodeRecord& record = table.GetRecords()[i];
      if (record.partOfSpeech != row.partOfSpeech || record.inflectionClass != row.inflectionClass)
        continue;
      ++matches;
      EXPECT_EQ(Utf8(record.GetCode().GetText()), row.name);
      // Every gender letter is offered: the test is the lemma's ending.
      CAttrBitSet genders(0x800 | 0x1000 | 0x1000000);
      EXPECT_TRUE(EvaluateInflectionCondition(record, CPoolString(Ansi(row.example).c_str()),
                                              row.partOfSpeech, genders))
          << row.example << " against \"" << Utf8(record.GetCondition().GetText()) << "\"";
    }
    EXPECT_EQ(matches, 1u) << row.name << " (class " << row.inflectionClass << ")";
  }
  EXPECT_EQ(table.GetRecordCount(), registered);
}

TEST_P(RegistryTables, FeatureSetsNameFormsThatAreTheLemma) {
  for (const SRegistryRow& row : m_rows) {
    if (row.partOfSpeech == kPosUnknown)
      continue;
    ASSERT_TRUE(
        Morphology().SelectParadigm(row.partOfSpeech, static_cast<uint8_t>(row.inflectionClass)))
        << row.name;
    const CFeatureSet features = Morphology().GetCurrentFeatureSet();
    bool any = false;
    const std::string lemma = Ansi(row.example);
    for (uint8_t f = 1; f <= Morphology().FormCount(row.partOfSpeech); ++f) {
      for (uint8_t s = 1; s <= Morphology().SubFormCount(row.partOfSpeech, f); ++s) {
        if ((features.Get(f) & (1u << (s - 1))) == 0)
          continue;
        any = true;
        SGenerated form = Generate(Morphology(), lemma.c_str(), row.partOfSpeech,
                                   static_cast<uint8_t>(row.inflectionClass), f, s);
        EXPECT_TRUE(form.found && form.word == lemma)
            << row.example << " " << int{f} << "/" << int{s} << " gives " << Utf8(form.word);
      }
    }
    EXPECT_TRUE(any) << row.name << ": the feature set names no form of the lemma";
  }
}

TEST_P(RegistryTables, PinnedClassesHoldTheGrammarsVerbs) {
  const bool english = GetParam().id == kLanguageEnglish;
  const std::vector<std::pair<int, const char*>> pinned =
      english
          ? std::vector<std::pair<int, const char*>>{{1, "want"},
                                                     {17, "do"},
                                                     {32, "be"},
                                                     {41, "go"},
                                                     {43, "have"}}
          : std::vector<std::pair<int, const char*>>{{49, "estar"}, {53, "haber"}, {55, "hacer"},
                                                     {57, "poder"}, {62, "ser"},   {64, "ir"}};
  for (auto [inflectionClass, lemma] : pinned) {
    bool found = false;
    for (const SRegistryRow& row : m_rows)
      found |= row.partOfSpeech == kPosVerb && row.inflectionClass == inflectionClass &&
               row.example == lemma;
    EXPECT_TRUE(found) << lemma << " is not registered as class " << inflectionClass;
  }
}

// The string pool holds 4096 bytes at most; the figure goes into the
// test's record.
TEST_P(RegistryTables, StringPoolFitsAndIsReported) {
  const std::string tables = BuiltFile(std::string(GetParam().name) + ".VER");
  ASSERT_GT(tables.size(), 52u);
  const int pool =
      static_cast<unsigned char>(tables[50]) | (static_cast<unsigned char>(tables[51]) << 8);
  EXPECT_LE(pool, 4096);
  RecordProperty("string_pool_bytes", pool);
  std::printf("%s string pool: %d of 4096 bytes\n", GetParam().name, pool);
}

INSTANTIATE_TEST_SUITE_P(Languages, RegistryTables,
                         ::testing::Values(SLanguage{"English", kLanguageEnglish},
                                           SLanguage{"Spanish", kLanguageSpanish}),
                         [](const ::testing::TestParamInfo<SLanguage>& info) {
                           return std::string(info.param.name);
                         });
