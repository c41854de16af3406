#include "engine/rules/OperandPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

// One step (kind 1, type 0, child 2), selector Primary, side Target.
CNodePath StepPrimaryTarget() {
  CNodePath path;
  path.Steps().AppendStep(kStepChild, 0, 2);
  path.SetSelector(kSelectPrimary);
  path.SetSide(kSideTarget);
  return path;
}
const Bytes kStepPrimaryTargetForm = {0x10, 0x80, 0x01, 0x00, 0x02, 0x81, 0x01, 0x82, 0x01, 0x86};

// A pool form of the given path entries and value entries.
Bytes PoolForm(const std::vector<Bytes>& paths, const std::vector<Bytes>& values) {
  Bytes form;
  auto word = [&form](size_t w) {
    form.push_back(static_cast<uint8_t>(w & 0xFF));
    form.push_back(static_cast<uint8_t>(w >> 8));
  };
  word(paths.size());
  for (const Bytes& entry : paths) {
    word(entry.size());
    form.insert(form.end(), entry.begin(), entry.end());
  }
  word(values.size());
  for (const Bytes& entry : values) {
    word(entry.size());
    form.insert(form.end(), entry.begin(), entry.end());
  }
  return form;
}

std::string Text(const CPoolString& text) {
  return text.GetText();
}

}  // namespace

TEST(COperandPool, EqualConstantsShareOneNumber) {
  COperandPool pool;
  EXPECT_EQ(pool.AddPath(StepPrimaryTarget()), 1u);
  EXPECT_EQ(pool.AddPath(StepPrimaryTarget()), 1u);  // an equal copy, not the same steps
  EXPECT_EQ(pool.AddPath(CNodePath::OnSide(kSideTarget)), 2u);
  EXPECT_EQ(pool.AddPath(StepPrimaryTarget()), 1u);
  EXPECT_EQ(pool.GetPathCount(), 2u);

  EXPECT_EQ(pool.AddValue(CRuleValue::FromInt(1051)), 1u);
  EXPECT_EQ(pool.AddValue(CRuleValue::FromString(CPoolString("abc"))), 2u);
  EXPECT_EQ(pool.AddValue(CRuleValue::FromInt(1051)), 1u);
  EXPECT_EQ(pool.GetValueCount(), 2u);
  EXPECT_EQ(pool.GetError(), 0);
}

TEST(COperandPool, EmptyPathAndNullValueAreNumberZero) {
  COperandPool pool;
  EXPECT_EQ(pool.AddPath(CNodePath()), 0u);
  EXPECT_EQ(pool.AddValue(CRuleValue()), 0u);
  EXPECT_EQ(pool.GetPathCount(), 0u);
  EXPECT_EQ(pool.GetValueCount(), 0u);
  EXPECT_EQ(BytesOf(pool.ToImage()), (Bytes{0, 0, 0, 0}));

  EXPECT_EQ(Text(pool.GetPath(0).ToText()), "Source");
  EXPECT_TRUE(pool.GetValue(0).IsNull());
  EXPECT_EQ(pool.GetError(), 0);
}

TEST(COperandPool, NumbersOutsideTheTablesAnswerEmptyWithIndexRange) {
  COperandPool pool;
  ASSERT_TRUE(pool.FromImage(Block({0, 0, 0, 0})));
  EXPECT_EQ(pool.GetPathCount(), 0u);
  EXPECT_TRUE(pool.GetPath(1).Equals(CNodePath()));
  EXPECT_EQ(pool.GetError(), kerr::kIndexRange);

  pool.ClearError();
  pool.AddValue(CRuleValue::FromInt(7));
  EXPECT_TRUE(pool.GetValue(2).IsNull());
  EXPECT_EQ(pool.GetError(), kerr::kIndexRange);
}

