#include "engine/compiler/TupleList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/TupleBuilders.h"

namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> g_messages;

void Collect(const char* text) {
  g_messages.push_back(text);
}

class MessageScope {
public:
  MessageScope() : m_previous(SetMessageHandler(Collect)) { g_messages.clear(); }
  ~MessageScope() { SetMessageHandler(m_previous); }

private:
  MessageHandler m_previous;
};

// Four tests with opposites, on four nodes.
const CTuple A = At(kOpGroupNode, Path({1, 1}), 100);
const CTuple B = At(kOpChildCount, Path({1, 2}), 2);
const CTuple C = At(kOpPunctNode, Path({1, 3}), 4);
const CTuple D = At(kOpGroupNode, Path({1, 4}), 101);

CTuple Negated(const CTuple& t) {
  CTuple n = t;
  n.Negate();
  return n;
}

bool SameLists(const CTupleSetList& sets, const std::vector<CTupleList>& expected) {
  if (sets.GetCount() != expected.size())
    return false;
  for (uint32_t i = 0; i < sets.GetCount(); ++i) {
    if (!sets.GetAt(i).Equals(expected[i]))
      return false;
  }
  return true;
}

}  // namespace

TEST(CTupleList, CopiesShareUntilOneChanges) {
  CTupleList first = ListOf({A, B});
  CTupleList second = first;
  second.Append(C);
  first.SetAt(0, D);
  EXPECT_EQ(first.GetCount(), 2u);
  EXPECT_EQ(second.GetCount(), 3u);
  EXPECT_TRUE(first.GetAt(0) == D);
  EXPECT_TRUE(second.GetAt(0) == A);
}

TEST(CTupleList, SubsetsEqualityAndHash) {
  const CTupleList ab = ListOf({A, B});
  EXPECT_TRUE(ListOf({B}).IsSubsetOf(ab));
  EXPECT_FALSE(ListOf({C}).IsSubsetOf(ab));
  EXPECT_TRUE(CTupleList().IsSubsetOf(ab));
  EXPECT_FALSE(ab.IsSubsetOf(CTupleList()));
  EXPECT_TRUE(ab.Equals(ListOf({A, B})));
  EXPECT_FALSE(ab.Equals(ListOf({B, A})));
  EXPECT_EQ(ab.Hash(), A.Hash() + B.Hash());
  EXPECT_EQ(CTupleList().Hash(), 0u);

  CTupleList unique = ab;
  unique.AddUnique(At(kOpGroupNode, Path({1, 1}), 100));  // equal to A
  EXPECT_EQ(unique.GetCount(), 2u);
}

TEST(CTupleList, OutOfRangeReadGivesTheEmptyTupleAndIndexError) {
  CTupleList list = ListOf({A});
  EXPECT_TRUE(list.GetAt(3).IsEmpty());
  EXPECT_EQ(list.GetError(), kerr::kIndexRange);
}

TEST(CTupleList, TheTupleAbove48000IsRefusedAndEmptiesTheList) {
  MessageScope messages;
  CTupleList list;
  for (uint32_t i = 0; i < kMaxTuplesPerList; ++i)
    list.Append(A);
  EXPECT_EQ(list.GetCount(), 48000u);
  EXPECT_EQ(list.GetError(), 0);
  list.Append(B);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetError(), kerr::kListTooLarge);
  EXPECT_EQ(g_messages, Strings{"Too many tuples"});
}

TEST(CTupleSetList, ConjunctionIsTheCrossProductInOrder) {
  CTupleSetList left = SetsOf({ListOf({A}), ListOf({B})});
  left.AndSets(SetsOf({ListOf({C}), ListOf({D})}));
  EXPECT_TRUE(SameLists(left, {ListOf({A, C}), ListOf({A, D}), ListOf({B, C}), ListOf({B, D})}));

  CTupleSetList empty;
  empty.AndSets(SetsOf({ListOf({C}), ListOf({D})}));
  EXPECT_TRUE(SameLists(empty, {ListOf({C}), ListOf({D})}));

  CTupleSetList single = SetsOf({ListOf({A})});
  single.AndSets(CTupleSetList());
  EXPECT_TRUE(SameLists(single, {ListOf({A})}));
}

