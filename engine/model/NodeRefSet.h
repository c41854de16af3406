// The part of a group node that answers for it: up to eight references to
// the nodes that carry the phrase's content (the primary node first) and
// the group's own synthesized values, one table per side with a mask of the
// codes that have been given an own value.
//
// The path's selector says where an operation goes: 0 the group's own
// values, 1 (Primary) the first reference, 2 (Referents) every reference.
// The first slot keeps its place: when its node is dropped it becomes
// empty but stays counted.
#pragma once

#include <cstdint>

#include "engine/base/BitVector.h"
#include "engine/base/ValueTable.h"
#include "engine/model/TreeNode.h"

class CBinaryArchive;

class CNodeRefSet {
public:
  static constexpr uint32_t kMaxRefs = 8;

  // One reference, the given node (also when the handle is empty).
  explicit CNodeRefSet(const CNodeRef& primary);

  // Takes the next slot unless the handle is empty or all eight are used.
  void Add(const CNodeRef& node);
  // Drops every reference to the node: the first slot is emptied, a later
  // one is closed up.
  void Remove(const CNodeRef& node);
  // The first reference becomes the node.
  void SetPrimary(const CNodeRef& node);
  const CNodeRef& GetPrimary() const { return m_refs[0]; }
  uint32_t GetCount() const { return m_count; }
  // Slot i; an empty handle past the eighth.
  CNodeRef GetRef(uint32_t i) const { return i < kMaxRefs ? m_refs[i] : CNodeRef(); }

  bool IsAttr(const CNodePath& path, const CAttrArg& attr);
  bool HasAttr(const CNodePath& path, const CAttrArg& attr);
  // Every non-empty slot agrees; false when none is non-empty.
  bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory);
  bool AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory);
  void ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                  const CLexiconRef& target);
  void SetAttr(const CNodePath& path, const CAttrArg& attr);
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr);
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr);
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score);
  void Disambiguate(const CNodePath& path, const CLexiconRef& target);
  void SetParticle(const CNodePath& path, const CPoolString& text, const CLexiconRef& target);
  // Selector 0: the own value of the path's side when one was set; the
  // first reference's value otherwise (for every selector).
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code);
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value);
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text);
  // "{" addresses "}": "NONE" for an empty first slot, "Out" for a node
  // outside any tree.
  CPoolString Describe() const;

  const CValueTableRef& GetOwnValues(int32_t side) const {
    return side == kSideSource ? m_sourceValues : m_targetValues;
  }
  const CBitVector& GetOwnMask(int32_t side) const {
    return side == kSideSource ? m_sourceMask : m_targetMask;
  }

  // The stored form: error word, count, the used slots from the first,
  // then the own values and masks of both sides. A load fails the archive
  // on more than eight slots.
  void Load(CBinaryArchive& archive);
  void Save(CBinaryArchive& archive) const;
  // The used slots.
  CNodeRef* GetUsedRefs(uint32_t& count) {
    count = m_count;
    return m_refs;
  }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  template <typename Action>
  void ForSelector(const CNodePath& path, Action action);
  using AttrTest = bool (CNodeRef::*)(const CNodePath&, const CAttrArg&) const;
  // Whether the primary node (or every referent) passes the test; false for
  // other selectors and an empty set.
  bool EverySelectedAnswers(const CNodePath& path, const CAttrArg& attr, AttrTest test) const;

  CNodeRef m_refs[kMaxRefs];
  uint32_t m_count = 1;
  CValueTableRef m_sourceValues;
  CBitVector m_sourceMask{kValueTableSlots};
  CValueTableRef m_targetValues;
  CBitVector m_targetMask{kValueTableSlots};
};
