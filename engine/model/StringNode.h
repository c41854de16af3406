// A literal text in the sentence tree, with a value table per side. A
// string node can be written as field text and read back, which is how the
// sentence context keeps antecedents (the words of a phrase) across
// sentences.
#pragma once

#include <cstdint>

#include "engine/base/ValueTable.h"
#include "engine/model/TreeNode.h"

class CStringNode : public CTreeNode {
public:
  CStringNode() = default;
  explicit CStringNode(const CPoolString& text) : m_text(text) {}
  ~CStringNode() override = default;

  int32_t GetClassId() const override { return kClassStringNode; }
  int32_t GetType() const override { return kNodeString; }
  CPoolString GetText() override { return m_text; }
  // Side 0 the Source values, any other side the Target values.
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  // String("text")
  CPoolString Describe(bool brief) override;
  // Fields: 56, the text, the Source values, the Target values.
  CPoolString ToFieldText() override;
  // Takes the text, the Source values and the Target values from the front
  // of the text (the type field already taken).
  void FromFieldText(const CPoolString& text) override;
  // As a punctuation node: base fields, text, Source and Target values.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  CPoolString m_text;
  CValueTableRef m_sourceValues;
  CValueTableRef m_targetValues;
};

// Empty when memory is short.
CNodeRef NewStringNode(const CPoolString& text);
// A string node of the words below the subtree node (or of the node itself
// when it has no children), in tree order, with the node's synthesized
// values except those that refer to other nodes.
CNodeRef NewStringNodeFromTree(const CNodeRef& subtree);
// Releases the handle, then reads a node from field text into it; only
// string nodes can be read ("not supported yet" goes to the diagnostic sink
// for any other type, and the handle stays empty).
void NewNodeFromFieldText(CNodeRef& node, const CPoolString& text);
