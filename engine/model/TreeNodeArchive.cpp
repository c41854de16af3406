// The stored forms of the sentence tree's nodes, and the checks that a
// loaded tree is sound before anyone gets a handle to it.
#include "engine/model/TreeNode.h"

#include "engine/base/BinaryArchive.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/AuxNode.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/GroupNode.h"
#include "engine/model/ModelErrors.h"
#include "engine/model/NumberNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/StringNode.h"
#include "engine/model/WordNode.h"

namespace {

// A child count that no reference count reaches: set on the nodes of a
// discarded load so that no release dissolves a child chain while their
// links are taken apart.
constexpr uint32_t kNoDissolve = UINT32_MAX;

CTreeNode* NewNodeOfClass(uint8_t classId) {
  switch (classId) {
    case kClassTreeNode:
      return NewObject<CTreeNode>();
    case kClassWordNode:
      return NewObject<CWordNode>();
    case kClassGroupNode:
      return NewObject<CGroupNode>();
    case kClassPunctNode:
      return NewObject<CPunctNode>();
    case kClassStringNode:
      return NewObject<CStringNode>();
    case kClassAuxNode:
      return NewObject<CAuxNode>();
    case kClassNumberNode:
      return NewObject<CNumberNode>();
    case kClassRootNode:
      return NewObject<CRootNode>();
    case kClassBoundaryNode:
      return NewObject<CBoundaryNode>();
    default:
      return nullptr;
  }
}

// A block of `count` T from the engine allocator, zeroed; null when refused.
template <typename T>
T* NewZeroedArray(uint32_t count) {
  const SIZE_T bytes = static_cast<SIZE_T>(count == 0 ? 1 : count) * sizeof(T);
  auto* block = static_cast<T*>(EngineAllocBytes(bytes));
  if (block != nullptr)
    for (uint32_t i = 0; i < (count == 0 ? 1 : count); ++i)
      block[i] = T{};
  return block;
}

}  // namespace

// ---------------------------------------------------------------------------
// Handles

void CNodeRef::ReleaseHeldNode(void* node) {
  CTreeNode::ReleaseReference(static_cast<CTreeNode*>(node));
}

void CNodeRef::SaveNodeTree(CBinaryArchive& archive, const CNodeRef& link) {
  CTreeNode* node = link.m_node;
  const uintptr_t seen =
      node != nullptr ? archive.FindPointer(reinterpret_cast<uintptr_t>(node)) : 0;
  if (node == nullptr || seen != 0) {
    archive.WriteU32(static_cast<uint32_t>(link.m_error)).WriteU32(static_cast<uint32_t>(seen));
    return;
  }
  // Identities count the nodes written, from 1: unique within the stream
  // whatever the width of an address. The archive holds each node it has
  // written, so no other node can take its address while it is recorded.
  const uint32_t identity = archive.GetEntryCount() + 1;
  ++node->m_refCount;
  if (!archive.AddPointer(reinterpret_cast<uintptr_t>(node), identity, node, &ReleaseHeldNode))
    return;
  archive.WriteU32(static_cast<uint32_t>(link.m_error)).WriteU32(identity);
  archive.WriteU8(static_cast<uint8_t>(node->GetClassId()));
  if (!archive.EnterNested())
    return;
  node->Save(archive);
  archive.LeaveNested();
}

void CNodeRef::LoadNodeTree(CBinaryArchive& archive, CNodeRef& link) {
  link.Release();
  uint32_t error = 0;
  uint32_t identity = 0;
  archive.ReadU32(error).ReadU32(identity);
  if (archive.Failed())
    return;
  link.m_error = static_cast<int32_t>(error);
  if (identity == 0)
    return;
  if (const uintptr_t found = archive.FindPointer(identity); found != 0) {
    link.Attach(reinterpret_cast<CTreeNode*>(found));
    return;
  }
  uint8_t classId = 0;
  archive.ReadU8(classId);
  if (archive.Failed())
    return;
  if (classId > kClassBoundaryNode) {
    archive.Fail(kerr::kArchiveBadValue);
    return;
  }
  CTreeNode* node = NewNodeOfClass(classId);
  if (node == nullptr) {
    archive.Fail(kerr::kOutOfMemory);
    return;
  }
  // The archive's hold keeps the node alive, and its count above its child
  // count, while its links are read; it is entered before anything else so
  // that links back to the node find it.
  ++node->m_refCount;
  if (!archive.AddPointer(identity, reinterpret_cast<uintptr_t>(node), node, &ReleaseHeldNode))
    return;
  if (!archive.EnterNested())
    return;
  node->Load(archive);
  archive.LeaveNested();
  if (!archive.Failed())
    link.Attach(node);
}

