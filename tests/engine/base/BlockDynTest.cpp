#include "engine/base/BlockDyn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/EmergencyHeap.h"
#include "engine/base/PoolString.h"
#include "platform/Heap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string Bytes(const CBlockDyn& block) {
  return std::string(block.GetData(), block.GetLength());
}

CBlockDyn Block(const char* text) {
  return CBlockDyn(text, static_cast<uint32_t>(std::strlen(text)));
}

// The free lists are process-wide: every test starts with them empty.
class PoolTest : public ::testing::Test {
protected:
  void SetUp() override {
    PurgeStringPools();
    ASSERT_TRUE(GetEmergencyHeap().IsAllFree());
  }
  void TearDown() override { PurgeStringPools(); }
};

using CBlockDynPool = PoolTest;

TEST_F(CBlockDynPool, RequestsGetTheCapacityOfTheirClass) {
  struct Case {
    uint32_t request, capacity;
  };
  for (auto [request, capacity] : {Case{0, 28},
                                   {28, 28},
                                   {29, 124},
                                   {124, 124},
                                   {125, 128},
                                   {128, 128},
                                   {129, 256},
                                   {300, 384}}) {
    SPoolBuffer* buffer = CBlockDyn::AllocBuffer(request);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->capacity, capacity) << request;
    EXPECT_EQ(buffer->refCount, 1u) << request;
    CBlockDyn::ReleaseBuffer(buffer);
    EXPECT_EQ(PoolCapacityFor(request), capacity) << request;
  }
}

TEST_F(CBlockDynPool, ReleasedSmallBufferIsHandedOutToTheOtherKind) {
  for (uint32_t capacity : {28u, 124u}) {
    SPoolBuffer* blockBuffer = CBlockDyn::AllocBuffer(capacity);
    CBlockDyn::ReleaseBuffer(blockBuffer);
    EXPECT_EQ(CountPooledBuffers(capacity), 1u);
    CPoolString text(std::string(capacity - 1, 'a').c_str());  // capacity - 1 characters + NUL
    EXPECT_EQ(text.GetText(), blockBuffer->Data()) << "a string reuses the block's buffer";
    EXPECT_EQ(text.GetCapacity(), capacity);
    EXPECT_EQ(CountPooledBuffers(capacity), 0u);

    const char* stringData = text.GetText();
    text.Clear();
    EXPECT_EQ(CountPooledBuffers(capacity), 1u);
    CBlockDyn block('x', capacity);
    EXPECT_EQ(block.GetData(), stringData) << "a block reuses the string's buffer";
  }
}

TEST_F(CBlockDynPool, LargeBuffersGoBackToTheSystem) {
  CBlockDyn::ReleaseBuffer(CBlockDyn::AllocBuffer(125));
  CPoolString::ReleaseBuffer(CPoolString::AllocBuffer(300));
  EXPECT_EQ(CountPooledBuffers(28), 0u);
  EXPECT_EQ(CountPooledBuffers(124), 0u);
}

TEST_F(CBlockDynPool, ReleaseDropsOneReferenceAtATime) {
  CBlockDyn a('a', 3);
  {
    CBlockDyn b(a);
    EXPECT_EQ(b.GetData(), a.GetData());
  }
  EXPECT_EQ(CountPooledBuffers(28), 0u);
  a.Clear();
  EXPECT_EQ(CountPooledBuffers(28), 1u);
}

