// Fixed blocks of markup elements: storage from the engine allocator with
// every element constructed empty, destroyed last first before the storage
// is freed. The markup's arrays keep their own capacity rules, so they use
// these blocks rather than the engine's growable array.
#pragma once

#include <cstdint>
#include <new>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

// A block of n empty elements; null when n is 0 or the storage is refused.
template <typename T>
T* NewMarkupBlock(uint32_t n) {
  if (n == 0)
    return nullptr;
  void* storage = EngineAllocBytes(static_cast<SIZE_T>(n) * sizeof(T));
  if (storage == nullptr)
    return nullptr;
  T* block = static_cast<T*>(storage);
  for (uint32_t i = 0; i < n; ++i)
    new (block + i) T();
  return block;
}

template <typename T>
void FreeMarkupBlock(T* block, uint32_t n) {
  if (block == nullptr)
    return;
  for (uint32_t i = n; i > 0; --i)
    block[i - 1].~T();
  EngineFreeBytes(block);
}

// Appends piece to text, reserving room by doubling, so that a text built
// piece by piece grows in linear time. reserved: the room asked for so far
// (0 at the start).
inline void AppendDoubling(CPoolString& text, const CPoolString& piece, uint32_t& reserved) {
  uint32_t needed = text.GetLength() + piece.GetLength();
  if (needed > reserved && needed < 0x7FFFFFFFu) {
    reserved = needed > 2 * reserved ? needed : 2 * reserved;
    if (!text.Reserve(reserved + 1))
      reserved = 0;
  }
  text.Append(piece);
}
