#include "engine/rules/CompositeRuleStore.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/FileRuleStore.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleStoreFixture.h"

namespace {

// A composite of two file stores: the set ESGEN (superfile engspa.RUL)
// first, the set XXGEN (superfile spaeng.RUL) second.
class CompositeRuleStoreTest : public RuleStoreTest {
protected:
  void SetUp() override {
    RuleStoreTest::SetUp();
    composite = NewObject<CCompositeRuleStore>(1000, 1001);
    ASSERT_NE(composite, nullptr);
    first = NewObject<CFileRuleStore>("ESGEN", 1000, 1001);
    second = NewObject<CFileRuleStore>("XXGEN", 1001, 1000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(composite->AddMember(first), 0);
    ASSERT_EQ(composite->AddMember(second), 0);
    ASSERT_EQ(first->AddRulesetName("A", "first A"), 0);
    ASSERT_EQ(first->AddRulesetName("C", "first C"), 0);
    ASSERT_EQ(second->AddRulesetName("B", "second B"), 0);
    ASSERT_EQ(second->AddRulesetName("C", "second C"), 0);
    ASSERT_EQ(first->AddRule("A", "a1", "x", 10), 0);
    ASSERT_EQ(second->AddRule("B", "b1", "y", 12), 0);
  }
  void TearDown() override {
    // The members close their files before the tree goes.
    DeleteObject(composite);
    RuleStoreTest::TearDown();
  }

  std::string Names() {
    std::string names;
    for (CPoolString name = composite->FirstRulesetName(); !name.IsEmpty();
         name = composite->NextRulesetName(name))
      names += Text(name) + ",";
    return names;
  }

  CCompositeRuleStore* composite = nullptr;
  CFileRuleStore* first = nullptr;
  CFileRuleStore* second = nullptr;
};

std::string Rules(const CKeyedRuleList& list) {
  std::string text;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    text += Text(list.At(i).ruleKey) + ":" + std::to_string(list.At(i).stage) + ",";
  return text;
}

}  // namespace

TEST_F(CompositeRuleStoreTest, TheMembersNamesMergeInOrderEachOnce) {
  EXPECT_EQ(Names(), "A,B,C,");
  EXPECT_EQ(Text(composite->GetRulesetText("C")), "first C");
  EXPECT_EQ(Text(composite->GetRulesetText("B")), "second B");
  EXPECT_TRUE(composite->HasRulesetName("B"));
  EXPECT_FALSE(composite->HasRulesetName("D"));
}

TEST_F(CompositeRuleStoreTest, RulesGoToTheMemberThatHoldsThem) {
  EXPECT_TRUE(composite->HasRule("b1"));
  EXPECT_EQ(Text(composite->GetRuleSource("b1")), "y");
  EXPECT_EQ(composite->GetRuleKind("b1"), 12);
  EXPECT_EQ(Text(composite->GetRuleRulesetName("a1")), "A");
  EXPECT_EQ(Text(composite->FindFirstRule("")), "a1");
  EXPECT_EQ(Text(composite->FindNextRule("", "a1")), "b1");

  EXPECT_EQ(composite->SetRuleSource("b1", "z"), 0);
  EXPECT_EQ(Text(second->GetRuleSource("b1")), "z");
  EXPECT_EQ(composite->UnlockRule("b1"), 0);
  EXPECT_EQ(composite->AddRule("B", "b2", "w", 10), 0);
  EXPECT_TRUE(second->HasRule("b2"));
  EXPECT_EQ(composite->AddRule("C", "c1", "w", 10), 0);
  EXPECT_TRUE(first->HasRule("c1"));

  EXPECT_EQ(composite->CompileRule("b1", true), 0);
  EXPECT_EQ(composite->GetImageCode("b1"), kImageCodeListing);
  EXPECT_EQ(BytesOf(composite->GetImage("b1")), CCompilerDouble::ImageFor("z", 12, true));
  EXPECT_EQ(composite->AddListEntry("b1", "L", 4), 0);
  EXPECT_EQ(composite->GetListEntryStage("b1", "L"), 4u);
  EXPECT_EQ(composite->DeleteRule("b1"), 0);
  EXPECT_FALSE(second->HasRule("b1"));
}

TEST_F(CompositeRuleStoreTest, WhatNoMemberHoldsIsAnsweredWithoutAMember) {
  const uint32_t generation = composite->GetGeneration();
  EXPECT_EQ(composite->AddRule("D", "d1", "x", 10), kerr::kNoMemberHoldsRuleset);
  EXPECT_EQ(composite->AddRuleLocked("D", "d1", "x", 10), kerr::kNoMemberHoldsRuleset);
  EXPECT_FALSE(composite->HasRule("d1"));
  EXPECT_EQ(composite->SetRuleSource("d1", "x"), kerr::kNoMemberHoldsRule);
  EXPECT_EQ(composite->DeleteRule("d1"), kerr::kNoMemberHoldsRule);
  EXPECT_EQ(composite->AddListEntry("d1", "L", 1), kerr::kNoMemberHoldsRule);
  EXPECT_EQ(composite->GetListEntryStage("d1", "L"), kNoListStage);
  EXPECT_TRUE(composite->GetImage("d1").IsEmpty());
  EXPECT_EQ(composite->CompileRule("d1", false), kerr::kNoMemberHoldsRule);
  EXPECT_EQ(composite->GetCompileLine(), 0);
  EXPECT_EQ(Text(composite->GetCompileMessage()), "");
  EXPECT_EQ(composite->GetGeneration(), generation);
}

TEST_F(CompositeRuleStoreTest, NewNamesCompilesOfTextAndFreshKeysGoToTheLastMember) {
  EXPECT_EQ(composite->AddRulesetName("E", ""), 0);
  EXPECT_TRUE(second->HasRulesetName("E"));
  EXPECT_FALSE(first->HasRulesetName("E"));

  ASSERT_EQ(second->LockRule("b1"), 0);
  EXPECT_EQ(composite->CompileRuleText("b1", "an error", false), kerr::kCompileRefused);
  EXPECT_EQ(Text(composite->GetCompileMessage()), "Unexpected token");
  EXPECT_EQ(composite->GetCompileLine(), 2);
  EXPECT_EQ(composite->CompileRuleText("b1", "v", false), 0);
  EXPECT_EQ(Text(composite->GetCompileMessage()), "");
  EXPECT_EQ(composite->GetCompileLine(), 0);
  EXPECT_EQ(second->GetImageCode("b1"), kImageCodePlain);

  ASSERT_EQ(second->AddListEntry("b1", "_key#17", 1), 0);
  EXPECT_EQ(Text(composite->MakeFreshKey()), "_key#18");
}

TEST_F(CompositeRuleStoreTest, TheGenerationIsTheSumOfTheMembers) {
  EXPECT_EQ(composite->GetGeneration(), first->GetGeneration() + second->GetGeneration());
  const uint32_t before = composite->GetGeneration();
  ASSERT_EQ(composite->AddListEntry("a1", "L", 1), 0);
  ASSERT_EQ(composite->AddListEntry("b1", "L", 2), 0);
  EXPECT_EQ(composite->GetGeneration(), before + 2);
}

TEST_F(CompositeRuleStoreTest, KeyedListsAreTheMembersListsOneAfterTheOther) {
  ASSERT_EQ(second->AddListEntry("b1", "L", 2), 0);
  ASSERT_EQ(first->AddListEntry("a1", "L", 1), 0);
  ASSERT_EQ(first->AddListEntry("a1", "M", 3), 0);
  EXPECT_EQ(Rules(composite->GetKeyedRules("L")), "a1:1,b1:2,");
  EXPECT_EQ(Rules(composite->GetKeyedRules("M")), "a1:3,");
  EXPECT_EQ(Text(composite->FirstListKey()), "L");
  EXPECT_EQ(Text(composite->NextListKey("L")), "M");
  EXPECT_EQ(Text(composite->NextListKey("M")), "");
  EXPECT_EQ(Text(composite->FindFirstListWithRuleset("B")), "L");
  EXPECT_EQ(Text(composite->FindFirstListWithRule("a1")), "L");
  EXPECT_EQ(Text(composite->FindNextListWithRule("a1", "L")), "M");
  EXPECT_EQ(Text(composite->FirstListEntry("L")), "a1");
}

TEST_F(CompositeRuleStoreTest, DeletionsAnswerTheFirstMemberThatFailed) {
  ASSERT_EQ(composite->CompileRule("b1", false), 0);
  EXPECT_EQ(composite->DeleteImage("b1"), 0);
  EXPECT_EQ(second->GetImageCode("b1"), kImageCodeNone);
  EXPECT_EQ(composite->DeleteImage("b1"), krf::kKeyAbsent);
  EXPECT_EQ(composite->DeleteRuleset("A"), 0);
  EXPECT_FALSE(first->HasRule("a1"));
  EXPECT_EQ(composite->DeleteRuleset("A"), krf::kKeyAbsent);
  // Both hold "C": each deletes its own.
  EXPECT_EQ(composite->DeleteRuleset("C"), 0);
  EXPECT_FALSE(composite->HasRulesetName("C"));
}

TEST_F(CompositeRuleStoreTest, ErrorsAreTheMembersAndTakeErrorClearsThemAll) {
  first->SetError(29);
  second->SetError(43);
  composite->SetError(7);
  EXPECT_TRUE(composite->HasError());
  EXPECT_EQ(composite->GetError(), 29);
  EXPECT_EQ(composite->TakeError(), 29);
  EXPECT_FALSE(composite->HasError());
  EXPECT_EQ(composite->TakeError(), 0);
  EXPECT_EQ(second->GetError(), 0);

  second->SetError(43);
  EXPECT_EQ(composite->GetError(), 43);
}

TEST_F(CompositeRuleStoreTest, AllRulesCompiledAsksEveryMember) {
  ASSERT_EQ(composite->CompileRule("a1", false), 0);
  EXPECT_FALSE(composite->AllRulesCompiled());
  ASSERT_EQ(composite->CompileRule("b1", false), 0);
  EXPECT_TRUE(composite->AllRulesCompiled());
}

TEST(CCompositeRuleStore, WithoutMembersItAnswersNone) {
  CCompositeRuleStore composite(1000, 1001);
  EXPECT_TRUE(composite.IsOpen());
  EXPECT_TRUE(composite.IsModifiable());
  EXPECT_EQ(composite.GetGeneration(), 0u);
  EXPECT_FALSE(composite.HasError());
  EXPECT_TRUE(composite.AllRulesCompiled());
  EXPECT_EQ(Text(composite.FirstRulesetName()), "");
  EXPECT_EQ(composite.GetKeyedRules("L").GetCount(), 0u);
  EXPECT_EQ(composite.AddRulesetName("A", ""), kerr::kRuleStoreNotOpen);
  EXPECT_EQ(composite.CompileRuleText("a", "x", false), kerr::kRuleStoreNotOpen);
  EXPECT_EQ(Text(composite.MakeFreshKey()), "");
  EXPECT_EQ(composite.GetSourceLanguage(), 1000);
  EXPECT_EQ(composite.GetTargetLanguage(), 1001);
}

TEST(CCompositeRuleStore, AMemberRefusedForMemoryStaysTheCallers) {
  CCompositeRuleStore composite(1000, 1001);
  CRuleStore* member = NewObject<CCompositeRuleStore>(1000, 1001);
  ASSERT_NE(member, nullptr);
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(composite.AddMember(member), kerr::kOutOfMemory);
  }
  EXPECT_EQ(composite.GetMemberCount(), 0u);
  EXPECT_EQ(composite.AddMember(member), 0);
  EXPECT_EQ(composite.GetMemberCount(), 1u);
}
