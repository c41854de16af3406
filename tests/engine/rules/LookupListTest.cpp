#include "engine/rules/LookupList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"

namespace {

constexpr uint8_t kNoun = 1;

// The items of a record from a restart, "*" before a marked one.
std::vector<std::string> Items(CLookupRecord& record) {
  std::vector<std::string> items;
  record.Restart();
  for (uint32_t i = 0; i < record.GetWordCount() && record.Next(); ++i)
    items.push_back((record.IsItemMarked() ? "*" : "") + std::string(record.GetItem().GetText()));
  return items;
}

TEST(LookupList, ScannedRecordsReadTheirPhraseAgainAfterEveryRestart) {
  CWordRef word;
  word.SetLiteral(CPoolString("post office"), kNoun, false, CPoolString("oficina de correos"),
                  kLanguageEnglish, kLanguageSpanish);
  CDefEntryListRef definitions;
  definitions.AddScanned(CTranslationTextScanner(kLanguageEnglish, CPoolString("post"), kNoun, 0,
                                                 CPoolString("~ office*:oficina* de correos"),
                                                 word, 0));
  definitions.AddScanned(CTranslationTextScanner(kLanguageEnglish, CPoolString("as"), 7, 0,
                                                 CPoolString("~ soon ~:en cuanto"), CWordRef(), 0));
  CLookupListRef list(NewObject<CScannedLookupList>(definitions));
  ASSERT_FALSE(list.IsEmpty());
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.Get()->GetRecord(2), nullptr);

  CLookupRecord& post = *list.Get()->GetRecord(0);
  EXPECT_EQ(post.GetWordCount(), 2);
  const std::vector<std::string> postItems = {"post", "*office"};
  EXPECT_EQ(Items(post), postItems);
  // Read to the end and past it, then again from the start.
  EXPECT_FALSE(post.Next());
  EXPECT_EQ(Items(post), postItems);
  EXPECT_EQ(post.GetWord().GetLexRecord(CNodePath()).GetPartOfSpeech(), kNoun);

  CLookupRecord& as = *list.Get()->GetRecord(1);
  EXPECT_EQ(as.GetWordCount(), 3);
  EXPECT_EQ(Items(as), (std::vector<std::string>{"as", "soon", "as"}));

  // A copy shares the list; the definitions stay as they were.
  CLookupListRef copy = list;
  list.Release();
  EXPECT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(definitions.GetCount(), 2u);
}

TEST(LookupList, AnEmptyHandleHasNoRecords) {
  const CLookupListRef none;
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetCount(), 0u);
  EXPECT_EQ(none.GetError(), 0);
  const CLookupListRef refused(nullptr);
  EXPECT_EQ(refused.GetError(), 3000);
}

}  // namespace