void CNodeRef::Save(CBinaryArchive& archive) const {
  SaveNodeTree(archive, *this);
}

void CNodeRef::Load(CBinaryArchive& archive) {
  Release();
  if (archive.Failed())
    return;
  const uint32_t first = archive.GetEntryCount();
  CNodeRef loaded;
  LoadNodeTree(archive, loaded);
  if (!archive.Failed())
    archive.Fail(CheckLoadedTree(archive, first));
  if (archive.Failed()) {
    DiscardLoad(archive, first, loaded);
    return;
  }
  *this = std::move(loaded);
}

int32_t CNodeRef::CheckLoadedTree(const CBinaryArchive& archive, uint32_t first) {
  const uint32_t count = archive.GetEntryCount() - first;
  auto node = [&](uint32_t i) {
    return reinterpret_cast<CTreeNode*>(archive.GetEntryValue(first + i));
  };
  // Links: every child chain starts at a child without previous sibling,
  // runs along next links whose previous links point back, keeps one
  // parent and is as long as the parent's child count; a node without
  // parent has no siblings. Together these put every node with a parent in
  // that parent's chain, and keep the chains free of loops.
  for (uint32_t i = 0; i < count; ++i) {
    CTreeNode* n = node(i);
    CTreeNode* parent = n->m_parent.m_node;
    CTreeNode* prev = n->m_prev.m_node;
    CTreeNode* next = n->m_next.m_node;
    if (parent == nullptr && (prev != nullptr || next != nullptr))
      return kmodel::kArchiveBadTree;
    if (parent != nullptr && prev == nullptr && parent->m_firstChild.m_node != n)
      return kmodel::kArchiveBadTree;
    if (prev != nullptr && prev->m_next.m_node != n)
      return kmodel::kArchiveBadTree;
    if (next != nullptr && (next->m_prev.m_node != n || next->m_parent.m_node != parent))
      return kmodel::kArchiveBadTree;
    uint32_t children = 0;
    for (CTreeNode* child = n->m_firstChild.m_node; child != nullptr;
         child = child->m_next.m_node) {
      if (child->m_parent.m_node != n || children > count)
        return kmodel::kArchiveBadTree;
      ++children;
    }
    if (children != n->m_childCount)
      return kmodel::kArchiveBadTree;
    if (n->m_firstChild.m_node != nullptr && n->m_firstChild.m_node->m_prev.m_node != nullptr)
      return kmodel::kArchiveBadTree;
  }

  // Holding: a parent holds its children, a group its references, the
  // root its rack. Nothing may hold one of its own holders, or the tree
  // would never be freed: the holding edges among the new nodes must have
  // no cycle (a topological count by in-degree reaches every node).
  struct SIndexed {
    CTreeNode* node;
    uint32_t index;
  };
  auto* sorted = NewZeroedArray<SIndexed>(count);
  auto* inDegree = NewZeroedArray<uint32_t>(count);
  auto* queue = NewZeroedArray<uint32_t>(count);
  int32_t result = kerr::kOutOfMemory;
  if (sorted != nullptr && inDegree != nullptr && queue != nullptr) {
    for (uint32_t i = 0; i < count; ++i)
      sorted[i] = SIndexed{node(i), i};
    // Insertion sort by address keeps this free of library containers;
    // trees are small.
    for (uint32_t i = 1; i < count; ++i)
      for (uint32_t j = i; j > 0 && sorted[j - 1].node > sorted[j].node; --j) {
        const SIndexed swap = sorted[j];
        sorted[j] = sorted[j - 1];
        sorted[j - 1] = swap;
      }
    auto indexOf = [&](const CTreeNode* target) -> uint32_t {
      uint32_t low = 0;
      uint32_t high = count;
      while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (sorted[mid].node < target)
          low = mid + 1;
        else
          high = mid;
      }
      return low < count && sorted[low].node == target ? sorted[low].index : count;
    };
    auto forEachHeld = [&](CTreeNode* n, auto visit) {
      for (CTreeNode* child = n->m_firstChild.m_node; child != nullptr;
           child = child->m_next.m_node)
        visit(indexOf(child));
      uint32_t held = 0;
      const CNodeRef* refs = n->GetHeldRefs(held);
      for (uint32_t k = 0; k < held; ++k)
        if (refs[k].m_node != nullptr)
          visit(indexOf(refs[k].m_node));
    };
    for (uint32_t i = 0; i < count; ++i)
      forEachHeld(node(i), [&](uint32_t j) {
        if (j < count)
          ++inDegree[j];
      });
    uint32_t queued = 0;
    for (uint32_t i = 0; i < count; ++i)
      if (inDegree[i] == 0)
        queue[queued++] = i;
    for (uint32_t done = 0; done < queued; ++done)
      forEachHeld(node(queue[done]), [&](uint32_t j) {
        if (j < count && --inDegree[j] == 0)
          queue[queued++] = j;
      });
    result = queued == count ? kerr::kNone : kmodel::kArchiveBadTree;
  }
  EngineFreeBytes(sorted);
  EngineFreeBytes(inDegree);
  EngineFreeBytes(queue);
  return result;
}

