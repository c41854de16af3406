// The start-of-sentence and end-of-sentence markers of a sentence tree.
#pragma once

#include <cstdint>

#include "engine/model/TreeNode.h"

class CBoundaryNode : public CTreeNode {
public:
  // An end node; the binary archive loads the flag into it.
  CBoundaryNode() : m_start(0) {}
  explicit CBoundaryNode(bool start) : m_start(start ? 1 : 0) {}
  ~CBoundaryNode() override = default;

  int32_t GetClassId() const override { return kClassBoundaryNode; }
  int32_t GetType() const override { return m_start != 0 ? kNodeStart : kNodeEnd; }
  void RemoveRef(const CNodeRef&) override {}
  // "START" or "END".
  CPoolString Describe(bool brief) override;
  // Base fields, then the start flag as one byte.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  bool IsStart() const { return m_start != 0; }
  uint8_t m_start;
};

// A start node (flag set) or an end node; empty when memory is short.
CNodeRef NewBoundaryNode(bool start);
