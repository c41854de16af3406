#include "engine/compiler/Tuple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/EngineFile.h"
#include "engine/base/Errors.h"
#include "engine/compiler/TupleList.h"
#include "engine/rules/OpcodeTable.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/TupleBuilders.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

// An attribute test on the node itself.
CTuple Attr(uint8_t opcode, int16_t kind, uint16_t value, int16_t pos,
            const CNodeIndexPath& position = Path({1}), uint16_t nodePath = 0) {
  STupleFields f;
  f.opcode = opcode;
  f.position = position;
  f.op0 = nodePath;
  f.op1 = kind;
  f.op2 = value;
  f.op3 = pos;
  return MakeTuple(f);
}

CTuple Typed(uint8_t opcode, int16_t op1, uint16_t op2 = 0, int16_t op3 = 0) {
  STupleFields f;
  f.opcode = opcode;
  f.position = Path({1, 1});
  f.op1 = op1;
  f.op2 = op2;
  f.op3 = op3;
  return MakeTuple(f);
}

}  // namespace

TEST(CTuple, NewBodyHasTheUnsetPositionAndRootSecondPosition) {
  CTuple t;
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(Str(t.GetPosition().ToText()), "1");
  t.SetOpcode(kOpHasAttr);
  EXPECT_EQ(Str(t.GetPosition().ToText()), "1.255.255.255.255.255.255.255.255");
  EXPECT_EQ(Str(t.GetSecondPosition().ToText()), "1");
  EXPECT_EQ(t.GetOperand1(), 0);
}

TEST(CTuple, ChangingACopyLeavesTheOriginal) {
  CTuple a = Typed(kOpGroupNode, 100);
  CTuple b = a;
  EXPECT_TRUE(a == b);
  b.SetOperand1(101);
  EXPECT_EQ(a.GetOperand1(), 100);
  EXPECT_EQ(b.GetOperand1(), 101);
  EXPECT_TRUE(a != b);
  b.SetOperand1(100);
  EXPECT_TRUE(a == b);  // equal fields, separate bodies
}

TEST(CTuple, EqualityCoversPositionsAndMarks) {
  const CTuple base = Typed(kOpGroupNode, 100);
  CTuple other = base;
  other.SetSecondPosition(Path({1, 2}));
  EXPECT_TRUE(base != other);
  other = base;
  other.SetOptionalMark(1);
  EXPECT_TRUE(base != other);
  other = base;
  other.SetPosition(Path({1, 2}));
  EXPECT_TRUE(base != other);
  EXPECT_TRUE(CTuple() == CTuple());
  EXPECT_TRUE(CTuple() != base);
}

