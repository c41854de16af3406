#include "engine/base/EmergencyHeap.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"

// Heap block headers sit at any byte offset (a request of r bytes makes a
// block of r + 12), so their fields are read and written byte-wise.
namespace {

constexpr uint32_t kSizeField = 0;
constexpr uint32_t kPreviousField = 4;
constexpr uint32_t kFreeField = 8;
// A used block must leave room for a free rest with a header: a block is
// used only when it is larger than the request + 20.
constexpr uint32_t kSplitSlack = 20;

uint32_t ReadWord(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void WriteWord(uint8_t* at, uint32_t value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

CEmergencyHeap::CEmergencyHeap(uint32_t size) {
  if (size < kHeaderSize)
    return;
  m_block = static_cast<uint8_t*>(EngineAllocBytes(size));
  if (m_block == nullptr)
    return;
  m_size = size;
  WriteWord(m_block + kSizeField, size);
  WriteWord(m_block + kPreviousField, kNoPrevious);
  m_block[kFreeField] = 1;
}

CEmergencyHeap::~CEmergencyHeap() {
  EngineFreeBytes(m_block);
}

void* CEmergencyHeap::Alloc(uint32_t bytes) {
  if (m_block == nullptr || bytes > m_size)
    return nullptr;
  uint32_t offset = 0;
  while (offset < m_size) {
    uint8_t* header = m_block + offset;
    uint32_t size = ReadWord(header + kSizeField);
    if (size == 0)
      return nullptr;  // a broken chain; never walk it forever
    if (header[kFreeField] != 0 && size > bytes + kSplitSlack) {
      uint32_t usedSize = bytes + kHeaderSize;
      uint32_t restOffset = offset + usedSize;
      uint8_t* rest = m_block + restOffset;
      WriteWord(rest + kSizeField, size - usedSize);
      WriteWord(rest + kPreviousField, offset);
      rest[kFreeField] = 1;
      // The block behind the old free block now follows the rest.
      uint32_t nextOffset = offset + size;
      if (nextOffset < m_size)
        WriteWord(m_block + nextOffset + kPreviousField, restOffset);
      WriteWord(header + kSizeField, usedSize);
      header[kFreeField] = 0;
      return header + kHeaderSize;
    }
    offset += size;
  }
  return nullptr;
}

void CEmergencyHeap::Free(void* p) {
  if (!Contains(p))
    return;
  uint8_t* header = static_cast<uint8_t*>(p) - kHeaderSize;
  uint32_t offset = static_cast<uint32_t>(header - m_block);
  header[kFreeField] = 1;
  uint32_t size = ReadWord(header + kSizeField);

  uint32_t nextOffset = offset + size;
  if (nextOffset < m_size && m_block[nextOffset + kFreeField] != 0) {
    size += ReadWord(m_block + nextOffset + kSizeField);
    WriteWord(header + kSizeField, size);
  }
  uint32_t previous = ReadWord(header + kPreviousField);
  uint32_t ownerOffset = offset;
  if (previous != kNoPrevious && m_block[previous + kFreeField] != 0) {
    uint8_t* previousHeader = m_block + previous;
    WriteWord(previousHeader + kSizeField, ReadWord(previousHeader + kSizeField) + size);
    ownerOffset = previous;
  }
  // Whatever follows the merged block must name it as its predecessor.
  uint32_t followerOffset = offset + size;
  if (followerOffset < m_size)
    WriteWord(m_block + followerOffset + kPreviousField, ownerOffset);
}

bool CEmergencyHeap::Contains(const void* p) const {
  if (p == nullptr || m_block == nullptr)
    return false;
  const uint8_t* byte = static_cast<const uint8_t*>(p);
  // Compare as integers: pointers into unrelated objects are not ordered.
  auto address = reinterpret_cast<uintptr_t>(byte);
  auto start = reinterpret_cast<uintptr_t>(m_block);
  return address >= start && address < start + m_size;
}

bool CEmergencyHeap::IsAllFree() const {
  if (m_block == nullptr)
    return true;
  uint32_t offset = 0;
  while (offset < m_size) {
    uint32_t size = ReadWord(m_block + offset + kSizeField);
    if (m_block[offset + kFreeField] == 0)
      return false;
    if (size == 0)
      return false;
    offset += size;
  }
  return true;
}

uint32_t CEmergencyHeap::CountBlocks() const {
  uint32_t count = 0;
  uint32_t offset = 0;
  while (m_block != nullptr && offset < m_size) {
    uint32_t size = ReadWord(m_block + offset + kSizeField);
    if (size == 0)
      break;
    ++count;
    offset += size;
  }
  return count;
}

uint32_t CEmergencyHeap::BlockSizeAt(uint32_t offset) const {
  return m_block != nullptr && offset < m_size ? ReadWord(m_block + offset + kSizeField) : 0;
}

uint32_t CEmergencyHeap::BlockPreviousAt(uint32_t offset) const {
  return m_block != nullptr && offset < m_size ? ReadWord(m_block + offset + kPreviousField)
                                               : kNoPrevious;
}

bool CEmergencyHeap::BlockIsFreeAt(uint32_t offset) const {
  return m_block != nullptr && offset < m_size && m_block[offset + kFreeField] != 0;
}
