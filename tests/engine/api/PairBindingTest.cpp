#include "engine/api/PairBinding.h"

#include <gtest/gtest.h>

#include "tests/engine/model/OptionFileText.h"

namespace {

using PairBindingTest = OptionFileTree;

TEST_F(PairBindingTest, CopiesShareTheOptionFileAndThePointers) {
  CPairBinding empty;
  EXPECT_EQ(empty.GetSourceLexicon(), nullptr);
  EXPECT_EQ(empty.GetTranslator(), nullptr);
  EXPECT_FALSE(empty.GetOptionFile().HasBody());

  // Never followed: the binding only carries them.
  auto* sourceSet = reinterpret_cast<const CStringSet*>(0x40);
  auto* targetSet = reinterpret_cast<const CStringSet*>(0x50);
  auto* source = reinterpret_cast<CLexiconRef*>(0x10);
  auto* target = reinterpret_cast<CLexiconRef*>(0x20);
  auto* translator = reinterpret_cast<CRulesPass*>(0x30);
  CPairBinding copy;
  {
    COptionFileRef file = Load(optiontext::kMinimal);
    CPairBinding binding(source, target, sourceSet, targetSet, translator, file);
    copy = binding;
  }
  EXPECT_EQ(copy.GetSourceLexicon(), source);
  EXPECT_EQ(copy.GetTargetLexicon(), target);
  EXPECT_EQ(copy.GetSourceSet(), sourceSet);
  EXPECT_EQ(copy.GetTargetSet(), targetSet);
  EXPECT_EQ(copy.GetTranslator(), translator);
  // The file outlives the handle it was loaded through.
  EXPECT_EQ(copy.GetOptionFile().GetOptionCount(), 1u);
  CPairBinding again(copy);
  EXPECT_EQ(optiontext::Text(again.GetOptionFile().GetOptionName(0, 1000)), "Unfound Word Marker");
}

}  // namespace
