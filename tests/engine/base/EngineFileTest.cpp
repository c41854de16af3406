#include "engine/base/EngineFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

class CTagNode : public CListNode {
public:
  explicit CTagNode(char tag) : m_tag(tag) {}
  char m_tag;
};

// The list of node as tags from the head, checking every back link.
std::string Order(CListNode* node) {
  std::string tags;
  CListNode* previous = nullptr;
  for (CListNode* n = node->Head(); n != nullptr; n = n->GetNext()) {
    if (n->GetPrev() != previous)
      return "broken at " + tags;
    tags += static_cast<CTagNode*>(n)->m_tag;
    previous = n;
  }
  return tags;
}

// Nodes a, b, c, d, e linked in that order.
struct SList {
  SList() {
    for (int i = 0; i < 5; ++i) {
      node[i] = NewObject<CTagNode>(static_cast<char>('a' + i));
      if (i > 0)
        node[0]->Append(node[i]);
    }
  }
  ~SList() { node[0]->DeleteAll(); }
  CTagNode* operator[](int i) const { return node[i]; }
  CTagNode* node[5];
};

}  // namespace

TEST(CListNode, NavigationAndCounts) {
  SList list;
  EXPECT_EQ(Order(list[2]), "abcde");
  EXPECT_EQ(list[0]->Count(), 5);
  EXPECT_EQ(list[0]->CountBefore(), 0);
  EXPECT_EQ(list[3]->CountBefore(), 3);
  EXPECT_EQ(list[4]->Head(), list[0]);
  EXPECT_EQ(list[1]->Tail(), list[4]);
  EXPECT_EQ(list[1]->Next(2), list[3]);
  EXPECT_EQ(list[1]->Next(0), list[1]);
  EXPECT_EQ(list[1]->Next(4), nullptr);
  EXPECT_EQ(list[3]->Prev(3), list[0]);
  EXPECT_EQ(list[3]->Prev(-1), list[3]);
  EXPECT_EQ(list[4]->At(2), list[2]);
  EXPECT_TRUE(list[0]->IsHead());
  EXPECT_TRUE(list[4]->IsTail());
  EXPECT_FALSE(CListNode::IsHeadNode(nullptr));
  EXPECT_EQ(CListNode::TailOf(nullptr), nullptr);
  EXPECT_EQ(CListNode::CountBeforeNode(nullptr), -1);

  CTagNode single('s');
  EXPECT_EQ(single.Count(), 1);
  EXPECT_EQ(single.CountBefore(), 0);
}

TEST(CListNode, SwapKeepsTheListConsistent) {
  struct Case {
    int a, b;
    const char* order;
  };
  for (auto [a, b, order] :
       {Case{1, 2, "acbde"}, Case{2, 1, "acbde"}, Case{0, 4, "ebcda"}, Case{4, 0, "ebcda"},
        Case{1, 3, "adcbe"}, Case{0, 1, "bacde"}, Case{3, 4, "abced"}, Case{2, 2, "abcde"}}) {
    SList list;
    list[a]->Swap(list[b]);
    EXPECT_EQ(Order(list[2]), order) << a << " " << b;
  }
}

TEST(CListNode, ReverseCutInsertAndUnlink) {
  {
    SList list;
    list[0]->ReverseRange(list[4]);
    EXPECT_EQ(Order(list[0]), "edcba");
    EXPECT_TRUE(list[4]->IsHead());
    list[3]->ReverseRange(list[1]);  // d..b in the new order
    EXPECT_EQ(Order(list[0]), "ebcda");
  }
  {
    SList list;
    list[1]->CutRange(list[3]);
    EXPECT_EQ(Order(list[0]), "ae");
    EXPECT_EQ(Order(list[2]), "bcd");
    list[0]->AppendChain(list[1]);
    EXPECT_EQ(Order(list[0]), "aebcd");
  }
  {
    SList list;
    CTagNode* x = NewObject<CTagNode>('x');
    CTagNode* y = NewObject<CTagNode>('y');
    list[2]->InsertAfter(x);
    list[0]->InsertBefore(y);
    list[0]->InsertAfter(nullptr);
    EXPECT_EQ(Order(list[0]), "yabcxde");
    list[2]->Unlink();
    EXPECT_EQ(Order(list[0]), "yabxde");
    EXPECT_EQ(list[2]->GetNext(), nullptr);
    EXPECT_EQ(list[2]->GetPrev(), nullptr);
    list[4]->Append(list[2]);
    EXPECT_EQ(Order(list[0]), "yabxdec");
    // Destroying a node takes it out of the list.
    DeleteObject(x);
    EXPECT_EQ(Order(list[0]), "yabdec");
    // list's destructor deletes y with the rest.
  }
}

namespace {

class DiskFileTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
    Put(std::string(kDataPosix) + "ten.bin", "0123456789");
  }
  static CPoolString PathOf(const char* name) { return CPoolString(kDataFolder) + name; }
};

