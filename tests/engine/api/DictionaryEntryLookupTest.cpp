#include "engine/api/DictionaryEntryLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/Reading.h"
#include "engine/rules/ProcedureCompiler.h"
#include "platform/Heap.h"
#include "tests/engine/api/TinyDataTree.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

struct SReading {
  const char* headword;
  uint8_t partOfSpeech;
  uint8_t morphology;
  int32_t dictionary;
  const char* translation;
  const char* comment = "";
  const char* values = "";
};

CLiteralEntryRef MakeRecord(const char* text, uint8_t partOfSpeech) {
  CLiteralEntryRef record;
  record.EditText() = CPoolString(text);
  record.EditSecondText() = CPoolString(text);
  record.EditPosByte() = partOfSpeech;
  return record;
}

CWordRef MakeWord(const std::vector<SReading>& readings) {
  CWordRef word;
  for (const SReading& r : readings) {
    CLiteralEntryRef source = MakeRecord(r.headword, r.partOfSpeech);
    source.EditFlagByte() = r.morphology;
    source.SetSourceIndex(r.dictionary);
    source.EditValueList().FromText(CPoolString(r.values));
    static_cast<CLiteralRecord*>(source.GetRecord())->m_note = CPoolString(r.comment);
    word.AddReading(CReadingRef(source, MakeRecord(r.translation, r.partOfSpeech)));
  }
  return word;
}

// Words by query text; the part-of-speech map of the API (engine code 1 is
// 1 << 16, 12 is 4 << 16) as far as the test uses it, and dictionaries 0
// and 1 with name indexes 3 and 1.
class CTestSource : public CEntrySource {
public:
  CGrowArray<CWordRef> LookupSourceText(const CWideString& text) override {
    asked = WideToPoolString(text).GetText();
    CGrowArray<CWordRef> words;
    if (asked == "casa") {
      words.Append(MakeWord({{"casa", 1, 12, 0, "house", "a home", "+Gender=f"},
                             {"Casa", 1, 0, 1, "Casa Inc."},
                             {"casa", 12, 3, 1, "marries"}}));
    } else if (asked == "de acuerdo") {
      words.Append(MakeWord({{"de", 12, 0, 0, "of"}}));
      words.Append(MakeWord({{"de acuerdo", 12, 0, 7, "agreed"}}));
    }
    return words;
  }
  uint32_t ApiPartOfSpeech(uint32_t code) override {
    return code == 1 ? 1u << 16 : code == 12 ? 4u << 16 : 0;
  }
  uint32_t DictionaryNameIndex(int32_t n) override { return n == 0 ? 3 : n == 1 ? 1 : 0; }
  std::string asked;
};

std::u16string Wide(const char* text) {
  std::u16string wide;
  for (const char* p = text; *p != 0; ++p)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  return wide;
}

// The answer texts, each up to its NUL, and whether a final NUL ends them.
std::vector<std::u16string> Answers(const char16_t* buffer, uint32_t size) {
  std::vector<std::u16string> answers;
  uint32_t start = 0;
  while (start < size && buffer[start] != 0) {
    std::u16string answer(buffer + start);
    start += static_cast<uint32_t>(answer.size()) + 1;
    answers.push_back(answer);
  }
  EXPECT_EQ(start + 1, size) << "one final NUL";
  return answers;
}

TEST(CDictionaryEntryLookup, GivesOneRecordPerReadingWithTheExactHeadword) {
  CTestSource source;
  char16_t buffer[400];
  uint32_t capacity = 400;
  ASSERT_EQ(CDictionaryEntryLookup::Lookup(source, Wide("user=me\tword=casa\t").c_str(), buffer,
                                           &capacity),
            kAnswerDone);
  EXPECT_EQ(source.asked, "casa");
  const std::vector<std::u16string> expected = {
      Wide("headword=casa\ttranslation=house\tpartofspeech=0x00010000\tmorphology=12\t"
           "domain=3\tattribute=+Gender=f\tcomment=a home\t"),
      Wide("headword=casa\ttranslation=marries\tpartofspeech=0x00040000\tmorphology=3\t"
           "domain=1\t"),
  };
  EXPECT_EQ(Answers(buffer, capacity), expected);
}

TEST(CDictionaryEntryLookup, ReadsEveryFoundWordOfAPhrase) {
  CTestSource source;
  char16_t buffer[200];
  uint32_t capacity = 200;
  ASSERT_EQ(
      CDictionaryEntryLookup::Lookup(source, Wide("word=de acuerdo\t").c_str(), buffer, &capacity),
      kAnswerDone);
  const std::vector<std::u16string> expected = {
      Wide("headword=de acuerdo\ttranslation=agreed\tpartofspeech=0x00040000\tmorphology=0\t"
           "domain=0\t")};
  EXPECT_EQ(Answers(buffer, capacity), expected);
}

TEST(CDictionaryEntryLookup, UnknownWordGivesOneNul) {
  CTestSource source;
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  uint32_t capacity = 4;
  ASSERT_EQ(CDictionaryEntryLookup::Lookup(source, Wide("word=zzz\t").c_str(), buffer, &capacity),
            kAnswerDone);
  EXPECT_EQ(capacity, 1u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], u'x');
}

TEST(CDictionaryEntryLookup, QueryWithoutWordAnswers13) {
  CTestSource source;
  char16_t buffer[8];
  for (const char* query : {"", "word=casa", "headword=casa\t", "Word=casa\t", "word=\t"}) {
    uint32_t capacity = 8;
    EXPECT_EQ(CDictionaryEntryLookup::Lookup(source, Wide(query).c_str(), buffer, &capacity),
              kAnswerNoWord)
        << query;
    EXPECT_EQ(capacity, 8u) << query;
  }
  EXPECT_EQ(source.asked, "") << "nothing looked up";
}

