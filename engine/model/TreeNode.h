// The sentence tree: CTreeNode, the abstract node, and CNodeRef, the counted
// handle through which everything outside the node classes holds, walks and
// edits a tree and reaches the linguistic content of its nodes.
//
// A node has four links (parent, previous sibling, next sibling, first
// child), all of them CNodeRef handles, a reference count and a child count.
// The children of a node form a chain from the first child along the next
// links. Because a parent and its children refer to each other, the release
// of a handle carries the rule that breaks the cycle: when a node's count
// falls to its child count, nothing outside its own subtree holds it any
// more, and it dissolves its child list. Each child then dies, or lives on as
// a detached subtree (no parent, no siblings) when a handle elsewhere still
// holds it. Nothing is freed twice, and neither release nor destruction
// recurses along a chain of siblings.
//
// Node operations answer neutral values on an empty handle: 0, false, an
// empty text or handle, a NULL rule value; actions then do nothing.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/base/RuleValue.h"
#include "engine/model/WordAlternatives.h"

class CBinaryArchive;
class CLexiconRef;
class CNameList;
class CNodeRef;
class CTreeNode;

// Node type codes (engine/model/NodeTypes.def), shared with the compiled
// rules: kNode* for the node classes, kPhrase* for the phrase types that
// group nodes carry as their node type.
#define NODE_TYPE(code, Enumerator, printedName) inline constexpr int32_t kNode##Enumerator = code;
#define PHRASE_TYPE(code, Name) inline constexpr int32_t kPhrase##Name = code;
#include "engine/model/NodeTypes.def"

static_assert(kNodeAbstract == 0 && kNodeWord == 50 && kNodePunct == 52 && kNodeStart == 53 &&
                  kNodeEnd == 54 && kNodeRoot == 55 && kNodeString == 56 && kNodeAux == 57,
              "node type codes are shared with compiled rules");

// Class ids, by which a stored node is made again with the right class.
inline constexpr int32_t kClassTreeNode = 0;
inline constexpr int32_t kClassWordNode = 1;
inline constexpr int32_t kClassGroupNode = 2;
inline constexpr int32_t kClassPunctNode = 3;
inline constexpr int32_t kClassStringNode = 4;
inline constexpr int32_t kClassAuxNode = 5;
inline constexpr int32_t kClassNumberNode = 6;
inline constexpr int32_t kClassRootNode = 7;
inline constexpr int32_t kClassBoundaryNode = 8;

// Agreement category asking for the person and number flags of both words
// (synthesized attributes 34 to 39).
inline constexpr int32_t kAgreeConjugation = 66;

class CNodeRef {
public:
  CNodeRef() = default;
  CNodeRef(const CNodeRef& other);
  CNodeRef(CNodeRef&& other) noexcept;
  CNodeRef& operator=(const CNodeRef& other);
  CNodeRef& operator=(CNodeRef&& other) noexcept;
  ~CNodeRef() { Release(); }

  // --- Lifetime ---
  // Releases the handle, then refers to a node fresh from NewObject. The
  // error word stays as it is.
  void Attach(CTreeNode* node);
  // A handle sharing a node that is alive (held by some handle or link);
  // nodes use it to pass themselves on.
  static CNodeRef To(CTreeNode* node) {
    CNodeRef ref;
    ref.Attach(node);
    return ref;
  }
  // Drops the handle's reference (the release rule above) and empties it.
  void Release();
  // Both refer to the same node; two empty handles are the same.
  bool IsSameNode(const CNodeRef& other) const { return m_node == other.m_node; }
  bool IsEmpty() const { return m_node == nullptr; }
  CTreeNode* GetNode() const { return m_node; }
  // The node's own links, for walks that borrow them instead of counting
  // a handle at every step; the handle must not be empty.
  inline const CNodeRef& FirstChildLink() const;
  inline const CNodeRef& NextSiblingLink() const;

  // --- Navigation: a new handle, empty when this one or the link is ---
  CNodeRef GetParent() const;
  CNodeRef GetPrevSibling() const;
  CNodeRef GetNextSibling() const;
  CNodeRef GetFirstChild() const;
  CNodeRef GetLastChild() const;
  // The n-th child counted from 1 (0 also gives the first); empty past the
  // last child.
  CNodeRef GetChild(uint32_t n) const;
  // The topmost ancestor; a node without parent is its own root.
  CNodeRef GetRoot() const;
  // Moves this handle to its node's next sibling (empty after the last).
  void MoveToNextSibling();
  uint32_t GetChildCount() const;
  // Position among the parent's children from 1; 0 without parent.
  uint32_t GetChildNumber() const;
  // Number of ancestors.
  uint32_t GetDepth() const;
  // Child numbers from the topmost ancestor down, joined by "." ("3.2");
  // empty for a node without parent.
  CPoolString GetAddress() const;

