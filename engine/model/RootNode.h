// The root of a sentence tree. Besides being the top of the tree it keeps
// the node rack (nodes numbered from 1 in the order they were added, kept
// for the root's whole life, by which auxiliary nodes and the rule machine
// refer to nodes) and the 32 sentence globals that the rules pass sets
// before the rules run.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/RuleValue.h"
#include "engine/model/TreeNode.h"

class CSentenceGlobals {
public:
  static constexpr int32_t kCount = 32;

  int32_t m_firstWord = 0;  // stored by the binary archive; nothing else reads it
  CRuleValue m_values[kCount];
};

class CRootNode : public CTreeNode {
public:
  CRootNode() = default;
  ~CRootNode() override = default;

  int32_t GetClassId() const override { return kClassRootNode; }
  int32_t GetType() const override { return kNodeRoot; }
  // The node's rack number (one more than the rack held before); 0 when the
  // rack cannot grow.
  int32_t AddRackNode(const CNodeRef& node) override;
  // Rack numbers run from 1 to the count; any other gives an empty handle.
  CNodeRef GetRackNode(int32_t number) override;
  // Indexes 0 to 31; a NULL value for any other, which SetGlobal ignores.
  CRuleValue GetGlobal(int32_t index) override;
  void SetGlobal(int32_t index, const CRuleValue& value) override;
  void RemoveRef(const CNodeRef&) override {}
  // "Tree", then one line per node of a depth-first walk, each level
  // indented four blanks further, the children of a node between a "/"
  // line and a "\" line.
  CPoolString Describe(bool brief) override;
  // Base fields, the rack, the globals (first word and 32 values).
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;
  CNodeRef* GetHeldRefs(uint32_t& count) override {
    count = m_rack.GetCount();
    return m_rack.GetData();
  }

  const CGrowArray<CNodeRef>& GetRack() const { return m_rack; }
  CSentenceGlobals& GetGlobals() { return m_globals; }

private:
  CGrowArray<CNodeRef> m_rack;
  CSentenceGlobals m_globals;
};

// An empty root; an empty handle when memory is short.
CNodeRef NewRootNode();
