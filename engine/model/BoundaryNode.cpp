#include "engine/model/BoundaryNode.h"

#include "engine/base/EngineAlloc.h"

CPoolString CBoundaryNode::Describe(bool) {
  return CPoolString(m_start != 0 ? "START" : "END");
}

CNodeRef NewBoundaryNode(bool start) {
  CNodeRef node;
  node.Attach(NewObject<CBoundaryNode>(start));
  return node;
}
