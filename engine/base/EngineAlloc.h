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

// Constructs a T in fresh storage; null when the storage is refused (the
// constructor then does not run). Only engine objects are made this way.
template <typename T, typename... Args>
T* NewObject(Args&&... args) {
  static_assert(std::is_base_of_v<CEngineObject, T>, "NewObject makes engine objects only");
  return new T(std::forward<Args>(args)...);
}

// Destroys an object made by NewObject; the same as a plain `delete`.
// Through a base pointer the base needs a virtual destructor.
template <typename T>
void DeleteObject(T* object) {
  static_assert(std::is_base_of_v<CEngineObject, T>, "DeleteObject frees engine objects only");
  delete object;
}