TEST(CTupleSetList, ConjunctionLeavesTheOperandsAlone) {
  const CTupleSetList right = SetsOf({ListOf({C})});
  CTupleSetList left = SetsOf({ListOf({A}), ListOf({B})});
  const CTupleSetList kept = left;
  left.AndSets(right);
  EXPECT_TRUE(SameLists(kept, {ListOf({A}), ListOf({B})}));
  EXPECT_TRUE(SameLists(right, {ListOf({C})}));
}

TEST(CTupleSetList, TuplesJoinAndExtendAlternatives) {
  CTupleSetList sets;
  sets.AndTuple(A);
  EXPECT_TRUE(SameLists(sets, {ListOf({A})}));
  sets.OrTuple(B);
  sets.AndTuple(C);
  EXPECT_TRUE(SameLists(sets, {ListOf({A, C}), ListOf({B, C})}));
  sets.OrSets(SetsOf({ListOf({D})}));
  EXPECT_TRUE(SameLists(sets, {ListOf({A, C}), ListOf({B, C}), ListOf({D})}));
}

TEST(CTupleSetList, NegationFollowsDeMorgan) {
  const CTuple nA = Negated(A);
  const CTuple nB = Negated(B);
  struct Case {
    const char* what;
    CTupleSetList condition;
    std::vector<CTupleList> negation;
  };
  const Case cases[] = {
      {"[A, B]", SetsOf({ListOf({A, B})}), {ListOf({nA}), ListOf({nB})}},
      {"[A] or [B]", SetsOf({ListOf({A}), ListOf({B})}), {ListOf({nA, nB})}},
      // (A, A) gives [not A]; (B, A) gives [not B, not A], which holds it.
      {"[A, B] or [A]", SetsOf({ListOf({A, B}), ListOf({A})}), {ListOf({nA})}},
      {"[A, B] or [C, D]",
       SetsOf({ListOf({A, B}), ListOf({C, D})}),
       {ListOf({nA, Negated(C)}), ListOf({nA, Negated(D)}), ListOf({nB, Negated(C)}),
        ListOf({nB, Negated(D)})}},
      {"nothing", CTupleSetList(), {}},
  };
  for (const Case& c : cases) {
    CTupleSetList negated = c.condition;
    negated.Negate();
    EXPECT_TRUE(SameLists(negated, c.negation)) << c.what;
  }
}

TEST(CTupleSetList, ANegationOfMoreThan256ChoicesIsRefusedUnexpanded) {
  // n alternatives [A, B]: 2^n choices; 8 is the most that expands.
  MessageScope messages;
  for (const uint32_t n : {8u, 9u, 1000u}) {
    CTupleSetList sets;
    for (uint32_t i = 0; i < n; ++i)
      sets.OrSets(SetsOf({ListOf(
          {At(kOpGroupNode, Path({1, 1}), 100 + i), At(kOpPunctNode, Path({1, 2}), 4 + i)})}));
    ASSERT_EQ(sets.GetCount(), n);
    const bool expanded = sets.Negate();
    EXPECT_EQ(expanded, n <= 8) << n;
    EXPECT_EQ(sets.GetCount(), n <= 8 ? 256u : 0u) << n;
    EXPECT_EQ(sets.GetError(), n <= 8 ? 0 : kerr::kListTooLarge) << n;
  }
  EXPECT_EQ(g_messages,
            (Strings{"Negated condition too complex", "Negated condition too complex"}));
}

TEST(CTupleSetList, TuplesWithoutAnOppositeStayInTheNegation) {
  const CTuple set = At(kOpSetAttr, Path({1, 1}), 145);
  CTupleSetList sets = SetsOf({ListOf({set})});
  sets.Negate();
  EXPECT_TRUE(SameLists(sets, {ListOf({set})}));
}

TEST(CTupleSetList, SetAtAppendsAtTheCountOnly) {
  CTupleSetList sets = SetsOf({ListOf({A})});
  sets.SetAt(1, ListOf({B}));
  sets.SetAt(5, ListOf({C}));
  sets.SetAt(0, ListOf({D}));
  EXPECT_TRUE(SameLists(sets, {ListOf({D}), ListOf({B})}));
}