TEST(CTuple, NegateSwapsTestsWithAnOpposite) {
  struct Case {
    uint8_t from, to;
  };
  for (auto [from, to] : {Case{kOpNotIsAttr, kOpIsAttr},
                          {kOpHasAttr, kOpNotHasAttr},
                          {kOpGroupNode, kOpNotGroupNode},
                          {kOpStringAttrEqual, kOpNotStringAttrEqual},
                          {kOpNotAgreesWith, kOpAgreesWith},
                          {kOpSetAttr, kOpSetAttr},
                          {kOpJump, kOpJump},
                          {kOpHasNode, kOpHasNode},
                          {kOpMatchVerb, kOpMatchVerb}}) {
    CTuple t = Typed(from, 1);
    t.Negate();
    EXPECT_EQ(t.GetOpcode(), to) << int(from);
  }
  CTuple empty;
  empty.Negate();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CTuple, HashMixesPositionOperandsAndOpcode) {
  struct Case {
    STupleFields fields;
    uint32_t hash;
  };
  STupleFields simple;
  simple.opcode = kOpHasAttr;
  simple.position = Path({1});
  simple.op1 = 144;
  simple.op3 = 3;
  STupleFields wide;
  wide.opcode = kOpStringAttrEqual;
  wide.position = Path({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
  wide.op0 = 65535;
  wide.op1 = -1;
  wide.op2 = 40000;
  wide.op3 = -32768;
  wide.op4 = 7;
  for (const Case& c : {Case{simple, 41025u}, {wide, 3206545436u}})
    EXPECT_EQ(MakeTuple(c.fields).Hash(), c.hash);
  CTuple fresh;
  fresh.SetOpcode(0);
  EXPECT_EQ(fresh.Hash(), 537079811u);
  EXPECT_EQ(CTuple().Hash(), 0u);

  // The second position and the optional mark stay out of it.
  CTuple marked = MakeTuple(simple);
  marked.SetOptionalMark(1);
  marked.SetSecondPosition(Path({1, 4}));
  EXPECT_EQ(marked.Hash(), 41025u);
}

TEST(CTuple, PoolConstantsAreEnteredOnceAndReadBack) {
  COperandPool pool;
  CTuple a;
  a.SetValue(CRuleValue::FromInt(1051), pool);
  CTuple b;
  b.SetValue(CRuleValue::FromInt(1051), pool);
  EXPECT_EQ(a.GetOperand2(), 1);
  EXPECT_EQ(b.GetOperand2(), 1);
  CNodePath primary;
  primary.SetSelector(kSelectPrimary);
  a.SetNodePath(primary, pool);
  EXPECT_EQ(a.GetOperand0(), 1);
  EXPECT_TRUE(a.GetNodePath(pool).Equals(primary));
  EXPECT_EQ(a.GetValue(pool).GetIntegerField(), 1051);
  b.SetNodePath(CNodePath(), pool);
  EXPECT_EQ(b.GetOperand0(), 0);
  EXPECT_TRUE(CTuple().GetValue(pool).IsNull());
}

TEST(CTuple, RefusedBodyLeavesTheHandleEmptyUntilASetterRetries) {
  CTuple t;
  {
    CAllocationFailureScope refuse;
    t.SetOperand1(5);
  }
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.GetError(), kerr::kOutOfMemory);
  t.SetOperand1(5);
  EXPECT_EQ(t.GetOperand1(), 5);
}

TEST(TestsExclude, DecidesByOpcodesAndOperands) {
  struct Case {
    const char* what;
    CTuple a, b;
    bool exclusive;
  };
  CTuple secondA = Typed(kOpAgreesWith, 1);
  secondA.SetSecondPosition(Path({1, 3}));
  CTuple secondB = secondA;
  secondB.SetOpcode(kOpNotAgreesWith);
  CTuple secondOther = secondB;
  secondOther.SetSecondPosition(Path({1, 4}));
  const Case cases[] = {
      {"IsAttr pos vs IsAttr other pos", Attr(kOpIsAttr, 144, 0, 1), Attr(kOpIsAttr, 144, 0, 3),
       true},
      {"IsAttr pos vs same pos", Attr(kOpIsAttr, 144, 0, 1), Attr(kOpIsAttr, 144, 0, 1), false},
      {"HasAttr pos vs HasAttr other pos", Attr(kOpHasAttr, 144, 0, 1), Attr(kOpHasAttr, 144, 0, 3),
       false},
      {"HasAttr pos vs IsAttr other pos", Attr(kOpHasAttr, 144, 0, 1), Attr(kOpIsAttr, 144, 0, 3),
       true},
      {"IsAttr attribute vs IsAttr pos", Attr(kOpIsAttr, 145, 2, 1), Attr(kOpIsAttr, 144, 0, 3),
       false},
      {"HasAttr vs NotHasAttr same operands", Attr(kOpHasAttr, 145, 2, 1),
       Attr(kOpNotHasAttr, 145, 2, 1), true},
      {"HasAttr vs NotHasAttr other value", Attr(kOpHasAttr, 145, 2, 1),
       Attr(kOpNotHasAttr, 145, 3, 1), false},
      {"GroupNode types", Typed(kOpGroupNode, 100), Typed(kOpGroupNode, 101), true},
      {"GroupNode same type", Typed(kOpGroupNode, 100), Typed(kOpGroupNode, 100), false},
      {"PunctNode codes", Typed(kOpPunctNode, 3), Typed(kOpPunctNode, 4), true},
      {"GroupNode vs PunctNode", Typed(kOpGroupNode, 100), Typed(kOpPunctNode, 3), false},
      {"GlobalEqual same global", Typed(kOpGlobalEqual, 2, 1), Typed(kOpGlobalEqual, 2, 5), true},
      {"GlobalEqual other global", Typed(kOpGlobalEqual, 2, 1), Typed(kOpGlobalEqual, 3, 5), false},
      {"ChildCount", Typed(kOpChildCount, 2), Typed(kOpChildCount, 3), true},
      {"SynthEquals", Typed(kOpSynthEquals, 12, 1), Typed(kOpSynthEquals, 12, 2), true},
      {"SynthEquals other attribute", Typed(kOpSynthEquals, 12, 1), Typed(kOpSynthEquals, 13, 2),
       false},
      {"StringAttrEqual", Typed(kOpStringAttrEqual, 4, 1, 6), Typed(kOpStringAttrEqual, 4, 2, 6),
       true},
      {"StringAttrEqual other second value", Typed(kOpStringAttrEqual, 4, 1, 6),
       Typed(kOpStringAttrEqual, 4, 2, 7), false},
      {"AgreesWith vs NotAgreesWith", secondA, secondB, true},
      {"AgreesWith vs NotAgreesWith other node", secondA, secondOther, false},
      {"empty", CTuple(), Typed(kOpGroupNode, 100), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TestsExclude(c.a, c.b), c.exclusive) << c.what;
    EXPECT_EQ(TestsExclude(c.b, c.a), c.exclusive) << c.what << " (reversed)";
  }
}

TEST(TuplesExclude, LooksAtTheSameNodeThroughImpliedTests) {
  struct Case {
    const char* what;
    CTuple a, b;
    bool exclusive;
  };
  const Case cases[] = {
      {"IsAttr attribute vs NotHasAttr", Attr(kOpIsAttr, 145, 2, 1), Attr(kOpNotHasAttr, 145, 2, 1),
       true},
      {"HasAttr attribute vs NotHasAttr", Attr(kOpHasAttr, 145, 2, 1),
       Attr(kOpNotHasAttr, 145, 2, 1), true},
      {"GroupNode 100 vs PunctNode", Typed(kOpGroupNode, 100), Typed(kOpPunctNode, 3), true},
      {"HasAttr attribute of a noun vs IsAttr verb", Attr(kOpHasAttr, 145, 2, 1),
       Attr(kOpIsAttr, 144, 0, 3), true},
      {"IsAttr noun vs PunctNode", Attr(kOpIsAttr, 144, 0, 1, Path({1, 1})), Typed(kOpPunctNode, 3),
       true},
      {"other positions", Attr(kOpIsAttr, 144, 0, 1, Path({1, 1})),
       Attr(kOpIsAttr, 144, 0, 3, Path({1, 2})), false},
      {"other node paths", Attr(kOpIsAttr, 144, 0, 1, Path({1}), 1),
       Attr(kOpIsAttr, 144, 0, 3, Path({1}), 2), false},
      {"HasAttr nouns and verbs", Attr(kOpHasAttr, 144, 0, 1), Attr(kOpHasAttr, 144, 0, 3), false},
      {"empty", CTuple(), Typed(kOpGroupNode, 100), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TuplesExclude(c.a, c.b), c.exclusive) << c.what;
    EXPECT_EQ(TuplesExclude(c.b, c.a), c.exclusive) << c.what << " (reversed)";
  }
}

TEST(CTupleList, ImpliedTestsFollowTheTuple) {
  struct Implied {
    uint8_t opcode;
    int16_t op1;
    uint16_t op2;
    int16_t op3;
  };
  struct Case {
    const char* what;
    CTuple tuple;
    std::vector<Implied> expected;  // after the tuple itself
  };
  const Case cases[] = {
      {"NotHasAttr", Attr(kOpNotHasAttr, 145, 2, 1, Path({1}), 1), {{kOpNotIsAttr, 145, 2, 1}}},
      {"PunctNode", Typed(kOpPunctNode, 3), {{kOpGroupNode, 52, 0, 0}}},
      {"HasAttr of an attribute on a path",
       Attr(kOpHasAttr, 145, 2, 1, Path({1}), 1),
       {{kOpHasAttr, 144, 0, 1}}},
      {"HasAttr of an attribute on the node",
       Attr(kOpHasAttr, 146, 2, 1),
       {{kOpHasAttr, 144, 0, 1}, {kOpGroupNode, 50, 0, 0}}},
      {"HasAttr of a part of speech", Attr(kOpHasAttr, 144, 0, 4), {{kOpGroupNode, 50, 0, 0}}},
      {"IsAttr of a part of speech",
       Attr(kOpIsAttr, 144, 0, 4),
       {{kOpHasAttr, 144, 0, 4}, {kOpGroupNode, 50, 0, 0}}},
      {"IsAttr of a morphological query",
       Attr(kOpIsAttr, 151, 7, 3),
       {{kOpIsAttr, 144, 0, 3},
        {kOpHasAttr, 151, 7, 3},
        {kOpGroupNode, 50, 0, 0},
        {kOpHasAttr, 144, 0, 3}}},
      {"IsAttr of a category", Attr(kOpIsAttr, 149, 7, 3, Path({1}), 1), {}},
      {"GroupNode", Typed(kOpGroupNode, 100), {}},
  };
  for (const Case& c : cases) {
    CTupleList list = ListOf({Typed(kOpChildCount, 9)});  // replaced
    list.AddImpliedTests(c.tuple);
    ASSERT_EQ(list.GetCount(), c.expected.size() + 1) << c.what;
    EXPECT_TRUE(list.GetAt(0) == c.tuple) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const CTuple t = list.GetAt(static_cast<uint32_t>(i + 1));
      const Implied& e = c.expected[i];
      EXPECT_EQ(t.GetOpcode(), e.opcode) << c.what << " #" << i;
      EXPECT_EQ(t.GetOperand1(), e.op1) << c.what << " #" << i;
      EXPECT_EQ(t.GetOperand2(), e.op2) << c.what << " #" << i;
      EXPECT_EQ(t.GetOperand3(), e.op3) << c.what << " #" << i;
      EXPECT_TRUE(t.GetPosition().Equals(c.tuple.GetPosition())) << c.what;
      EXPECT_EQ(t.GetOperand0(), c.tuple.GetOperand0()) << c.what;
    }
  }
}

