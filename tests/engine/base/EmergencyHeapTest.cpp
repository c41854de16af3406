#include "engine/base/EmergencyHeap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Block {
  uint32_t size;
  uint32_t previous;
  bool free;
};

// The chain of heap blocks, checked for consistency on the way: sizes add
// up to the heap size and each block names its predecessor.
std::vector<Block> Chain(const CEmergencyHeap& heap) {
  std::vector<Block> blocks;
  uint32_t offset = 0;
  uint32_t expectedPrevious = CEmergencyHeap::kNoPrevious;
  while (offset < heap.GetSize()) {
    Block block{heap.BlockSizeAt(offset), heap.BlockPreviousAt(offset), heap.BlockIsFreeAt(offset)};
    EXPECT_EQ(block.previous, expectedPrevious) << "block at " << offset;
    if (block.size == 0) {
      ADD_FAILURE() << "zero-sized block at " << offset;
      break;
    }
    blocks.push_back(block);
    expectedPrevious = offset;
    offset += block.size;
  }
  EXPECT_EQ(offset, heap.GetSize());
  return blocks;
}

TEST(CEmergencyHeap, StartsAsOneFreeBlock) {
  CEmergencyHeap heap;
  ASSERT_TRUE(heap.HasBlock());
  EXPECT_EQ(heap.GetSize(), 32768u);
  auto blocks = Chain(heap);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].size, 32768u);
  EXPECT_EQ(blocks[0].previous, 65535u);
  EXPECT_TRUE(blocks[0].free);
  EXPECT_TRUE(heap.IsAllFree());
}

TEST(CEmergencyHeap, FirstAllocationLeavesOneUsedAndOneFreeBlock) {
  CEmergencyHeap heap(1024);
  void* p = heap.Alloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(heap.Contains(p));
  auto blocks = Chain(heap);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size, 112u);
  EXPECT_FALSE(blocks[0].free);
  EXPECT_EQ(blocks[1].size, 1024u - 112u);
  EXPECT_TRUE(blocks[1].free);
  EXPECT_FALSE(heap.IsAllFree());
  heap.Free(p);
  EXPECT_EQ(Chain(heap).size(), 1u);
  EXPECT_TRUE(heap.IsAllFree());
}

TEST(CEmergencyHeap, ServesOnlyFromBlocksLargerThanRequestPlus20) {
  CEmergencyHeap heap(132);
  EXPECT_EQ(heap.Alloc(112), nullptr);  // 132 is not larger than 112 + 20
  void* p = heap.Alloc(111);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(heap.BlockSizeAt(0), 123u);
  EXPECT_EQ(heap.BlockSizeAt(123), 9u);
  EXPECT_EQ(heap.Alloc(0), nullptr);  // the 9-byte rest never fits anything
  heap.Free(p);
  EXPECT_TRUE(heap.IsAllFree());
}

TEST(CEmergencyHeap, FreeingNeighboursInEitherOrderLeavesOneFreeBlock) {
  for (bool firstThenSecond : {true, false}) {
    CEmergencyHeap heap(1024);
    void* guard = heap.Alloc(8);
    void* a = heap.Alloc(40);
    void* b = heap.Alloc(60);
    void* tail = heap.Alloc(8);
    heap.Free(firstThenSecond ? a : b);
    heap.Free(firstThenSecond ? b : a);
    auto blocks = Chain(heap);
    ASSERT_EQ(blocks.size(), 4u) << firstThenSecond;
    EXPECT_TRUE(blocks[1].free);
    EXPECT_EQ(blocks[1].size, 52u + 72u) << firstThenSecond;
    EXPECT_FALSE(blocks[2].free);
    heap.Free(guard);
    heap.Free(tail);
    EXPECT_EQ(Chain(heap).size(), 1u);
  }
}

TEST(CEmergencyHeap, MergeKeepsTheFollowersPreviousOffsetCurrent) {
  CEmergencyHeap heap(1024);
  void* a = heap.Alloc(16);
  void* b = heap.Alloc(16);
  void* c = heap.Alloc(16);
  void* d = heap.Alloc(16);
  heap.Free(b);
  heap.Free(c);  // c joins b: d must now name b as its predecessor
  EXPECT_EQ(heap.BlockPreviousAt(3 * 28), 28u);
  heap.Free(d);  // d joins the free rest behind it, and then b
  auto blocks = Chain(heap);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_FALSE(blocks[0].free);
  EXPECT_TRUE(blocks[1].free);
  EXPECT_EQ(blocks[1].size, 1024u - 28u);
  heap.Free(a);
  EXPECT_TRUE(heap.IsAllFree());
  EXPECT_EQ(Chain(heap).size(), 1u);
}

TEST(CEmergencyHeap, SplitKeepsTheFollowersPreviousOffsetCurrent) {
  CEmergencyHeap heap(1024);
  void* a = heap.Alloc(16);
  void* b = heap.Alloc(100);
  void* c = heap.Alloc(16);
  heap.Free(b);
  void* small = heap.Alloc(20);  // splits b's free block; c follows the rest now
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small, b);
  Chain(heap);
  heap.Free(c);  // c must join the rest of b's block as well as the heap's tail
  auto blocks = Chain(heap);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[2].size, 1024u - 28u - 32u);
  EXPECT_TRUE(blocks[2].free);
  heap.Free(small);
  heap.Free(a);
  EXPECT_EQ(Chain(heap).size(), 1u);
}

TEST(CEmergencyHeap, AnswersNullWhenNoBlockFits) {
  CEmergencyHeap heap(256);
  EXPECT_EQ(heap.Alloc(300), nullptr);
  EXPECT_EQ(heap.Alloc(0xFFFFFFF0u), nullptr);
  void* p = heap.Alloc(200);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(heap.Alloc(24), nullptr);  // the 44-byte rest is not larger than 24 + 20
  void* q = heap.Alloc(23);
  EXPECT_NE(q, nullptr);
  heap.Free(p);
  heap.Free(q);
  EXPECT_NE(heap.Alloc(200), nullptr);
}

TEST(CEmergencyHeap, ContainsOnlyItsOwnBytes) {
  CEmergencyHeap heap(256);
  void* p = heap.Alloc(10);
  int outside = 0;
  EXPECT_TRUE(heap.Contains(p));
  EXPECT_FALSE(heap.Contains(&outside));
  EXPECT_FALSE(heap.Contains(nullptr));
  heap.Free(p);
}
}  // namespace
