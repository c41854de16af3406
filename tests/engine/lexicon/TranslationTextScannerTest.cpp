#include "engine/lexicon/TranslationTextScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"

namespace {

struct SItem {
  std::string text;
  bool marked;
};

// Every source item, then every target item, of a started scanner.
void ReadAll(CTranslationTextScanner& scanner, std::vector<SItem>& source,
             std::vector<SItem>& target) {
  for (uint32_t i = 0; i < scanner.GetSourceCount(); ++i) {
    if (!scanner.Next())
      break;
    source.push_back({scanner.GetItemText().GetText(), scanner.IsMarked()});
  }
  for (uint32_t i = 0; i < scanner.GetTargetCount(); ++i) {
    if (!scanner.NextTarget())
      break;
    target.push_back({scanner.GetItemText().GetText(), scanner.IsMarked()});
  }
}

std::string Joined(const std::vector<SItem>& items) {
  std::string text;
  for (const SItem& item : items)
    text += (text.empty() ? "" : "|") + item.text + (item.marked ? "*" : "");
  return text;
}

}  // namespace

TEST(CTranslationTextScanner, ReadsTheItemsOfBothSides) {
  struct Case {
    const char* text;
    uint8_t partOfSpeech;
    int32_t error;
    uint8_t headwordIndex;
    const char* source;
    const char* target;
    uint8_t errorCode;
    const char* errorText;
  };
  for (const Case& c : {
           Case{"gato", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"gato;", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"~ de ~:", 11, 0, 2, "cat|de|cat", "", 0, ""},
           Case{"cat:(a comment) gato", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"cat:ga(x)to", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"cat:gato (a comment)", 1, 1, 0, "cat", "gato", 0, ""},
           Case{"cat:gato*", 1, 0, 0, "cat", "gato*", 0, ""},
           Case{"cat:* gato", 1, 0, 0, "cat", "*|gato", 0, ""},
           Case{"cat:gato, felino", 1, 0, 0, "cat", "gato|,|felino", 0, ""},
           Case{"cat:{Noun}", 1, 0, 0, "cat", "*", 0, ""},
           Case{"cat:{9}", 1, 1, 0, "cat", "", 0, ""},
           Case{"cat:{Noun x}", 1, 1, 0, "cat", "", 5, " "},
           Case{"cat:{Noun+Bogus}", 1, 1, 0, "cat", "", 6, "Bogus"},
           Case{"cat:{1 2+3}", 1, 1, 0, "cat", "", 7, ""},
           Case{"cat:{\"ab}", 1, 1, 0, "cat", "", 8, ""},
           Case{"cat:<Noun>", 1, 1, 0, "cat", "", 10, ""},
           Case{"cat:<Noun>", 11, 0, 0, "cat", "", 0, ""},
           Case{"cat:\"el gato", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"cat:\"gato\"", 1, 0, 0, "cat", "gato", 0, ""},
           Case{"run:correr", 3, 0, 0, "run*", "correr*", 0, ""},
           // The leading number and a part of speech form one group.
           Case{"cat:{2+Noun}", 1, 0, 0, "cat", "*", 0, ""},
       }) {
    CTranslationTextScanner scanner(
        kLanguageEnglish,
        CPoolString(c.partOfSpeech == 11 ? "cat" : (c.partOfSpeech == 3 ? "run" : "cat")),
        c.partOfSpeech, 0, CPoolString(c.text), CWordRef(), 0);
    EXPECT_EQ(scanner.GetError(), c.error) << c.text;
    EXPECT_EQ(scanner.GetErrorCode(), c.errorCode) << c.text;
    EXPECT_STREQ(scanner.GetErrorText().GetText(), c.errorText) << c.text;
    if (c.error != 0)
      continue;
    EXPECT_EQ(scanner.GetHeadwordIndex(), c.headwordIndex) << c.text;
    std::vector<SItem> source;
    std::vector<SItem> target;
    ReadAll(scanner, source, target);
    EXPECT_EQ(Joined(source), c.source) << c.text;
    EXPECT_EQ(Joined(target), c.target) << c.text;
  }
}

TEST(CTranslationTextScanner, GroupsCarryTheirNamesAndNumbers) {
  CTranslationTextScanner scanner(kLanguageEnglish, CPoolString("cat"), 1, 0,
                                  CPoolString("cat:{2+Noun+Feminine+\"de\"} x"), CWordRef(), 0);
  ASSERT_EQ(scanner.GetError(), 0);
  EXPECT_EQ(scanner.GetTargetCount(), 2);
  ASSERT_TRUE(scanner.NextTarget());
  EXPECT_EQ(scanner.GetLeadingNumber(), 2);
  EXPECT_EQ(scanner.GetGroupPartOfSpeech(), 1);
  EXPECT_EQ(scanner.GetGroupAttributes(), 0x1000u);
  EXPECT_STREQ(scanner.GetQuotedWords().GetText(), "de;");
  ASSERT_TRUE(scanner.NextTarget());
  EXPECT_STREQ(scanner.GetItemText().GetText(), "x");
  // After the target side Next starts again at the first source item.
  ASSERT_TRUE(scanner.Next());
  EXPECT_STREQ(scanner.GetItemText().GetText(), "cat");
}

TEST(CDefEntryListRef, ACopyDetachesBeforeItGrows) {
  CDefEntryListRef first;
  CTranslationTextScanner scanner(kLanguageEnglish, CPoolString("cat"), 1, 0, CPoolString("gato"),
                                  CWordRef(), 0);
  first.AddScanned(scanner);
  CDefEntryListRef second(first);
  second.AddScanned(scanner);
  EXPECT_EQ(first.GetCount(), 1u);
  EXPECT_EQ(second.GetCount(), 2u);
  EXPECT_STREQ(second.At(1).GetText().GetText(), "cat:gato;");
  EXPECT_EQ(second.At(5).GetSourceCount(), 0);
}
