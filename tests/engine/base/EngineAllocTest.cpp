#include "engine/base/EngineAlloc.h"

#include <gtest/gtest.h>

#include "platform/Heap.h"

namespace {

int liveObjects = 0;

class CCountedRoot : public CEngineObject {
public:
  CCountedRoot() { ++liveObjects; }
  virtual ~CCountedRoot() { --liveObjects; }
};

// A derived object larger than its root, so that freeing only the root's
// size through a base pointer would be caught.
class CCountedLeaf : public CCountedRoot {
public:
  explicit CCountedLeaf(int value) : m_value(value) {}
  int m_value;
  char m_tail[64] = {};
};

TEST(NewObject, RefusedStorageAnswersNullWithoutConstructing) {
  liveObjects = 0;
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(NewObject<CCountedLeaf>(7), nullptr);
  }
  EXPECT_EQ(liveObjects, 0);
}

TEST(NewObject, PlainDeleteAndDeleteObjectFreeTheWholeObject) {
  liveObjects = 0;
  CCountedRoot* first = NewObject<CCountedLeaf>(1);
  CCountedRoot* second = NewObject<CCountedLeaf>(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<CCountedLeaf*>(second)->m_value, 2);
  EXPECT_EQ(liveObjects, 2);
  delete first;  // the engine allocator's delete, through the root
  DeleteObject(second);
  DeleteObject<CCountedRoot>(nullptr);
  EXPECT_EQ(liveObjects, 0);
}

TEST(NewObject, PlainNewOfAnEngineObjectUsesTheEngineAllocator) {
  CAllocationFailureScope refuse;
  EXPECT_EQ(new CCountedLeaf(3), nullptr);  // null, not an exception
}

}  // namespace
