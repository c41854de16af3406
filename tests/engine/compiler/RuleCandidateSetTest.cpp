#include "engine/compiler/RuleCandidateSet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/OpcodeTable.h"
#include "tests/engine/compiler/TupleBuilders.h"

namespace {

const CTuple A = At(kOpGroupNode, Path({1, 1}), 100);
const CTuple B = At(kOpChildCount, Path({1, 2}), 2);
const CTuple C = At(kOpGroupNode, Path({1, 3}), 101);

CRuleCandidateSet SetOf(std::initializer_list<std::pair<CTupleList, uint32_t>> candidates) {
  CRuleCandidateSet set;
  for (const auto& [tests, rule] : candidates)
    set.AddCandidate(tests, rule);
  return set;
}

}  // namespace

TEST(CRuleCandidateSet, CandidateHoldsItsTestsAndWhatTheyImply) {
  const CTuple punct = At(kOpPunctNode, Path({1, 1}), 3);
  const CRuleCandidateSet set = SetOf({{ListOf({punct, B}), 4}});
  EXPECT_EQ(Brief(set.GetAt(0).tests), "23@1.1 25@1.2 23@1.1 22@1.1 25@1.2");
  EXPECT_EQ(set.GetAt(0).rule, 4u);
  EXPECT_EQ(set.GetAt(7).rule, 65535u);
  EXPECT_EQ(set.GetAt(7).tests.GetCount(), 0u);
}

TEST(CRuleCandidateSet, TextNamesEachRuleOnce) {
  const CRuleCandidateSet set = SetOf(
      {{ListOf({A}), 0}, {ListOf({B}), 0}, {ListOf({C}), 2}, {ListOf({A}), 5}, {ListOf({B}), 5}});
  EXPECT_EQ(std::string(set.ToText().GetText()), "{0, 2, 5}");
  EXPECT_EQ(std::string(CRuleCandidateSet().ToText().GetText()), "{}");
}

TEST(CRuleCandidateSet, HashAndEqualityCoverTestsAndRules) {
  const CRuleCandidateSet one = SetOf({{ListOf({A}), 3}});
  EXPECT_EQ(one.Hash(), 2039u + one.GetAt(0).tests.Hash() + 3u);
  EXPECT_EQ(CRuleCandidateSet().Hash(), 0u);
  EXPECT_TRUE(one.Equals(SetOf({{ListOf({A}), 3}})));
  EXPECT_FALSE(one.Equals(SetOf({{ListOf({A}), 4}})));
  EXPECT_FALSE(one.Equals(SetOf({{ListOf({B}), 3}})));
  EXPECT_TRUE(CRuleCandidateSet().Equals(CRuleCandidateSet()));
}

TEST(CRuleCandidateSet, SharedTestScoresHighest) {
  const CRuleCandidateSet set = SetOf({{ListOf({A, B}), 0}, {ListOf({B}), 1}, {ListOf({C}), 2}});
  CTuple best;
  ASSERT_TRUE(set.ChooseBestTest(best));
  EXPECT_TRUE(best == B);
  CTuple none;
  EXPECT_FALSE(CRuleCandidateSet().ChooseBestTest(none));
}

TEST(CRuleCandidateSet, ApplyingATestDropsExcludedCandidatesAndDecidedTests) {
  CRuleCandidateSet set = SetOf({{ListOf({A, C}), 0},
                                 {ListOf({At(kOpGroupNode, Path({1, 1}), 102)}), 1},
                                 {ListOf({At(kOpPunctNode, Path({1, 1}), 3)}), 2},
                                 {ListOf({C}), 3}});
  set.ApplyTest(A);
  EXPECT_EQ(std::string(set.ToText().GetText()), "{0, 3}");
  EXPECT_EQ(Brief(set.GetAt(0).tests), "22@1.3 22@1.3");
  EXPECT_FALSE(set.IsFirstComplete());
  set.ApplyTest(C);
  EXPECT_TRUE(set.IsFirstComplete());
  EXPECT_EQ(set.GetAt(1).tests.GetCount(), 0u);
}

TEST(CRuleCandidateSet, ApplyingATestRemovesWhatItImplies) {
  const CTuple punct = At(kOpPunctNode, Path({1, 1}), 3);
  CRuleCandidateSet set = SetOf({{ListOf({At(kOpGroupNode, Path({1, 1}), 52)}), 0}});
  set.ApplyTest(punct);
  EXPECT_TRUE(set.IsFirstComplete());
}

TEST(CCandidateSetMemo, FindsEqualSetsUntilCleared) {
  CCandidateSetMemo memo;
  memo.Insert(SetOf({{ListOf({A}), 0}, {ListOf({B}), 1}}), 104);
  memo.Insert(SetOf({{ListOf({C}), 2}}), 106);
  EXPECT_EQ(memo.Find(SetOf({{ListOf({A}), 0}, {ListOf({B}), 1}})), 104u);
  EXPECT_EQ(memo.Find(SetOf({{ListOf({C}), 2}})), 106u);
  EXPECT_EQ(memo.Find(SetOf({{ListOf({B}), 1}})), 0u);
  memo.Clear();
  EXPECT_EQ(memo.Find(SetOf({{ListOf({C}), 2}})), 0u);
}
