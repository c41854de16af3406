#include "platform/Heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRELON_HEAP_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRELON_HEAP_CHECKED 1
#endif
#endif

#if defined(KESTRELON_HEAP_CHECKED)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Fills a private heap with blocks that nothing else points at: one freed on
// its own, one grown far enough to move, and the 4000-byte block and the
// others left for HeapDestroy. Kept apart so that no pointer to them is left
// in the caller's frame for the leak checker to find.
[[gnu::noinline, maybe_unused]] void FillAndForget(HANDLE heap) {
  std::vector<void*> blocks;
  for (SIZE_T bytes : {SIZE_T{4000}, SIZE_T{1}, SIZE_T{0}, SIZE_T{64}, SIZE_T{300}})
    blocks.push_back(HeapAlloc(heap, 0, bytes));
  for (void* block : blocks)
    ASSERT_NE(block, nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, blocks[1]));
  void* grown = HeapReAlloc(heap, 0, blocks[3], 100000);
  ASSERT_NE(grown, nullptr);
  std::memset(grown, 0x5A, 100000);
}

}  // namespace

TEST(Heap, DestroyFreesEveryBlockOfAPrivateHeap) {
#if !defined(KESTRELON_HEAP_CHECKED)
  GTEST_SKIP() << "needs AddressSanitizer to see freed blocks";
#else
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* kept = HeapAlloc(heap, 0, 4000);
  ASSERT_NE(kept, nullptr);
  FillAndForget(heap);
  ASSERT_EQ(__asan_address_is_poisoned(kept), 0);
  EXPECT_TRUE(HeapDestroy(heap));
  EXPECT_NE(__asan_address_is_poisoned(kept), 0);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST(Heap, BlocksStayWithTheHeapTheyCameFrom) {
  HANDLE first = HeapCreate(0, 0, 0);
  HANDLE second = HeapCreate(0, 0, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* block = static_cast<char*>(HeapAlloc(first, 0, 32));
  ASSERT_NE(block, nullptr);
  std::memset(block, 7, 32);
  EXPECT_FALSE(HeapFree(second, 0, block));
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, block));
  EXPECT_EQ(HeapReAlloc(second, 0, block, 64), nullptr);
  EXPECT_TRUE(HeapDestroy(second));
  EXPECT_EQ(block[31], 7);
  EXPECT_TRUE(HeapFree(first, 0, block));
  EXPECT_TRUE(HeapDestroy(first));
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
}

TEST(Heap, ReAllocZeroesTheBytesThatGrowingAdds) {
  HANDLE privateHeap = HeapCreate(0, 0, 0);
  ASSERT_NE(privateHeap, nullptr);
  // Each case shrinks a full block first, so that the bytes cut off are still
  // there to be found by a grow that zeroes from the wrong place.
  struct Case { SIZE_T first, shrunk, grown; };
  for (HANDLE heap : {GetProcessHeap(), privateHeap}) {
    for (auto [first, shrunk, grown] : {Case{64, 64, 4000}, {64, 8, 64}, {4000, 10, 100000},
                                         {16, 0, 16}}) {
      auto* block = static_cast<unsigned char*>(HeapAlloc(heap, 0, first));
      ASSERT_NE(block, nullptr);
      std::memset(block, 0xAB, first);
      block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, shrunk));
      ASSERT_NE(block, nullptr);
      block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, grown));
      ASSERT_NE(block, nullptr);
      SIZE_T wrong = 0;
      for (SIZE_T i = 0; i < grown; ++i)
        wrong += block[i] != (i < shrunk ? 0xAB : 0);
      EXPECT_EQ(wrong, 0u) << first << " " << shrunk << " " << grown;
      EXPECT_TRUE(HeapFree(heap, 0, block));
    }
  }
  auto* zeroed = static_cast<unsigned char*>(HeapAlloc(privateHeap, HEAP_ZERO_MEMORY, 4000));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(zeroed[0] | zeroed[1999] | zeroed[3999], 0);
  EXPECT_TRUE(HeapDestroy(privateHeap));
}

TEST(Heap, FailureHookRefusesOnPrivateHeapsToo) {
  {
    CAllocationFailureScope scope;
    EXPECT_EQ(HeapCreate(0, 0, 0), nullptr);
  }
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  auto* block = static_cast<char*>(HeapAlloc(heap, 0, 16));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "fifteen letters", 16);
  {
    CAllocationFailureScope scope;
    EXPECT_EQ(HeapAlloc(heap, 0, 16), nullptr);
    EXPECT_EQ(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 4000), nullptr);
    EXPECT_EQ(GetRefusedAllocations(), 2);
  }
  // A refused grow leaves the block as it was, and still the heap's.
  EXPECT_STREQ(block, "fifteen letters");
  void* grown = HeapReAlloc(heap, 0, block, 4000);
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(static_cast<char*>(grown), "fifteen letters");
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST(Heap, FailureHookRefusesTheChosenAllocations) {
  HANDLE heap = GetProcessHeap();
  SetAllocationFailure(1, 2);
  void* first = HeapAlloc(heap, 0, 16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(HeapAlloc(heap, 0, 16), nullptr);
  EXPECT_EQ(HeapAlloc(heap, 0, 16), nullptr);
  void* fourth = HeapAlloc(heap, 0, 16);
  EXPECT_NE(fourth, nullptr);
  EXPECT_EQ(GetRefusedAllocations(), 2);
  ClearAllocationFailure();
  HeapFree(heap, 0, first);
  HeapFree(heap, 0, fourth);
  {
    CAllocationFailureScope scope;
    EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);
  }
  void* after = HeapAlloc(heap, 0, 1);
  EXPECT_NE(after, nullptr);
  HeapFree(heap, 0, after);
}

TEST(Heap, CountsTheBytesOfLiveProcessHeapBlocks) {
  const SIZE_T before = GetProcessHeapBytes();
  HANDLE process = GetProcessHeap();
  LPVOID block = HeapAlloc(process, 0, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetProcessHeapBytes(), before + 100);
  block = HeapReAlloc(process, 0, block, 300);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetProcessHeapBytes(), before + 300);
  block = HeapReAlloc(process, 0, block, 40);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetProcessHeapBytes(), before + 40);
  // Blocks of private heaps are not counted.
  HANDLE own = HeapCreate(0, 0, 0);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(HeapAlloc(own, 0, 500), nullptr);
  EXPECT_EQ(GetProcessHeapBytes(), before + 40);
  HeapDestroy(own);
  EXPECT_TRUE(HeapFree(process, 0, block));
  EXPECT_EQ(GetProcessHeapBytes(), before);
}
