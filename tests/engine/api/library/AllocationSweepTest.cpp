// Memory refused at every point of a translation: the real engine of the
// tiny data set, started in this program through the exported functions.
// For each n up to the number of allocations a call makes, the n-th
// allocation of the call is refused: the call answers the right
// translation or fails, and the next call answers the right translation.

#include <gtest/gtest.h>

#include <string>

#include "engine/api/Exports.h"
#include "platform/Heap.h"

namespace {

class AllocationSweepTest : public ::testing::Test {
protected:
  void SetUp() override {
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    SetApiEngineFactory(nullptr);
  }
  void TearDown() override {
    ClearAllocationFailure();
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
  }
  // The translation, or "(failed)".
  static std::u16string Translated(const std::u16string& text) {
    char16_t* result = nullptr;
    int32_t length = 0;
    const int32_t code =
        KV_Translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length);
    std::u16string out = code == 0 && result != nullptr && length >= 1
                             ? std::u16string(result, static_cast<size_t>(length - 1))
                             : u"(failed)";
    KV_Free();
    return out;
  }
};

TEST_F(AllocationSweepTest, EveryRefusedAllocationFailsTheCallOrChangesNothing) {
  ASSERT_EQ(KV_Init(nullptr), 1) << "the engine starts from the DATA beside the program";
  struct Case {
    int32_t direction;
    std::u16string text, translation;
  };
  const Case cases[] = {
      {0, u"The white house. The xyzzy house.", u"La casa blanca. El \u2020xyzzy\u2020 casa."},
      {1, u"la casa blanca", u"the white house"},
  };
  long tried = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(KV_SetLangPair(c.direction), 0);
    ASSERT_EQ(Translated(c.text), c.translation);
    int failed = 0;
    for (long n = 0;; ++n) {
      SetAllocationFailure(n, 1);
      const std::u16string refused = Translated(c.text);
      const bool reached = GetRefusedAllocations() > 0;
      ClearAllocationFailure();
      if (!reached)
        break;
      ++tried;
      if (refused == u"(failed)")
        ++failed;
      else
        EXPECT_EQ(refused, c.translation) << "allocation " << n << " refused";
      ASSERT_EQ(Translated(c.text), c.translation) << "after allocation " << n << " refused";
    }
    EXPECT_GT(failed, 0) << c.direction;
  }
  RecordProperty("refusedAllocations", static_cast<int>(tried));
}

}  // namespace