TEST_F(CBlockDynPool, EmergencyHeapServesWhileTheSystemFailsAndHandsBackAfterLastRelease) {
  CEmergencyHeap& heap = GetEmergencyHeap();
  EXPECT_FALSE(CBlockDyn::InEmergencyMode());
  std::vector<CBlockDyn> blocks;
  {
    CAllocationFailureScope refuse;
    blocks.emplace_back('a', 300);
    blocks.emplace_back('b', 10);
    EXPECT_GT(GetRefusedAllocations(), 0);
  }
  EXPECT_TRUE(CBlockDyn::InEmergencyMode());
  for (const CBlockDyn& block : blocks) {
    EXPECT_TRUE(heap.Contains(block.GetData()));
    EXPECT_EQ(block.GetData()[0], block.GetLength() == 300 ? 'a' : 'b');
  }
  // Still in emergency mode: fresh buffers come from the heap even though
  // the system would serve them again.
  blocks.emplace_back('c', 500);
  EXPECT_TRUE(heap.Contains(blocks.back().GetData()));
  EXPECT_FALSE(CPoolString::InEmergencyMode()) << "each kind has its own mode";

  blocks.pop_back();
  blocks.pop_back();
  EXPECT_TRUE(CBlockDyn::InEmergencyMode());
  blocks.clear();
  EXPECT_TRUE(heap.IsAllFree());
  EXPECT_FALSE(CBlockDyn::InEmergencyMode());
  EXPECT_EQ(CountPooledBuffers(28), 0u) << "heap buffers are never listed";

  CBlockDyn fresh('d', 300);
  EXPECT_FALSE(heap.Contains(fresh.GetData()));
}

TEST_F(CBlockDynPool, StringsUseTheEmergencyHeapOfTheirOwn) {
  CEmergencyHeap& heap = GetEmergencyHeap();
  CPoolString text;
  {
    CAllocationFailureScope refuse;
    text = CPoolString("emergency text");
    text.Append(" grows");
  }
  EXPECT_STREQ(text.GetText(), "emergency text grows");
  EXPECT_TRUE(heap.Contains(text.GetText()));
  EXPECT_TRUE(CPoolString::InEmergencyMode());
  EXPECT_FALSE(CBlockDyn::InEmergencyMode());
  text.Clear();
  EXPECT_FALSE(CPoolString::InEmergencyMode());
  EXPECT_TRUE(heap.IsAllFree());
}

TEST_F(CBlockDynPool, EmergencyModeStillTakesListedBuffersFirst) {
  SPoolBuffer* listed = CBlockDyn::AllocBuffer(10);
  CBlockDyn::ReleaseBuffer(listed);
  CAllocationFailureScope refuse;
  CPoolString text("short");
  EXPECT_EQ(text.GetText(), listed->Data());
  EXPECT_FALSE(GetEmergencyHeap().Contains(text.GetText()));
}

int lastErrorCode = -1;
int errorCalls = 0;
void RecordError(int code) {
  lastErrorCode = code;
  ++errorCalls;
}

class CBlockDynErrors : public PoolTest {
protected:
  void SetUp() override {
    PoolTest::SetUp();
    lastErrorCode = -1;
    errorCalls = 0;
    previous = CBlockDyn::SetErrorHandler(&RecordError);
  }
  void TearDown() override {
    CBlockDyn::SetErrorHandler(previous);
    PoolTest::TearDown();
  }
  CBlockDyn::ErrorHandler previous = nullptr;
};

TEST_F(CBlockDynErrors, NullSourceCallsTheErrorHandlerWithCode0) {
  CBlockDyn block(nullptr, 5);
  EXPECT_EQ(errorCalls, 1);
  EXPECT_EQ(lastErrorCode, 0);
  EXPECT_EQ(block.GetLength(), 0u);
  EXPECT_EQ(block.GetCapacity(), 0u);
}

TEST_F(CBlockDynErrors, ExhaustedEmergencyHeapCallsTheErrorHandlerInsteadOfWritingThroughNull) {
  CAllocationFailureScope refuse;
  CBlockDyn tooLarge('x', 40000);  // more than the whole emergency heap
  EXPECT_EQ(errorCalls, 1);
  EXPECT_EQ(lastErrorCode, 0);
  EXPECT_EQ(tooLarge.GetLength(), 0u);
  ASSERT_NE(tooLarge.GetData(), nullptr);

  CPoolString text(std::string(40000, 'y').c_str());
  EXPECT_EQ(errorCalls, 2);
  EXPECT_EQ(text.GetLength(), 0u);
  EXPECT_STREQ(text.GetText(), "");

  CBlockDyn small('z', 3);  // the heap still serves what fits
  EXPECT_EQ(Bytes(small), "zzz");
  EXPECT_TRUE(GetEmergencyHeap().Contains(small.GetData()));
}

