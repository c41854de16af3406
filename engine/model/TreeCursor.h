// A position in a sentence tree below a fixed start node. The rule machine
// keeps one per ruleset frame to step through the children of the node it
// works on, descend, climb back, insert nodes and address nodes by
// child-index keys; the same cursor walks a subtree depth-first.
//
// The cursor stands at its current node (state 0), inside it before its
// first child (state 1, also when it has no children), or past it when it
// is the last of its siblings (state 2). Error 5000 marks a cursor made on
// an empty start node and a DescendInto asked before a first child; no
// operation clears it.
#pragma once

#include <cstdint>

#include "engine/model/NodeIndexPath.h"
#include "engine/model/TreeNode.h"

enum ECursorState : int32_t {
  kCursorAtNode = 0,
  kCursorBeforeFirstChild = 1,
  kCursorPastLast = 2,
};

class CTreeCursor {
public:
  // At the start node's first child, or inside the start node when it has
  // no children.
  explicit CTreeCursor(const CNodeRef& start);
  CTreeCursor(const CTreeCursor& other) = default;
  CTreeCursor& operator=(const CTreeCursor& other) = default;
  ~CTreeCursor() = default;

  void Restart();
  const CNodeRef& GetStart() const { return m_start; }
  // The current node in state 0; an empty handle otherwise.
  CNodeRef GetCurrent() const;
  bool IsAtNode() const { return m_state == kCursorAtNode; }
  int32_t GetState() const { return m_state; }
  void SetCurrent(const CNodeRef& node);

  void DescendInto();
  void AscendToParent();
  void Next();
  void Previous();
  // As first child in state 1, after the current node otherwise; the node
  // then becomes current.
  void InsertNode(const CNodeRef& node);
  // Empty unless the cursor stands at a node, or when the key leads out of
  // the tree.
  CNodeRef NodeAtKey(const CNodeIndexPath& key) const;
  // The tree's own link that holds the node at the key (an empty link when
  // the key leads out of the tree), or null unless the cursor stands at a
  // node. Valid until the tree or the cursor changes.
  const CNodeRef* LinkAtKey(const CNodeIndexPath& key) const {
    if (m_state != kCursorAtNode)
      return nullptr;
    // Most keys name the current node itself.
    if (key.GetCount() == 1 && key.GetIndex(0) <= 1)
      return &m_current;
    return WalkToKey(key);
  }
  // The node at the key, unlinked; a cursor standing on it first moves to
  // its previous sibling, or into its parent.
  CNodeRef TakeNodeAtKey(const CNodeIndexPath& key);
  // The next node of a depth-first walk below the start node, a node
  // before its children; false at the end.
  bool NextInTree();

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  // From a node to its previous sibling, or to before the first child of
  // its parent.
  void StepBack();
  // LinkAtKey for a cursor standing at a node.
  const CNodeRef* WalkToKey(const CNodeIndexPath& key) const;

  CNodeRef m_current;
  CNodeRef m_start;
  int32_t m_state = kCursorAtNode;
};
