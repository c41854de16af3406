#include "engine/base/GrowArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/TextItem.h"
#include "platform/Heap.h"

namespace {

using IntArray = CGrowArray<int>;
// An element that owns heap memory, so that the sanitizers see stale or
// leaked slots.
using TextArray = CGrowArray<std::string>;

IntArray MakeInts(std::initializer_list<int> values) {
  IntArray array;
  for (int v : values)
    array.Append(v);
  return array;
}

std::vector<int> Elements(const IntArray& array) {
  std::vector<int> out;
  for (uint32_t i = 0; i < array.GetCount(); ++i)
    out.push_back(array.At(i));
  return out;
}

}  // namespace

TEST(CGrowArray, AppendGrowsToNeededSlotPlusFive) {
  IntArray array;
  std::vector<uint32_t> capacities;
  for (int i = 1; i <= 11; ++i) {
    ASSERT_TRUE(array.Append(i));
    capacities.push_back(array.GetCapacity());
  }
  EXPECT_EQ(capacities[0], 6u);
  EXPECT_EQ(capacities[4], 6u);
  EXPECT_EQ(capacities[5], 11u);
  EXPECT_EQ(capacities[9], 11u);
  EXPECT_EQ(capacities[10], 16u);
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(CGrowArray, ReadsPastTheCountAnswerTheDefaultElement) {
  TextArray empty;
  EXPECT_EQ(empty.At(0), "");
  EXPECT_EQ(&empty.At(0), &TextArray::DefaultElement());

  TextArray array;
  array.Append("a");
  EXPECT_EQ(array.At(0), "a");
  EXPECT_EQ(&array.At(1), &TextArray::DefaultElement());

  array.ElementAt(5) = "lost";
  EXPECT_EQ(array.GetCount(), 1u);
  EXPECT_EQ(array.At(5), "");
}

TEST(CGrowArray, SetAtPastTheCountFillsWithDefaults) {
  IntArray array;
  ASSERT_TRUE(array.SetAt(10, 7));
  EXPECT_EQ(array.GetCount(), 11u);
  EXPECT_EQ(array.GetCapacity(), 15u);
  EXPECT_EQ(Elements(array), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));

  ASSERT_TRUE(array.SetAt(3, 4));
  EXPECT_EQ(array.GetCount(), 11u);
  EXPECT_EQ(array.At(3), 4);
}

TEST(CGrowArray, InsertAtMovesLaterElementsUp) {
  struct Case {
    uint32_t index;
    std::vector<int> expected;
  };
  for (const auto& [index, expected] : {Case{0, {9, 1, 2, 3}}, Case{1, {1, 9, 2, 3}},
                                        Case{3, {1, 2, 3, 9}}, Case{7, {1, 2, 3, 9}}}) {
    IntArray array = MakeInts({1, 2, 3});
    ASSERT_TRUE(array.InsertAt(index, 9)) << index;
    EXPECT_EQ(Elements(array), expected) << index;
  }
}

TEST(CGrowArray, RemoveAtMovesLaterElementsDown) {
  struct Case {
    uint32_t index;
    std::vector<int> expected;
  };
  for (const auto& [index, expected] :
       {Case{0, {2, 3}}, Case{1, {1, 3}}, Case{2, {1, 2}}, Case{6, {1, 2}}}) {
    IntArray array = MakeInts({1, 2, 3});
    array.RemoveAt(index);
    EXPECT_EQ(Elements(array), expected) << index;
  }
  IntArray empty;
  empty.RemoveAt(0);
  EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CGrowArray, VacatedSlotIsDefaultForLaterSetAt) {
  IntArray array = MakeInts({1, 2, 3});
  array.RemoveAt(0);
  ASSERT_TRUE(array.SetAt(3, 9));
  EXPECT_EQ(Elements(array), (std::vector<int>{2, 3, 0, 9}));
}

TEST(CGrowArray, StoringOwnElementSurvivesGrowth) {
  TextArray array;
  for (const char* text : {"zero", "one", "two", "three", "four"})
    array.Append(text);
  ASSERT_EQ(array.GetCapacity(), 6u);
  ASSERT_TRUE(array.Append(array.At(4)));  // needs a new block
  ASSERT_TRUE(array.InsertAt(0, array.At(5)));
  ASSERT_TRUE(array.SetAt(20, array.At(1)));
  EXPECT_EQ(array.At(0), "four");
  EXPECT_EQ(array.At(6), "four");
  EXPECT_EQ(array.At(20), "zero");
}

TEST(CGrowArray, RefusedBlockEmptiesArrayAndSetsBothErrorWords) {
  int32_t ownerError = 0;
  TextArray array;
  array.SetExternalError(&ownerError);
  for (const char* text : {"a", "b", "c", "d", "e"})
    array.Append(text);
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(array.Append("f"));
  }
  EXPECT_EQ(array.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(ownerError, kerr::kOutOfMemory);
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetExternalError(), &ownerError);

  // Memory is back, but the array refuses to grow until its word is cleared.
  EXPECT_FALSE(array.Append("g"));
  EXPECT_FALSE(array.SetAt(2, "g"));
  EXPECT_FALSE(array.InsertAt(0, "g"));
  EXPECT_EQ(array.GetCount(), 0u);

  array.ClearError();
  EXPECT_TRUE(array.Append("g"));
  EXPECT_EQ(array.At(0), "g");
}

TEST(CGrowArray, SetErrorStillAllowsStoresWithinCapacity) {
  IntArray array = MakeInts({1});
  array.SetError(kerr::kIndexRange);
  EXPECT_TRUE(array.Append(2));  // slot 2 exists: no growth needed
  EXPECT_FALSE(array.SetAt(8, 3));
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2}));
}

