#include "engine/model/NameList.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "platform/Heap.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

TEST(CNameList, UniqueListRefusesDuplicates) {
  CNameList unique(true);
  unique.AddUnique(CPoolString("rule"));
  unique.AddUnique(CPoolString("rule"));
  unique.AddUnique(CPoolString("Rule"));
  EXPECT_EQ(unique.GetCount(), 2u);
  EXPECT_TRUE(unique.Contains(CPoolString("Rule")));
  EXPECT_FALSE(unique.Contains(CPoolString("RULE")));

  CNameList plain(false);
  plain.AddUnique(CPoolString("rule"));
  plain.AddUnique(CPoolString("rule"));
  EXPECT_EQ(plain.GetCount(), 2u);
  EXPECT_EQ(Text(plain.GetAt(1)), "rule");
  EXPECT_EQ(Text(plain.GetAt(2)), "");
}

TEST(CNameList, GrowsByTheRequestPlusFive) {
  CNameList list(false);
  EXPECT_EQ(list.GetCapacity(), 0u);
  list.AddUnique(CPoolString("a"));
  EXPECT_EQ(list.GetCapacity(), 6u);
  for (const char* name : {"b", "c", "d", "e", "f"})
    list.AddUnique(CPoolString(name));
  EXPECT_EQ(list.GetCapacity(), 6u);
  list.AddUnique(CPoolString("g"));
  EXPECT_EQ(list.GetCapacity(), 12u);
  EXPECT_EQ(list.GetCount(), 7u);
  EXPECT_EQ(Text(list.GetAt(0)), "a");
  EXPECT_EQ(Text(list.GetAt(6)), "g");
  EXPECT_TRUE(list.Reserve(3));
  EXPECT_EQ(list.GetCapacity(), 12u);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
}

TEST(CNameList, FailedReserveKeepsTheNamesAndSetsOutOfMemory) {
  CNameList list(true);
  for (const char* name : {"a", "b", "c", "d", "e", "f"})
    list.AddUnique(CPoolString(name));
  ASSERT_EQ(list.GetCapacity(), 6u);
  const CPoolString g("g");
  {
    CAllocationFailureScope refuse;
    list.AddUnique(g);
  }
  EXPECT_EQ(list.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(list.GetCount(), 6u);
  EXPECT_EQ(list.GetCapacity(), 6u);
  EXPECT_EQ(Text(list.GetAt(5)), "f");
  EXPECT_FALSE(list.Contains(CPoolString("g")));
  list.ClearError();
  list.AddUnique(g);
  EXPECT_EQ(list.GetCount(), 7u);
  EXPECT_EQ(list.GetError(), 0);
}

namespace {

class NameListFileTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }
};

}  // namespace

TEST_F(NameListFileTest, LoadsTrimmedNonEmptyLines) {
  Put(std::string(kDataPosix) + "names.txt", "  alpha \r\n\r\n   \r\nbeta\r\nalpha\r\ngamma");
  CNameList list(true);
  ASSERT_TRUE(list.LoadFromFile(CPoolString("names.txt")));
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Text(list.GetAt(0)), "alpha");
  EXPECT_EQ(Text(list.GetAt(1)), "beta");
  EXPECT_EQ(Text(list.GetAt(2)), "gamma");
}

TEST_F(NameListFileTest, FallsBackToTheSharedFolderAndFailsWithoutFile) {
  CNameList list(false);
  EXPECT_FALSE(list.LoadFromFile(CPoolString("names.txt")));
  EXPECT_EQ(list.GetCount(), 0u);
  Put("Shared/names.txt", "one\r\n");
  SetSharedFolder(CPoolString("\\Shared"));
  ASSERT_TRUE(list.LoadFromFile(CPoolString("names.txt")));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.GetAt(0)), "one");
}

TEST_F(NameListFileTest, LongFileKeepsTheFirstOfEachNameInOrder) {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "n" + std::to_string(i % 1000) + (i % 7 == 0 ? " " : "") + "\r\n";
  Put(std::string(kDataPosix) + "names.txt", text);

  CNameList unique(true);
  unique.AddUnique(CPoolString("n5"));
  ASSERT_TRUE(unique.LoadFromFile(CPoolString("names.txt")));
  ASSERT_EQ(unique.GetCount(), 1000u);
  EXPECT_EQ(Text(unique.GetAt(0)), "n5");
  EXPECT_EQ(Text(unique.GetAt(1)), "n0");
  EXPECT_EQ(Text(unique.GetAt(5)), "n4");
  EXPECT_EQ(Text(unique.GetAt(6)), "n6");
  EXPECT_EQ(Text(unique.GetAt(999)), "n999");
  // Loading again adds nothing: the names held already are found.
  ASSERT_TRUE(unique.LoadFromFile(CPoolString("names.txt")));
  EXPECT_EQ(unique.GetCount(), 1000u);

  CNameList plain(false);
  ASSERT_TRUE(plain.LoadFromFile(CPoolString("names.txt")));
  ASSERT_EQ(plain.GetCount(), 3000u);
  EXPECT_EQ(Text(plain.GetAt(2999)), "n999");
}
