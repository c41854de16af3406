#include "engine/model/TreeNode.h"

#include <utility>

#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/NameList.h"
#include "engine/model/Reading.h"

namespace {

uint32_t g_liveNodes = 0;

// The person and number flags that category 66 compares.
constexpr uint32_t kFirstConjugationFlag = 34;  // CWFirstSingular
constexpr uint32_t kLastConjugationFlag = 39;   // CWThirdPlural

bool IsIntTrue(const CRuleValue& value) {
  return value.GetKind() == kValueInt && value.GetIntegerField() == kRuleTrue;
}

// A copy of the path without its steps, for the node the steps led to.
CNodePath WithoutSteps(const CNodePath& path) {
  CNodePath rest(path);
  rest.Steps().Release();
  return rest;
}

}  // namespace

// ---------------------------------------------------------------------------
// CTreeNode: lifetime

CTreeNode::CTreeNode() {
  ++g_liveNodes;
}

CTreeNode::~CTreeNode() {
  m_parent.Release();
  m_prev.Release();
  m_next.Release();
  // A node reaches count 0 only when no child refers to it, so in a sound
  // tree the chain is already empty here. Should one remain, it is taken
  // apart a child at a time; a child's parent link to this dying node is
  // dropped without counting.
  while (m_firstChild.m_node != nullptr) {
    CNodeRef child(std::move(m_firstChild));
    m_firstChild = child.m_node->m_next;
    CTreeNode* node = child.m_node;
    if (node->m_parent.m_node == this)
      node->m_parent.m_node = nullptr;
    else
      node->m_parent.Release();
    node->m_prev.Release();
    node->m_next.Release();
  }
  --g_liveNodes;
}

uint32_t CTreeNode::LiveNodeCount() {
  return g_liveNodes;
}

void CTreeNode::ReleaseReference(CTreeNode* node) {
  --node->m_refCount;
  if (node->m_refCount == 0) {
    DeleteObject(node);
    return;
  }
  if (node->m_refCount == node->m_childCount)
    DissolveChildren(node);
}

void CTreeNode::DissolveChildren(CTreeNode* node) {
  // Once the last child's parent link is cleared the node is gone: from
  // here on only the local handles are touched.
  CNodeRef child(std::move(node->m_firstChild));
  while (child.m_node != nullptr) {
    CNodeRef next(child.m_node->m_next);
    child.m_node->m_parent.Release();
    child.m_node->m_next.Release();
    if (next.m_node != nullptr)
      next.m_node->m_prev.Release();
    // The child dies here unless something outside still holds it.
    child = std::move(next);
  }
}

// ---------------------------------------------------------------------------
// CTreeNode: default operations

bool CTreeNode::IsAttr(const CNodePath&, const CAttrArg&) {
  return false;
}
bool CTreeNode::HasAttr(const CNodePath&, const CAttrArg&) {
  return false;
}
bool CTreeNode::AgreesWithWord(CTreeNode&, int32_t, int32_t) {
  return false;
}
bool CTreeNode::AgreesWith(const CNodeRef&, int32_t, int32_t) {
  return false;
}
bool CTreeNode::IsParticleOf(const CNodeRef&, const CLexiconRef&) {
  return false;
}
void CTreeNode::ChangeWord(const CNodePath&, const CPoolString&, const CLexiconRef&,
                           const CLexiconRef&) {}