// A disk file whose saved position a test can spoil, to make the seek
// after reopening fail.
class CSpoiledDiskFile : public CDiskFile {
public:
  using CDiskFile::CDiskFile;
  void SpoilSavedPosition() { m_position = -1; }
};

}  // namespace

TEST_F(DiskFileTest, ReadStatusAtTheEnd) {
  CDiskFile file(PathOf("ten.bin"), false, true, true);
  file.OpenExisting();
  ASSERT_EQ(file.GetStatus(), kFileOk);
  EXPECT_FALSE(file.IsClosed());
  EXPECT_NE(file.GetHandle(), nullptr);
  EXPECT_EQ(file.GetSize(), 10);

  char buffer[16] = {};
  file.Seek(8);
  uint32_t got = 0;
  file.ReadCount(buffer, 16, got);
  EXPECT_EQ(got, 2u);
  file.ReadCount(buffer, 16, got);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file.GetStatus(), kFileOk);

  file.Read(buffer, 1);
  EXPECT_EQ(file.GetStatus(), kFileReadFailed);
  // While the status is set, nothing touches the file.
  EXPECT_EQ(file.Tell(), -1);
  file.Seek(0);
  got = 99;
  file.ReadCount(buffer, 1, got);
  EXPECT_EQ(got, 99u);
  file.ClearStatus();
  EXPECT_EQ(file.Tell(), 10);
  // A short read is not an error for Read.
  file.Seek(7);
  file.Read(buffer, 16);
  EXPECT_EQ(file.GetStatus(), kFileOk);
  EXPECT_EQ(std::string(buffer, 3), "789");
}

TEST_F(DiskFileTest, CreateWriteRemove) {
  CDiskFile file(PathOf("ten.bin"), true, true, true);
  file.Create(0);
  ASSERT_EQ(file.GetStatus(), kFileOk);
  EXPECT_EQ(file.GetSize(), 0);
  file.Write("abc", 3);
  EXPECT_EQ(file.Tell(), 3);
  file.Close();
  EXPECT_TRUE(file.IsClosed());
  EXPECT_EQ(file.GetHandle(), nullptr);
  EXPECT_EQ(Get(std::string(kDataPosix) + "ten.bin"), "abc");
  // The next access reopens at the saved position.
  file.Write("d", 1);
  EXPECT_FALSE(file.IsClosed());
  file.Remove();
  EXPECT_TRUE(file.IsClosed());
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "ten.bin"));

  CDiskFile readOnly(PathOf("other.bin"), false, true, true);
  readOnly.Create(0);
  readOnly.Write("x", 1);
  EXPECT_EQ(readOnly.GetStatus(), kFileWriteFailed);
}

TEST_F(DiskFileTest, RefusedOpenSetsStatusThree) {
  CDiskFile missing(PathOf("missing.bin"), false, true, true);
  missing.OpenExisting();
  EXPECT_EQ(missing.GetStatus(), kFileOpenFailed);
  EXPECT_TRUE(missing.IsClosed());
  missing.ClearStatus();
  missing.Open();
  EXPECT_EQ(missing.GetStatus(), kFileOpenFailed);
  EXPECT_EQ(missing.GetSize(), 0);
  // The base class creates nothing.
  CDiskFile unnamed(false, true, true);
  unnamed.OpenExisting();
  EXPECT_EQ(unnamed.GetStatus(), kFileOpenFailed);
}

TEST_F(DiskFileTest, FailedSeekAfterReopeningClosesTheNewHandle) {
  CSpoiledDiskFile file(PathOf("ten.bin"), false, true, true);
  file.OpenExisting();
  ASSERT_EQ(file.GetStatus(), kFileOk);
  file.Close();
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);

  file.SpoilSavedPosition();
  char c = 0;
  file.Read(&c, 1);
  EXPECT_EQ(file.GetStatus(), kFileSeekFailed);
  EXPECT_TRUE(file.IsClosed());
  EXPECT_EQ(file.GetHandle(), nullptr);
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);
}

TEST_F(DiskFileTest, SecondRefusalAfterFreeingAHandleSetsStatusThree) {
  // Nothing in the open-file list can give its handle up.
  SetOpenHandleLimit(1);
  CDiskFile holder(PathOf("ten.bin"), false, true, true);
  holder.OpenExisting();
  ASSERT_EQ(holder.GetStatus(), kFileOk);
  CDiskFile file(PathOf("ten.bin"), false, true, true);
  file.OpenExisting();
  EXPECT_EQ(file.GetStatus(), kFileOpenFailed);
  EXPECT_FALSE(holder.IsClosed());

  // Once the holder is registered, it is the one to give way.
  FileRegisterOpen(&holder);
  file.ClearStatus();
  file.OpenExisting();
  EXPECT_EQ(file.GetStatus(), kFileOk);
  EXPECT_TRUE(holder.IsClosed());
}
