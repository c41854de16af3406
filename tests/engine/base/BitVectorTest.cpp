#include "engine/base/BitVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AttrBitSet.h"
#include "engine/base/Errors.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/FlagArray.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CBitVector VectorWithBits(uint32_t bitCount, const std::vector<uint32_t>& bits) {
  CBitVector vector(bitCount);
  for (uint32_t bit : bits)
    vector.Set(bit, true);
  return vector;
}

}  // namespace

TEST(CBitVector, NewVectorHasNoBodyAndReadsClear) {
  CBitVector vector(40);
  EXPECT_TRUE(vector.IsNull());
  EXPECT_TRUE(vector.IsEmpty());
  EXPECT_FALSE(vector.Test(0));
  EXPECT_EQ(vector.FirstSet(), 40u);
  EXPECT_EQ(vector.FirstClear(), 0u);
  uint8_t bytes[5] = {1, 2, 3, 4, 5};
  vector.GetBytes(bytes, 5);
  for (uint8_t byte : bytes)
    EXPECT_EQ(byte, 0);
}

TEST(CBitVector, SetStoresLeastSignificantBitFirstAndIgnoresBitsPastTheCount) {
  CBitVector vector(12);
  vector.Set(0, true);
  vector.Set(9, true);
  vector.Set(12, true);
  vector.Set(500, true);
  uint8_t bytes[2] = {};
  vector.GetBytes(bytes, 2);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_FALSE(vector.Test(12));
  vector.Set(9, false);
  EXPECT_FALSE(vector.Test(9));
  EXPECT_EQ(vector.FirstSet(), 0u);
  EXPECT_EQ(vector.FirstClear(), 1u);
}

TEST(CBitVector, CopySharesBodyUntilWrite) {
  CBitVector first = VectorWithBits(32, {3});
  CBitVector second(first);
  EXPECT_TRUE(second.SharesBodyWith(first));
  second.Set(4, true);
  EXPECT_FALSE(second.SharesBodyWith(first));
  EXPECT_FALSE(first.Test(4));
  EXPECT_TRUE(second.Test(3));
  EXPECT_TRUE(second.Test(4));
}

TEST(CBitVector, AssignmentTakesBitCountButKeepsErrorWord) {
  CBitVector target(8);
  target.SetError(kerr::kOutOfMemory);
  const CBitVector source = VectorWithBits(64, {63});
  target = source;
  EXPECT_EQ(target.GetBitCount(), 64u);
  EXPECT_TRUE(target.Test(63));
  EXPECT_EQ(target.GetError(), kerr::kOutOfMemory);
}

TEST(CBitVector, EqualsComparesBitCountsAndContents) {
  CBitVector bodiless(32);
  CBitVector clearWithBody(32);
  clearWithBody.Set(1, false);
  ASSERT_FALSE(clearWithBody.IsNull());
  EXPECT_TRUE(bodiless.Equals(clearWithBody));
  EXPECT_TRUE(clearWithBody.Equals(bodiless));
  EXPECT_FALSE(CBitVector(32).Equals(CBitVector(33)));
  EXPECT_TRUE(VectorWithBits(32, {5}).Equals(VectorWithBits(32, {5})));
  EXPECT_TRUE(VectorWithBits(32, {5}).NotEquals(VectorWithBits(32, {6})));
  EXPECT_FALSE(VectorWithBits(32, {5}).Equals(bodiless));
}

TEST(CBitVector, LogicalOperationsFollowTheBodyRules) {
  // And with a bodiless vector drops the body.
  CBitVector a = VectorWithBits(16, {1, 2});
  a.And(CBitVector(16));
  EXPECT_TRUE(a.IsNull());

  // And of a bodiless vector stays bodiless.
  CBitVector b(16);
  b.And(VectorWithBits(16, {1}));
  EXPECT_TRUE(b.IsNull());

  CBitVector c = VectorWithBits(16, {1, 2, 9});
  c.And(VectorWithBits(16, {2, 9, 10}));
  EXPECT_TRUE(c.Equals(VectorWithBits(16, {2, 9})));

  CBitVector d(16);
  d.Or(CBitVector(16));
  EXPECT_TRUE(d.IsNull());
  d.Or(VectorWithBits(16, {4}));
  EXPECT_TRUE(d.Equals(VectorWithBits(16, {4})));

  // Xor always leaves a body.
  CBitVector e(16);
  e.Xor(CBitVector(16));
  EXPECT_FALSE(e.IsNull());
  e.Xor(VectorWithBits(16, {0, 15}));
  e.Xor(VectorWithBits(16, {0}));
  EXPECT_TRUE(e.Equals(VectorWithBits(16, {15})));

  CBitVector f = VectorWithBits(16, {0});
  f.Not();
  EXPECT_FALSE(f.Test(0));
  EXPECT_TRUE(f.Test(1));
  EXPECT_EQ(f.FirstClear(), 0u);
  EXPECT_EQ(f.FirstSet(), 1u);
}

