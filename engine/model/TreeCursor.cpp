#include "engine/model/TreeCursor.h"

#include "engine/base/Errors.h"

CTreeCursor::CTreeCursor(const CNodeRef& start) : m_start(start) {
  if (m_start.IsEmpty())
    m_error = kerr::kEmptyNode;
  Restart();
}

void CTreeCursor::Restart() {
  CNodeRef first = m_start.GetFirstChild();
  if (first.IsEmpty()) {
    m_current = m_start;
    m_state = kCursorBeforeFirstChild;
  } else {
    m_current = first;
    m_state = kCursorAtNode;
  }
}

CNodeRef CTreeCursor::GetCurrent() const {
  return m_state == kCursorAtNode ? m_current : CNodeRef();
}

void CTreeCursor::SetCurrent(const CNodeRef& node) {
  m_current = node;
  m_state = kCursorAtNode;
}

void CTreeCursor::DescendInto() {
  if (m_state == kCursorBeforeFirstChild) {
    m_error = kerr::kEmptyNode;
    return;
  }
  CNodeRef first = m_current.GetFirstChild();
  if (first.IsEmpty()) {
    m_state = kCursorBeforeFirstChild;
    return;
  }
  m_current = first;
  m_state = kCursorAtNode;
}

void CTreeCursor::AscendToParent() {
  if (m_state == kCursorBeforeFirstChild) {
    m_state = kCursorAtNode;
    return;
  }
  m_current = m_current.GetParent();
}

void CTreeCursor::Next() {
  switch (m_state) {
    case kCursorBeforeFirstChild: {
      CNodeRef first = m_current.GetFirstChild();
      if (!first.IsEmpty()) {
        m_current = first;
        m_state = kCursorAtNode;
      }
      break;
    }
    case kCursorAtNode: {
      CNodeRef next = m_current.GetNextSibling();
      if (next.IsEmpty())
        m_state = kCursorPastLast;
      else
        m_current = next;
      break;
    }
    default:
      break;
  }
}

void CTreeCursor::Previous() {
  switch (m_state) {
    case kCursorPastLast:
      m_state = kCursorAtNode;
      break;
    case kCursorAtNode:
      StepBack();
      break;
    default:
      break;
  }
}

void CTreeCursor::StepBack() {
  CNodeRef prev = m_current.GetPrevSibling();
  if (prev.IsEmpty()) {
    m_current = m_current.GetParent();
    m_state = kCursorBeforeFirstChild;
  } else {
    m_current = prev;
  }
}

void CTreeCursor::InsertNode(const CNodeRef& node) {
  if (node.IsEmpty())
    return;
  if (m_state == kCursorBeforeFirstChild)
    m_current.InsertFirstChild(node);
  else
    m_current.InsertAfter(node);
  m_current = node;
  m_state = kCursorAtNode;
}

CNodeRef CTreeCursor::NodeAtKey(const CNodeIndexPath& key) const {
  const CNodeRef* link = LinkAtKey(key);
  return link != nullptr ? *link : CNodeRef();
}

const CNodeRef* CTreeCursor::WalkToKey(const CNodeIndexPath& key) const {
  const CNodeRef* link = &m_current;
  const uint32_t count = key.GetCount();
  for (uint32_t i = 0; i < count && !link->IsEmpty(); ++i) {
    if (i > 0)
      link = &link->FirstChildLink();
    for (uint32_t step = 1; step < key.GetIndex(i) && !link->IsEmpty(); ++step)
      link = &link->NextSiblingLink();
  }
  return link;
}

CNodeRef CTreeCursor::TakeNodeAtKey(const CNodeIndexPath& key) {
  CNodeRef node = NodeAtKey(key);
  if (node.IsEmpty())
    return node;
  if (node.IsSameNode(m_current))
    StepBack();  // the cursor is at a node: NodeAtKey found one
  node.Unlink();
  return node;
}

bool CTreeCursor::NextInTree() {
  if (m_state == kCursorBeforeFirstChild) {
    CNodeRef first = m_current.GetFirstChild();
    if (!first.IsEmpty())
      m_current = first;
    m_state = kCursorAtNode;
    return true;
  }
  if (m_state == kCursorPastLast) {
    CNodeRef parent = m_current.GetParent();
    if (parent.IsSameNode(m_start))
      return false;
    m_current = parent;
    m_state = kCursorAtNode;
    return true;
  }
  CNodeRef first = m_current.GetFirstChild();
  if (!first.IsEmpty()) {
    m_current = first;
    return true;
  }
  if (m_current.IsSameNode(m_start))
    return false;
  CNodeRef next = m_current.GetNextSibling();
  if (!next.IsEmpty()) {
    m_current = next;
    return true;
  }
  for (;;) {
    CNodeRef parent = m_current.GetParent();
    if (m_current.IsEmpty() || parent.IsSameNode(m_start))
      return false;
    m_current = parent;
    next = m_current.GetNextSibling();
    if (!next.IsEmpty()) {
      m_current = next;
      return true;
    }
  }
}
