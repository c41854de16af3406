// Object allocation through the system heap, so that a refused allocation
// is an ordinary null result (and tests can refuse it on purpose).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/Heap.h"

// Raw storage; null when the system refuses.
inline void* EngineAllocBytes(SIZE_T bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }
inline void EngineFreeBytes(void* block) {
  if (block != nullptr)
    HeapFree(GetProcessHeap(), 0, block);
}

// Root of the engine's objects: `new` and `delete` of any class derived from
// it go through the engine allocator, so a refused allocation makes `new`
// answer null (and construct nothing), and a plain `delete` frees what
// NewObject made. Arrays of engine objects are never made with new[].
struct CEngineObject {
  static void* operator new(std::size_t bytes) noexcept { return EngineAllocBytes(bytes); }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* block) noexcept { EngineFreeBytes(block); }
  static void operator delete(void*, void*) noexcept {}
  static void* operator new[](std::size_t) = delete;
  static void operator delete[](void*) = delete;
};

// Constructs a T in fresh storage; null when the storage is refused.
template <typename T, typename... Args>
T* NewObject(Args&&... args) {
  void* storage = EngineAllocBytes(sizeof(T));
  if (storage == nullptr)
    return nullptr;
  return new (storage) T(std::forward<Args>(args)...);
}

// Destroys an object made by NewObject. Through a base pointer the base
// needs a virtual destructor; the storage of the complete object is freed.
template <typename T>
void DeleteObject(T* object) {
  if (object == nullptr)
    return;
  void* whole = object;
  if constexpr (std::is_polymorphic_v<T>)
    whole = dynamic_cast<void*>(object);
  object->~T();
  EngineFreeBytes(whole);
}
