// Texts from outside that the readers of this folder once mishandled, with
// the outcome each must have; long inputs among them, which a reader whose
// time grows faster than its input would not finish within the test's time
// limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/PoolString.h"
#include "engine/model/ContractTable.h"
#include "engine/model/LexItem.h"
#include "engine/model/NodePath.h"
#include "engine/model/SentenceContext.h"
#include "tests/engine/model/FieldTexts.h"
#include "tests/engine/model/OptionFileText.h"

TEST(ReaderInputs, ContractTablesThatFailToReadAreEmpty) {
  // Entries read before the text ended once stayed, with text indexes never
  // checked: a later SetEntryText grew the texts to the index.
  for (const char* text : {"~8#contract~1#1~1#0~1#0~5#65536~1#0~1#1",
                           "~8#contract~1#1~1#0~1#0~10#4000000000~1#0~1#1",
                           "~8#contract~1#1~1#0~1#0~5#65534~1#0~1#1~1#0",
                           "~8#contract~1#2~1#0~5#65535~5#65535~1#0~1#1",
                           "~8#contract~5#99999~1#0", "~8#contract~1#0~5#99999~1#a",
                           "~8#contract~1#0~1#2~1#a"}) {
    CContractTable table;
    table.FromText(CPoolString(text));
    EXPECT_EQ(table.GetError(), kmodel::kContractMismatch) << text;
    EXPECT_EQ(table.GetEntryCount(), 0u) << text;
    EXPECT_EQ(table.GetTexts().GetCount(), 0u) << text;
    table.SetEntryText(0, CPoolString("x"));
    EXPECT_EQ(table.GetTexts().GetCount(), 0u) << text;
  }
}

TEST(ReaderInputs, ContextReaderAnswersAContractionTableThatFails) {
  const std::string item = Field(std::string(CLexItem().ToText().GetText()));
  const std::string bad = "~8#contract~1#1~1#0~1#0~5#65536~1#0~1#1";
  const std::string text = Field("") + Field("") + Field("contract") + Field(bad) +
                           Field(ContractText(1)) + Number(1) + item;
  CContextRef context;
  EXPECT_FALSE(context.FromText(Raw(text)));
  ASSERT_FALSE(context.IsNull());
  EXPECT_EQ(context.GetSourceContractions().GetEntryCount(), 0u);
  EXPECT_EQ(context.GetSourceContractions().GetError(), kmodel::kContractMismatch);
  EXPECT_EQ(context.GetTargetContractions().GetEntryCount(), 1u);
  EXPECT_EQ(context.GetItemCount(), 1u);

  const std::string good = Field("") + Field("") + Field("contract") + Field(ContractText(2)) +
                           Field(ContractText(1)) + Number(0);
  EXPECT_TRUE(context.FromText(Raw(good)));
  EXPECT_EQ(context.GetSourceContractions().GetEntryCount(), 2u);
}

TEST(ReaderInputs, LongContractTableReadsWhole) {
  // 8,000 entries and 16,000 texts, about 450 KB.
  const std::string text = ContractText(8000);
  CContractTable table;
  table.FromText(Raw(text));
  EXPECT_EQ(table.GetError(), 0);
  EXPECT_EQ(table.GetEntryCount(), 8000u);
  ASSERT_EQ(table.GetTexts().GetCount(), 16000u);
  EXPECT_STREQ(table.GetTexts().At(15999).GetText(), "whole word 7999");
  EXPECT_EQ(table.GetEntryPosition(7999), 7999);
}

TEST(ReaderInputs, NodePathTextsReadInOnePass) {
  struct Case {
    std::string text;
    bool read;
  };
  const std::string longName(200000, 'x');
  std::string manySteps = "CurNode";
  for (int i = 0; i < 100000; ++i)
    manySteps += ".1";
  for (const Case& c : {Case{"Trans[" + longName + "].Source", true},
                        Case{"Trans[" + longName + ".Source", false},
                        Case{manySteps + ".Target", true},
                        Case{std::string("Source\0x", 8), false},
                        Case{std::string("Trans[a\0b].Source", 17), false}}) {
    CNodePath path;
    EXPECT_EQ(path.FromText(Raw(c.text)), c.read) << c.text.substr(0, 40);
    if (c.read && c.text[0] == 'T') {
      EXPECT_EQ(path.GetTransIndex(), kTransOfPos);
      EXPECT_EQ(path.GetPartOfSpeech(), 0);
    }
    if (c.read && c.text[0] == 'C') {
      EXPECT_EQ(path.Steps().GetCount(), 50u);
    }
  }
}

// Option files that load must save to a file that loads to the same
// names; a lone LF inside a line is a character of that line.
class ReaderInputsOptionFile : public OptionFileTree {
protected:
  static std::string Names(const COptionFileRef& file) {
    std::string text;
    for (uint32_t i = 0; i < file.GetOptionCount(); ++i) {
      for (int32_t language : {1000, 1001}) {
        text += optiontext::Text(file.GetOptionName(i, language)) + ":";
        for (uint32_t v = 0; v < file.GetValueCount(i); ++v)
          text += "|" + optiontext::Text(file.GetValueName(i, v, language));
        text += "\n";
      }
    }
    return text;
  }
};

constexpr char kLoneLineFeedFile[] =
    "OptionFile\r\n1\r\n0\r\noptionDescription:\r\noptionName:\r\n{\r\nUnfound Word "
    "Marker\r\n1000\r\n}\r\noptionValues:\r\ngroup\r\n{\r\nNone\x0F\n\x90\xA7}\x19wU\0\0"
    "1000\r\n}\r\ngroup\r\n{\r\n*\r\n1000\r\n}\r\nend\r\ndefaultIndex:\r\n0, 1\r\nend\r\n";

TEST_F(ReaderInputsOptionFile, SavedFilesLoadToTheSameNames) {
  using namespace optiontext;
  struct Case {
    const char* what;
    std::string bytes;
    std::string names;
  };
  const Case cases[] = {
      // The text "None\x0F\n..." ends at a NUL, the next NUL ends an empty
      // language line; the value then holds four entries, "*" the first
      // English one.
      {"a value name with a lone LF, then NUL bytes",
       std::string(kLoneLineFeedFile, sizeof kLoneLineFeedFile - 1),
       "Unfound Word Marker:|*\nUnfound Word Marker:|*\n"},
      {"lone LFs in an option name and a value name",
       File({Option(Block({{"Two\nlines", "1000"}, {"Dos\nl\xEDneas", "1001"}}),
                    {English("a\nb"), English("\n")}, "0, 1")}),
       "Two\nlines:|a\nb|\n\nDos\nl\xEDneas:|a\nb|\n\n"},
  };
  for (const Case& c : cases) {
    COptionFileRef file = Load(c.bytes);
    ASSERT_EQ(file.GetError(), 0) << c.what;
    EXPECT_EQ(Names(file), c.names) << c.what;
    const std::string saved = Save(file);
    COptionFileRef again = Load(saved, "again.bop");
    EXPECT_EQ(again.GetError(), 0) << c.what;
    EXPECT_EQ(Names(again), c.names) << c.what;
    EXPECT_EQ(Save(again), saved) << c.what;
  }
}
