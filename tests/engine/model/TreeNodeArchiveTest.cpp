// Storing sentence trees in a binary archive and reading them back.
#include "engine/model/TreeNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/BinaryArchive.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/AuxNode.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/CompoundReading.h"
#include "engine/model/GroupNode.h"
#include "engine/model/ModelErrors.h"
#include "engine/model/NumberNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"
#include "engine/model/WordNode.h"
#include "platform/Heap.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Str(const CPoolString& text) {
  return text.GetText();
}

CWordRef Literal(const char* text, uint8_t partOfSpeech, const char* target) {
  CWordRef word;
  word.SetLiteral(CPoolString(text), partOfSpeech, false, CPoolString(target), kLanguageEnglish,
                  kLanguageSpanish);
  return word;
}

// A sentence tree with a node of every class: start, a noun phrase group
// over "the" and "house" (referring to both), a word with a compound
// reading, a comma, a number, an auxiliary node whose target is the noun,
// a string node and the end. The root's rack holds the noun (through the
// auxiliary node) and the group; globals 5 to 7 are set.
CNodeRef SentenceTree() {
  CNodeRef root = NewRootNode();
  root.AppendChild(NewBoundaryNode(true));

  CWordRef the = Literal("the", 6, "la");
  CWordRef house = Literal("house", 1, "casa");
  house.SetSynthAttr(CNodePath(), 12, CRuleValue::FromString(CPoolString("sg")));
  house.SetSynthAttr(CNodePath::OnSide(kSideTarget), 13, CRuleValue::FromInt(1042));
  CFeatureSet setA(0, 3, 9);
  house.SetFeatureSets(CNodePath(), CFeatureSet(1), setA, CFeatureSet(2));
  CNodeRef theNode = NewWordNode(the);
  CNodeRef houseNode = NewWordNode(house);
  CNodeRef group = NewGroupNode(kPhraseNounPhrase, houseNode);
  group.AddReference(theNode);
  group.AppendChild(theNode);
  group.AppendChild(houseNode);
  group.SetSynthAttr(CNodePath(), 20, CRuleValue::FromInt(7));
  root.AppendChild(group);

  CReadingRef compound(NewObject<CCompoundReading>());
  compound.AppendCompound(Literal("door", 1, "puerta"));
  compound.AppendCompound(Literal("bell", 1, "timbre"));
  CWordRef doorbell;
  doorbell.AddReading(compound);
  root.AppendChild(NewWordNode(doorbell));

  root.AppendChild(NewPunctNode(CPoolString(",")));
  root.AppendChild(NewNumberNode(CPoolString("42"), kLanguageEnglish));
  root.AppendChild(NewAuxNode(root, houseNode, kAuxSubjectPPro));
  root.AddRackNode(group);
  root.AppendChild(NewStringNode(CPoolString("xyz")));
  root.AppendChild(NewBoundaryNode(false));
  for (int32_t global = 5; global <= 7; ++global)
    root.SetGlobal(global, CRuleValue::FromInt(global * 100));
  return root;
}

Bytes Saved(const CNodeRef& tree) {
  CMemoryStream stream;
  {
    CBinaryArchive archive(stream);
    tree.Save(archive);
    EXPECT_EQ(archive.GetError(), kerr::kNone);
  }
  return Bytes(stream.GetBytes(), stream.GetBytes() + stream.GetSize());
}

// Loads a tree from the bytes; the archive's error word in `error`.
CNodeRef Loaded(const Bytes& bytes, int32_t& error) {
  CMemoryStream stream;
  EXPECT_TRUE(stream.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
  CBinaryArchive archive(stream);
  CNodeRef tree;
  tree.Load(archive);
  error = archive.GetError();
  return tree;
}

// --- Bytes written out by hand ---

void PutU8(Bytes& bytes, uint8_t value) {
  bytes.push_back(value);
}
void PutU32(Bytes& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<uint8_t>(value >> shift));
}
void PutLink(Bytes& bytes, uint32_t identity) {
  PutU32(bytes, 0);  // error word
  PutU32(bytes, identity);
}