void CTreeNode::SetAttr(const CNodePath&, const CAttrArg&) {}
void CTreeNode::ExcludeAttr(const CNodePath&, const CAttrArg&) {}
void CTreeNode::SubtractAttr(const CNodePath&, const CAttrArg&) {}
void CTreeNode::GuessAttr(const CNodePath&, const CAttrArg&, int32_t) {}
void CTreeNode::Disambiguate(const CNodePath&, const CLexiconRef&) {}
void CTreeNode::SetPrimaryRef(const CNodeRef&) {}
void CTreeNode::AddReference(const CNodeRef&) {}
CNodeRef CTreeNode::GetPrimaryRef() {
  return CNodeRef();
}
void CTreeNode::RemoveRef(const CNodeRef&) {}
CRuleValue CTreeNode::GetSynthAttr(const CNodePath&, uint32_t) {
  return CRuleValue();
}
void CTreeNode::SetSynthAttr(const CNodePath&, uint32_t, const CRuleValue&) {}
CRuleValue CTreeNode::GetStringAttr(const CNodePath&, uint8_t, const CPoolString&) {
  return CRuleValue();
}
CNodeRef CTreeNode::GetAuxTarget() {
  return CNodeRef();
}
int32_t CTreeNode::AddRackNode(const CNodeRef&) {
  return 0;
}
CNodeRef CTreeNode::GetRackNode(int32_t) {
  return CNodeRef();
}
CRuleValue CTreeNode::GetGlobal(int32_t) {
  return CRuleValue();
}
void CTreeNode::SetGlobal(int32_t, const CRuleValue&) {}
CLiteralEntryRef CTreeNode::GetLexRecord(const CNodePath&) {
  return CLiteralEntryRef();
}
CPoolString CTreeNode::Describe(bool) {
  return CPoolString();
}
void CTreeNode::SetParticle(const CNodePath&, const CPoolString&, const CLexiconRef&) {}
void CTreeNode::FromFieldText(const CPoolString&) {}

void CTreeNode::CollectRuleKeys(const CNodePath& path, CNameList& names) {
  for (CNodeRef child(m_firstChild); !child.IsEmpty(); child.MoveToNextSibling())
    child.m_node->CollectRuleKeys(path, names);
}

CPoolString CTreeNode::ToFieldText() {
  CPoolString text;
  text.AppendField(CPoolString::FromLong(GetType()));
  return text;
}

// ---------------------------------------------------------------------------
// CNodeRef: lifetime

CNodeRef::CNodeRef(const CNodeRef& other) : m_error(other.m_error), m_node(other.m_node) {
  if (m_node != nullptr)
    ++m_node->m_refCount;
}

CNodeRef::CNodeRef(CNodeRef&& other) noexcept : m_error(other.m_error), m_node(other.m_node) {
  other.m_node = nullptr;
}

CNodeRef& CNodeRef::operator=(const CNodeRef& other) {
  m_error = other.m_error;
  if (m_node == other.m_node)
    return *this;
  // The new node is counted before the old one is let go: releasing the
  // old node may destroy the handle that `other` is.
  CTreeNode* node = other.m_node;
  if (node != nullptr)
    ++node->m_refCount;
  CTreeNode* old = m_node;
  m_node = node;
  if (old != nullptr)
    CTreeNode::ReleaseReference(old);
  return *this;
}

CNodeRef& CNodeRef::operator=(CNodeRef&& other) noexcept {
  if (this == &other)
    return *this;
  m_error = other.m_error;
  CTreeNode* node = other.m_node;
  other.m_node = nullptr;
  CTreeNode* old = m_node;
  m_node = node;
  if (old != nullptr)
    CTreeNode::ReleaseReference(old);
  return *this;
}

void CNodeRef::Attach(CTreeNode* node) {
  Release();
  m_node = node;
  if (m_node != nullptr)
    ++m_node->m_refCount;
}

void CNodeRef::Release() {
  CTreeNode* node = m_node;
  if (node == nullptr)
    return;
  // Emptied first: the release may come back to this very link while the
  // node's parent dissolves its child list.
  m_node = nullptr;
  CTreeNode::ReleaseReference(node);
}

// ---------------------------------------------------------------------------
// CNodeRef: navigation

CNodeRef CNodeRef::GetParent() const {
  return m_node != nullptr ? m_node->m_parent : CNodeRef();
}
CNodeRef CNodeRef::GetPrevSibling() const {
  return m_node != nullptr ? m_node->m_prev : CNodeRef();
}
CNodeRef CNodeRef::GetNextSibling() const {
  return m_node != nullptr ? m_node->m_next : CNodeRef();
}
CNodeRef CNodeRef::GetFirstChild() const {
  return m_node != nullptr ? m_node->m_firstChild : CNodeRef();
}