TEST(COperandPool, WritesTheStoredForms) {
  CNodePath firstReading;
  firstReading.SetTransIndex(kTransFirst);
  CNodePath everything;
  everything.Steps().AppendStep(kStepParentOfType, 107, 0);
  everything.Steps().AppendStep(kStepChild, 0, 3);
  everything.SetSelector(kSelectReferents);
  everything.SetPairIndex(2);
  everything.SetTransIndex(kTransOfPos);
  everything.SetPartOfSpeech(3);
  everything.SetSide(kSideTarget);

  COperandPool pool;
  pool.AddPath(StepPrimaryTarget());
  pool.AddPath(firstReading);
  pool.AddPath(everything);
  pool.AddValue(CRuleValue::FromInt(1051));
  pool.AddValue(CRuleValue::FromString(CPoolString("abc")));
  pool.AddValue(CRuleValue::FromString(CPoolString()));
  pool.AddValue(CRuleValue::FromInt(-2));

  const Bytes expected =
      PoolForm({kStepPrimaryTargetForm,
                {0x10, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0x86},
                {0x10, 0x80, 0x04, 0x6B, 0x00, 0x80, 0x01, 0x00, 0x03, 0x81, 0x02, 0x83, 0x02,
                 0x00, 0x00, 0x00, 0x84, 0xFD, 0xFF, 0xFF, 0xFF, 0x85, 0x03, 0x82, 0x01, 0x86}},
               {{0x01, 0x1B, 0x04, 0x00, 0x00},
                {0x02, 0x61, 0x62, 0x63, 0x00},
                {0x02, 0x00},
                {0x01, 0xFE, 0xFF, 0xFF, 0xFF}});
  ASSERT_EQ(BytesOf(pool.ToImage()), expected);

  COperandPool loaded;
  ASSERT_TRUE(loaded.FromImage(Block(expected)));
  ASSERT_EQ(loaded.GetPathCount(), 3u);
  ASSERT_EQ(loaded.GetValueCount(), 4u);
  EXPECT_TRUE(loaded.GetPath(1).Equals(StepPrimaryTarget()));
  EXPECT_EQ(loaded.GetPath(2).GetTransIndex(), kTransFirst);
  EXPECT_TRUE(loaded.GetPath(3).Equals(everything));
  EXPECT_EQ(loaded.GetValue(1).GetKind(), kValueInt);
  EXPECT_EQ(loaded.GetValue(1).GetIntegerField(), 1051);
  EXPECT_EQ(Text(loaded.GetValue(2).ToString()), "abc");
  EXPECT_EQ(loaded.GetValue(3).GetKind(), kValueString);
  EXPECT_EQ(loaded.GetValue(3).GetTextField().GetLength(), 0u);
  EXPECT_EQ(loaded.GetValue(4).GetIntegerField(), -2);
  EXPECT_EQ(BytesOf(loaded.ToImage()), expected);
}

TEST(COperandPool, BoolReadsBackAsIntAndPathAsStr) {
  COperandPool pool;
  ASSERT_TRUE(pool.FromImage(Block(PoolForm({}, {{0x03, 0x01, 0x00, 0x00, 0x00},
                                                 {0x04, 0x78, 0x00},
                                                 {0x09},  // a kind without a form: NULL
                                                 {}}))));
  EXPECT_EQ(pool.GetValue(1).GetKind(), kValueInt);
  EXPECT_EQ(pool.GetValue(1).GetIntegerField(), 1);
  EXPECT_EQ(pool.GetValue(2).GetKind(), kValueString);
  EXPECT_EQ(Text(pool.GetValue(2).ToString()), "x");
  EXPECT_TRUE(pool.GetValue(3).IsNull());
  EXPECT_TRUE(pool.GetValue(4).IsNull());
}

TEST(COperandPool, PathWithoutStartMarkerIsEmptyAndTheRestIsRead) {
  COperandPool pool;
  const Bytes form = PoolForm({{0x11, 0x82, 0x01, 0x86}, kStepPrimaryTargetForm},
                              {{0x01, 0x05, 0x00, 0x00, 0x00}});
  EXPECT_FALSE(pool.FromImage(Block(form)));
  EXPECT_EQ(pool.GetError(), kerr::kBadPoolForm);
  pool.ClearError();
  EXPECT_TRUE(pool.GetPath(1).Equals(CNodePath()));
  EXPECT_TRUE(pool.GetPath(2).Equals(StepPrimaryTarget()));
  EXPECT_EQ(pool.GetValue(1).GetIntegerField(), 5);
  EXPECT_EQ(pool.GetError(), 0);
}