TEST(CBitVector, OperationsWithItselfAndWithSharersWork) {
  CBitVector a = VectorWithBits(16, {3});
  CBitVector shared(a);
  a.Or(shared);  // the detach must not drop the bytes being read
  EXPECT_TRUE(a.Equals(VectorWithBits(16, {3})));
  a.Xor(a);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(shared.Test(3));
}

TEST(CBitVector, SetAndGetBytesClipToTheByteCount) {
  CBitVector vector(12);  // two bytes
  const uint8_t in[4] = {0xAA, 0xFF, 0x11, 0x22};
  vector.SetBytes(in, 4);
  uint8_t out[4] = {9, 9, 9, 9};
  vector.GetBytes(out, 4);
  EXPECT_EQ(out[0], 0xAA);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 9);           // untouched past the byte count
  EXPECT_FALSE(vector.Test(12));  // bits of the last byte past the count read clear
}

TEST(CBitVector, TextOfTwoLowBitsIsTheCountFieldAndTwoRuns) {
  CAttrBitSet set;
  set.Set(0, true);
  set.Set(1, true);
  EXPECT_EQ(Text(set.ToText()), std::string("~2#32") + '\x40' + '\x42');
  CAttrBitSet back;
  back.FromText(set.ToText());
  EXPECT_TRUE(back.Equals(set));
}

TEST(CBitVector, TextWritesFullRunsAsQuotes) {
  // 70 clear bits, 70 set bits, 60 clear bits (the last run is implicit).
  CBitVector vector(200);
  for (uint32_t i = 70; i < 140; ++i)
    vector.Set(i, true);
  EXPECT_EQ(Text(vector.ToText()), "~3#200\"F\"F");
  CBitVector back(1);
  back.FromText(CPoolString("~3#200\"F\"F"));
  EXPECT_EQ(back.GetBitCount(), 200u);
  EXPECT_TRUE(back.Equals(vector));
}