// Offsets of the fields that the damage table changes.
struct SRootWithStart {
  Bytes bytes;
  size_t rootClass, rootChildCount, startClass, startParent, rackCount, firstGlobalKind;
};

// A root whose one child is a start marker, as Save writes it: nodes are
// numbered 1 and 2 in the order they are written.
SRootWithStart RootWithStartBytes() {
  SRootWithStart s;
  Bytes& b = s.bytes;
  PutLink(b, 1);
  s.rootClass = b.size();
  PutU8(b, kClassRootNode);
  PutU32(b, 0);  // tag word
  s.rootChildCount = b.size();
  PutU32(b, 1);   // child count
  PutLink(b, 0);  // parent
  PutLink(b, 0);  // next sibling
  PutLink(b, 0);  // previous sibling
  PutLink(b, 2);  // first child, written here in full
  s.startClass = b.size();
  PutU8(b, kClassBoundaryNode);
  PutU32(b, 0);
  PutU32(b, 0);
  s.startParent = b.size();
  PutLink(b, 1);  // the root again: its identity only
  PutLink(b, 0);
  PutLink(b, 0);
  PutLink(b, 0);
  PutU8(b, 1);
  s.rackCount = b.size();
  PutU32(b, 0);  // rack: count and error word
  PutU32(b, 0);
  PutU32(b, 0);  // first word of the globals
  s.firstGlobalKind = b.size();
  for (int i = 0; i < CSentenceGlobals::kCount; ++i) {
    PutU8(b, kValueNull);
    PutU32(b, 0);  // leading word
    PutU32(b, 0);  // empty text
    PutU32(b, 0);  // integer
  }
  return s;
}

void Overwrite32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(TreeNodeArchive, RootWithStartMarkerIsStoredFieldByField) {
  CNodeRef root = NewRootNode();
  root.AppendChild(NewBoundaryNode(true));
  EXPECT_EQ(Saved(root), RootWithStartBytes().bytes);

  int32_t error = -1;
  CNodeRef loaded = Loaded(RootWithStartBytes().bytes, error);
  EXPECT_EQ(error, kerr::kNone);
  ASSERT_EQ(loaded.GetType(), kNodeRoot);
  ASSERT_EQ(loaded.GetChildCount(), 1u);
  EXPECT_EQ(loaded.GetFirstChild().GetType(), kNodeStart);
  EXPECT_TRUE(loaded.GetFirstChild().GetParent().IsSameNode(loaded));
}