void CNodeRef::DiscardLoad(CBinaryArchive& archive, uint32_t first, CNodeRef& loaded) {
  const uint32_t count = archive.GetEntryCount();
  // The archive still holds every new node, so none dies while the links
  // between them go; with their child counts out of reach no release
  // dissolves a chain (whose links may be anything).
  for (uint32_t i = first; i < count; ++i)
    reinterpret_cast<CTreeNode*>(archive.GetEntryValue(i))->m_childCount = kNoDissolve;
  loaded.Release();
  for (uint32_t i = first; i < count; ++i) {
    auto* n = reinterpret_cast<CTreeNode*>(archive.GetEntryValue(i));
    n->m_parent.Release();
    n->m_prev.Release();
    n->m_next.Release();
    n->m_firstChild.Release();
    uint32_t held = 0;
    CNodeRef* refs = n->GetHeldRefs(held);
    for (uint32_t k = 0; k < held; ++k)
      refs[k].Release();
  }
  // Now each is held by the archive alone, and dropping that frees it.
  archive.DropEntriesFrom(first);
}

// ---------------------------------------------------------------------------
// The node classes

void CTreeNode::Load(CBinaryArchive& archive) {
  int32_t childCount = 0;
  archive.ReadU32(m_tagWord).ReadI32(childCount);
  if (childCount < 0)
    archive.Fail(kerr::kArchiveBadCount);
  if (archive.Failed())
    return;
  m_childCount = static_cast<uint32_t>(childCount);
  CNodeRef::LoadNodeTree(archive, m_parent);
  CNodeRef::LoadNodeTree(archive, m_next);
  CNodeRef::LoadNodeTree(archive, m_prev);
  CNodeRef::LoadNodeTree(archive, m_firstChild);
}

void CTreeNode::Save(CBinaryArchive& archive) {
  archive.WriteU32(m_tagWord).WriteI32(static_cast<int32_t>(m_childCount));
  CNodeRef::SaveNodeTree(archive, m_parent);
  CNodeRef::SaveNodeTree(archive, m_next);
  CNodeRef::SaveNodeTree(archive, m_prev);
  CNodeRef::SaveNodeTree(archive, m_firstChild);
}

void CWordNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  m_word.Load(archive);
}

void CWordNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  m_word.Save(archive);
}

