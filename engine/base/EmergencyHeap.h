// A small first-fit heap that serves the pools while the system allocator
// fails.
//
// The heap is one system allocation divided into consecutive heap blocks,
// each opened by a 12-byte header {size (header included), offset of the
// previous block or 65535 for the first, free flag}. A block in use hands
// out the bytes behind its header.
#pragma once

#include <cstdint>

class CEmergencyHeap {
public:
  static constexpr uint32_t kDefaultSize = 32768;
  static constexpr uint32_t kHeaderSize = 12;
  static constexpr uint32_t kNoPrevious = 65535;

  // Takes `size` bytes from the system; a refused allocation leaves a heap
  // without block, which serves nothing.
  explicit CEmergencyHeap(uint32_t size = kDefaultSize);
  ~CEmergencyHeap();
  CEmergencyHeap(const CEmergencyHeap&) = delete;
  CEmergencyHeap& operator=(const CEmergencyHeap&) = delete;

  // First fit: the first free block larger than bytes + 20 is split into a
  // used block of bytes + 12 and a free rest. Null when no block fits.
  void* Alloc(uint32_t bytes);
  // Frees a block handed out by Alloc and merges it with free neighbours.
  void Free(void* p);
  // Whether p lies inside the heap's block.
  bool Contains(const void* p) const;
  // Whether no heap block is in use.
  bool IsAllFree() const;

  uint32_t GetSize() const { return m_size; }
  bool HasBlock() const { return m_block != nullptr; }

  // Inspection of the block chain (for checks): the number of heap blocks,
  // and the header fields of the block at a byte offset.
  uint32_t CountBlocks() const;
  uint32_t BlockSizeAt(uint32_t offset) const;
  uint32_t BlockPreviousAt(uint32_t offset) const;
  bool BlockIsFreeAt(uint32_t offset) const;

private:
  uint8_t* m_block = nullptr;
  uint32_t m_size = 0;
};