TEST(FormatTuple, PrintsEachFamily) {
  COperandPool pool;
  CNodePath primary;
  primary.SetSelector(kSelectPrimary);
  const uint16_t path = static_cast<uint16_t>(pool.AddPath(primary));
  const uint16_t word = static_cast<uint16_t>(pool.AddValue(CRuleValue::FromString("dog")));
  const uint16_t number = static_cast<uint16_t>(pool.AddValue(CRuleValue::FromInt(12)));

  auto tuple = [](uint8_t opcode, uint16_t op0, int16_t op1, uint16_t op2, int16_t op3,
                  int16_t op4 = 0, CNodeIndexPath position = Path({1, 2})) {
    STupleFields f;
    f.opcode = opcode;
    f.op0 = op0;
    f.op1 = op1;
    f.op2 = op2;
    f.op3 = op3;
    f.op4 = op4;
    f.position = position;
    f.second = Path({1, 3});
    return MakeTuple(f);
  };
  struct Case {
    CTuple t;
    const char* text;
  };
  const Case cases[] = {
      {tuple(kOpIsAttr, 0, 144, 0, 1), "Source.IsAttr Noun"},
      {tuple(kOpHasAttr, path, 145, number, 3), "Primary.Source.HasAttr Verb+(12)"},
      {tuple(kOpNotHasAttr, 0, 146, word, 1), "Source.NotHasAttr Noun+\"dog\""},
      {tuple(kOpSetAttr, 0, 147, word, 1), "Source.SetAttr Noun:\"dog\""},
      {tuple(kOpIsAttr, 0, 148, number, 1), "Source.IsAttr Nominal:GenMorph(12)"},
      {tuple(kOpIsAttr, 0, 148, number, 3), "Source.IsAttr Verbal:GenMorph(12)"},
      {tuple(kOpIsAttr, 0, 149, 0, 1), "Source.IsAttr category test"},
      {tuple(kOpIsAttr, 0, 150, 0, 1), "Source.IsAttr SynthAttr test"},
      {tuple(kOpIsAttr, 0, 151, number, 3), "Source.IsAttr Verb:MorphQuery(12)"},
      {tuple(kOpIsAttr, 0, 140, 0, 1), "Source.IsAttr "},
      {tuple(kOpGuessAttr, 0, 144, 0, 1, -4), "Source.GuessAttr Noun -4"},
      {tuple(kOpGroupNode, 0, 107, 0, 0), "GroupNode Statement"},
      {tuple(kOpAddGroup, 0, 100, 0, 0), "AddGroup NounPhrase"},
      {tuple(kOpSynthEquals, path, 12, number, 0), "Primary.Source.SynthEquals(12) : 12"},
      {tuple(kOpNotAgreesWith, 0, 1, 0, 2), "NotAgreesWith 1.3"},
      {tuple(kOpStringAttrEqual, 0, 4, word, static_cast<int16_t>(number)),
       "Source.StringAttrEqual(4, 12) == dog"},
      {tuple(kOpDisambiguate, path, 0, 0, 0), "Primary.Source.Disambiguate"},
      {tuple(kOpAddAuxNode, 0, 1, 0, 0), "AddAuxNode(1.2)"},
      {tuple(kOpAddAuxNode, 0, 3, 0, 0), "AddAuxNode3(1.2)"},
      {tuple(kOpCallKeyedRules, 0, 6, 0, 0), "CallKeyedRules(6)"},
      {tuple(kOpMoveNode, 0, 0, 0, 0), "MoveNode"},
      {CTuple(), "Unknown"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Str(FormatTuple(c.t, pool)), c.text);
}

namespace {

// A file of bytes in memory; a refusal sets the status a disk file would.
class CByteFile : public CNamedFile {
public:
  CByteFile() : CNamedFile(CPoolString("bytes"), true, false, true) {}
  std::vector<uint8_t> bytes;
  size_t at = 0;
  bool refuse = false;

  bool IsDiskFile() const override { return false; }
  void Open() override {}
  void Close() override {}
  void Remove() override {}
  void Create(int32_t) override {}
  HANDLE GetHandle() const override { return nullptr; }
  void Seek(int32_t position) override { at = static_cast<size_t>(position); }
  int32_t Tell() override { return static_cast<int32_t>(at); }
  int32_t GetSize() override { return static_cast<int32_t>(bytes.size()); }
  void Read(void* buffer, uint32_t count) override {
    uint32_t got = 0;
    ReadCount(buffer, count, got);
    if (got < count)
      SetStatus(kFileReadFailed);
  }
  void Write(const void* buffer, uint32_t count) override {
    if (refuse) {
      SetStatus(kFileWriteFailed);
      return;
    }
    const auto* data = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.end(), data, data + count);
  }
  void ReadCount(void* buffer, uint32_t count, uint32_t& got) override {
    got = static_cast<uint32_t>(std::min<size_t>(count, bytes.size() - at));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), got,
                static_cast<uint8_t*>(buffer));
    at += got;
  }
};

