#include "platform/Heap.h"

#include <cstdlib>
#include <new>

namespace {

// A private heap is only a tag here: blocks come from the C heap.
struct PrivateHeap {
  DWORD options;
};

PrivateHeap processHeap{0};

long failSkip = 0;
long failCount = 0;
long refused = 0;

bool ShouldRefuse() {
  if (failCount == 0)
    return false;
  if (failSkip > 0) {
    --failSkip;
    return false;
  }
  if (failCount > 0)
    --failCount;
  ++refused;
  return true;
}

}  // namespace

HANDLE GetProcessHeap() { return &processHeap; }

HANDLE HeapCreate(DWORD options, SIZE_T, SIZE_T) {
  if (ShouldRefuse())
    return nullptr;
  return new (std::nothrow) PrivateHeap{options};
}

BOOL HeapDestroy(HANDLE heap) {
  if (heap == nullptr || heap == &processHeap)
    return FALSE;
  delete static_cast<PrivateHeap*>(heap);
  return TRUE;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (heap == nullptr || ShouldRefuse())
    return nullptr;
  if (bytes == 0)
    bytes = 1;
  return (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes) : std::malloc(bytes);
}

LPVOID HeapReAlloc(HANDLE heap, DWORD, LPVOID block, SIZE_T bytes) {
  if (heap == nullptr || ShouldRefuse())
    return nullptr;
  return std::realloc(block, bytes == 0 ? 1 : bytes);
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID block) {
  if (heap == nullptr)
    return FALSE;
  std::free(block);
  return TRUE;
}

void SetAllocationFailure(long skip, long count) {
  failSkip = skip;
  failCount = count;
  refused = 0;
}

void ClearAllocationFailure() {
  failSkip = 0;
  failCount = 0;
}

long GetRefusedAllocations() { return refused; }