void CNodeRefSet::Load(CBinaryArchive& archive) {
  for (CNodeRef& ref : m_refs)
    ref.Release();
  uint32_t error = 0;
  int32_t count = 0;
  archive.ReadU32(error).ReadI32(count);
  if (!archive.Failed() && (count < 0 || static_cast<uint32_t>(count) > kMaxRefs))
    archive.Fail(kerr::kArchiveBadCount);
  if (archive.Failed())
    return;
  m_error = static_cast<int32_t>(error);
  m_count = static_cast<uint32_t>(count);
  for (uint32_t i = 0; i < m_count; ++i)
    CNodeRef::LoadNodeTree(archive, m_refs[i]);
  archive.LoadValueTable(m_sourceValues).LoadBitVector(m_sourceMask);
  archive.LoadValueTable(m_targetValues).LoadBitVector(m_targetMask);
}

void CNodeRefSet::Save(CBinaryArchive& archive) const {
  archive.WriteU32(static_cast<uint32_t>(m_error)).WriteI32(static_cast<int32_t>(m_count));
  for (uint32_t i = 0; i < m_count && i < kMaxRefs; ++i)
    CNodeRef::SaveNodeTree(archive, m_refs[i]);
  archive.SaveValueTable(m_sourceValues).SaveBitVector(m_sourceMask);
  archive.SaveValueTable(m_targetValues).SaveBitVector(m_targetMask);
}

void CGroupNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  m_refs.Load(archive);
  archive.ReadI32(m_phraseType);
}

void CGroupNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  m_refs.Save(archive);
  archive.WriteI32(m_phraseType);
}

void CPunctNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  archive.ReadString(m_text).LoadValueTable(m_sourceValues).LoadValueTable(m_targetValues);
}

void CPunctNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.WriteString(m_text).SaveValueTable(m_sourceValues).SaveValueTable(m_targetValues);
}

void CStringNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  archive.ReadString(m_text).LoadValueTable(m_sourceValues).LoadValueTable(m_targetValues);
}

void CStringNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.WriteString(m_text).SaveValueTable(m_sourceValues).SaveValueTable(m_targetValues);
}

void CAuxNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  archive.ReadI32(m_rackNumber).ReadI32(m_kind);
}

void CAuxNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.WriteI32(m_rackNumber).WriteI32(m_kind);
}

void CNumberNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  archive.ReadString(m_digits).LoadValueTable(m_sourceValues).LoadValueTable(m_targetValues);
  archive.LoadBitVector(m_numberGender).LoadBitVector(m_person).LoadBitVector(m_category);
  archive.ReadI32(m_language);
}

void CNumberNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.WriteString(m_digits).SaveValueTable(m_sourceValues).SaveValueTable(m_targetValues);
  archive.SaveBitVector(m_numberGender).SaveBitVector(m_person).SaveBitVector(m_category);
  archive.WriteI32(m_language);
}

void CRootNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  // Not LoadArray: a failed load must leave the handles read so far for
  // the discarding of the whole tree, which takes them apart safely.
  m_rack.Clear();
  const uint32_t count = archive.ReadCount(8);
  uint32_t error = 0;
  archive.ReadU32(error);
  if (archive.Failed())
    return;
  if (!m_rack.SetSize(count)) {
    m_rack.ClearError();
    archive.Fail(kerr::kOutOfMemory);
    return;
  }
  m_rack.SetError(static_cast<int32_t>(error));
  for (uint32_t i = 0; i < count; ++i)
    CNodeRef::LoadNodeTree(archive, m_rack.ElementAt(i));
  archive.ReadI32(m_globals.m_firstWord);
  for (CRuleValue& value : m_globals.m_values)
    archive.LoadRuleValue(value);
}

void CRootNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.SaveArray(
      m_rack, [](CBinaryArchive& to, const CNodeRef& node) { CNodeRef::SaveNodeTree(to, node); });
  archive.WriteI32(m_globals.m_firstWord);
  for (const CRuleValue& value : m_globals.m_values)
    archive.SaveRuleValue(value);
}

void CBoundaryNode::Load(CBinaryArchive& archive) {
  CTreeNode::Load(archive);
  archive.ReadU8(m_start);
}

void CBoundaryNode::Save(CBinaryArchive& archive) {
  CTreeNode::Save(archive);
  archive.WriteU8(m_start);
}
