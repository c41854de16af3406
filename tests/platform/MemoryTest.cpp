#include "platform/Memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/Error.h"
#include "platform/Heap.h"

namespace {

TEST(VirtualMemory, ReservedPagesAreCommittedZeroAndKeepTheirBytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  auto* range = static_cast<BYTE*>(VirtualAlloc(nullptr, 64 * page, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(range, nullptr);
  // Part of a page commits the whole page.
  auto* pages = static_cast<BYTE*>(VirtualAlloc(range + page + 10, page, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_EQ(pages, range + page);
  for (size_t i = 0; i < 2 * page; ++i)
    ASSERT_EQ(pages[i], 0) << i;
  memset(pages, 0x5A, 2 * page);
  ASSERT_EQ(VirtualAlloc(range + page, page, MEM_COMMIT, PAGE_READWRITE), pages);
  EXPECT_EQ(pages[page - 1], 0x5A) << "a second commit keeps the bytes";
  EXPECT_TRUE(VirtualFree(pages, 2 * page, MEM_DECOMMIT));
  ASSERT_EQ(VirtualAlloc(pages, 2 * page, MEM_COMMIT, PAGE_READWRITE), pages);
  EXPECT_EQ(pages[0], 0) << "decommitted pages come back zero";

  // Outside the range, or past its end.
  EXPECT_EQ(VirtualAlloc(range + 63 * page, 2 * page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(VirtualAlloc(range + 64 * page, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_FALSE(VirtualFree(range, page, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(VirtualFree(range + page, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(range, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(range, 0, MEM_RELEASE));
  EXPECT_EQ(VirtualAlloc(range + page, page, MEM_COMMIT, PAGE_READWRITE), nullptr)
      << "a released range is gone";
}

TEST(VirtualMemory, ReserveAndCommitAtOnceAndBadArguments) {
  auto* block = static_cast<BYTE*>(
      VirtualAlloc(nullptr, 100000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[99999], 0);
  block[99999] = 1;
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
  for (auto [type, protect, size] :
       {std::tuple{0u, PAGE_READWRITE, 10u}, {MEM_RELEASE, PAGE_READWRITE, 10u},
        {MEM_COMMIT, 0x40u, 10u}, {MEM_COMMIT, PAGE_READWRITE, 0u}}) {
    EXPECT_EQ(VirtualAlloc(nullptr, size, type, protect), nullptr) << type << " " << protect;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(VirtualFree(nullptr, 0, 0));
}

TEST(LocalMemory, BlocksAreFixedZeroedOnRequestAndRefusable) {
  auto* zeroed = static_cast<BYTE*>(LocalAlloc(LPTR, 300));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(zeroed[i], 0);
  HLOCAL fixed = LocalAlloc(LMEM_FIXED, 16);
  ASSERT_NE(fixed, nullptr);
  memset(fixed, 1, 16);
  EXPECT_EQ(LocalFree(fixed), nullptr);
  EXPECT_EQ(LocalFree(zeroed), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(LocalAlloc(0x0002 /* moveable */, 16), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(LocalAlloc(LPTR, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  }
  HANDLE heap = HeapCreate(0, 0, 0);
  void* other = HeapAlloc(heap, 0, 8);
  EXPECT_EQ(LocalFree(other), other);
  EXPECT_TRUE(HeapDestroy(heap));
}

}  // namespace
