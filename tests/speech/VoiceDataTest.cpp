#include "speech/VoiceData.h"

#include "speech/FrameGenerator.h"

#include <gtest/gtest.h>

namespace speech {
namespace {

TEST(VoiceDataTest, RuleTablesHitTheirTellingValues) {
  struct Case { const int16_t* table; int index, value; };
  for (Case c : {Case{kGainTable, 15, 0}, Case{kGainTable, 16, 1}, Case{kGainTable, 64, 8},
                 Case{kGainTable, 112, 65}, Case{kGainTable, 128, 130}, Case{kGainTable, 160, 519},
                 Case{kGainTable, 192, 2067}, Case{kGainTable, 207, 3950}, Case{kGainTable, 208, 4095},
                 Case{kGainTable, 255, 4095}, Case{kFilterGainTable, 0, 0}, Case{kFilterGainTable, 64, 107},
                 Case{kFilterGainTable, 96, 306}, Case{kFilterGainTable, 120, 782},
                 Case{kFilterGainTable, 127, 1543}, Case{kFilterGainTable, 128, 2055}})
    EXPECT_EQ(c.table[c.index], c.value) << c.index;
  for (int b = 1; b < 128; ++b)
    EXPECT_EQ(kFilterGainTable[256 - b], kFilterGainTable[b]) << b;
  for (int i = 17; i < 208; ++i)
    EXPECT_GE(kGainTable[i], kGainTable[i - 1]) << i;
  struct ByteCase { const uint8_t* table; int index, value; };
  for (ByteCase c : {ByteCase{kLogTable, 0, 0}, ByteCase{kLogTable, 1, 0}, ByteCase{kLogTable, 2, 32},
                     ByteCase{kLogTable, 16, 128}, ByteCase{kLogTable, 32, 159}, ByteCase{kLogTable, 255, 255},
                     ByteCase{kExpTable, 0, 1}, ByteCase{kExpTable, 31, 1}, ByteCase{kExpTable, 128, 16},
                     ByteCase{kExpTable, 224, 130}, ByteCase{kExpTable, 255, 255}})
    EXPECT_EQ(c.table[c.index], c.value) << c.index;
}

TEST(VoiceDataTest, PulseShapesFollowTheirRules) {
  EXPECT_EQ(kPulseShapes[3][0], 1296);
  EXPECT_EQ(kPulseShapes[3][79], 32760);
  for (int i = 0; i < 160; ++i) {
    EXPECT_EQ(kPulseShapes[3][159 - i], kPulseShapes[3][i]) << i;
    EXPECT_EQ(kPulseShapes[4][i], i < 16 ? 32000 : 0) << i;
    EXPECT_EQ(kPulseShapes[5][i], i < 16 ? 32000 : i < 32 ? -32000 : 0) << i;
    EXPECT_EQ(kPulseShapes[6][i], i < 16 || i >= 144 ? 32000 : 0) << i;
    EXPECT_EQ(kPulseShapes[7][i], i < 16 ? 32000 : i >= 144 ? -32000 : 0) << i;
  }
  EXPECT_EQ(kNoiseTable[0], -15000);
  EXPECT_EQ(kNoiseTable[15], 0);
  EXPECT_EQ(kNoiseTable[16], 15000);
  EXPECT_EQ(kNoiseTable[31], 0);
}

// Items a phoneme brings before and after its segment.
int ItemsBefore(int c) { return c == 34 || c == 35 || (c >= 10 && c <= 13) || c == 20 || c == 21 ? 0 : 1; }
int ItemsAfter(int c) {
  if (c == 35)
    return 0;
  if (c == 4 || c == 6 || c == 8 || c == 34 || (c >= 10 && c <= 13) || c == 20 || c == 21)
    return 1;
  return 2;
}

TEST(VoiceDataTest, EveryDiphoneHoldsItsItems) {
  for (int p = 1; p <= 35; ++p) {
    for (int c = 1; c <= 35; ++c) {
      int offset = kDiphoneIndex[p * 35 + c];
      int items = 0;
      int want = ItemsAfter(p) + ItemsBefore(c);
      while (items < want) {
        ASSERT_LT(offset, kFrameSpecBytes) << p << " " << c;
        const uint8_t* s = kFrameSpecs + offset;
        int type = (s[0] >> 4) & 7;
        ASSERT_LE(type, 5);
        if (type == 1 || type == 3 || type == 4 || type == 5) {
          int set = s[1] | ((s[2] & 1) << 8);
          ASSERT_LT(set, kCoefficientSetCount);
        }
        offset += type == 5 ? 5 : (type == 1 || type == 3 || type == 4) ? 3 : 1;
        if (s[0] & 0x80)
          ++items;
      }
      EXPECT_EQ(items, want) << p << " " << c;
    }
  }
  EXPECT_LE(kCoefficientSetCount, 512);
}

}  // namespace
}  // namespace speech