TEST(CTuple, TheTupleRecordIsWrittenAndReadFieldByField) {
  CTuple tuple;
  tuple.SetOpcode(17);
  tuple.SetPosition(Path({1, 2, 3}));
  tuple.SetOperand0(0x0102);
  tuple.SetOperand1(-2);
  tuple.SetOperand2(7);
  tuple.SetOperand3(300);
  tuple.SetOperand4(-1);
  tuple.SetOptionalMark(1);
  CByteFile file;
  ASSERT_EQ(tuple.Write(&file), 0);
  ASSERT_EQ(file.bytes.size(), 62u);
  EXPECT_EQ(file.bytes[0], 1);
  EXPECT_EQ(file.bytes[2], 3);
  EXPECT_EQ(file.bytes[48], 3);  // position length
  EXPECT_EQ(file.bytes[49], 0x02);
  EXPECT_EQ(file.bytes[50], 0x01);
  EXPECT_EQ(file.bytes[51], 0xFE);
  EXPECT_EQ(file.bytes[52], 0xFF);
  EXPECT_EQ(file.bytes[59], 17);
  EXPECT_EQ(file.bytes[60], 1);
  EXPECT_EQ(file.bytes[61], 0);

  CTuple back;
  ASSERT_EQ(back.Read(&file), 0);
  EXPECT_TRUE(back == tuple);
  EXPECT_EQ(back.GetOperand1(), -2);
  EXPECT_EQ(back.GetOperand4(), -1);
  EXPECT_EQ(back.GetOptionalMark(), 1);
  EXPECT_STREQ(back.GetPosition().ToText().GetText(), "1.2.3");

  // Past the end: the file's status becomes the tuple's error and the
  // answer; the file's own status is cleared.
  CTuple short_;
  EXPECT_EQ(short_.Read(&file), kFileReadFailed);
  EXPECT_EQ(short_.GetError(), kFileReadFailed);
  EXPECT_EQ(file.GetStatus(), kFileOk);
  // A tuple with an error, and a missing file, do nothing.
  EXPECT_EQ(short_.Read(&file), 0);
  EXPECT_EQ(tuple.Write(nullptr), 0);
  file.refuse = true;
  CTuple refused;
  refused.SetOpcode(3);
  EXPECT_EQ(refused.Write(&file), kFileWriteFailed);
  EXPECT_EQ(file.bytes.size(), 62u);
}

}  // namespace
