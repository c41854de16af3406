#include "speech/PhraseList.h"

#include "tests/speech/BackEndFixture.h"

#include <gtest/gtest.h>

namespace speech {
namespace {

using testing::BuildFirstPhrase;
using testing::ListText;

struct StressCase {
  const char* text;
  const char* expected;  // a part of the list
};

class WordStressTest : public ::testing::TestWithParam<StressCase> {};

TEST_P(WordStressTest, PlacesTheStress) {
  BuildFirstPhrase(GetParam().text);
  EXPECT_NE(ListText().find(GetParam().expected), std::string::npos) << GetParam().text << ": " << ListText();
}

INSTANTIATE_TEST_SUITE_P(
    Words, WordStressTest,
    ::testing::Values(StressCase{"casa.", "k a ' s a $2"},            // default: the last but one
                      StressCase{"reloj.", "rr e $2 l o ' x"},        // a final consonant: the last
                      StressCase{"cantan.", "k a ' n t a $2 n"},      // a final n: the last but one
                      StressCase{"canci\xA2n.", "k a $2 n s j o ' n"},  // the written accent (850)
                      StressCase{"de.", "+dn d e `"},                 // unstressed, one vowel
                      StressCase{"para.", "+dn p a ` r a $1"},       // unstressed, longer
                      StressCase{"~+ de.", "d e '"},                  // stressed by command
                      StressCase{"~+ ~+ de.", "+sup +bn2 d e $7"}));       // emphasis

TEST(PhraseListTest, StressCommandDropsTheUnstressedMark) {
  BuildFirstPhrase("~+ de.");
  EXPECT_EQ(ListText().find("+dn"), std::string::npos) << ListText();
}

TEST(PhraseListTest, PunctuationGivesSilencesAndBoundary) {
  BuildFirstPhrase("hola, amigo.");
  EXPECT_NE(ListText().find("a $2 sl sl sl $C"), std::string::npos) << ListText();
  EXPECT_EQ(PhraseList().bytes[8], 1);  // phrase type of a comma
  BuildFirstPhrase("hola ~? amigo.");
  EXPECT_NE(ListText().find("a $2 sl sl sl sl sl sl sl $C"), std::string::npos) << ListText();
  EXPECT_EQ(PhraseList().bytes[PhraseList().cursor], kCodePartEnd);
  EXPECT_EQ(PhraseList().end, PhraseList().cursor + 1);
}

TEST(PhraseListTest, StartsWithBoundaryAndIntonationRecords) {
  ResetPhraseList();
  StartPhraseList();
  const uint8_t* b = PhraseList().bytes;
  EXPECT_EQ(b[0], kCodeBoundaryC);
  EXPECT_EQ(b[5], kCodeRecord);
  EXPECT_EQ(b[6], 'I');
  EXPECT_EQ(b[8], 2);
  EXPECT_EQ(b[9], 'R');
  EXPECT_EQ(PhraseList().cursor, 11);
}

// Fills the list with copies of a word until the next one does not fit.
int FillWithWords(uint8_t* word) {
  uint8_t copy[kUnitSize];
  int answer = 1;
  for (int i = 0; i < 100 && answer == 1; ++i) {
    std::memcpy(copy, word, kUnitSize);
    answer = ScanWordUnit(copy);
  }
  return answer;
}

TEST(PhraseListTest, WordThatDoesNotFitForcesABreak) {
  ResetSpeechState();
  static uint8_t text[] = "casa";
  StartSpeechFront(text, 4);
  uint8_t word[kUnitSize];
  ASSERT_EQ(ReadSpeechUnit(word), kUnitPhonemes);
  StartPhraseList();
  EXPECT_EQ(FillWithWords(word), 0);
  const PhraseListState& list = PhraseList();
  EXPECT_LT(list.cursor, kPhraseListSize);
  // The forced break: a silence, a $P boundary, the part end.
  EXPECT_EQ(list.bytes[list.cursor], kCodePartEnd);
  EXPECT_EQ(list.bytes[list.cursor - 5], kCodeBoundaryP);
  EXPECT_EQ(list.bytes[list.cursor - 6], kCodeSilence);
  EXPECT_LT(PhraseRoom(), word[0] + 2 + 37);
}

TEST(PhraseListTest, CommandNeedsFortyThreeBytes) {
  ResetSpeechState();
  StartPhraseList();
  const uint8_t command[6] = {'b', 2, 0, 1, 0, 0};
  int answer = 1;
  int records = 0;
  while (answer == 1 && records < 100) {
    answer = ScanCommandUnit(command);
    records += answer;
  }
  EXPECT_EQ(answer, 0);
  EXPECT_GE(PhraseRoom(), 0);
  // Every record went in while at least 43 bytes were free.
  EXPECT_EQ(records, (kPhraseListSize - 12 - 1 - 43) / 7 + 1);
}

TEST(PhraseListTest, ListNeverPassesItsEnd) {
  ResetSpeechState();
  StartPhraseList();
  const uint8_t bar[1] = {'|'};
  for (int i = 0; i < 200; ++i)
    ScanPunctuation(bar);
  EXPECT_LT(PhraseList().cursor, kPhraseListSize);
}

}  // namespace
}  // namespace speech