CNodeRef CNodeRef::GetLastChild() const {
  CNodeRef child = GetFirstChild();
  while (!child.IsEmpty() && child.m_node->m_next.m_node != nullptr)
    child.MoveToNextSibling();
  return child;
}

CNodeRef CNodeRef::GetChild(uint32_t n) const {
  CNodeRef child = GetFirstChild();
  for (uint32_t i = 1; i < n && !child.IsEmpty(); ++i)
    child.MoveToNextSibling();
  return child;
}

CNodeRef CNodeRef::GetRoot() const {
  CNodeRef node(*this);
  while (!node.IsEmpty() && node.m_node->m_parent.m_node != nullptr)
    node = node.m_node->m_parent;
  return node;
}

void CNodeRef::MoveToNextSibling() {
  if (m_node != nullptr)
    *this = m_node->m_next;
}

uint32_t CNodeRef::GetChildCount() const {
  return m_node != nullptr ? m_node->m_childCount : 0;
}

uint32_t CNodeRef::GetChildNumber() const {
  if (m_node == nullptr || m_node->m_parent.m_node == nullptr)
    return 0;
  uint32_t number = 1;
  for (const CTreeNode* node = m_node; node->m_prev.m_node != nullptr; node = node->m_prev.m_node)
    ++number;
  return number;
}

uint32_t CNodeRef::GetDepth() const {
  uint32_t depth = 0;
  for (const CTreeNode* node = m_node; node != nullptr && node->m_parent.m_node != nullptr;
       node = node->m_parent.m_node)
    ++depth;
  return depth;
}

CPoolString CNodeRef::GetAddress() const {
  CPoolString address;
  for (CNodeRef node(*this); !node.GetParent().IsEmpty(); node = node.GetParent()) {
    CPoolString number = CPoolString::FromULong(node.GetChildNumber());
    address = address.IsEmpty() ? number : number + "." + address;
  }
  return address;
}

// ---------------------------------------------------------------------------
// CNodeRef: editing

namespace {

// Whether `node` is `ancestor` or lies below it.
bool IsWithin(const CNodeRef& node, const CNodeRef& ancestor) {
  for (CNodeRef walk(node); !walk.IsEmpty(); walk = walk.GetParent())
    if (walk.IsSameNode(ancestor))
      return true;
  return false;
}

}  // namespace

void CNodeRef::Unlink() const {
  if (m_node == nullptr || m_node->m_parent.m_node == nullptr)
    return;
  // Local handles keep every node of the neighbourhood alive while the
  // links change. The parent's child count drops before its link from the
  // node goes, so the parent never looks held by its children alone.
  const CNodeRef self(*this);
  CTreeNode* node = self.m_node;
  const CNodeRef parent(node->m_parent);
  const CNodeRef prev(node->m_prev);
  const CNodeRef next(node->m_next);
  --parent.m_node->m_childCount;
  if (parent.m_node->m_firstChild.m_node == node)
    parent.m_node->m_firstChild = next;
  if (prev.m_node != nullptr)
    prev.m_node->m_next = next;
  if (next.m_node != nullptr)
    next.m_node->m_prev = prev;
  node->m_parent.Release();
  node->m_prev.Release();
  node->m_next.Release();
}

void CNodeRef::Remove() const {
  if (m_node == nullptr)
    return;
  const CNodeRef self(*this);
  CNodeRef ancestor = GetParent();
  self.Unlink();
  for (; !ancestor.IsEmpty(); ancestor = ancestor.GetParent())
    ancestor.m_node->RemoveRef(self);
}

void CNodeRef::InsertAfter(const CNodeRef& node) const {
  InsertBeside(node, true);
}

void CNodeRef::InsertBefore(const CNodeRef& node) const {
  InsertBeside(node, false);
}

void CNodeRef::InsertBeside(const CNodeRef& node, bool after) const {
  if (m_node == nullptr || node.m_node == nullptr || IsWithin(*this, node))
    return;
  const CNodeRef self(*this);
  const CNodeRef x(node);
  if (x.m_node->m_parent.m_node != nullptr)
    x.Remove();
  if (self.m_node->m_parent.m_node == nullptr)
    return;
  // Read the neighbours only now: removing the node may have changed them.
  const CNodeRef parent(self.m_node->m_parent);
  const CNodeRef prev(after ? self : self.m_node->m_prev);
  const CNodeRef next(after ? self.m_node->m_next : self);
  x.LinkUnder(parent, prev, next);
}

