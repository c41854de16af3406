#include "engine/base/StringCache.h"

#include <gtest/gtest.h>

#include "engine/base/EngineAlloc.h"

namespace {

// Counts the items alive; the cache keeps copies made by ObjectToKeep.
class CCountedItem : public CCachedObject {
public:
  explicit CCountedItem(int value) : m_value(value) { ++s_live; }
  CCountedItem(const CCountedItem& other) : CCachedObject(), m_value(other.m_value) { ++s_live; }
  ~CCountedItem() override { --s_live; }
  CCachedObject* ObjectToKeep() override { return NewObject<CCountedItem>(*this); }

  int Value() const { return m_value; }
  static int Live() { return s_live; }

private:
  int m_value;
  static inline int s_live = 0;
};

// The value cached under key, or -1 on a miss.
int Lookup(CStringCache& cache, const char* key) {
  CCachedObject* found = nullptr;
  if (!cache.Find(key, found)) {
    EXPECT_EQ(found, nullptr);
    return -1;
  }
  const int value = static_cast<CCountedItem*>(found)->Value();
  DeleteObject(found);
  return value;
}

}  // namespace

TEST(CStringCache, EvictsTheLeastRecentlyUsed) {
  CStringCache cache(2);
  CCountedItem x(1), y(2), z(3);
  EXPECT_TRUE(cache.Add("x", &x));
  EXPECT_TRUE(cache.Add("y", &y));
  EXPECT_EQ(Lookup(cache, "x"), 1);
  EXPECT_TRUE(cache.Add("z", &z));
  EXPECT_EQ(Lookup(cache, "y"), -1);
  EXPECT_EQ(Lookup(cache, "z"), 3);
  EXPECT_EQ(Lookup(cache, "x"), 1);
  EXPECT_EQ(cache.GetUsedCount(), 2u);
  EXPECT_EQ(CCountedItem::Live(), 3 + 2);

  // Without look-ups the oldest goes first.
  EXPECT_TRUE(cache.Add("y", &y));
  EXPECT_EQ(Lookup(cache, "z"), -1);
  EXPECT_EQ(Lookup(cache, "x"), 1);
  EXPECT_EQ(Lookup(cache, "y"), 2);
}

TEST(CStringCache, SingleSlotCacheKeepsTheNewest) {
  CStringCache cache(1);
  CCountedItem a(1), b(2);
  cache.Add("a", &a);
  cache.Add("b", &b);
  EXPECT_EQ(Lookup(cache, "a"), -1);
  EXPECT_EQ(Lookup(cache, "b"), 2);
  EXPECT_EQ(cache.GetMostRecentSlot(), 0u);
  EXPECT_EQ(cache.GetLeastRecentSlot(), 0u);
  EXPECT_EQ(CCountedItem::Live(), 2 + 1);
}

TEST(CStringCache, RepeatedAddReleasesTheReplacedObject) {
  const int before = CCountedItem::Live();
  {
    CStringCache cache(4);
    CCountedItem first(1);
    cache.Add("k", &first);
    EXPECT_EQ(CCountedItem::Live(), before + 2);

    // A key already cached takes the given object itself; its old copy goes.
    CCountedItem* second = NewObject<CCountedItem>(2);
    EXPECT_TRUE(cache.Add("k", second));
    EXPECT_EQ(CCountedItem::Live(), before + 2);
    EXPECT_EQ(Lookup(cache, "k"), 2);

    // Adding the very object the cache holds changes nothing.
    EXPECT_TRUE(cache.Add("k", second));
    EXPECT_EQ(CCountedItem::Live(), before + 2);
    EXPECT_EQ(Lookup(cache, "k"), 2);
    EXPECT_EQ(cache.GetUsedCount(), 1u);
  }
  EXPECT_EQ(CCountedItem::Live(), before);
}

TEST(CStringCache, ClearAndDestructionReleaseEveryObject) {
  const int before = CCountedItem::Live();
  {
    CStringCache cache(3);
    CCountedItem item(7);
    for (const char* key : {"a", "b", "c", "d"})
      cache.Add(key, &item);
    EXPECT_EQ(CCountedItem::Live(), before + 1 + 3);
    cache.Clear();
    EXPECT_EQ(CCountedItem::Live(), before + 1);
    EXPECT_EQ(Lookup(cache, "c"), -1);
    EXPECT_EQ(cache.GetMostRecentSlot(), kNone16);

    cache.Add("e", &item);
    cache.Add("f", &item);
    EXPECT_EQ(Lookup(cache, "e"), 7);
  }
  EXPECT_EQ(CCountedItem::Live(), before);
}

TEST(CStringCache, RefusesWhatItCannotHold) {
  CCountedItem item(1);
  CStringCache none(0);
  EXPECT_FALSE(none.Add("a", &item));
  CStringCache cache(2);
  EXPECT_FALSE(cache.Add("a", nullptr));
  EXPECT_FALSE(cache.Add("", &item));
  EXPECT_EQ(cache.GetUsedCount(), 0u);
  EXPECT_EQ(CCountedItem::Live(), 1);
}