TEST(TreeNodeArchive, SentenceTreeComesBackWithEveryFieldAndItsSharing) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  {
    CNodeRef tree = SentenceTree();
    const Bytes bytes = Saved(tree);
    int32_t error = -1;
    CNodeRef loaded = Loaded(bytes, error);
    ASSERT_EQ(error, kerr::kNone);
    ASSERT_FALSE(loaded.IsEmpty());
    EXPECT_FALSE(loaded.IsSameNode(tree));

    // Storing the loaded tree again gives the same bytes: every field of
    // nodes, words, readings, records, tables and sets came back.
    EXPECT_EQ(Saved(loaded), bytes);
    EXPECT_EQ(Str(loaded.Describe(false)), Str(tree.Describe(false)));

    // Nodes held from several places are one node again.
    CNodeRef group = loaded.GetChild(2);
    ASSERT_EQ(group.GetClassId(), kClassGroupNode);
    EXPECT_TRUE(group.GetPrimaryRef().IsSameNode(group.GetChild(2)));
    EXPECT_TRUE(static_cast<CGroupNode*>(group.GetNode())
                    ->GetRefSet()
                    .GetRef(1)
                    .IsSameNode(group.GetChild(1)));
    EXPECT_TRUE(loaded.GetRackNode(1).IsSameNode(group.GetChild(2)));
    EXPECT_TRUE(loaded.GetRackNode(2).IsSameNode(group));
    EXPECT_TRUE(loaded.GetChild(6).GetAuxTarget().IsSameNode(group.GetChild(2)));

    // Words, readings and values.
    EXPECT_EQ(Str(group.GetChild(2).GetWord().Describe(true)),
              Str(tree.GetChild(2).GetChild(2).GetWord().Describe(true)));
    EXPECT_EQ(Str(group.GetChild(2).GetSynthAttr(CNodePath(), 12).ToString()), "sg");
    EXPECT_EQ(group.GetSynthAttr(CNodePath(), 20).ToInt(), 7);
    CWordRef doorbell = loaded.GetChild(3).GetWord();
    ASSERT_EQ(doorbell.GetWord()->GetReadingCount(), 1u);
    EXPECT_EQ(doorbell.GetWord()->GetReading(0).GetClassId(), kReadingCompound);
    EXPECT_EQ(doorbell.GetWord()->GetReading(0).GetPartCount(), 2);
    EXPECT_EQ(Str(loaded.GetChild(5).GetText()), Str(tree.GetChild(5).GetText()));
    EXPECT_EQ(loaded.GetGlobal(6).ToInt(), 600);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(TreeNodeArchive, SecondSaveIntoTheSameArchiveWritesOnlyTheIdentity) {
  CNodeRef tree = SentenceTree();
  CMemoryStream stream;
  CBinaryArchive archive(stream);
  tree.Save(archive);
  const uint32_t first = stream.GetSize();
  tree.Save(archive);
  EXPECT_EQ(stream.GetSize(), first + 8);
  EXPECT_EQ(stream.GetBytes()[first + 4], 1);  // the root is node 1

  // Read back through one archive, both handles are the same tree.
  stream.Rewind();
  CBinaryArchive reader(stream);
  CNodeRef a;
  CNodeRef b;
  a.Load(reader);
  b.Load(reader);
  EXPECT_EQ(reader.GetError(), kerr::kNone);
  EXPECT_TRUE(a.IsSameNode(b));
  EXPECT_FALSE(a.IsEmpty());
}

TEST(TreeNodeArchive, DamagedTreesFailAndLeaveNoNodeAlive) {
  const SRootWithStart s = RootWithStartBytes();
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;  // a 32-bit field unless `byte`
    bool byte;
    int32_t error;
  };
  const Case cases[] = {
      {"node class 9", s.rootClass, 9, true, kerr::kArchiveBadValue},
      {"child class 200", s.startClass, 200, true, kerr::kArchiveBadValue},
      {"child count 2 for one child", s.rootChildCount, 2, false, kmodel::kArchiveBadTree},
      {"child count 0 with a child", s.rootChildCount, 0, false, kmodel::kArchiveBadTree},
      {"negative child count", s.rootChildCount, 0xFFFFFFFF, false, kerr::kArchiveBadCount},
      {"child claims no parent", s.startParent + 4, 0, false, kmodel::kArchiveBadTree},
      {"child is its own parent", s.startParent + 4, 2, false, kmodel::kArchiveBadTree},
      {"rack of a million nodes", s.rackCount, 1000000, false, kerr::kArchiveBadCount},
      {"rack of more nodes than bytes", s.rackCount, 100, false, kerr::kArchiveBadCount},
      {"value kind 9", s.firstGlobalKind, 9, true, kerr::kArchiveBadValue},
      {"text longer than the stream", s.firstGlobalKind + 5, 5000, false, kerr::kArchiveShort},
  };
  const uint32_t before = CTreeNode::LiveNodeCount();
  for (const Case& c : cases) {
    Bytes bytes = s.bytes;
    if (c.byte)
      bytes[c.at] = static_cast<uint8_t>(c.value);
    else
      Overwrite32(bytes, c.at, c.value);
    int32_t error = 0;
    CNodeRef tree = Loaded(bytes, error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(tree.IsEmpty()) << c.what;
    EXPECT_EQ(CTreeNode::LiveNodeCount(), before) << c.what;
  }
}

TEST(TreeNodeArchive, ChildChainsThatLoopOrHoldTheirHoldersAreRefused) {
  // Two nodes that are each other's parent and only child.
  Bytes loop;
  PutLink(loop, 1);
  PutU8(loop, kClassTreeNode);
  PutU32(loop, 0);
  PutU32(loop, 1);
  PutLink(loop, 2);  // parent: node 2, in full
  PutU8(loop, kClassTreeNode);
  PutU32(loop, 0);
  PutU32(loop, 1);
  PutLink(loop, 1);  // its parent: node 1
  PutLink(loop, 0);
  PutLink(loop, 0);
  PutLink(loop, 1);  // its first child: node 1
  PutLink(loop, 0);  // node 1 again: next, previous
  PutLink(loop, 0);
  PutLink(loop, 2);  // first child: node 2

  // A group (no parent, no children) whose one reference is itself.
  Bytes self;
  PutLink(self, 1);
  PutU8(self, kClassGroupNode);
  PutU32(self, 0);
  PutU32(self, 0);
  for (int link = 0; link < 4; ++link)
    PutLink(self, 0);
  PutU32(self, 0);  // reference set: error word, count 1, node 1
  PutU32(self, 1);
  PutLink(self, 1);
  for (int side = 0; side < 2; ++side) {
    PutU8(self, 0);  // no value table
    PutU32(self, 0);
    PutU32(self, 0);  // mask: error word, 67 bits, no body
    PutU32(self, kValueTableSlots);
    PutU8(self, 0);
  }
  PutU32(self, kPhraseNounPhrase);

  const uint32_t before = CTreeNode::LiveNodeCount();
  for (const Bytes* bytes : {&loop, &self}) {
    int32_t error = 0;
    CNodeRef tree = Loaded(*bytes, error);
    EXPECT_EQ(error, kmodel::kArchiveBadTree);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
  }
}

TEST(TreeNodeArchive, EveryCutOfAStoredSentenceFailsWithoutAHalfTree) {
  const Bytes bytes = Saved(SentenceTree());
  std::printf("stored sentence: %zu bytes\n", bytes.size());
  const uint32_t before = CTreeNode::LiveNodeCount();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    int32_t error = 0;
    CNodeRef tree = Loaded(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)), error);
    ASSERT_NE(error, kerr::kNone) << cut;
    ASSERT_TRUE(tree.IsEmpty()) << cut;
    ASSERT_EQ(CTreeNode::LiveNodeCount(), before) << cut;
  }
}