TEST(CTupleSetList, OptionalMarksAreSetAndFound) {
  CTupleSetList sets = SetsOf({ListOf({A, B}), ListOf({B, C})});
  const CTupleSetList before = sets;
  CNodeIndexPath found = Path({9});
  EXPECT_FALSE(sets.FindOptional(found));
  EXPECT_EQ(found.ToText().GetText(), std::string("9"));
  sets.SetOptionalMarks(Path({1, 2}), 1);
  EXPECT_TRUE(sets.FindOptional(found));
  EXPECT_EQ(found.ToText().GetText(), std::string("1.2"));
  EXPECT_EQ(sets.GetAt(1).GetAt(0).GetOptionalMark(), 1);
  EXPECT_EQ(before.GetAt(1).GetAt(0).GetOptionalMark(), 0);  // the copy kept its tuples
}

TEST(CTupleList, RemovingAPositionMovesLaterSiblingsUp) {
  const CTupleList tests =
      ListOf({At(kOpGroupNode, Path({1, 1}), 100), At(kOpGroupNode, Path({1, 2}), 101),
              At(kOpGroupNode, Path({1, 3}), 102), At(kOpGroupNode, Path({1, 3, 1}), 103),
              At(kOpChildCount, Path({1}), 3)});
  CTupleList variant = tests;
  variant.RemovePosition(Path({1, 2}));
  EXPECT_EQ(Brief(variant), "22@1.1 22@1.2 22@1.2.1 25@1");
  EXPECT_EQ(variant.GetAt(1).GetOperand1(), 102);
  EXPECT_EQ(variant.GetAt(2).GetOperand1(), 103);
  EXPECT_EQ(variant.GetAt(3).GetOperand1(), 2);
  EXPECT_EQ(Brief(tests), "22@1.1 22@1.2 22@1.3 22@1.3.1 25@1");  // untouched
}

// The variant without an optional node keeps nothing of the node's
// subtree: neither tests below it, nor the actions that place it, nor a
// two-node test that reaches into it, nor the consumer of a value read from
// it; later siblings move up, second positions included.
TEST(CTupleList, RemovingAPositionDropsItsWholeSubtree) {
  STupleFields agree;
  agree.opcode = kOpAgreesWith;
  agree.position = Path({1, 1});
  agree.second = Path({1, 3});
  STupleFields agreeInside = agree;
  agreeInside.second = Path({1, 2, 1});
  const CTupleList tests =
      ListOf({At(kOpGroupNode, Path({1, 1}), 100), At(kOpGroupNode, Path({1, 2}), 101),
              At(kOpGroupNode, Path({1, 2, 1}), 50), At(kOpGroupNode, Path({1, 3}), 102),
              MakeTuple(agree), MakeTuple(agreeInside)});
  CTupleList variant = tests;
  variant.RemovePosition(Path({1, 2}));
  EXPECT_EQ(Brief(variant), "22@1.1 22@1.2 27@1.1");
  EXPECT_EQ(variant.GetAt(1).GetOperand1(), 102);
  EXPECT_EQ(variant.GetAt(2).GetSecondPosition().ToText().GetText(), std::string("1.2"));

  STupleFields push;
  push.opcode = kOpPushProdSynth;
  push.position = Path({1, 2});
  push.op1 = 12;
  STupleFields set;
  set.opcode = kOpSetSynthAttr;
  set.op1 = 12;
  const CTupleList actions =
      ListOf({At(kOpMoveNode, Path({1, 1})), At(kOpMoveNode, Path({1, 2})),
              At(kOpMoveNode, Path({1, 2, 1})), At(kOpEndOfOptional, Path({1})),
              At(kOpMoveNode, Path({1, 3})), MakeTuple(push), MakeTuple(set),
              At(kOpAddReference, Path({1, 3}))});
  CTupleList withoutNode = actions;
  withoutNode.RemovePosition(Path({1, 2}));
  EXPECT_EQ(Brief(withoutNode), "182@1.1 182@1.2 196@1.2");
}

TEST(CTupleList, RefusedTableLeavesTheListEmptyWithTheError) {
  CTupleList list;
  {
    CAllocationFailureScope refuse;
    list.Append(A);
  }
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetError(), kerr::kOutOfMemory);

  CTupleSetList sets = SetsOf({ListOf({A, B}), ListOf({C})});
  {
    CAllocationFailureScope refuse;
    sets.Negate();
  }
  EXPECT_EQ(sets.GetCount(), 0u);
  EXPECT_EQ(sets.GetError(), kerr::kOutOfMemory);
}