TEST(CGrowArray, AssignmentCopiesErrorWordButNotExternalWord) {
  int32_t sourceOwner = 0;
  int32_t targetOwner = 0;
  IntArray source = MakeInts({1, 2, 3});
  source.SetExternalError(&sourceOwner);
  source.SetError(kerr::kIndexRange);

  IntArray target = MakeInts({8});
  target.SetExternalError(&targetOwner);
  target = source;
  EXPECT_EQ(Elements(target), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(target.GetError(), kerr::kIndexRange);
  EXPECT_EQ(target.GetExternalError(), &targetOwner);

  const IntArray copied(source);
  EXPECT_EQ(Elements(copied), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copied.GetError(), kerr::kIndexRange);
  EXPECT_EQ(copied.GetExternalError(), &sourceOwner);

  IntArray* clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Elements(*clone), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(clone->GetError(), kerr::kIndexRange);
  EXPECT_EQ(clone->GetExternalError(), nullptr);
  DeleteObject(clone);
}

TEST(CGrowArray, CopiesReserveTheSourceCountPlusFive) {
  for (const IntArray& source : {MakeInts({}), MakeInts({1}), MakeInts({1, 2, 3, 4, 5, 6, 7})}) {
    const uint32_t capacity = source.GetCount() + 5;

    const IntArray copied(source);
    EXPECT_EQ(copied.GetCapacity(), capacity) << source.GetCount();
    EXPECT_NE(copied.GetData(), nullptr) << source.GetCount();

    IntArray assigned = MakeInts({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    assigned = source;
    EXPECT_EQ(assigned.GetCapacity(), capacity) << source.GetCount();
    EXPECT_EQ(Elements(assigned), Elements(source));

    IntArray* clone = source.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCapacity(), capacity) << source.GetCount();
    EXPECT_EQ(Elements(*clone), Elements(source));
    DeleteObject(clone);
  }
}

TEST(CGrowArray, FailedCopyIsEmptyWithOutOfMemory) {
  int32_t targetOwner = 0;
  const IntArray source = MakeInts({1, 2, 3});
  IntArray target = MakeInts({8});
  target.SetExternalError(&targetOwner);
  {
    CAllocationFailureScope refuse;
    target = source;
    EXPECT_EQ(source.Clone(), nullptr);
    EXPECT_EQ(source.Clone(), nullptr);
  }
  EXPECT_EQ(target.GetCount(), 0u);
  EXPECT_EQ(target.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(targetOwner, kerr::kOutOfMemory);
  {
    // The clone's own header is granted, its block refused.
    CAllocationFailureScope refuseBlock(1, 1);
    EXPECT_EQ(source.Clone(), nullptr);
  }
}

TEST(CGrowArray, SetSizeMakesBlockExactly) {
  IntArray array = MakeInts({1, 2, 3, 4, 5});
  ASSERT_TRUE(array.SetSize(2));
  EXPECT_EQ(array.GetCount(), 2u);
  EXPECT_EQ(array.GetCapacity(), 2u);
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2}));

  ASSERT_TRUE(array.SetSize(4));
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2, 0, 0}));
  EXPECT_EQ(array.GetCapacity(), 4u);

  ASSERT_TRUE(array.SetSize(0));
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetData(), nullptr);

  array = MakeInts({1});
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(array.SetSize(3));
  }
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetError(), kerr::kOutOfMemory);
}

TEST(CGrowArray, ConcatJoinsInOrderEvenIntoAnOperand) {
  IntArray first = MakeInts({1, 2});
  const IntArray second = MakeInts({3});
  IntArray result = MakeInts({9, 9, 9});
  IntArray::Concat(first, second, result);
  EXPECT_EQ(Elements(result), (std::vector<int>{1, 2, 3}));

  IntArray::Concat(first, first, first);
  EXPECT_EQ(Elements(first), (std::vector<int>{1, 2, 1, 2}));

  int32_t owner = 0;
  result.SetExternalError(&owner);
  {
    CAllocationFailureScope refuse;
    IntArray::Concat(first, second, result);
  }
  EXPECT_EQ(result.GetCount(), 0u);
  EXPECT_EQ(owner, kerr::kOutOfMemory);
}

TEST(CTextItemArray, DefaultItemIsZeroAndEmpty) {
  const CTextItemArray items;
  const CTextItem& item = items.At(0);
  EXPECT_EQ(item.number, 0);
  EXPECT_EQ(item.codeA, 0);
  EXPECT_EQ(item.codeB, 0);
  EXPECT_EQ(item.text.GetLength(), 0u);
  EXPECT_EQ(&item, &CTextItemArray::DefaultElement());
}

TEST(CTextItemArray, StoredItemsShareTheirTexts) {
  CTextItem form{3, 12, 1, CPoolString("cantaba")};
  CTextItemArray items;
  ASSERT_TRUE(items.Append(form));
  ASSERT_TRUE(items.SetAt(2, form));
  EXPECT_EQ(items.At(0).text.GetText(), form.text.GetText());
  EXPECT_EQ(items.At(2).number, 3);
  EXPECT_EQ(items.At(2).codeA, 12);
  EXPECT_EQ(items.At(2).codeB, 1);
  EXPECT_EQ(items.At(1).text.GetLength(), 0u);

  CTextItemArray joined;
  CTextItemArray::Concat(items, items, joined);
  ASSERT_EQ(joined.GetCount(), 6u);
  EXPECT_EQ(joined.At(5).text.GetText(), form.text.GetText());

  // Changing a stored text leaves the others alone.
  joined.ElementAt(0).text.AppendChar('s');
  EXPECT_EQ(joined.At(0).text.Compare("cantabas"), kCompareEqual);
  EXPECT_EQ(form.text.Compare("cantaba"), kCompareEqual);
}
