// The part-of-speech and attribute look-ups with a loaded attribute-value
// catalog whose text of id n in section 9 is "t<n>" and in section 10 "s<n>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/AttrValueNames.h"
#include "engine/model/LexAttrTable.h"
#include "engine/model/PosTable.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

constexpr uint16_t kCatalogTexts = 260;

void PutU16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

std::string Section(char prefix) {
  std::string table;
  std::string body;
  for (uint32_t id = 0; id < kCatalogTexts; ++id) {
    PutU16(table, static_cast<uint32_t>(body.size()));
    body += prefix + std::to_string(id);
    body += '\0';
  }
  return table + body;
}

std::string MenuFile() {
  const std::string english = Section('t');
  const std::string spanish = Section('s');
  std::string file;
  auto record = [&file](uint8_t id, uint32_t offset) {
    file += '\0';
    file += static_cast<char>(id);
    PutU16(file, offset);
    PutU16(file, 0);
    PutU16(file, kCatalogTexts);
    PutU16(file, 0);
  };
  record(9, 30);
  record(10, static_cast<uint32_t>(30 + english.size()));
  record(0, 0);
  return file + english + spanish;
}

class CatalogTablesTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
    Put(std::string(kDataPosix) + "VRWIN.MNU", MenuFile());
    ASSERT_TRUE(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  }
  void TearDown() override {
    CAttrValueNames::Instance().Reset();
    FileTestTree::TearDown();
  }
};

}  // namespace

// Runs before the display names are loaded by the tests below.
TEST(PosTable, NamesStayEmptyUntilTheCatalogIsLoaded) {
  // Without the catalog every display name is empty: only the empty text
  // matches, giving code 0, and the catalog look-ups answer "***".
  EXPECT_EQ(Text(PosName(3)), "");
  EXPECT_EQ(PosCodeFromName(CPoolString("Verb")), 0);
  EXPECT_EQ(PosCodeFromName(CPoolString()), 0);
  const CStringPair names = GetPosNames(3, 9);
  EXPECT_EQ(Text(names.first), "***");
  EXPECT_EQ(Text(names.second), "***");
}

TEST_F(CatalogTablesTest, GetPosNamesAnswersFullAndShortNames) {
  const CStringPair verb = GetPosNames(3, 9);
  EXPECT_EQ(Text(verb.first), "t176");
  EXPECT_EQ(Text(verb.second), "t177");
  const CStringPair note = GetPosNames(21, 10);
  EXPECT_EQ(Text(note.first), "s209");
  EXPECT_EQ(Text(note.second), "s210");
  const CStringPair phrase = GetPosNames(23, 9);
  EXPECT_EQ(Text(phrase.first), "t239");
}

TEST_F(CatalogTablesTest, GetPosNamesOutsideTheTableAnswersRowZero) {
  for (int code : {24, 100, 255, 1000}) {
    const CStringPair names = GetPosNames(code, 9);
    EXPECT_EQ(Text(names.first), "t167") << code;
    EXPECT_EQ(Text(names.second), "t168") << code;
  }
}

TEST_F(CatalogTablesTest, ListPosAttributesGivesCatalogTextsInTableOrder) {
  CAttrNameEntryArray list;
  ASSERT_EQ(ListPosAttributes(1, 1000, 1001, 9, list), 16u);
  // Animate, City, Country, Day, Family, Human, Language, Literal, Mass,
  // Material, Nationality, Occupation, Place, Proper, Time, Unit.
  const std::vector<std::string> englishToSpanish = {"t55", "t71", "t73", "t70", "t57", "t56",
                                                     "t81", "t75", "t67", "t82", "t59", "t58",
                                                     "t72", "t60", "t68", "t78"};
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    EXPECT_EQ(Text(list.At(i).name), englishToSpanish[i]) << i;

  CAttrNameEntryArray spanish;
  ASSERT_EQ(ListPosAttributes(1, 1001, 1000, 10, spanish), 17u);
  EXPECT_EQ(Text(spanish.At(13).name), "s60");  // Proper
  EXPECT_EQ(Text(spanish.At(14).name), "s76");  // StressedA
  EXPECT_EQ(Text(spanish.At(15).name), "s68");  // Time

  // Verbs from Spanish: ForceSubj and ReflexiveVerb once each, through their
  // Spanish rows; ForceThat (English only) and the -1 rows never.
  CAttrNameEntryArray verbs;
  ASSERT_EQ(ListPosAttributes(3, 1001, 1000, 9, verbs), 10u);
  const std::vector<std::string> verbTexts = {"t128", "t120", "t115", "t107", "t106",
                                              "t102", "t99",  "t124", "t100", "t125"};
  for (uint32_t i = 0; i < verbs.GetCount(); ++i)
    EXPECT_EQ(Text(verbs.At(i).name), verbTexts[i]) << i;
}

TEST_F(CatalogTablesTest, LoadPosDisplayNamesKeepsBuiltinNamesForCodes) {
  LoadPosDisplayNames(9);
  EXPECT_EQ(Text(PosName(3)), "Verb");
  EXPECT_EQ(Text(PosName(99)), "Unknown");
  EXPECT_EQ(PosCodeFromName(CPoolString("Verb")), 3);
  EXPECT_EQ(PosCodeFromName(CPoolString("verb")), 0);
  EXPECT_EQ(Text(PosName(1)), "Noun");
  EXPECT_EQ(Text(PosName(14)), "PPro");
  EXPECT_EQ(Text(PosName(22)), "t220");
  EXPECT_EQ(Text(PosName(23)), "t238");
  EXPECT_EQ(Text(GetPosRow(1).shortName), "t171");
  EXPECT_EQ(PosCodeFromName(CPoolString("t220")), 15);
  EXPECT_EQ(PosCodeFromName(CPoolString("Intensifier")), 18);
}