TEST_F(CBlockDynErrors, RefusedRequestOnAnIdleHeapLeavesEmergencyMode) {
  {
    CAllocationFailureScope refuse;
    CPoolString text(std::string(40000, 'y').c_str());
  }
  EXPECT_EQ(errorCalls, 1);
  EXPECT_FALSE(CPoolString::InEmergencyMode());
  CPoolString text(std::string(300, 'y').c_str());
  EXPECT_FALSE(GetEmergencyHeap().Contains(text.GetText()));
}

TEST_F(CBlockDynErrors, FullEmergencyHeapFallsBackOnASystemThatRecovered) {
  std::optional<CBlockDyn> kept;
  {
    CAllocationFailureScope refuse;
    kept.emplace('k', 10);
  }
  ASSERT_TRUE(GetEmergencyHeap().Contains(kept->GetData()));
  // The kind is still in emergency mode, but a request larger than the heap
  // is served by the system instead of ending the process.
  CBlockDyn large('x', 40000);
  EXPECT_EQ(errorCalls, 0);
  EXPECT_EQ(large.GetLength(), 40000u);
  EXPECT_FALSE(GetEmergencyHeap().Contains(large.GetData()));
  kept.reset();
}

std::string g_messages;
void KeepMessage(const char* text) { g_messages += text; }

// A library never ends its host: the default handler reports and the
// block that met the failure stays empty.
TEST(CBlockDyn, DefaultErrorHandlerReportsAndGoesOn) {
  g_messages.clear();
  MessageHandler before = SetMessageHandler(&KeepMessage);
  {
    CBlockDyn block(nullptr, 1);
    EXPECT_EQ(block.GetLength(), 0u);
  }
  EXPECT_EQ(g_messages, "ERROR in CBlockDyn object: memory allocation failure");
  g_messages.clear();
  CBlockDyn::ReportError(1);
  EXPECT_EQ(g_messages, "ERROR in CBlockDyn object: exceeded character limit");
  {
    CAllocationFailureScope refuse;
    CBlockDyn tooLarge('x', 40000);
    EXPECT_EQ(tooLarge.GetLength(), 0u);
  }
  CBlockDyn after('x', 40000);
  EXPECT_EQ(after.GetLength(), 40000u);
  SetMessageHandler(before);
}

TEST(CBlockDyn, HoldsACopyOfTheBytes) {
  char source[] = {'a', 0, 'b'};
  CBlockDyn block(source, 3);
  source[0] = 'z';
  EXPECT_EQ(Bytes(block), std::string("a\0b", 3));
  EXPECT_EQ(block.GetCapacity(), 28u);

  CBlockDyn none(source, 0);
  EXPECT_EQ(none.GetLength(), 0u);
  EXPECT_EQ(none.GetCapacity(), 28u) << "n = 0 still gives a buffer";

  CBlockDyn empty;
  EXPECT_EQ(empty.GetCapacity(), 0u);
  EXPECT_EQ(empty.GetData()[0], 0);
  EXPECT_EQ(Bytes(CBlockDyn('q', 4)), "qqqq");
}

TEST(CBlockDyn, ChangeNeverShowsThroughACopy) {
  CBlockDyn original = Block("abc");
  CBlockDyn copy(original);
  CBlockDyn assigned;
  assigned = original;
  EXPECT_EQ(copy.GetData(), original.GetData());

  copy.AppendByte('d');
  assigned.Erase(0, 1);
  EXPECT_EQ(Bytes(original), "abc");
  EXPECT_EQ(Bytes(copy), "abcd");
  EXPECT_EQ(Bytes(assigned), "bc");

  CBlockDyn other(original);
  original.InsertByte(0, '>');
  EXPECT_EQ(Bytes(other), "abc");
  EXPECT_EQ(Bytes(original), ">abc");

  CBlockDyn cut(other);
  cut.SetLength(1);
  EXPECT_EQ(Bytes(cut), "a");
  EXPECT_EQ(Bytes(other), "abc");
}