TEST(CBitVector, TextRoundTripsVariousPatterns) {
  struct Case {
    uint32_t bitCount;
    std::vector<uint32_t> bits;
  };
  auto range = [](uint32_t begin, uint32_t end) {
    std::vector<uint32_t> bits;
    for (uint32_t i = begin; i < end; ++i)
      bits.push_back(i);
    return bits;
  };
  const Case cases[] = {
      {32, {}},
      {32, {31}},
      {32, {0, 31}},
      {8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {200, {0, 199}},
      {200, {64, 65, 128}},
      {130, {63, 64, 127}},
      {1, {0}},
      {150, range(3, 141)},
      {40, range(0, 40)},
      {100, range(9, 17)},
      {300, range(5, 300)},
  };
  for (const Case& c : cases) {
    const CBitVector vector = VectorWithBits(c.bitCount, c.bits);
    const CPoolString text = vector.ToText();
    CBitVector back(7);
    back.FromText(text);
    EXPECT_TRUE(back.Equals(vector)) << Text(text);
    EXPECT_EQ(back.GetBitCount(), c.bitCount) << Text(text);
  }
}

TEST(CBitVector, TextOfBodilessVectorIsTheFieldAlone) {
  CBitVector vector(32);
  EXPECT_EQ(Text(vector.ToText()), "~2#32");
  CBitVector back = VectorWithBits(32, {4});
  back.FromText(CPoolString("~2#32"));
  EXPECT_TRUE(back.IsNull());
  EXPECT_EQ(back.GetBitCount(), 32u);
}

TEST(CBitVector, FromTextWithoutSoundFieldLeavesVectorBodiless) {
  for (const char* text : {"", "abc", "~2#3x@B", "~0#", "~1#0@B"}) {
    CBitVector vector = VectorWithBits(16, {1});
    vector.FromText(CPoolString(text));
    EXPECT_TRUE(vector.IsNull()) << text;
    EXPECT_TRUE(vector.IsEmpty()) << text;
  }
}

TEST(CBitVector, FromTextClipsRunsToTheBitCount) {
  CBitVector vector(1);
  vector.FromText(CPoolString("~1#4A\"\"\"\"\"\x7F"));  // 1 clear, then far more set bits than 4
  EXPECT_EQ(vector.GetBitCount(), 4u);
  EXPECT_TRUE(vector.Equals(VectorWithBits(4, {1, 2, 3})));
}

TEST(CBitVector, FailedDetachLeavesVectorBodilessWithError) {
  CBitVector vector(32);
  {
    CAllocationFailureScope refuse;
    vector.Set(2, true);
  }
  EXPECT_EQ(vector.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(vector.IsNull());
  EXPECT_FALSE(vector.Test(2));

  CBitVector original = VectorWithBits(32, {5});
  CBitVector copy(original);
  {
    CAllocationFailureScope refuse;
    copy.Set(6, true);
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_TRUE(original.Test(5));  // the other holder keeps its bits
  copy.ClearError();
  copy.Set(6, true);
  EXPECT_TRUE(copy.Test(6));
}

TEST(CAttrBitSet, NewSetIsEmptyAndNull) {
  CAttrBitSet set;
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_TRUE(set.IsNull());
  EXPECT_EQ(set.FirstSet(), 32u);
  set.Set(3, true);
  EXPECT_FALSE(set.IsEmpty());
  EXPECT_FALSE(set.IsNull());
  set.Set(40, true);
  EXPECT_EQ(set.GetMask(), 0x8u);
}

TEST(CAttrBitSet, MaskLoadsLittleEndian) {
  const CAttrBitSet set(0x80000001u);
  for (uint32_t bit = 0; bit < 32; ++bit)
    EXPECT_EQ(set.Test(bit), bit == 0 || bit == 31) << bit;
  EXPECT_EQ(set.GetMask(), 0x80000001u);
  CAttrBitSet other;
  other.SetMask(0x00010200u);
  EXPECT_TRUE(other.Test(9));
  EXPECT_TRUE(other.Test(16));
  EXPECT_EQ(other.FirstSet(), 9u);
}

TEST(CAttrBitSet, IntersectsTestsCommonBits) {
  EXPECT_TRUE(Intersects(CAttrBitSet((1u << 1) | (1u << 5)), CAttrBitSet(1u << 5)));
  EXPECT_FALSE(Intersects(CAttrBitSet(1u << 1), CAttrBitSet()));
  EXPECT_FALSE(Intersects(CAttrBitSet(), CAttrBitSet(1u << 1)));
  EXPECT_FALSE(Intersects(CAttrBitSet(1u << 1), CAttrBitSet(1u << 2)));
}

TEST(CAttrBitSet, CopyIsIndependentAndAssignmentCopiesErrorWord) {
  CAttrBitSet first(1u << 2);
  CAttrBitSet copy(first);
  copy.Set(7, true);
  EXPECT_EQ(first.GetMask(), 1u << 2);
  EXPECT_EQ(copy.GetMask(), (1u << 2) | (1u << 7));

  CAttrBitSet failed;
  failed.SetError(kerr::kOutOfMemory);
  CAttrBitSet target(1u);
  target = failed;
  EXPECT_EQ(target.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(target.IsNull());
}

TEST(CFlagArray, FlagsAreBytesOfTheBody) {
  CFlagArray flags(25);
  EXPECT_EQ(flags.GetCount(), 0u);
  EXPECT_EQ(flags.Get(3), 0);
  flags.Set(3, 4);
  EXPECT_EQ(flags.GetCount(), 25u);
  EXPECT_EQ(flags.Get(3), 4);
  EXPECT_TRUE(flags.IsSet(3));
  EXPECT_FALSE(flags.IsSet(2));
  EXPECT_TRUE(flags.TestMask(3, 4));
  EXPECT_FALSE(flags.TestMask(3, 3));
  flags.Set(30, 9);
  EXPECT_EQ(flags.Get(30), 0);
  EXPECT_FALSE(flags.TestMask(30, 0xFF));
  flags.OrMask(3, 0x11);
  EXPECT_EQ(flags.Get(3), 0x15);
  flags.AndMask(3, 0x0F);
  EXPECT_EQ(flags.Get(3), 0x05);
  flags.OrMask(25, 1);
  flags.AndMask(25, 0);
  EXPECT_EQ(flags.GetCount(), 25u);
}

TEST(CFlagArray, CopiesShareUntilOneIsWritten) {
  CFlagArray first(4);
  first.Set(1, 7);
  CFlagArray second(first);
  EXPECT_TRUE(second.SharesBodyWith(first));
  second.Set(1, 8);
  EXPECT_EQ(first.Get(1), 7);
  EXPECT_EQ(second.Get(1), 8);
}

TEST(CFlagArray, FailedWriteLeavesArrayWithoutBody) {
  CFlagArray flags(4);
  {
    CAllocationFailureScope refuse;
    flags.Set(1, 7);
  }
  EXPECT_EQ(flags.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(flags.GetCount(), 0u);
  EXPECT_EQ(flags.Get(1), 0);
}

TEST(CFeatureSet, ConstructorsFillFlags) {
  const CFeatureSet all(255);
  ASSERT_EQ(all.GetCount(), 25u);
  for (uint32_t i = 0; i < 25; ++i)
    EXPECT_EQ(all.Get(i), 255) << i;

  const CFeatureSet none;
  EXPECT_EQ(none.GetCount(), 25u);
  EXPECT_TRUE(none.IsEmpty());

  const CFeatureSet shortSet(0, 32, 62);
  ASSERT_EQ(shortSet.GetCount(), 16u);
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(shortSet.Get(i), i == 1 ? 32 : i == 9 ? 62 : 0) << i;
}

TEST(CFeatureSet, TextRoundTripGivesEqualSet) {
  CFeatureSet set;
  set.Set(1, 0x3A);
  set.Set(24, 0x81);
  CFeatureSet back(0);
  back.FromText(set.ToText());
  EXPECT_TRUE(back.Equals(set));
  EXPECT_EQ(back.Get(1), 0x3A);
  EXPECT_EQ(back.Get(24), 0x81);
}
