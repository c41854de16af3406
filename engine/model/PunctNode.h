// A punctuation mark of the sentence. The node keeps the mark's text and a
// value table per side; its punctuation code comes from the table of
// spellings (PunctSpellings.def).
#pragma once

#include <cstdint>

#include "engine/base/ValueTable.h"
#include "engine/model/TreeNode.h"

struct SPunctSpelling {
  const char* text;
  int32_t code;
};

inline constexpr uint32_t kPunctSpellingCount = 133;
// The rows in look-up order, followed by an end row with code 0.
extern const SPunctSpelling PunctSpellingTable[kPunctSpellingCount + 1];

// The spelling of the first row with the code; empty when none has it.
CPoolString PunctSpelling(int32_t code);
// The code of the first row spelled exactly as the text; 0 when none is.
int32_t PunctCodeOf(const CPoolString& text);

class CPunctNode : public CTreeNode {
public:
  // No text and no values, for loading from a stored form.
  CPunctNode() = default;
  // The text is also the Word value of both sides.
  explicit CPunctNode(const CPoolString& text);
  ~CPunctNode() override = default;

  int32_t GetClassId() const override { return kClassPunctNode; }
  int32_t GetType() const override { return kNodePunct; }
  int32_t GetPunctType() const override { return PunctCodeOf(m_text); }
  // The target side's TargetWord when it is a text, the mark otherwise.
  CPoolString GetText() override;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  // Punct "text"
  CPoolString Describe(bool brief) override;
  // Base fields, the text, the Source values, the Target values.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  CPoolString m_text;
  CValueTableRef m_sourceValues;
  CValueTableRef m_targetValues;
};

// Empty when memory is short.
CNodeRef NewPunctNode(const CPoolString& text);