void CNodeRef::LinkUnder(const CNodeRef& parent, const CNodeRef& prev, const CNodeRef& next) const {
  ++parent.m_node->m_childCount;
  m_node->m_next = next;
  m_node->m_parent = parent;
  m_node->m_prev = prev;
  if (prev.m_node != nullptr)
    prev.m_node->m_next = *this;
  else
    parent.m_node->m_firstChild = *this;
  if (next.m_node != nullptr)
    next.m_node->m_prev = *this;
}

void CNodeRef::InsertFirstChild(const CNodeRef& node) const {
  if (m_node == nullptr || node.m_node == nullptr)
    return;
  const CNodeRef first = GetFirstChild();
  if (!first.IsEmpty()) {
    first.InsertBefore(node);
    return;
  }
  if (IsWithin(*this, node))
    return;
  const CNodeRef self(*this);
  const CNodeRef x(node);
  if (x.m_node->m_parent.m_node != nullptr)
    x.Remove();
  x.LinkUnder(self, CNodeRef(), CNodeRef());
}

void CNodeRef::AppendChild(const CNodeRef& node) const {
  if (m_node == nullptr || node.m_node == nullptr)
    return;
  const CNodeRef last = GetLastChild();
  if (last.IsEmpty())
    InsertFirstChild(node);
  else
    last.InsertAfter(node);
}

// ---------------------------------------------------------------------------
// CNodeRef: node paths

CNodeRef CNodeRef::Follow(const CPathStepsRef& steps) const {
  CNodeRef current(*this);
  const uint32_t count = steps.GetCount();
  for (uint32_t i = 0; i < count && !current.IsEmpty(); ++i) {
    const int32_t type = steps.GetStepType(i);
    switch (steps.GetStepKind(i)) {
      case kStepChild:
        current = current.GetChild(steps.GetStepIndex(i));
        break;
      case kStepChildOfType: {
        CNodeRef child = current.GetFirstChild();
        while (!child.IsEmpty() && child.GetType() != type)
          child.MoveToNextSibling();
        current = child;
        break;
      }
      case kStepParent:
        current = current.GetParent();
        break;
      case kStepParentOfType:
        current = current.GetParent();
        while (!current.IsEmpty() && current.GetType() != type && current.GetType() != kNodeRoot)
          current = current.GetParent();
        if (!current.IsEmpty() && current.GetType() == kNodeRoot)
          current.Release();
        break;
      case kStepChildAlongPrimary: {
        CNodeRef base(current);
        current.Release();
        while (!base.IsEmpty()) {
          CNodeRef child = base.GetFirstChild();
          while (!child.IsEmpty() && child.GetType() != type)
            child.MoveToNextSibling();
          if (!child.IsEmpty()) {
            current = child;
            break;
          }
          base = base.GetPrimaryRef();
        }
        break;
      }
      default:
        break;
    }
  }
  return current;
}

CPathStepsRef CNodeRef::PathTo(const CNodeRef& node) const {
  CPathStepsRef steps;
  if (m_node == nullptr || node.m_node == nullptr || m_node == node.m_node)
    return steps;
  // Climb on both sides to the nearest common ancestor, counting the
  // Parent steps of this side and keeping the child numbers of the other.
  CNodeRef up(*this);
  CNodeRef down(node);
  uint32_t upDepth = up.GetDepth();
  uint32_t downDepth = down.GetDepth();
  uint32_t parents = 0;
  CPathStepsRef children;  // child numbers, nearest to the target first
  while (upDepth > downDepth) {
    ++parents;
    up = up.GetParent();
    --upDepth;
  }
  while (downDepth > upDepth) {
    children.AppendStep(kStepChild, 0, static_cast<uint8_t>(down.GetChildNumber()));
    down = down.GetParent();
    --downDepth;
  }
  while (!up.IsEmpty() && !down.IsEmpty() && !up.IsSameNode(down)) {
    ++parents;
    children.AppendStep(kStepChild, 0, static_cast<uint8_t>(down.GetChildNumber()));
    up = up.GetParent();
    down = down.GetParent();
  }
  for (uint32_t i = 0; i < parents; ++i)
    steps.AppendStep(kStepParent, 0, 0);
  for (uint32_t i = children.GetCount(); i > 0; --i)
    steps.AppendStep(kStepChild, 0, children.GetStepIndex(i - 1));
  return steps;
}

