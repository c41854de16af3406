// Node paths: how rules address the content of the sentence tree relative
// to the node they work on. A path is a list of steps through the tree,
// then which part of the node reached answers (its own values, its primary
// reference or all references), which reading of a word, which part of a
// compound reading and which side (source or target) of a reading.
//
// The step list is shared between copies of a path and copied before a
// change (CPathStepsRef).
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

// How a step moves through the tree.
enum EPathStepKind : int32_t {
  kStepChild = 1,              // the child with child number `index` (0 or 1: the first child)
  kStepChildOfType = 2,        // the first child whose node type is `type`
  kStepParent = 3,             // the parent
  kStepParentOfType = 4,       // the nearest ancestor of type `type`, never the root
  kStepChildAlongPrimary = 5,  // first child of `type`, in the node and down its primary references
};

// Which part of the node reached answers.
enum EPathSelector : int32_t {
  kSelectNode = 0,       // the node itself (a phrase node: its own values)
  kSelectPrimary = 1,    // the node's primary (first) reference
  kSelectReferents = 2,  // all its references
};

// Which record of a reading answers.
enum EPathSide : int32_t {
  kSideSource = 0,
  kSideTarget = 1,
};

// Part index of a compound reading: n > 0 is part n counted from 1.
enum EPathPairIndex : int32_t {
  kPairDefault = 0,  // the compound's default part
  kPairFirst = -1,
  kPairLast = -2,  // the last part counted on the path's side
};

// Reading index of a word: n > 0 is reading n counted from 1.
enum EPathTransIndex : int32_t {
  kTransAllOpen = 0,  // every reading that is still open
  kTransFirst = -1,   // the first open reading
  kTransLast = -2,    // the last open reading
  kTransOfPos = -3,   // the open readings of the path's part of speech
};

struct SPathStep {
  int32_t kind = 0;
  uint8_t type = 0;   // node type code
  uint8_t index = 0;  // child number
};

// The shared step list.
class CPathSteps : public CEngineObject {
public:
  static constexpr uint32_t kMaxSteps = 50;

  CPathSteps() = default;

  // A new list with the same steps, count and leading word; null when
  // memory fails. The clone's reference count is the caller's to set.
  CPathSteps* Clone() const;
  bool Equals(const CPathSteps& other) const;
  // Each of these does nothing once the list holds kMaxSteps steps.
  void AppendStep(int32_t kind, uint8_t type, uint8_t index);
  void PrependStep(int32_t kind, uint8_t type, uint8_t index);
  void AppendAll(const CPathSteps& other);
  // "CurNode" followed by one piece per step; empty without steps.
  CPoolString StepsText() const;

  uint32_t GetCount() const { return m_count; }
  const SPathStep& GetStep(uint32_t i) const { return m_steps[i]; }

  int32_t m_leading = 0;
  int32_t m_refCount = 0;

private:
  SPathStep m_steps[kMaxSteps] = {};
  uint32_t m_count = 0;
};

// Copy-on-write handle of a step list. A handle without list reads as an
// empty list.
class CPathStepsRef {
public:
  CPathStepsRef() = default;
  CPathStepsRef(const CPathStepsRef& other);
  CPathStepsRef& operator=(const CPathStepsRef& other);
  ~CPathStepsRef() { Release(); }

  void Release();
  void Reset() { Release(); }
  // Makes the list unshared, creating one when there is none. On memory
  // failure the error word becomes 3000 and the handle holds no list.
  void Detach();

  // True for the same list (two handles without list included); false when
  // only one holds a list.
  bool Equals(const CPathStepsRef& other) const;
  uint32_t GetCount() const { return m_list != nullptr ? m_list->GetCount() : 0; }
  int32_t GetStepKind(uint32_t i) const;
  uint8_t GetStepType(uint32_t i) const;
  uint8_t GetStepIndex(uint32_t i) const;

  void AppendStep(int32_t kind, uint8_t type, uint8_t index);
  void PrependStep(int32_t kind, uint8_t type, uint8_t index);
  void AppendAll(const CPathStepsRef& other);

  CPoolString StepsText() const;
  bool HoldsList() const { return m_list != nullptr; }
  // Whether two handles share one list (for tests of sharing).
  bool SharesListWith(const CPathStepsRef& other) const {
    return m_list != nullptr && m_list == other.m_list;
  }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CPathSteps* m_list = nullptr;
};

class CNodePath {
public:
  // No steps, every other field 0: the node itself, all open readings, the
  // source side.
  CNodePath() = default;
  CNodePath(const CNodePath& other) = default;
  CNodePath& operator=(const CNodePath& other) = default;
  ~CNodePath() = default;

  // The form in which traces show a path, e.g. "CurNode.2.Parent(100).Source"
  // or "Primary.Trans[First].Target".
  CPoolString ToText() const;
  // Reads the form that ToText writes back into this path. Answers false,
  // leaving the path unchanged, when the text is not such a form. A
  // Trans[name] piece takes the part of speech by display name, else by
  // abbreviation.
  [[nodiscard]] bool FromText(const CPoolString& text);
  // Same steps (a path without list equals one with an empty list) and the
  // same selector, side, part index, reading index and part of speech.
  bool Equals(const CNodePath& other) const;

  CPathStepsRef& Steps() { return m_steps; }
  const CPathStepsRef& Steps() const { return m_steps; }

  int32_t GetSelector() const { return m_selector; }
  void SetSelector(int32_t selector) { m_selector = selector; }
  int32_t GetSide() const { return m_side; }
  void SetSide(int32_t side) { m_side = side; }
  int32_t GetPairIndex() const { return m_pairIndex; }
  void SetPairIndex(int32_t index) { m_pairIndex = index; }
  int32_t GetTransIndex() const { return m_transIndex; }
  void SetTransIndex(int32_t index) { m_transIndex = index; }
  uint8_t GetPartOfSpeech() const { return m_partOfSpeech; }
  void SetPartOfSpeech(uint8_t pos) { m_partOfSpeech = pos; }

  // A new path whose side is the given one.
  static CNodePath OnSide(int32_t side) {
    CNodePath path;
    path.m_side = side;
    return path;
  }

  int32_t m_leading = 0;

private:
  CPathStepsRef m_steps;
  int32_t m_selector = kSelectNode;
  int32_t m_side = kSideSource;
  int32_t m_pairIndex = kPairDefault;
  int32_t m_transIndex = kTransAllOpen;
  uint8_t m_partOfSpeech = 0;
};