  // --- Editing (nothing when this handle or the argument is empty) ---
  // Detaches the node from parent and siblings; its children stay with it.
  void Unlink() const;
  // Unlink, then every former ancestor drops its references to the node.
  void Remove() const;
  // An inserted node that is linked elsewhere is first removed from there.
  // A node is never inserted into its own subtree: the call then does
  // nothing.
  void InsertAfter(const CNodeRef& node) const;
  void InsertBefore(const CNodeRef& node) const;
  void InsertFirstChild(const CNodeRef& node) const;
  void AppendChild(const CNodeRef& node) const;

  // --- Node paths ---
  // The node that the steps lead to from this one; empty when a step finds
  // nothing; this node for a list without steps.
  CNodeRef Follow(const CPathStepsRef& steps) const;
  // Steps from this node up to the nearest common ancestor and down by
  // child numbers to the node; empty for the same node or an empty handle.
  CPathStepsRef PathTo(const CNodeRef& node) const;

  // --- Operations that follow the path's steps first, then ask the node
  // reached with the path stripped of its steps ---
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) const;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) const;
  void SetAttr(const CNodePath& path, const CAttrArg& attr) const;
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) const;
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr) const;
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) const;
  void Disambiguate(const CNodePath& path, const CLexiconRef& target) const;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) const;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) const;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text) const;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) const;

  // --- Operations of the handle's own node ---
  int32_t GetClassId() const;
  int32_t GetType() const;
  int32_t GetPunctType() const;
  CPoolString GetText() const;
  bool AgreesWithWord(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) const;
  // Category 66 compares the person and number flags of the two nodes;
  // any other is the node's own agreement.
  bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) const;
  bool IsParticleOf(const CNodeRef& other, const CLexiconRef& source) const;
  // The path is passed on with its steps.
  void ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                  const CLexiconRef& target) const;
  // The particle joined in front of the word (its first letter lower-cased)
  // becomes the word's text.
  void CombineParticle(const CNodePath& path, const CPoolString& particle,
                       const CLexiconRef& source, const CLexiconRef& target) const;
  void SetPrimaryRef(const CNodeRef& node) const;
  CNodeRef GetPrimaryRef() const;
  void AddReference(const CNodeRef& node) const;
  void RemoveRef(const CNodeRef& node) const;
  CNodeRef GetAuxTarget() const;
  CPoolString GetCompoundPrefix() const;
  // "NULL" for an empty handle.
  CPoolString Describe(bool brief) const;
  int32_t AddRackNode(const CNodeRef& node) const;
  CNodeRef GetRackNode(int32_t number) const;
  CRuleValue GetGlobal(int32_t index) const;
  void SetGlobal(int32_t index, const CRuleValue& value) const;
  void SwapSides() const;
  void CollectRuleKeys(const CNodePath& path, CNameList& names) const;
  void SetParticle(const CNodePath& path, const CPoolString& text, const CLexiconRef& target) const;
  CWordRef GetWord() const;
  CPoolString ToFieldText() const;

  // --- Binary archive ---
  // Loads a tree that Save stored: the handle refers to the node read
  // (empty for a stored empty handle). A short or malformed stream, or
  // stored links that do not make a sound tree (a child missing from its
  // parent's chain, a wrong child count, a node that holds its own
  // ancestors), fail the archive and leave the handle empty, with nothing
  // of the partly read tree left alive. Nodes the archive read before are
  // found again by their identity.
  void Load(CBinaryArchive& archive);
  // Stores the node and everything linked to it; a node the archive has
  // stored before is written as its identity only.
  void Save(CBinaryArchive& archive) const;
  // One node handle inside a stored node (for the nodes' own Load and
  // Save; a whole tree goes through Load and Save above).
  static void LoadNodeTree(CBinaryArchive& archive, CNodeRef& link);
  static void SaveNodeTree(CBinaryArchive& archive, const CNodeRef& link);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  friend class CTreeNode;

  // The archive's hold on a node it has read or written.
  static void ReleaseHeldNode(void* node);
  // kNone when the nodes that entries `first` on of the archive made are
  // linked as a sound tree; else the error word of the load.
  static int32_t CheckLoadedTree(const CBinaryArchive& archive, uint32_t first);
  // Takes apart and frees the nodes that entries `first` on made, and
  // empties `loaded`.
  static void DiscardLoad(CBinaryArchive& archive, uint32_t first, CNodeRef& loaded);

  void InsertBeside(const CNodeRef& node, bool after) const;
  // Links this detached node under `parent` between `prev` and `next`
  // (either may be empty).
  void LinkUnder(const CNodeRef& parent, const CNodeRef& prev, const CNodeRef& next) const;

  CTreeNode* m_node = nullptr;
};