// ---------------------------------------------------------------------------
// CNodeRef: operations through a path

bool CNodeRef::IsAttr(const CNodePath& path, const CAttrArg& attr) const {
  // A path without steps is the node's own: asked of it as it is.
  if (!path.Steps().HoldsList())
    return m_node != nullptr && m_node->IsAttr(path, attr);
  const CNodeRef target = Follow(path.Steps());
  return !target.IsEmpty() && target.m_node->IsAttr(WithoutSteps(path), attr);
}

bool CNodeRef::HasAttr(const CNodePath& path, const CAttrArg& attr) const {
  if (!path.Steps().HoldsList())
    return m_node != nullptr && m_node->HasAttr(path, attr);
  const CNodeRef target = Follow(path.Steps());
  return !target.IsEmpty() && target.m_node->HasAttr(WithoutSteps(path), attr);
}

void CNodeRef::SetAttr(const CNodePath& path, const CAttrArg& attr) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->SetAttr(WithoutSteps(path), attr);
}

void CNodeRef::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->ExcludeAttr(WithoutSteps(path), attr);
}

void CNodeRef::SubtractAttr(const CNodePath& path, const CAttrArg& attr) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->SubtractAttr(WithoutSteps(path), attr);
}

void CNodeRef::GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->GuessAttr(WithoutSteps(path), attr, score);
}

void CNodeRef::Disambiguate(const CNodePath& path, const CLexiconRef& targetLexicon) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->Disambiguate(WithoutSteps(path), targetLexicon);
}

CRuleValue CNodeRef::GetSynthAttr(const CNodePath& path, uint32_t code) const {
  if (!path.Steps().HoldsList())
    return m_node == nullptr ? CRuleValue() : m_node->GetSynthAttr(path, code);
  const CNodeRef target = Follow(path.Steps());
  return target.IsEmpty() ? CRuleValue() : target.m_node->GetSynthAttr(WithoutSteps(path), code);
}

void CNodeRef::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) const {
  const CNodeRef target = Follow(path.Steps());
  if (!target.IsEmpty())
    target.m_node->SetSynthAttr(WithoutSteps(path), code, value);
}

CRuleValue CNodeRef::GetStringAttr(const CNodePath& path, uint8_t code,
                                   const CPoolString& text) const {
  if (!path.Steps().HoldsList())
    return m_node == nullptr ? CRuleValue() : m_node->GetStringAttr(path, code, text);
  const CNodeRef target = Follow(path.Steps());
  return target.IsEmpty() ? CRuleValue()
                          : target.m_node->GetStringAttr(WithoutSteps(path), code, text);
}

CLiteralEntryRef CNodeRef::GetLexRecord(const CNodePath& path) const {
  const CNodeRef target = Follow(path.Steps());
  return target.IsEmpty() ? CLiteralEntryRef() : target.m_node->GetLexRecord(WithoutSteps(path));
}

// ---------------------------------------------------------------------------
// CNodeRef: operations of the own node

int32_t CNodeRef::GetClassId() const {
  return m_node != nullptr ? m_node->GetClassId() : kClassTreeNode;
}
int32_t CNodeRef::GetType() const {
  return m_node != nullptr ? m_node->GetType() : kNodeAbstract;
}
int32_t CNodeRef::GetPunctType() const {
  return m_node != nullptr ? m_node->GetPunctType() : 0;
}
CPoolString CNodeRef::GetText() const {
  return m_node != nullptr ? m_node->GetText() : CPoolString();
}

