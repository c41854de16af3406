// The sentence splitter over texts whose cuts are written out by hand, with
// a small engine that knows a few words with their period.

#include "engine/api/SentenceSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/api/FakeApiEngine.h"

namespace {

class SentenceSplitterTest : public ::testing::Test {
protected:
  SentenceSplitterTest() { session = engine.OpenSession(); }

  // Every sentence of the text, as SplitSentences gathers them.
  std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> sentences;
    CSentenceSplitter splitter;
    bool first = true;
    do {
      CPoolString sentence;
      splitter.NextSentence(engine, session, first ? CPoolString(text.c_str()) : CPoolString(),
                            sentence, true);
      first = false;
      if (!sentence.IsEmpty())
        sentences.emplace_back(sentence.GetText());
    } while (!splitter.IsTextUsedUp());
    return sentences;
  }

  CFakeApiEngine engine;
  int32_t session = -1;
};

TEST_F(SentenceSplitterTest, CutsAfterEndsAndTabsKeepingWhatFollowsForTheNext) {
  struct Case {
    const char* text;
    std::vector<std::string> sentences;
  };
  const Case cases[] = {
      {"", {}},
      {"One. Two.", {"One.", " Two."}},
      {"Mr. Smith came.", {"Mr. Smith came."}},
      {"Dr. Smith came.", {"Dr.", " Smith came."}},
      {"One.\r\n\r\nTwo.", {"One.", "\r\n\r\nTwo."}},
      {"a\tb", {"a\t", "b"}},
      {"Why?!", {"Why?", "!"}},
      {"He said: \"go.\" Then", {"He said:", " \"go.", "\" Then"}},
      {"Stop...", {"Stop.", ".", "."}},
      {"It is 3.5 now", {"It is 3.", "5 now"}},
      {"At 10:30 sharp", {"At 10:", "30 sharp"}},
      {"No end here", {"No end here"}},
      {"See U.S. law.", {"See U.S. law."}},
      {"e.g. this", {"e.g. this"}},
      {"(word) next.", {"(word) next."}},
      {"Wait!Go", {"Wait!", "Go"}},
      {"caf\xE9. Fin", {"caf\xE9.", " Fin"}},
      {"well-known. x", {"well-known.", " x"}},
      {"\t\t", {"\t", "\t"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = Split(c.text);
    EXPECT_EQ(got, c.sentences) << c.text;
    std::string joined;
    for (const std::string& s : got)
      joined += s;
    EXPECT_EQ(joined, c.text) << "the sentences spell the text: " << c.text;
  }
}

TEST_F(SentenceSplitterTest, AWordIsAskedOnlyWithItsPeriod) {
  engine.lookups = 0;
  Split("Dogs bark! Cats sleep? A. B");
  EXPECT_EQ(engine.lookups, 1);  // "A." alone
}

TEST_F(SentenceSplitterTest, TextOfAnUnfinishedPieceWaitsForTheNext) {
  CSentenceSplitter splitter;
  CPoolString sentence;
  EXPECT_EQ(splitter.NextSentence(engine, session, CPoolString("One. Tw"), sentence, false), 1);
  EXPECT_STREQ(sentence.GetText(), "One.");
  sentence = CPoolString();
  EXPECT_EQ(splitter.NextSentence(engine, session, CPoolString(), sentence, false), 0);
  EXPECT_TRUE(sentence.IsEmpty());
  EXPECT_EQ(splitter.NextSentence(engine, session, CPoolString("o. Three"), sentence, true), 1);
  EXPECT_STREQ(sentence.GetText(), " Two.");
  sentence = CPoolString();
  EXPECT_EQ(splitter.NextSentence(engine, session, CPoolString(), sentence, true), 0);
  EXPECT_STREQ(sentence.GetText(), " Three");
  EXPECT_TRUE(splitter.IsTextUsedUp());
}

TEST(SentenceCharClass, TableRows) {
  struct Case {
    uint8_t byte;
    ESentenceCharClass kind;
  };
  const Case cases[] = {
      {0, ESentenceCharClass::kEnd},         {'\t', ESentenceCharClass::kTab},
      {'\r', ESentenceCharClass::kControl},  {'\n', ESentenceCharClass::kControl},
      {0x01, ESentenceCharClass::kControl},  {' ', ESentenceCharClass::kBlank},
      {'-', ESentenceCharClass::kHyphen},    {'7', ESentenceCharClass::kDigit},
      {'q', ESentenceCharClass::kLetter},    {'\'', ESentenceCharClass::kLetter},
      {'_', ESentenceCharClass::kLetter},    {0x80, ESentenceCharClass::kLetter},
      {0xA8, ESentenceCharClass::kPunctuation}, {0xAD, ESentenceCharClass::kPunctuation},
      {0xAE, ESentenceCharClass::kPunctuation}, {0xAF, ESentenceCharClass::kPunctuation},
      {0xFF, ESentenceCharClass::kLetter},   {0x7F, ESentenceCharClass::kPunctuation},
      {'~', ESentenceCharClass::kPunctuation}, {'.', ESentenceCharClass::kPunctuation},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SentenceCharClass(c.byte), c.kind) << int(c.byte);
}

}  // namespace
