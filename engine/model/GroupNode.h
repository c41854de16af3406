// A phrase of the sentence tree. A group node has no word of its own: its
// reference set names the nodes that carry its content (the primary node
// first) and holds the values the rules give the phrase itself. Its node
// type is its phrase type.
#pragma once

#include <cstdint>

#include "engine/model/NodeRefSet.h"
#include "engine/model/TreeNode.h"

class CGroupNode : public CTreeNode {
public:
  // Phrase type 0 with an empty primary reference, for loading from a
  // stored form.
  CGroupNode() : m_refs(CNodeRef()), m_phraseType(0) {}
  CGroupNode(int32_t phraseType, const CNodeRef& primary)
      : m_refs(primary), m_phraseType(phraseType) {}
  ~CGroupNode() override = default;

  int32_t GetClassId() const override { return kClassGroupNode; }
  int32_t GetType() const override { return m_phraseType; }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override {
    return m_refs.IsAttr(path, attr);
  }
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override {
    return m_refs.HasAttr(path, attr);
  }
  bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) override {
    return m_refs.AgreesWith(other, ownCategory, otherCategory);
  }
  bool AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) override {
    return m_refs.AgreesWithWord(other, ownCategory, otherCategory);
  }
  void ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                  const CLexiconRef& target) override {
    m_refs.ChangeWord(path, text, source, target);
  }
  void SetAttr(const CNodePath& path, const CAttrArg& attr) override { m_refs.SetAttr(path, attr); }
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) override {
    m_refs.ExcludeAttr(path, attr);
  }
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr) override {
    m_refs.SubtractAttr(path, attr);
  }
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) override {
    m_refs.GuessAttr(path, attr, score);
  }
  void Disambiguate(const CNodePath& path, const CLexiconRef& target) override {
    m_refs.Disambiguate(path, target);
  }
  void SetPrimaryRef(const CNodeRef& node) override { m_refs.SetPrimary(node); }
  void AddReference(const CNodeRef& node) override { m_refs.Add(node); }
  CNodeRef GetPrimaryRef() override {
    return m_refs.GetCount() > 0 ? m_refs.GetPrimary() : CNodeRef();
  }
  void RemoveRef(const CNodeRef& node) override { m_refs.Remove(node); }
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override {
    return m_refs.GetSynthAttr(path, code);
  }
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override {
    m_refs.SetSynthAttr(path, code, value);
  }
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text) override {
    return m_refs.GetStringAttr(path, code, text);
  }
  void SetParticle(const CNodePath& path, const CPoolString& text,
                   const CLexiconRef& target) override {
    m_refs.SetParticle(path, text, target);
  }
  // The phrase type's name; unless brief, ", ref=" and the references.
  CPoolString Describe(bool brief) override;
  // Base fields, the reference set, the phrase type.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;
  CNodeRef* GetHeldRefs(uint32_t& count) override { return m_refs.GetUsedRefs(count); }

  CNodeRefSet& GetRefSet() { return m_refs; }

  CNodeRefSet m_refs;
  int32_t m_phraseType;
};

// A group node whose one reference is the primary node; empty when memory
// is short.
CNodeRef NewGroupNode(int32_t phraseType, const CNodeRef& primary);