bool CNodeRef::AgreesWithWord(const CNodeRef& other, int32_t ownCategory,
                              int32_t otherCategory) const {
  if (m_node == nullptr || other.m_node == nullptr)
    return false;
  return m_node->AgreesWithWord(*other.m_node, ownCategory, otherCategory);
}

bool CNodeRef::AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) const {
  if (m_node == nullptr)
    return false;
  if (ownCategory != kAgreeConjugation)
    return m_node->AgreesWith(other, ownCategory, otherCategory);
  const CNodePath path;
  for (uint32_t code = kFirstConjugationFlag; code <= kLastConjugationFlag; ++code)
    if (IsIntTrue(GetSynthAttr(path, code)) && IsIntTrue(other.GetSynthAttr(path, code)))
      return true;
  return false;
}

bool CNodeRef::IsParticleOf(const CNodeRef& other, const CLexiconRef& source) const {
  return m_node != nullptr && m_node->IsParticleOf(other, source);
}

void CNodeRef::ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                          const CLexiconRef& target) const {
  if (m_node != nullptr)
    m_node->ChangeWord(path, text, source, target);
}

void CNodeRef::CombineParticle(const CNodePath& path, const CPoolString& particle,
                               const CLexiconRef& source, const CLexiconRef& target) const {
  if (m_node == nullptr)
    return;
  const CNodeRef self(*this);
  CPoolString word = GetSynthAttr(path, kSlotWord).ToString();
  if (!word.IsEmpty())
    word.SetCharAt(0, ToLowerChar(word.CharAt(0)));
  const CPoolString text = particle + word;
  self.m_node->ChangeWord(path, text, source, target);
  SetSynthAttr(path, kSlotWord, CRuleValue::FromString(text));
}

void CNodeRef::SetPrimaryRef(const CNodeRef& node) const {
  if (m_node != nullptr)
    m_node->SetPrimaryRef(node);
}

CNodeRef CNodeRef::GetPrimaryRef() const {
  return m_node != nullptr ? m_node->GetPrimaryRef() : CNodeRef();
}

void CNodeRef::AddReference(const CNodeRef& node) const {
  if (m_node != nullptr)
    m_node->AddReference(node);
}

void CNodeRef::RemoveRef(const CNodeRef& node) const {
  if (m_node != nullptr)
    m_node->RemoveRef(node);
}

CNodeRef CNodeRef::GetAuxTarget() const {
  return m_node != nullptr ? m_node->GetAuxTarget() : CNodeRef();
}

CPoolString CNodeRef::GetCompoundPrefix() const {
  return m_node != nullptr ? m_node->GetCompoundPrefix() : CPoolString();
}

CPoolString CNodeRef::Describe(bool brief) const {
  return m_node != nullptr ? m_node->Describe(brief) : CPoolString("NULL");
}

int32_t CNodeRef::AddRackNode(const CNodeRef& node) const {
  return m_node != nullptr ? m_node->AddRackNode(node) : 0;
}

CNodeRef CNodeRef::GetRackNode(int32_t number) const {
  return m_node != nullptr ? m_node->GetRackNode(number) : CNodeRef();
}

CRuleValue CNodeRef::GetGlobal(int32_t index) const {
  return m_node != nullptr ? m_node->GetGlobal(index) : CRuleValue();
}

void CNodeRef::SetGlobal(int32_t index, const CRuleValue& value) const {
  if (m_node != nullptr)
    m_node->SetGlobal(index, value);
}

void CNodeRef::SwapSides() const {
  if (m_node != nullptr)
    m_node->SwapSides();
}

void CNodeRef::CollectRuleKeys(const CNodePath& path, CNameList& names) const {
  if (m_node != nullptr)
    m_node->CollectRuleKeys(path, names);
}

void CNodeRef::SetParticle(const CNodePath& path, const CPoolString& text,
                           const CLexiconRef& target) const {
  if (m_node != nullptr)
    m_node->SetParticle(path, text, target);
}

CWordRef CNodeRef::GetWord() const {
  return m_node != nullptr ? m_node->GetWord() : CWordRef();
}

CPoolString CNodeRef::ToFieldText() const {
  return m_node != nullptr ? m_node->ToFieldText() : CPoolString();
}
