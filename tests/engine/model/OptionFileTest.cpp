#include "engine/model/OptionFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/BufferedFile.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/model/LocalizedText.h"
#include "engine/model/ModelErrors.h"
#include "platform/Heap.h"
#include "tests/engine/model/OptionFileText.h"

namespace {

using namespace optiontext;

class OptionFileTest : public OptionFileTree {
protected:
  // Every option, value name, default and flag in both languages, with the
  // header numbers: what a round trip must keep.
  static std::string Describe(const COptionFileRef& file) {
    std::string text = std::to_string(file.GetFirstHeaderNumber()) + " " +
                       std::to_string(file.GetSecondHeaderNumber()) + "\n";
    for (uint32_t i = 0; i < file.GetOptionCount(); ++i) {
      for (int32_t language : {1000, 1001}) {
        text += Text(file.GetOptionName(i, language)) + ":";
        for (uint32_t v = 0; v < file.GetValueCount(i); ++v)
          text += " " + Text(file.GetValueName(i, v, language));
        text += "\n";
      }
      text += std::to_string(file.GetDefaultIndexes().At(i)) + "," +
              std::to_string(file.GetFlag(i)) + "\n";
    }
    return text;
  }
};

TEST_F(OptionFileTest, TheMinimalFileLoadsAndSavesByteForByte) {
  COptionFileRef file = Load(kMinimal);
  ASSERT_EQ(file.GetError(), 0);
  ASSERT_EQ(file.GetOptionCount(), 1u);
  EXPECT_EQ(Text(file.GetOptionName(0, 1000)), "Unfound Word Marker");
  EXPECT_EQ(file.GetValueCount(0), 2u);
  EXPECT_EQ(Text(file.GetValueName(0, 1, 1000)), "*");
  EXPECT_EQ(file.GetDefaultIndexes().GetCount(), 1u);
  EXPECT_EQ(file.GetDefaultIndexes().At(0), 0);
  EXPECT_EQ(file.GetFlag(0), 1);
  EXPECT_EQ(file.GetFirstHeaderNumber(), 1u);
  EXPECT_EQ(file.GetSecondHeaderNumber(), 0u);
  EXPECT_EQ(Save(file), kMinimal);
}

TEST_F(OptionFileTest, ThreeOptionsInTwoLanguagesReadBackEqualAfterAWrite) {
  const std::string source =
      File({Option(Block({{"Address", "1000"}, {"Tratamiento", "1001"}}),
                   {Block({{"Formal", "1000"}, {"Formal", "1001"}}),
                    Block({{"Familiar", "1000"}, {"Familiar", "1001"}})},
                   "1,0"),
            Option(Block({{"Author Gender", "1000"}, {"G\xE9nero del autor", "1001"}}),
                   {Block({{"Masculine", "1000"}, {"Masculino", "1001"}}),
                    Block({{"Feminine", "1000"}, {"Femenino", "1001"}})},
                   "-1"),
            Option(Block({{"Audience", "1001"}, {"Audience", "1000"}}),
                   {English("Direct Audience")}, "  0 ,  9 ")},
           "7", "4000000000");
  COptionFileRef file = Load(source);
  ASSERT_EQ(file.GetError(), 0);
  const std::string expected =
      "7 4000000000\n"
      "Address: Formal Familiar\nTratamiento: Formal Familiar\n1,0\n"
      "Author Gender: Masculine Feminine\nG\xE9nero del autor: Masculino Femenino\n-1,1\n"
      "Audience: Direct Audience\nAudience: Direct Audience\n0,1\n";
  EXPECT_EQ(Describe(file), expected);

  // The writer's own form of the same file.
  const std::string written =
      File({Option(Block({{"Address", "1000"}, {"Tratamiento", "1001"}}),
                   {Block({{"Formal", "1000"}, {"Formal", "1001"}}),
                    Block({{"Familiar", "1000"}, {"Familiar", "1001"}})},
                   "1, 0"),
            Option(Block({{"Author Gender", "1000"}, {"G\xE9nero del autor", "1001"}}),
                   {Block({{"Masculine", "1000"}, {"Masculino", "1001"}}),
                    Block({{"Feminine", "1000"}, {"Femenino", "1001"}})},
                   "4294967295, 1"),
            Option(Block({{"Audience", "1001"}, {"Audience", "1000"}}),
                   {English("Direct Audience")}, "0, 1")},
           "7", "4000000000");
  ASSERT_EQ(Save(file), written);
  COptionFileRef again = Load(written, "again.bop");
  ASSERT_EQ(again.GetError(), 0);
  EXPECT_EQ(Describe(again), expected);
}

// Small files through the loader: the error word, the option count and
// the first option's default index and flag.
TEST_F(OptionFileTest, EdgeCasesOfTheFormat) {
  const std::string two = English("Unfound Word Marker");
  const std::vector<std::string> values = {English("None"), English("*")};
  std::string block499 = "{\r\n";
  for (int i = 0; i < 499; ++i)
    block499 += "n" + std::to_string(i) + "\r\n1000\r\n";
  const std::string block500 = block499 + "n499\r\n1000\r\n}\r\n";
  block499 += "}\r\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t error;
    uint32_t options;
    int32_t defaultIndex;
    uint8_t flag;
  };
  const std::string minimalCut = kMinimal.substr(0, kMinimal.size() - 5);
  const Case cases[] = {
      {"no options", File({}), 0, 0, 0, 0},
      {"default 2", File({Option(two, values, "2")}), 0, 1, 2, 1},
      {"default 2, 0", File({Option(two, values, "2, 0")}), 0, 1, 2, 0},
      {"default 2,7", File({Option(two, values, "2,7")}), 0, 1, 2, 1},
      {"default -1", File({Option(two, values, "-1")}), 0, 1, -1, 1},
      {"default 4294967295", File({Option(two, values, "4294967295")}), 0, 1, -1, 1},
      {"no values", File({Option(two, {}, "0")}), 0, 1, 0, 1},
      {"499 entries", File({Option(block499, values, "0")}), 0, 1, 0, 1},
      {"500 entries", File({Option(block500, values, "0")}), 1, 0, 0, 0},
      {"blanks around the keyword", File({Option(two, values, "1", "   optionName:  ")}), 0, 1, 1,
       1},
      {"a tab before the keyword", File({Option(two, values, "1", "\toptionName:")}), 1, 0, 0, 0},
      {"a capital keyword", File({Option(two, values, "1", "OptionName:")}), 1, 0, 0, 0},
      {"no final end", File({Option(two, values, "1")}, "1", "0", false), 1, 1, 1, 1},
      {"end within the last line", minimalCut + "end", 0, 1, 0, 1},
      {"data ends after a language",
       "OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n"
       "{\r\nName\r\n1000",
       1, 0, 0, 0},
      {"data ends after {", "OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n{", 1, 0,
       0, 0},
      {"data ends after a text",
       "OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n"
       "{\r\nName\r\n",
       1, 0, 0, 0},
      {"a value without group",
       "OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n" + two + "optionValues:\r\n" +
           English("None") + "end\r\n",
       1, 0, 0, 0},
      {"not an option file", "OptionsFile\r\n1\r\n0\r\nend\r\n", 1, 0, 0, 0},
      {"an empty file", "", 1, 0, 0, 0},
      {"the second option breaks",
       File({Option(two, values, "1"), "optionDescription:\r\nend\r\n"}), 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    COptionFileRef file = Load(c.text);
    EXPECT_EQ(file.GetError(), c.error) << c.what;
    EXPECT_TRUE(file.HasBody()) << c.what;
    ASSERT_EQ(file.GetOptionCount(), c.options) << c.what;
    EXPECT_EQ(file.GetDefaultIndexes().GetCount(), c.options) << c.what;
    if (c.options > 0) {
      EXPECT_EQ(file.GetDefaultIndexes().At(0), c.defaultIndex) << c.what;
      EXPECT_EQ(file.GetFlag(0), c.flag) << c.what;
    }
  }
}

TEST_F(OptionFileTest, TheDataFolderWinsOverTheSharedFolder) {
  Put("Shared/both.bop", File({Option(English("Shared"), {}, "0")}));
  Put("Shared/shared.bop", File({Option(English("Only shared"), {}, "0")}));
  PutData("both.bop", File({Option(English("Data"), {}, "0")}));
  SetSharedFolder("\\Shared");
  COptionFileRef both(CPoolString("both.bop"));
  EXPECT_EQ(both.GetError(), 0);
  EXPECT_EQ(Text(both.GetOptionName(0, 1000)), "Data");
  COptionFileRef shared(CPoolString("SHARED.BOP"));
  EXPECT_EQ(shared.GetError(), 0);
  EXPECT_EQ(Text(shared.GetOptionName(0, 1000)), "Only shared");

  COptionFileRef neither(CPoolString("neither.bop"));
  EXPECT_EQ(neither.GetError(), kmodel::kOptionFileAbsent);
  EXPECT_TRUE(neither.HasBody());
  EXPECT_EQ(neither.GetOptionCount(), 0u);
}

TEST_F(OptionFileTest, WithoutASharedFolderOnlyTheDataFolderIsSearched) {
  // A file at the top of the device is no shared folder's.
  Put("top.bop", kMinimal);
  COptionFileRef file(CPoolString("top.bop"));
  EXPECT_EQ(file.GetError(), kmodel::kOptionFileAbsent);
}

TEST_F(OptionFileTest, LookUpsFallBackToEnglishAndPastTheEndReadEmpty) {
  COptionFileRef file = Load(File(
      {Option(Block({{"Nombre", "1001"}, {"Name", "1000"}, {"Otro", "1001"}}),
              {English("One"), Block({{"Dos", "1001"}}), Block({{"Zwei", "1002"}})}, "0, 0"),
       Option(English("Unfound Word Marker"), {English("None"), English("*"), English("[]")}, "2"),
       Option(Block({{"Erste", "1002"}}), {}, "0")}));
  ASSERT_EQ(file.GetError(), 0);
  EXPECT_EQ(Text(file.GetOptionName(0, 1001)), "Nombre") << "the first of two entries";
  EXPECT_EQ(Text(file.GetOptionName(0, 1000)), "Name");
  EXPECT_EQ(Text(file.GetOptionName(1, 1001)), "Unfound Word Marker") << "English for Spanish";
  EXPECT_EQ(Text(file.GetOptionName(2, 1001)), "") << "neither Spanish nor English";
  EXPECT_EQ(Text(file.GetOptionName(2, 1002)), "Erste");
  EXPECT_EQ(Text(file.GetValueName(0, 0, 1001)), "One");
  EXPECT_EQ(Text(file.GetValueName(0, 1, 1000)), "") << "a Spanish-only value in English";
  EXPECT_EQ(Text(file.GetValueName(0, 3, 1000)), "");

  EXPECT_EQ(file.FindOption("Unfound Word Marker", 1000), 1);
  EXPECT_EQ(file.FindOption("Unfound Word Marker", 1001), 1);
  EXPECT_EQ(file.FindOption("unfound word marker", 1000), -1);
  EXPECT_EQ(file.FindOption("Nombre", 1000), -1);
  EXPECT_EQ(file.FindOption("Nombre", 1001), 0);
  EXPECT_EQ(file.FindValueIndex("Unfound Word Marker", "[]", 1001), 2);
  EXPECT_EQ(file.FindValueIndex("Unfound Word Marker", "none", 1000), -1);
  EXPECT_EQ(file.FindValueIndex("Marker", "None", 1000), -1);
  EXPECT_EQ(file.GetValueCountByName("Nombre", 1001), 3u);
  EXPECT_EQ(file.GetValueCountByName("Nombre", 1000), 0u);
  EXPECT_EQ(Text(file.GetValueNameByName("Nombre", 1, 1001)), "Dos");
  EXPECT_EQ(Text(file.GetValueNameByName("Missing", 0, 1000)), "");

  EXPECT_EQ(file.GetOptionCount(), 3u);
  EXPECT_EQ(Text(file.GetOptionName(5, 1000)), "");
  EXPECT_EQ(file.GetValueCount(5), 0u);
  EXPECT_EQ(file.GetFlag(5), 1);
  EXPECT_EQ(file.GetFlag(0), 0);
  EXPECT_EQ(file.GetValueCount(static_cast<uint32_t>(-1)), 0u);

  COptionFileRef none;
  EXPECT_FALSE(none.HasBody());
  EXPECT_EQ(none.GetOptionCount(), 0u);
  EXPECT_EQ(none.GetFlag(0), 0);
  EXPECT_EQ(none.GetValueCount(0), 0u);
  EXPECT_EQ(Text(none.GetOptionName(0, 1000)), "");
  EXPECT_EQ(none.FindOption("Unfound Word Marker", 1000), -1);
  EXPECT_EQ(none.FindValueIndex("Unfound Word Marker", "None", 1000), -1);
  EXPECT_EQ(none.GetDefaultIndexes().GetCount(), 0u);
  int32_t error = 0;
  Save(none, &error);
  EXPECT_EQ(error, kmodel::kBadOptionFile);
}

TEST_F(OptionFileTest, LocalizedTextsKeepTheirFirstEntryPerLanguage) {
  CLocalizedText text;
  EXPECT_EQ(Text(text.GetText(1000)), "");
  text.SetText(1001, "uno");
  text.SetText(1000, "one");
  text.SetText(1001, "una");
  EXPECT_EQ(text.GetEntryCount(), 2u);
  EXPECT_EQ(Text(text.GetText(1001)), "una");
  EXPECT_EQ(Text(text.GetText(1003)), "one");
  CLocalizedText copy = text;
  copy.SetText(1000, "first");
  EXPECT_EQ(Text(text.GetText(1000)), "one") << "a change detaches";
  EXPECT_EQ(Text(copy.GetText(1000)), "first");
}

TEST_F(OptionFileTest, ReadersAndWritersThatAreMissingOrFailedAreErrors) {
  COptionFileRef file = Load(kMinimal);
  ASSERT_EQ(file.GetError(), 0);
  EXPECT_FALSE(file.Save(nullptr));
  EXPECT_EQ(file.GetError(), kmodel::kBadOptionFile);
  file.ClearError();

  CLocalizedText text;
  EXPECT_FALSE(text.Read(nullptr));
  EXPECT_EQ(text.GetError(), kmodel::kBadOptionFile);
  COptionValueList list;
  EXPECT_FALSE(list.Read(nullptr));
  EXPECT_EQ(list.GetError(), kmodel::kBadOptionFile);

  CBufferedFile* reader = BufferedOpenRead(kAreaData, "test.bop", 't');
  ASSERT_NE(reader, nullptr);
  reader->SetStatus(4);
  text.ClearError();
  EXPECT_FALSE(text.Read(reader));
  EXPECT_EQ(text.GetError(), 4);
  EXPECT_EQ(reader->GetStatus(), 0) << "the status moves into the reader's caller";
  reader->SetStatus(1);
  COptionFileRef other;
  EXPECT_FALSE(other.Read(reader));
  EXPECT_EQ(other.GetError(), 1);
  EXPECT_EQ(reader->GetStatus(), 0);
  DeleteObject(reader);

  CBufferedFile* writer = BufferedCreate(kAreaData, "failed.bop", 't', 0);
  ASSERT_NE(writer, nullptr);
  writer->SetStatus(2);
  EXPECT_FALSE(file.Save(writer));
  EXPECT_EQ(file.GetError(), 2);
  EXPECT_EQ(writer->GetStatus(), 0);
  DeleteObject(writer);
  // The shared body kept no error of its own: the file still writes.
  file.ClearError();
  EXPECT_EQ(Save(file), kMinimal);
}

TEST_F(OptionFileTest, ReadingIntoASharedFileLeavesTheOtherHoldersAlone) {
  COptionFileRef first = Load(kMinimal);
  COptionFileRef second = first;
  PutData("other.bop", File({Option(English("A"), {}, "0"), Option(English("B"), {}, "0")}));
  CBufferedFile* reader = BufferedOpenRead(kAreaData, "other.bop", 't');
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(second.Read(reader));
  DeleteObject(reader);
  EXPECT_EQ(second.GetOptionCount(), 2u);
  EXPECT_EQ(first.GetOptionCount(), 1u);
  EXPECT_EQ(Text(first.GetOptionName(0, 1000)), "Unfound Word Marker");
}

// Whatever the bytes, a load ends with an error word or with a file that
// is whole: one default per option, and it writes and reads back the same.
TEST_F(OptionFileTest, AnyBytesLoadToAnErrorOrASoundFile) {
  // A line of 30000 characters or more comes in pieces, each read as an
  // item of its own: such a file loads, but its texts do not come back
  // the same way after a write.
  auto check = [&](const std::string& bytes, const std::string& what, bool shortLines = true) {
    COptionFileRef file = Load(bytes);
    EXPECT_EQ(file.GetDefaultIndexes().GetCount(), file.GetOptionCount()) << what;
    if (file.GetError() != 0)
      return false;
    std::string saved = Save(file);
    if (shortLines) {
      COptionFileRef again = Load(saved, "again.bop");
      EXPECT_EQ(again.GetError(), 0) << what;
      EXPECT_TRUE(Save(again) == saved) << what;
    }
    return true;
  };
  // A valid file cut at every offset: only the cuts that keep the last
  // "end" load.
  const std::string whole = File({Option(Block({{"Address", "1000"}, {"Trato", "1001"}}),
                                         {English("Formal"), English("Familiar")}, "1, 0"),
                                  Option(English("Audience"), {}, "4294967295")});
  for (size_t cut = 0; cut <= whole.size(); ++cut)
    EXPECT_EQ(check(whole.substr(0, cut), "cut"), cut >= whole.size() - 2) << cut;

  std::mt19937 random(29);
  for (int round = 0; round < 150; ++round) {
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes)
      c = static_cast<char>(random());
    (void)check(bytes, "random");
    // Lines of the format's own words in any order.
    static const char* kWords[] = {"OptionFile",
                                   "optionDescription:",
                                   "optionName:",
                                   "{",
                                   "}",
                                   "1000",
                                   "optionValues:",
                                   "group",
                                   "end",
                                   "defaultIndex:",
                                   "0, 1",
                                   "x"};
    std::string lines = "OptionFile\r\n1\r\n0\r\n";
    for (int n = random() % 60; n > 0; --n)
      lines += std::string(kWords[random() % 12]) + "\r\n";
    (void)check(lines, "words");
  }