TEST(CDictionaryEntryLookup, ShortBufferAnswers14WithTheFullSize) {
  CTestSource source;
  char16_t full[400];
  uint32_t size = 400;
  ASSERT_EQ(CDictionaryEntryLookup::Lookup(source, Wide("word=casa\t").c_str(), full, &size),
            kAnswerDone);
  for (uint32_t room : {0u, 1u, size - 1}) {
    std::vector<char16_t> buffer(size + 1, u'#');
    uint32_t capacity = room;
    EXPECT_EQ(CDictionaryEntryLookup::Lookup(source, Wide("word=casa\t").c_str(), buffer.data(),
                                             &capacity),
              kAnswerBufferTooSmall)
        << room;
    EXPECT_EQ(capacity, size) << room;
    EXPECT_EQ(std::u16string(buffer.data(), room), std::u16string(full, room)) << room;
    EXPECT_EQ(buffer[room], u'#') << "nothing past the capacity";
  }
}

TEST(CDictionaryEntryLookup, AnswersThatOverflowTheWorkAreaFail) {
  CPoolStringArray answers;
  const CPoolString half(static_cast<char>('a'), kEntryAreaChars / 2 - 2);
  ASSERT_TRUE(answers.Append(half));
  ASSERT_TRUE(answers.Append(half));
  uint32_t capacity = 0;
  // Both fit with their NULs, and so does the final one.
  EXPECT_EQ(CDictionaryEntryLookup::WriteAnswers(answers, nullptr, &capacity),
            kAnswerBufferTooSmall);
  EXPECT_EQ(capacity, kEntryAreaChars - 1);
  ASSERT_TRUE(answers.Append(CPoolString("ab")));
  EXPECT_EQ(CDictionaryEntryLookup::WriteAnswers(answers, nullptr, &capacity), kAnswerFailed);
}

TEST(CDictionaryEntryLookup, RefusedWorkAreaAnswers17) {
  CPoolStringArray answers;
  uint32_t capacity = 10;
  char16_t buffer[10];
  CAllocationFailureScope refuse(0);
  EXPECT_EQ(CDictionaryEntryLookup::WriteAnswers(answers, buffer, &capacity), kAnswerOutOfMemory);
}

// --- Over the tiny data set ---

// The session's look-up of an engine started over the tiny data set; the
// one dictionary name of both directions ("GEN") listed with index 1, and
// the part-of-speech codes of the API for the nouns, adjectives and
// articles of the data.
class CEngineSource : public CEntrySource {
public:
  CEngineSource(CMTEngine& engine, int32_t session) : m_engine(engine), m_session(session) {}
  CGrowArray<CWordRef> LookupSourceText(const CWideString& text) override {
    CGrowArray<CWordRef> words = m_engine.LookupSourceText(m_session, text);
    EXPECT_EQ(m_engine.GetSessionStatus(m_session), 0);
    return words;
  }
  uint32_t ApiPartOfSpeech(uint32_t code) override {
    switch (code) {
      case 1:
        return 1u << 16;
      case 3:
        return 2u << 16;
      case 12:
        return 4u << 16;
      default:
        return 0;
    }
  }
  uint32_t DictionaryNameIndex(int32_t n) override {
    const std::string name = m_engine.GetDictionaryInfo(m_session, n).m_name.GetText();
    return name == "GEN" ? 1 : 0;
  }

private:
  CMTEngine& m_engine;
  int32_t m_session;
};

class DictionaryEntryTinyTest : public TinyEngineTest {
protected:
  void SetUp() override {
    TinyEngineTest::SetUp();
    StartDirection();
  }
  uint32_t Lookup(const char* query, char16_t* buffer, uint32_t* capacity) {
    CEngineSource source(*m_engine, m_session);
    return CDictionaryEntryLookup::Lookup(source, Wide(query).c_str(), buffer, capacity);
  }

};

TEST_F(DictionaryEntryTinyTest, HouseGivesItsRecord) {
  char16_t buffer[200];
  uint32_t capacity = 200;
  ASSERT_EQ(Lookup("word=house\t", buffer, &capacity), kAnswerDone);
  const std::vector<std::u16string> expected = {
      Wide("headword=house\ttranslation=casa\tpartofspeech=0x00010000\tmorphology=1\tdomain=1\t")};
  EXPECT_EQ(Answers(buffer, capacity), expected);
}

TEST_F(DictionaryEntryTinyTest, AWordTheDataLacksGivesOneNul) {
  char16_t buffer[8];
  uint32_t capacity = 8;
  ASSERT_EQ(Lookup("word=zebra\t", buffer, &capacity), kAnswerDone);
  EXPECT_EQ(capacity, 1u);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(DictionaryEntryTinyTest, ABufferTooSmallGives14WithTheSize) {
  char16_t full[200];
  uint32_t size = 200;
  ASSERT_EQ(Lookup("word=house\t", full, &size), kAnswerDone);
  char16_t buffer[200];
  uint32_t capacity = 10;
  ASSERT_EQ(Lookup("word=house\t", buffer, &capacity), kAnswerBufferTooSmall);
  EXPECT_EQ(capacity, size);
  EXPECT_EQ(std::u16string(buffer, 10), std::u16string(full, 10));
}

}  // namespace
