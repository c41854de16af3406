#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

#include "platform/Error.h"
#include "platform/Heap.h"

namespace {

// The ranges VirtualAlloc reserved: first page to size in bytes.
std::mutex g_rangeLock;
std::map<uintptr_t, size_t>* g_ranges = nullptr;

std::map<uintptr_t, size_t>& Ranges() {
  if (g_ranges == nullptr)
    g_ranges = new std::map<uintptr_t, size_t>;
  return *g_ranges;
}

uintptr_t PageSize() {
  static const auto size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

bool ProtectionOf(DWORD protect, int& prot) {
  switch (protect) {
    case PAGE_NOACCESS:
      prot = PROT_NONE;
      return true;
    case PAGE_READONLY:
      prot = PROT_READ;
      return true;
    case PAGE_READWRITE:
      prot = PROT_READ | PROT_WRITE;
      return true;
    default:
      return false;
  }
}

// Whether [first, first + size) lies in one reserved range. Called with
// the lock held.
bool IsReserved(uintptr_t first, size_t size) {
  auto& ranges = Ranges();
  auto after = ranges.upper_bound(first);
  if (after == ranges.begin())
    return false;
  auto range = std::prev(after);
  return first >= range->first && first + size >= first &&
         first + size <= range->first + range->second;
}

LPVOID Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  int prot = 0;
  const DWORD kinds = MEM_RESERVE | MEM_COMMIT;
  if (size == 0 || (allocationType & ~kinds) != 0 || (allocationType & kinds) == 0 ||
      !ProtectionOf(protect, prot))
    return Fail(ERROR_INVALID_PARAMETER);
  const uintptr_t page = PageSize();
  if (size > SIZE_MAX - 2 * page)
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  auto first = reinterpret_cast<uintptr_t>(address) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(address) + size + page - 1) & ~(page - 1);
  const size_t bytes = address != nullptr ? end - first : (size + page - 1) & ~(page - 1);
  std::lock_guard<std::mutex> guard(g_rangeLock);
  try {
    if (address != nullptr && (allocationType & MEM_RESERVE) == 0) {
      // A commit in a range reserved before.
      if (!IsReserved(first, bytes))
        return Fail(ERROR_INVALID_ADDRESS);
      if (mprotect(reinterpret_cast<void*>(first), bytes, prot) != 0)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
      SetLastError(ERROR_SUCCESS);
      return reinterpret_cast<LPVOID>(first);
    }
    const bool commit = (allocationType & MEM_COMMIT) != 0;
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    if (address != nullptr)
      flags |= MAP_FIXED_NOREPLACE;
    void* mapped = mmap(address != nullptr ? reinterpret_cast<void*>(first) : nullptr, bytes,
                        commit ? prot : PROT_NONE, flags, -1, 0);
    if (mapped == MAP_FAILED)
      return Fail(errno == EEXIST ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    if (address != nullptr && reinterpret_cast<uintptr_t>(mapped) != first) {
      // An older kernel took the address as a hint only.
      munmap(mapped, bytes);
      return Fail(ERROR_INVALID_ADDRESS);
    }
    try {
      Ranges()[reinterpret_cast<uintptr_t>(mapped)] = bytes;
    } catch (...) {
      munmap(mapped, bytes);
      throw;
    }
    SetLastError(ERROR_SUCCESS);
    return mapped;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  const auto first = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> guard(g_rangeLock);
  if (freeType == MEM_RELEASE) {
    auto range = Ranges().find(first);
    if (size != 0 || range == Ranges().end()) {
      SetLastError(size != 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    munmap(address, range->second);
    Ranges().erase(range);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  if (freeType == MEM_DECOMMIT) {
    const uintptr_t page = PageSize();
    const uintptr_t start = first & ~(page - 1);
    uintptr_t bytes = 0;
    if (size == 0) {
      auto range = Ranges().find(start);
      bytes = range != Ranges().end() ? range->second : 0;
    } else if (size <= SIZE_MAX - 2 * page) {
      bytes = ((first + size + page - 1) & ~(page - 1)) - start;
    }
    if (bytes == 0 || !IsReserved(start, bytes)) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    // The pages go back to the system; the range stays reserved.
    void* pages = reinterpret_cast<void*>(start);
    if (mmap(pages, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
             0) == MAP_FAILED) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if ((flags & ~LMEM_ZEROINIT) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* block =
      HeapAlloc(GetProcessHeap(), (flags & LMEM_ZEROINIT) != 0 ? HEAP_ZERO_MEMORY : 0, bytes);
  SetLastError(block != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL LocalFree(HLOCAL block) {
  if (block == nullptr)
    return nullptr;
  if (!HeapFree(GetProcessHeap(), 0, block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  return nullptr;
}

SIZE_T LocalSize(HLOCAL block) {
  const SIZE_T size = block != nullptr ? HeapSize(GetProcessHeap(), 0, block) : static_cast<SIZE_T>(-1);
  if (size == static_cast<SIZE_T>(-1)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return size;
}