TEST(CBlockDyn, ConcatenatesBlocksAndBytes) {
  EXPECT_EQ(Bytes(Block("ab") + Block("cd")), "abcd");
  EXPECT_EQ(Bytes(Block("ab") + 'c'), "abc");
  EXPECT_EQ(Bytes('x' + Block("ab")), "xab");
  EXPECT_EQ(Bytes(CBlockDyn() + CBlockDyn()), "");

  CBlockDyn self = Block("ab");
  self.Append(self);
  EXPECT_EQ(Bytes(self), "abab");
}

TEST(CBlockDyn, InsertOpensAGapAndReturnsTheOldLength) {
  CBlockDyn block = Block("ad");
  EXPECT_EQ(block.Insert(1, Block("bc")), 2u);
  EXPECT_EQ(Bytes(block), "abcd");
  EXPECT_EQ(block.Insert(99, Block("!")), 4u);
  EXPECT_EQ(Bytes(block), "abcd!") << "a position past the length is clipped";
  block.InsertByte(99, '?');
  EXPECT_EQ(Bytes(block), "abcd!?");
  block.Insert(0, block);
  EXPECT_EQ(Bytes(block), "abcd!?abcd!?");
}

TEST(CBlockDyn, EraseClipsTheCount) {
  CBlockDyn block = Block("abcdef");
  block.Erase(6, 1);
  EXPECT_EQ(Bytes(block), "abcdef");
  block.Erase(4, 100);
  EXPECT_EQ(Bytes(block), "abcd");
  block.Erase(0, 1);
  EXPECT_EQ(Bytes(block), "bcd");
}

TEST(CBlockDyn, MidAndKeepMidClipToTheRest) {
  CBlockDyn block = Block("abcdef");
  EXPECT_EQ(Bytes(block.Mid(2, 100)), "cdef");
  EXPECT_EQ(Bytes(block.Mid(1, 2)), "bc");
  EXPECT_EQ(block.Mid(6, 1).GetCapacity(), 0u);
  EXPECT_EQ(block.Mid(0, 0).GetCapacity(), 0u);

  CBlockDyn kept(block);
  kept.KeepMid(1, 3);
  EXPECT_EQ(Bytes(kept), "bcd");
  EXPECT_EQ(Bytes(block), "abcdef");
  kept.KeepMid(kept.GetLength(), 5);
  EXPECT_EQ(kept.GetCapacity(), 0u) << "a position at the length empties the handle";
  block.KeepMid(4, 100);
  EXPECT_EQ(Bytes(block), "ef");
}

TEST(CBlockDyn, ReserveKeepsTheBytesAndUnshares) {
  CBlockDyn block = Block("abc");
  CBlockDyn copy(block);
  ASSERT_TRUE(block.Reserve(200));
  EXPECT_EQ(block.GetCapacity(), 256u);
  EXPECT_NE(block.GetData(), copy.GetData());
  EXPECT_EQ(Bytes(block), "abc");
  const char* data = block.GetData();
  ASSERT_TRUE(block.Reserve(10));
  EXPECT_EQ(block.GetData(), data) << "an unshared buffer that holds n bytes stays";
  block.SetLength(1000);
  EXPECT_EQ(block.GetLength(), 256u);
}

}  // namespace

TEST_F(PoolTest, ListedBuffersStayVisibleToTheLeakChecker) {
  {
    std::vector<CPoolString> texts;
    for (int i = 0; i < 10; ++i) {
      texts.emplace_back("short");
      texts.emplace_back(std::string(100, 'm').c_str());
    }
  }
  EXPECT_EQ(CountPooledBuffers(kSmallCapacity), 10u);
  EXPECT_EQ(CountPooledBuffers(kMediumCapacity), 10u);
#if defined(__SANITIZE_ADDRESS__)
  // Each listed buffer is reachable through the link of the one before.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