  const std::string huge(1 << 20, 'x');
  EXPECT_FALSE(check("OptionFile\r\n" + huge + "\r\nend\r\n", "huge header"));
  (void)check("OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n{\r\n" + huge +
                  "\r\n1000\r\n}\r\noptionValues:\r\nend\r\ndefaultIndex:\r\n0\r\nend\r\n",
              "huge name", false);
}

TEST_F(OptionFileTest, RefusedMemoryGivesAnErrorOrTheWholeFile) {
  PutData("test.bop", File({Option(Block({{"Address", "1000"}, {"Trato", "1001"}}),
                                   {English("Formal"), English("Familiar")}, "1, 0"),
                            Option(English("Audience"), {English("Direct Audience")}, "0")}));
  bool wholeSeen = false;
  for (long skip = 0; skip < 400 && !wholeSeen; ++skip) {
    CAllocationFailureScope refuse(skip);
    COptionFileRef file(CPoolString("test.bop"));
    EXPECT_EQ(file.GetDefaultIndexes().GetCount(), file.GetOptionCount()) << skip;
    if (file.GetError() == 0) {
      EXPECT_EQ(file.GetOptionCount(), 2u) << skip;
    } else if (!file.HasBody()) {
      EXPECT_EQ(file.GetError(), kerr::kOutOfMemory) << skip;
    }
    wholeSeen = GetRefusedAllocations() == 0;
  }
  EXPECT_TRUE(wholeSeen);
}

}  // namespace
