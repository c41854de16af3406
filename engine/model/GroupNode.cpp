#include "engine/model/GroupNode.h"

#include "engine/base/EngineAlloc.h"
#include "engine/model/EnumNames.h"

CPoolString CGroupNode::Describe(bool brief) {
  CPoolString text = NodeTypeName(static_cast<uint32_t>(m_phraseType));
  if (!brief) {
    text.Append(CPoolString(", ref="));
    text.Append(m_refs.Describe());
  }
  return text;
}

CNodeRef NewGroupNode(int32_t phraseType, const CNodeRef& primary) {
  CNodeRef node;
  node.Attach(NewObject<CGroupNode>(phraseType, primary));
  return node;
}
