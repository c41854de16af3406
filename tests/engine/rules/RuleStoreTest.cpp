#include "engine/rules/RuleStore.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/CompositeRuleStore.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleStoreFixture.h"

namespace {

using OpenRuleStoreTest = RuleStoreTest;

// Deletes the store at the end of the scope.
struct SOwned {
  explicit SOwned(CRuleStore* s) : store(s) {}
  ~SOwned() { DeleteObject(store); }
  SOwned(const SOwned&) = delete;
  SOwned& operator=(const SOwned&) = delete;
  CRuleStore* store;
};

}  // namespace

TEST_F(OpenRuleStoreTest, EachDirectionOpensItsOwnSet) {
  CreateSet("ESGEN", 1000, 1001);
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    ASSERT_EQ(store.AddRulesetName("english", ""), 0);
  }
  CreateSet("SEGEN", 1001, 1000);

  SOwned forward(OpenRuleStore(1000, 1001));
  ASSERT_NE(forward.store, nullptr);
  auto* file = dynamic_cast<CFileRuleStore*>(forward.store);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Text(file->GetSetName()), std::string(kDataFolder) + "ESGEN");
  EXPECT_TRUE(forward.store->HasRulesetName("english"));
  EXPECT_EQ(forward.store->GetSourceLanguage(), 1000);
  EXPECT_EQ(forward.store->GetTargetLanguage(), 1001);

  SOwned backward(OpenRuleStore(1001, 1000));
  ASSERT_NE(backward.store, nullptr);
  EXPECT_FALSE(backward.store->HasRulesetName("english"));
  EXPECT_TRUE(backward.store->HasRulesetName("main"));
}

TEST_F(OpenRuleStoreTest, AReadOnlySetIsTheOneMemberOfAComposite) {
  struct Case {
    const char* modifiable;
    bool composite;
  };
  for (auto [modifiable, composite] :
       {Case{"0", true}, {"1", false}, {"", false}, {"00", false}, {"no", false}}) {
    CreateSet("ESGEN", 1000, 1001);
    SetModifiable("engspa", "ESGEN", modifiable);
    {
      SOwned opened(OpenRuleStore(1000, 1001));
      ASSERT_NE(opened.store, nullptr) << modifiable;
      auto* wrapper = dynamic_cast<CCompositeRuleStore*>(opened.store);
      EXPECT_EQ(wrapper != nullptr, composite) << modifiable;
      EXPECT_TRUE(opened.store->IsOpen());
      EXPECT_TRUE(opened.store->IsModifiable());
      EXPECT_TRUE(opened.store->HasRulesetName("main"));
      if (wrapper != nullptr) {
        EXPECT_EQ(wrapper->GetMemberCount(), 1u);
        // The member still refuses changes.
        EXPECT_EQ(opened.store->AddRule("main", "r", "x", 10), kerr::kRuleSetReadOnly);
        EXPECT_FALSE(opened.store->HasRule("r"));
      }
    }
    std::filesystem::remove(m_root / kDataPosix / "engspa.RUL");
  }
}

TEST_F(OpenRuleStoreTest, ASetThatCannotBeOpenedGivesNoStore) {
  EXPECT_EQ(OpenRuleStore(1000, 1001), nullptr);
  // Names files standing alone, without the superfile of the members.
  const std::string folder = kDataFolder;
  CRawRecord record;
  {
    CIsamRecordFile file(&record, EmptyHeaderFieldList());
    ASSERT_TRUE(file.Create("", (folder + "ESGEN.RGD").c_str(), (folder + "ESGEN.RGI").c_str(), 0));
  }
  EXPECT_EQ(OpenRuleStore(1000, 1001), nullptr);
}

TEST_F(OpenRuleStoreTest, WithoutMemoryForTheCompositeTheFileStoreStandsAlone) {
  CreateSet("ESGEN", 1000, 1001);
  SetModifiable("engspa", "ESGEN", "0");
  bool sawAlone = false;
  for (long skip = 0; skip < 60; ++skip) {
    CRuleStore* store = nullptr;
    {
      CAllocationFailureScope refuse(skip, 1);
      store = OpenRuleStore(1000, 1001);
      if (GetRefusedAllocations() == 0) {
        DeleteObject(store);
        break;
      }
    }
    if (store != nullptr) {
      EXPECT_TRUE(store->IsOpen()) << skip;
      sawAlone = sawAlone || dynamic_cast<CFileRuleStore*>(store) != nullptr;
    }
    DeleteObject(store);
  }
  EXPECT_TRUE(sawAlone);
}

TEST_F(OpenRuleStoreTest, TakeErrorAnswersTheCodeOnce) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  EXPECT_TRUE(store.HasError());
  EXPECT_EQ(store.GetError(), krf::kFileAbsent);
  EXPECT_EQ(store.TakeError(), krf::kFileAbsent);
  EXPECT_EQ(store.TakeError(), 0);
  EXPECT_FALSE(store.HasError());
}

TEST(CompareRuleKeys, OrdersByUnsignedBytesWithPrefixesFirst) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  for (auto [a, b, order] : {Case{"a", "b", -1},
                             {"ab", "a", 1},
                             {"", "a", -1},
                             {"x", "x", 0},
                             {"\xE9", "z", 1},
                             {"A", "a", -1}}) {
    const int result = CompareRuleKeys(a, b);
    EXPECT_EQ((result > 0) - (result < 0), order) << a << " " << b;
  }
}
