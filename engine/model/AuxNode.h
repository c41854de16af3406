// An auxiliary node stands for another node of its tree, kept in the
// root's node rack, and spells an auxiliary verb or a subject pronoun from
// that node's values.
#pragma once

#include <cstdint>

#include "engine/model/TreeNode.h"

enum EAuxKind : int32_t {
  kAuxAuxiliary = 1,
  kAuxAuxiliary2 = 2,
  kAuxAuxiliary3 = 3,
  kAuxSubjectPPro = 4,
};

class CAuxNode : public CTreeNode {
public:
  // Rack number 0 and kind 0, for loading from a stored form.
  CAuxNode() : m_kind(0) {}
  // The target joins the root's rack (rack number 0 without a root).
  CAuxNode(const CNodeRef& root, const CNodeRef& target, int32_t kind);
  ~CAuxNode() override = default;

  int32_t GetClassId() const override { return kClassAuxNode; }
  int32_t GetType() const override { return kNodeAux; }
  // The rack node of the tree's root; empty outside a tree whose top is a
  // root.
  CNodeRef GetAuxTarget() override;
  // Aux, Aux2 or Aux3 of the target, or the English subject pronoun that
  // fits the target's antecedent values.
  CPoolString GetText() override;
  // The kind's name, then ("text").
  CPoolString Describe(bool brief) override;
  // Base fields, the rack number, the kind.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  int32_t m_rackNumber = 0;
  int32_t m_kind;

private:
  CNodeRef TopOfTree();
  CPoolString PronounText(const CNodeRef& target);
};

// Empty when memory is short.
CNodeRef NewAuxNode(const CNodeRef& root, const CNodeRef& target, int32_t kind);
