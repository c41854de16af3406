#include "speech/Prosody.h"

#include "tests/speech/BackEndFixture.h"

#include <gtest/gtest.h>

namespace speech {
namespace {

using testing::BuildFirstPhrase;
using testing::ListText;

struct AllophoneCase {
  const char* text;
  const char* present;  // a part of the list after the scan
  const char* absent;   // null: nothing to miss
};

class AllophoneTest : public ::testing::TestWithParam<AllophoneCase> {};

TEST_P(AllophoneTest, ReplacesPhonemesInContext) {
  BuildFirstPhrase(GetParam().text);
  ScanPhonemeList();
  std::string list = ListText();
  EXPECT_NE(list.find(GetParam().present), std::string::npos) << GetParam().text << ": " << list;
  if (GetParam().absent != nullptr) {
    EXPECT_EQ(list.find(GetParam().absent), std::string::npos) << GetParam().text << ": " << list;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, AllophoneTest,
    ::testing::Values(AllophoneCase{"un beso.", "m $W b e", "bh"},          // n -> m, b stays
                      AllophoneCase{"el dedo.", "l $W d e ' dh o", nullptr},  // d after l stays
                      AllophoneCase{"tengo.", "e ' ng g o", nullptr},         // n -> ng before g
                      AllophoneCase{"mismo.", "i ' z m o", nullptr},          // s -> z before m
                      AllophoneCase{"los sabios.", "l o ` $W s a", "o ` s"},  // s s -> s
                      AllophoneCase{"la alarma.", "+dn l $W a $2 l a '", "l a ` $W"},  // a a merge
                      AllophoneCase{"mi amigo.", "m j", nullptr}));           // unstressed i -> j

// The final level in the closing boundary record.
int FinalLevel() {
  const PhraseListState& list = PhraseList();
  for (int i = list.cursor; i >= 0; --i)
    if (list.bytes[i] == kCodeBoundaryC || list.bytes[i] == kCodeBoundaryP)
      return list.bytes[i + 3];
  return -1;
}

TEST(ProsodyTest, SingleAccentTakesTheLowContour) {
  BuildFirstPhrase("casa.");
  PrepareProsody();
  // "casa": the stressed a gets the nucleus level 6 in its second slot.
  const uint8_t* b = PhraseList().bytes;
  EXPECT_EQ(b[9] & 0x7F, 'R');
  std::string list = ListText();
  EXPECT_NE(list.find("k a ' #6"), std::string::npos) << list;
}

TEST(ProsodyTest, FinalLevelFollowsThePhraseType) {
  BuildFirstPhrase("casa.");  // phrase type 4: T = 18, ends in silence
  PrepareProsody();
  EXPECT_EQ(FinalLevel(), '-');
  EXPECT_EQ(Prosody().carriedLevel, 0);

  BuildFirstPhrase("casa?");  // phrase type 1: T = 15
  PrepareProsody();
  EXPECT_EQ(FinalLevel(), '8');

  BuildFirstPhrase("casa.");  // T = 18 without the silences: it continues
  PhraseListState& list = PhraseList();
  for (int i = 0; i <= list.cursor; ++i)
    if (list.bytes[i] == kCodeSilence)
      list.bytes[i] = 0;
  PrepareProsody();
  EXPECT_EQ(FinalLevel(), '0');
  EXPECT_EQ(Prosody().carriedLevel, '0');
}

TEST(ProsodyTest, DefaultPitchTable) {
  ResetProsody();
  EXPECT_EQ(LevelPitch(3), 118);
  EXPECT_EQ(10400 / LevelPitch(3), 88);
  EXPECT_EQ(LevelPitch(0), 100);
  EXPECT_EQ(10400 / LevelPitch(0), 104);
  EXPECT_EQ(LevelPitch(-3), 80);
  EXPECT_EQ(LevelPitch(-9), 80);   // clamped
  EXPECT_EQ(LevelPitch(10), 161);
  EXPECT_EQ(LevelPitch(20), 161);
}

TEST(ProsodyTest, SetPitchRangeLimitsTheBase) {
  struct Case { int base, expected; };
  for (Case c : {Case{0, 80}, Case{20, 40}, Case{-5, 40}, Case{700, 600}, Case{120, 120}}) {
    ResetProsody();
    SetPitchRange(c.base, 0, 3, 0);
    EXPECT_EQ(Prosody().range.base, c.expected) << c.base;
    EXPECT_EQ(LevelPitch(-3), c.expected);
  }
  ResetProsody();
  SetPitchRange(kKeepPitchValue, kKeepPitchValue, 7, kKeepPitchValue);
  EXPECT_EQ(Prosody().range.level, 7);
  EXPECT_EQ(Prosody().range.base, 80);
  EXPECT_EQ(Prosody().range.upper, 160);
}

TEST(ProsodyTest, DownstepShrinksTheRange) {
  ResetProsody();
  Prosody().downstep = 1;
  DownstepPitchRange();
  const PitchRange& r = Prosody().range;
  EXPECT_EQ(r.upper - r.top, (218 * 60 + 128) / 256);
  EXPECT_EQ(LevelPitch(-3), 80);
  DownstepPitchRange();
  EXPECT_EQ(r.upper - r.top, (218 * 51 + 128) / 256);
}

TEST(ProsodyTest, SegmentsAndDurationItems) {
  BuildFirstPhrase("casa.");
  PrepareProsody();
  BuildSegmentsAndDurations();
  const ProsodyState& ps = Prosody();
  ASSERT_GE(ps.segmentCount, 5);
  EXPECT_EQ(ps.segments[0].code, 35 * 35 + 3);  // pause -> k
  EXPECT_EQ(ps.segments[0].items, 1);           // k's start
  EXPECT_EQ(ps.segments[1].code, 3 * 35 + 26);  // k -> a
  EXPECT_EQ(ps.segments[1].items, 3);           // k's middle and end, a's start
  EXPECT_EQ(ps.segments[ps.segmentCount - 1].code % 35, 0);  // ends at the pause (35)
  // k before a vowel: start gains of its parts from the gain table.
  EXPECT_EQ(ps.items[0].part, 3 * 3 - 3);
  EXPECT_EQ(ps.items[0].startGain, 41);
  EXPECT_EQ(ps.items[0].scale, 50);
  BuildPitchTargets();
  ASSERT_GE(ps.targetCount, 2);
  EXPECT_EQ(ps.targets[ps.targetCount - 1].kind, 1);
  EXPECT_EQ(ps.targets[ps.targetCount - 1].period, 10400 / LevelPitch(-3));
}

}  // namespace
}  // namespace speech