class CTreeNode : public CEngineObject {
public:
  CTreeNode();
  CTreeNode(const CTreeNode&) = delete;
  CTreeNode& operator=(const CTreeNode&) = delete;
  // Releases the links; the child chain is taken apart one child at a
  // time.
  virtual ~CTreeNode();

  virtual int32_t GetClassId() const { return kClassTreeNode; }
  virtual int32_t GetType() const { return kNodeAbstract; }
  virtual int32_t GetPunctType() const { return 0; }
  virtual CPoolString GetText() { return CPoolString(); }
  virtual bool IsAttr(const CNodePath& path, const CAttrArg& attr);
  virtual bool HasAttr(const CNodePath& path, const CAttrArg& attr);
  virtual bool AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory);
  virtual bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory);
  virtual bool IsParticleOf(const CNodeRef& other, const CLexiconRef& source);
  virtual void ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                          const CLexiconRef& target);
  virtual void SetAttr(const CNodePath& path, const CAttrArg& attr);
  virtual void ExcludeAttr(const CNodePath& path, const CAttrArg& attr);
  virtual void SubtractAttr(const CNodePath& path, const CAttrArg& attr);
  virtual void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score);
  virtual void Disambiguate(const CNodePath& path, const CLexiconRef& target);
  virtual void SetPrimaryRef(const CNodeRef& node);
  virtual void AddReference(const CNodeRef& node);
  virtual CNodeRef GetPrimaryRef();
  virtual void RemoveRef(const CNodeRef& node);
  virtual CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code);
  virtual void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value);
  virtual CRuleValue GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text);
  virtual CNodeRef GetAuxTarget();
  virtual int32_t AddRackNode(const CNodeRef& node);
  virtual CNodeRef GetRackNode(int32_t number);
  virtual CRuleValue GetGlobal(int32_t index);
  virtual void SetGlobal(int32_t index, const CRuleValue& value);
  virtual CLiteralEntryRef GetLexRecord(const CNodePath& path);
  virtual CPoolString GetCompoundPrefix() { return CPoolString(); }
  virtual CPoolString Describe(bool brief);
  virtual void SwapSides() {}
  // Asks every child, first to last.
  virtual void CollectRuleKeys(const CNodePath& path, CNameList& names);
  virtual void SetParticle(const CNodePath& path, const CPoolString& text,
                           const CLexiconRef& target);
  virtual CWordRef GetWord() { return CWordRef(); }
  // The node type as one text field.
  virtual CPoolString ToFieldText();
  virtual void FromFieldText(const CPoolString& text);
  // Read or write the stored form through the archive: the base fields
  // (tag word, child count, parent, next sibling, previous sibling, first
  // child), then the fields of the class.
  virtual void Load(CBinaryArchive& archive);
  virtual void Save(CBinaryArchive& archive);
  // The node handles the node holds besides its four links (a group's
  // references, the root's rack) as one run of `count` handles; none by
  // default.
  virtual CNodeRef* GetHeldRefs(uint32_t& count) {
    count = 0;
    return nullptr;
  }

  uint32_t GetTagWord() const { return m_tagWord; }
  void SetTagWord(uint32_t tag) { m_tagWord = tag; }
  uint32_t GetRefCount() const { return m_refCount; }

  // Nodes alive in the process (made and not yet destroyed).
  static uint32_t LiveNodeCount();

private:
  friend class CNodeRef;
  // Stores and reads the links and the child count as they are.
  friend class CBinaryArchive;

  // The release rule, for a node whose handle has just been emptied.
  static void ReleaseReference(CTreeNode* node);
  // Takes the child list apart when only the children still refer to the
  // node; the node may be destroyed by it.
  static void DissolveChildren(CTreeNode* node);

  uint32_t m_tagWord = 0;
  uint32_t m_refCount = 0;
  uint32_t m_childCount = 0;
  CNodeRef m_parent;
  CNodeRef m_prev;
  CNodeRef m_next;
  CNodeRef m_firstChild;
};

inline const CNodeRef& CNodeRef::FirstChildLink() const {
  return m_node->m_firstChild;
}
inline const CNodeRef& CNodeRef::NextSiblingLink() const {
  return m_node->m_next;
}