TEST(TreeNodeArchive, EveryFlippedByteEitherFailsOrGivesATreeThatFreesItself) {
  const Bytes bytes = Saved(SentenceTree());
  const uint32_t before = CTreeNode::LiveNodeCount();
  uint32_t failures = 0;
  for (size_t at = 0; at < bytes.size(); ++at) {
    Bytes damaged = bytes;
    damaged[at] ^= 0xA5;
    int32_t error = 0;
    {
      CNodeRef tree = Loaded(damaged, error);
      EXPECT_EQ(tree.IsEmpty(), error != kerr::kNone) << at;
      if (error != kerr::kNone)
        ++failures;
    }
    ASSERT_EQ(CTreeNode::LiveNodeCount(), before) << at;
  }
  EXPECT_GT(failures, 0u);
}

TEST(TreeNodeArchive, RefusedMemoryFailsTheLoadWithoutAHalfTree) {
  const Bytes bytes = Saved(SentenceTree());
  const uint32_t before = CTreeNode::LiveNodeCount();
  CMemoryStream stream;
  ASSERT_TRUE(stream.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
  uint32_t failures = 0;
  // Each allocation of the load is refused in turn, until the load makes
  // fewer allocations than are let through.
  for (long skip = 0;; ++skip) {
    stream.Rewind();
    long refused = 0;
    {
      CBinaryArchive archive(stream);
      CNodeRef tree;
      {
        CAllocationFailureScope refuse(skip, 1);
        tree.Load(archive);
        refused = GetRefusedAllocations();
      }
      if (archive.GetError() == kerr::kNone) {
        // The pools ride out some refusals; nothing may be lost then.
        EXPECT_EQ(Saved(tree), bytes) << skip;
      } else {
        ++failures;
        EXPECT_EQ(archive.GetError(), kerr::kOutOfMemory) << skip;
        EXPECT_TRUE(tree.IsEmpty()) << skip;
      }
    }
    ASSERT_EQ(CTreeNode::LiveNodeCount(), before) << skip;
    if (refused == 0)
      break;
  }
  EXPECT_GT(failures, 10u);
}

TEST(TreeNodeArchive, ArchiveHoldsWrittenNodesUntilItGoes) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  CMemoryStream stream;
  {
    CBinaryArchive archive(stream);
    {
      CNodeRef tree = SentenceTree();
      tree.Save(archive);
    }
    // The tree's last handle is gone, but its addresses stay taken while
    // the archive records them.
    EXPECT_GT(CTreeNode::LiveNodeCount(), before);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(TreeNodeArchive, NestingPastTheLimitFailsBothWays) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  {
    // A root with more children than the reader would follow.
    CNodeRef root = NewRootNode();
    for (uint32_t i = 0; i <= CBinaryArchive::kMaxNesting; ++i)
      root.AppendChild(NewStringNode(CPoolString("w")));
    CMemoryStream stream;
    CBinaryArchive archive(stream);
    root.Save(archive);
    EXPECT_EQ(archive.GetError(), kerr::kArchiveTooDeep);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);

  // Plain nodes, each the only child of the one before, deeper than the
  // limit.
  Bytes deep;
  const uint32_t levels = CBinaryArchive::kMaxNesting + 5;
  for (uint32_t id = 1; id <= levels; ++id) {
    PutLink(deep, id);
    PutU8(deep, kClassTreeNode);
    PutU32(deep, 0);
    PutU32(deep, id < levels ? 1 : 0);
    PutLink(deep, id - 1);  // parent
    PutLink(deep, 0);
    PutLink(deep, 0);
  }
  PutLink(deep, 0);  // the last node's first child
  int32_t error = 0;
  CNodeRef tree = Loaded(deep, error);
  EXPECT_EQ(error, kerr::kArchiveTooDeep);
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(TreeNodeArchive, WordWithAPairReadingIsStoredFieldByField) {
  CWordRef word;
  word.AddReading(CReadingRef(NewObject<CPairReading>()));
  CWordAlternatives& body = *word.GetWord();
  ASSERT_EQ(body.GetReadingCount(), 1u);

  Bytes expected;
  PutU8(expected, 1);  // the word: present, error word
  PutU32(expected, 0);
  PutU32(expected, 0);  // its own error word
  PutU32(expected, 1);  // readings: count, error word
  PutU32(expected, 0);
  PutU8(expected, kReadingPair);
  PutU32(expected, 0);  // the reading's error word
  for (int side = 0; side < 2; ++side) {
    PutU8(expected, 0);  // no record, error word
    PutU32(expected, 0);
  }
  PutU32(expected, 1);  // excluded flags
  PutU32(expected, 0);
  PutU8(expected, body.IsExcluded(0) ? 1 : 0);
  PutU32(expected, 1);  // scores
  PutU32(expected, 0);
  PutU32(expected, static_cast<uint32_t>(body.GetScore(0)));
  PutU32(expected, body.GetSelected());
  PutU32(expected, body.IsDisambiguated() ? 1 : 0);

  CMemoryStream stream;
  CBinaryArchive archive(stream);
  word.Save(archive);
  EXPECT_EQ(Bytes(stream.GetBytes(), stream.GetBytes() + stream.GetSize()), expected);

  CMemoryStream input;
  ASSERT_TRUE(input.SetBytes(expected.data(), static_cast<uint32_t>(expected.size())));
  CBinaryArchive reader(input);
  CWordRef loaded;
  loaded.Load(reader);
  EXPECT_EQ(reader.GetError(), kerr::kNone);
  EXPECT_EQ(reader.BytesLeft(), 0u);
  ASSERT_FALSE(loaded.IsEmpty());
  EXPECT_EQ(loaded.GetWord()->GetReading(0).GetClassId(), kReadingPair);
  EXPECT_EQ(loaded.GetWord()->GetSelected(), body.GetSelected());
}
