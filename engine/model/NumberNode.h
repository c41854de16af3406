// A number written in digits. It has the node type of a word and answers
// like a cardinal quantifier, with number, gender and person features of
// its own derived from its digits.
#pragma once

#include <cstdint>

#include "engine/base/FeatureSet.h"
#include "engine/base/ValueTable.h"
#include "engine/model/TreeNode.h"

class CNumberNode : public CTreeNode {
public:
  // No digits, values or features (language 999), for loading from a
  // stored form.
  CNumberNode() : m_language(999) {}
  // The morphology fills the features and may shorten the digits (an
  // English ordinal ending); the node keeps them as they come back.
  CNumberNode(const CPoolString& digits, int32_t language);
  ~CNumberNode() override = default;

  int32_t GetClassId() const override { return kClassNumberNode; }
  int32_t GetType() const override { return kNodeWord; }
  // The TargetWord value.
  CPoolString GetText() override;
  // Only the argument's exact part of speech counts (0 is not this node's).
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override { return IsAttr(path, attr); }
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr) override;
  // Category 65 compares the person features with a verb, any other the
  // number and gender features with a noun.
  bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) override;
  bool AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) override;
  // Side 1 the Target values, any other side the Source values.
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  // Number("digits")
  CPoolString Describe(bool brief) override;
  // Base fields, the digits, Source and Target values, the three feature
  // sets, the language.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  CPoolString m_digits;
  CValueTableRef m_sourceValues;
  CValueTableRef m_targetValues;
  CFeatureSet m_numberGender;
  CFeatureSet m_person;
  CFeatureSet m_category;
  int32_t m_language;
};

// A number node whose LiteralWord value keeps the digits as passed; empty
// when memory is short.
CNodeRef NewNumberNode(const CPoolString& digits, int32_t language);