TEST(COperandPool, DamagedFormsAreRefused) {
  struct Case {
    const char* what;
    Bytes form;
  };
  const std::vector<Case> cases = {
      {"no value count", {0x00, 0x00}},
      {"one byte", {0x00}},
      {"entry past the block", {0x01, 0x00, 0x0A, 0x00, 0x10, 0x86}},
      {"step cut short", PoolForm({{0x10, 0x80, 0x01, 0x00}}, {})},
      {"reading index cut short", PoolForm({{0x10, 0x84, 0xFF, 0xFF, 0x86}}, {})},
      {"no end marker", PoolForm({{0x10, 0x82, 0x01}}, {})},
      {"bytes after the end marker", PoolForm({{0x10, 0x86, 0x00}}, {})},
      {"INT of three bytes", PoolForm({}, {{0x01, 0x01, 0x02, 0x03}})},
      {"INT with a byte over", PoolForm({}, {{0x01, 0x01, 0x02, 0x03, 0x04, 0x05}})},
      {"STR without its 0", PoolForm({}, {{0x02, 0x61, 0x62}})},
      {"STR with bytes after its 0", PoolForm({}, {{0x02, 0x61, 0x00, 0x62, 0x00}})},
      {"NULL with a byte over", PoolForm({}, {{0x00, 0x00}})},
      {"bytes after the last entry", Concat({PoolForm({}, {}), {0x00}})},
      {"fewer value entries than counted", {0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00}},
      // Counts the bytes left cannot hold (every entry takes its 2-byte
      // length): refused before a table is reserved for them.
      {"23554 path entries in 33 bytes",
       {0x02, 0x5C, 0x01, 0x00, 0x00, 0xF0, 0x60, 0x00, 0x00, 0x03, 0x86, 0x03, 0x00, 0x01, 0x00, 0x01,
        0x1B, 0x04, 0x00, 0x00, 0x22, 0x00, 0x02, 0x6E, 0x70, 0x00, 0x05, 0x00, 0x01, 0xFE, 0xFF, 0xFF,
        0xFF}},
      {"65535 path entries in 6 bytes", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
      {"65535 value entries in 6 bytes", {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    COperandPool pool;
    EXPECT_FALSE(pool.FromImage(Block(c.form))) << c.what;
    EXPECT_EQ(pool.GetError(), kerr::kBadPoolForm) << c.what;
    EXPECT_LE(pool.GetPathCount(), c.form.size() / 2) << c.what;
    EXPECT_LE(pool.GetValueCount(), c.form.size() / 2) << c.what;
  }
}

TEST(COperandPool, TooManyStepsAreADamagedForm) {
  Bytes path = {0x10};
  for (uint32_t i = 0; i <= CPathSteps::kMaxSteps; ++i)
    path.insert(path.end(), {0x80, 0x01, 0x00, 0x01});
  path.push_back(0x86);
  COperandPool pool;
  EXPECT_FALSE(pool.FromImage(Block(PoolForm({path}, {}))));
  EXPECT_EQ(pool.GetError(), kerr::kBadPoolForm);
}

TEST(COperandPool, AssignmentCopiesTablesAndErrorWord) {
  COperandPool source;
  source.AddPath(StepPrimaryTarget());
  source.AddValue(CRuleValue::FromInt(3));
  COperandPool copy;
  copy.AddValue(CRuleValue::FromInt(99));
  copy.AddValue(CRuleValue::FromInt(98));
  copy = source;
  EXPECT_EQ(copy.GetPathCount(), 1u);
  EXPECT_EQ(copy.GetValueCount(), 1u);
  EXPECT_EQ(copy.GetValue(1).GetIntegerField(), 3);
  EXPECT_EQ(BytesOf(copy.ToImage()), BytesOf(source.ToImage()));

  source.GetPath(9);
  copy = source;
  EXPECT_EQ(copy.GetError(), kerr::kIndexRange);
}

TEST(COperandPool, OutOfMemoryEmptiesTheTableAndStopsAdding) {
  COperandPool pool;
  ASSERT_EQ(pool.AddValue(CRuleValue::FromInt(1)), 1u);
  for (int32_t n = 2; n <= 17; ++n)
    pool.AddValue(CRuleValue::FromInt(n));  // fills the first 16 of slack
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(pool.AddValue(CRuleValue::FromInt(100)), 0u);
  }
  EXPECT_EQ(pool.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(pool.GetValueCount(), 0u);
  EXPECT_EQ(pool.AddValue(CRuleValue::FromInt(5)), 0u);
  EXPECT_EQ(pool.AddPath(StepPrimaryTarget()), 0u);
  EXPECT_TRUE(pool.ToImage().IsEmpty());
}
