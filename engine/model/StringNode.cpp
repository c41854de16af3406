#include "engine/model/StringNode.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FieldCursor.h"
#include "engine/model/EnumNames.h"
#include "engine/model/Reading.h"
#include "engine/model/TreeCursor.h"

CRuleValue CStringNode::GetSynthAttr(const CNodePath& path, uint32_t code) {
  return (path.GetSide() == kSideSource ? m_sourceValues : m_targetValues).Get(code);
}

void CStringNode::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  (path.GetSide() == kSideSource ? m_sourceValues : m_targetValues).Set(code, value);
}

CPoolString CStringNode::Describe(bool) {
  return CPoolString("String(\"") + m_text + "\")";
}

CPoolString CStringNode::ToFieldText() {
  CPoolString text;
  text.AppendField(CPoolString::FromLong(kNodeString));
  text.AppendField(m_text);
  text.AppendField(m_sourceValues.ToText());
  text.AppendField(m_targetValues.ToText());
  return text;
}

void CStringNode::FromFieldText(const CPoolString& text) {
  CFieldCursor rest(text);
  m_text = rest.TakeField();
  m_sourceValues.FromText(rest.TakeField());
  m_targetValues.FromText(rest.TakeField());
}

CNodeRef NewStringNode(const CPoolString& text) {
  CNodeRef node;
  node.Attach(NewObject<CStringNode>(text));
  return node;
}

CNodeRef NewStringNodeFromTree(const CNodeRef& subtree) {
  // Every node of the walk counts, the subtree node's first child (where
  // the cursor starts) included.
  const CNodePath source;
  CPoolString text;
  CTreeCursor cursor(subtree);
  do {
    if (!cursor.IsAtNode())
      continue;
    const CNodeRef current = cursor.GetCurrent();
    if (current.GetType() == kNodeWord) {
      text.AppendChar(' ');
      text.Append(current.GetSynthAttr(source, kSlotWord).ToString());
    }
  } while (cursor.NextInTree());
  text.TrimRight(' ');
  text.TrimLeft(' ');

  CNodeRef node = NewStringNode(text);
  if (node.IsEmpty())
    return node;
  for (int32_t side : {kSideSource, kSideTarget}) {
    const CNodePath path = CNodePath::OnSide(side);
    for (uint32_t code = 0; code < kValueTableSlots; ++code)
      if (!IsNodeRefAttribute(code))
        node.SetSynthAttr(path, code, subtree.GetSynthAttr(path, code));
  }
  return node;
}

void NewNodeFromFieldText(CNodeRef& node, const CPoolString& text) {
  node.Release();
  CFieldCursor rest(text);
  const int32_t type = ParseDecimal(rest.TakeField().GetText());
  if (type != kNodeString) {
    ReportMessage("not supported yet");
    return;
  }
  CNodeRef made = NewStringNode(CPoolString());
  if (made.IsEmpty())
    return;
  made.GetNode()->FromFieldText(rest.TakeRest());
  node = made;
}
