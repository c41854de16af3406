#include "engine/model/RootNode.h"

#include "engine/base/EngineAlloc.h"

namespace {

constexpr uint32_t kIndentStep = 4;

void AppendLine(CPoolString& text, uint32_t indent, const CPoolString& line) {
  text.AppendChar('\n');
  text.Append(CPoolString(' ', indent));
  text.Append(line);
}

// The children of the node between their "/" and "\" lines. Recursion goes
// by depth only; siblings are walked in a loop.
void DescribeChildren(const CNodeRef& node, uint32_t indent, bool brief, CPoolString& text) {
  AppendLine(text, indent, CPoolString("/"));
  for (CNodeRef child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling()) {
    AppendLine(text, indent, child.Describe(brief));
    if (!child.GetFirstChild().IsEmpty())
      DescribeChildren(child, indent + kIndentStep, brief, text);
  }
  AppendLine(text, indent, CPoolString("\\"));
}

}  // namespace

int32_t CRootNode::AddRackNode(const CNodeRef& node) {
  if (!m_rack.Append(node))
    return 0;
  return static_cast<int32_t>(m_rack.GetCount());
}

CNodeRef CRootNode::GetRackNode(int32_t number) {
  if (number < 1 || static_cast<uint32_t>(number) > m_rack.GetCount())
    return CNodeRef();
  return m_rack.At(static_cast<uint32_t>(number - 1));
}

CRuleValue CRootNode::GetGlobal(int32_t index) {
  if (index < 0 || index >= CSentenceGlobals::kCount)
    return CRuleValue();
  return m_globals.m_values[index];
}

void CRootNode::SetGlobal(int32_t index, const CRuleValue& value) {
  if (index < 0 || index >= CSentenceGlobals::kCount)
    return;
  m_globals.m_values[index] = value;
}

CPoolString CRootNode::Describe(bool brief) {
  CPoolString text("Tree");
  DescribeChildren(CNodeRef::To(this), kIndentStep, brief, text);
  return text;
}

CNodeRef NewRootNode() {
  CNodeRef node;
  node.Attach(NewObject<CRootNode>());
  return node;
}
