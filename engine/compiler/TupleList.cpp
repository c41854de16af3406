#include "engine/compiler/TupleList.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/model/CountedBody.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/OpcodeTable.h"

namespace {

bool IsTwoNodeTest(uint8_t opcode) {
  return opcode == kOpAgreesWith || opcode == kOpIsParticleOf || opcode == kOpNotAgreesWith ||
         opcode == kOpNotIsParticleOf;
}

bool NamesOwnAttribute(int16_t kind) {
  return kind == kAttrBitTest || kind == kNamedValueTest || kind == kTextTest ||
         kind == kMorphQuery;
}

// Moves a path that lies after the removed node P, below P's parent, one
// sibling up. Paths within P are dropped before this is asked.
void Renumber(CNodeIndexPath& path, const CNodeIndexPath& removed) {
  const uint32_t k = removed.GetCount();
  if (path.GetCount() < k)
    return;
  for (uint32_t i = 0; i + 1 < k; ++i) {
    if (path.GetIndex(i) != removed.GetIndex(i))
      return;
  }
  if (path.Compare(removed) > 0)
    path.SetIndex(k - 1, static_cast<uint8_t>(path.GetIndex(k - 1) - 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// CTupleTable

void CTupleTable::Clear() {
  m_tuples.Clear();
}

CTupleTable* CTupleTable::Clone() const {
  CTupleTable* copy = NewObject<CTupleTable>();
  if (copy == nullptr)
    return nullptr;
  copy->m_tuples = m_tuples;
  if (copy->m_tuples.GetError() != 0) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  return copy;
}

bool CTupleTable::Reserve(uint32_t n) {
  if (n > kMaxTuplesPerList) {
    ReportMessage("Too many tuples");
    m_error = kerr::kListTooLarge;
    m_tuples.Clear();
    return false;
  }
  if (m_tuples.Reserve(GrowthFor(n, m_tuples.GetCapacity())))
    return true;
  // The array emptied itself; it may grow again on a later request.
  m_error = kerr::kOutOfMemory;
  m_tuples.ClearError();
  return false;
}

void CTupleTable::AddTuple(const CTuple& tuple) {
  if (Reserve(GetCount() + 1))
    m_tuples.Append(tuple);
}

void CTupleTable::AppendAll(const CTupleTable& other) {
  if (&other == this) {
    CTupleTable* copy = Clone();
    if (copy == nullptr) {
      m_error = kerr::kOutOfMemory;
      return;
    }
    AppendAll(*copy);
    DeleteObject(copy);
    return;
  }
  for (uint32_t i = 0; i < other.GetCount(); ++i)
    AddTuple(other.PeekAt(i));
}

CTuple CTupleTable::GetAt(uint32_t i) {
  if (i >= GetCount()) {
    m_error = kerr::kIndexRange;
    return CTuple();
  }
  return m_tuples.At(i);
}

void CTupleTable::SetAt(uint32_t i, const CTuple& tuple) {
  if (i < GetCount())
    m_tuples.ElementAt(i) = tuple;
}

// Without the optional node P the variant keeps nothing of P's subtree:
// tests and actions at P or below it go, with the block of actions that
// places P (from its MoveNode to the EndOfOptional), a two-node test whose
// other node lies in the subtree, and the tuple that consumes the value a
// dropped PushProdSynth would have pushed. P's later siblings and their
// subtrees move one place up.
void CTupleTable::RemovePosition(const CNodeIndexPath& position) {
  CGrowArray<CTuple> old(m_tuples);
  if (old.GetError() != 0) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  CNodeIndexPath parent = position;
  parent.RemoveLast();
  m_tuples.Clear();
  bool skipping = false;
  bool dropNext = false;
  for (uint32_t i = 0; i < old.GetCount(); ++i) {
    CTuple tuple = old.At(i);
    const uint8_t opcode = tuple.GetOpcode();
    if (skipping) {
      if (opcode == kOpEndOfOptional)
        skipping = false;
      continue;
    }
    if (dropNext) {
      dropNext = false;
      continue;
    }
    if (opcode == kOpChildCount && tuple.GetPosition().Equals(parent))
      tuple.SetOperand1(static_cast<int16_t>(tuple.GetOperand1() - 1));
    if (tuple.GetPosition().IsWithin(position)) {
      if (opcode == kOpMoveNode && tuple.GetPosition().Equals(position))
        skipping = true;
      if (opcode == kOpPushProdSynth)
        dropNext = true;
      continue;
    }
    if (IsTwoNodeTest(opcode) && tuple.GetSecondPosition().IsWithin(position))
      continue;
    CNodeIndexPath moved = tuple.GetPosition();
    Renumber(moved, position);
    if (!moved.Equals(tuple.GetPosition()))
      tuple.SetPosition(moved);
    if (IsTwoNodeTest(opcode)) {
      CNodeIndexPath second = tuple.GetSecondPosition();
      Renumber(second, position);
      if (!second.Equals(tuple.GetSecondPosition()))
        tuple.SetSecondPosition(second);
    }
    AddTuple(tuple);
  }
}

// ---------------------------------------------------------------------------
// CTupleList

CTupleList::CTupleList(const CTupleList& other) : m_error(other.m_error), m_table(other.m_table) {
  ShareBody(m_table);
}

CTupleList& CTupleList::operator=(const CTupleList& other) {
  if (m_table == other.m_table) {
    m_error = other.m_error;
    return *this;
  }
  m_error = other.m_error;
  AssignBody(m_table, other.m_table);
  return *this;
}

CTupleList::CTupleList(CTupleList&& other) noexcept
    : m_error(other.m_error), m_table(other.m_table) {
  other.m_table = nullptr;
  other.m_error = 0;
}

CTupleList& CTupleList::operator=(CTupleList&& other) noexcept {
  if (this != &other) {
    Release();
    m_table = other.m_table;
    m_error = other.m_error;
    other.m_table = nullptr;
    other.m_error = 0;
  }
  return *this;
}

void CTupleList::Release() {
  DropBody(m_table);
}

bool CTupleList::Detach() {
  if (UnshareBody<CTupleTable>(m_table))
    return true;
  m_error = kerr::kOutOfMemory;
  return false;
}

CTuple CTupleList::GetAt(uint32_t i) const {
  return m_table != nullptr ? m_table->GetAt(i) : CTuple();
}

void CTupleList::Append(const CTuple& tuple) {
  if (Detach())
    m_table->AddTuple(tuple);
}

void CTupleList::AppendAll(const CTupleList& other) {
  if (other.GetCount() == 0)
    return;
  const CTupleList keep(other);  // the other may be this list
  if (Detach())
    m_table->AppendAll(*keep.m_table);
}

void CTupleList::SetAt(uint32_t i, const CTuple& tuple) {
  if (Detach())
    m_table->SetAt(i, tuple);
}

bool CTupleList::Contains(const CTuple& tuple) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (m_table->PeekAt(i) == tuple)
      return true;
  }
  return false;
}

void CTupleList::AddUnique(const CTuple& tuple) {
  if (!Contains(tuple))
    Append(tuple);
}

namespace {

// Appends to `list` the tests that u implies directly.
void AddDirectImplications(const CTuple& u, CTupleList& list, bool& added) {
  auto add = [&](const CTuple& v) {
    if (!list.Contains(v)) {
      list.Append(v);
      added = true;
    }
  };
  const uint8_t opcode = u.GetOpcode();
  if (opcode == kOpNotHasAttr) {
    CTuple v = u;
    v.SetOpcode(kOpNotIsAttr);
    add(v);
  } else if (opcode == kOpPunctNode) {
    CTuple v = u;
    v.SetOpcode(kOpGroupNode);
    v.SetOperand1(kNodePunct);
    add(v);
  } else if (opcode == kOpHasAttr || opcode == kOpIsAttr) {
    if (opcode == kOpIsAttr && u.GetOperand1() == kPosTest) {
      CTuple v = u;
      v.SetOpcode(kOpHasAttr);
      add(v);
    }
    if (NamesOwnAttribute(u.GetOperand1())) {
      CTuple v = u;
      v.SetOperand1(kPosTest);
      v.SetOperand2(0);
      v.SetOperand4(0);
      add(v);
      if (opcode == kOpIsAttr) {
        CTuple w = u;
        w.SetOpcode(kOpHasAttr);
        add(w);
      }
    }
    if (u.GetOperand0() == 0) {
      CTuple v = u;
      v.SetOpcode(kOpGroupNode);
      v.SetOperand1(kNodeWord);
      v.SetOperand2(0);
      v.SetOperand3(0);
      v.SetOperand4(0);
      add(v);
    }
  }
}

}  // namespace

void CTupleList::AddImpliedTests(const CTuple& tuple) {
  CTupleList result;
  result.Append(tuple);
  bool added = true;
  while (added) {
    added = false;
    for (uint32_t i = 0; i < result.GetCount(); ++i)
      AddDirectImplications(result.m_table->PeekAt(i), result, added);
  }
  *this = result;
}

bool CTupleList::IsSubsetOf(const CTupleList& other) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (!other.Contains(m_table->PeekAt(i)))
      return false;
  }
  return true;
}

bool CTupleList::Equals(const CTupleList& other) const {
  if (GetCount() != other.GetCount())
    return false;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (m_table->PeekAt(i) != other.m_table->PeekAt(i))
      return false;
  }
  return true;
}

uint32_t CTupleList::Hash() const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < GetCount(); ++i)
    sum += m_table->PeekAt(i).Hash();
  return sum;
}

void CTupleList::SetOptionalMarks(const CNodeIndexPath& position, uint8_t mark) {
  if (m_table == nullptr || !Detach())
    return;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    CTuple tuple = m_table->PeekAt(i);
    if (tuple.GetPosition().Equals(position) && tuple.GetOptionalMark() != mark) {
      tuple.SetOptionalMark(mark);
      m_table->SetAt(i, tuple);
    }
  }
}

bool CTupleList::FindOptional(CNodeIndexPath& position) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    const CTuple& tuple = m_table->PeekAt(i);
    if (tuple.GetOptionalMark() != 0) {
      position = tuple.GetPosition();
      return true;
    }
  }
  return false;
}

void CTupleList::RemovePosition(const CNodeIndexPath& position) {
  if (Detach())
    m_table->RemovePosition(position);
}

int32_t CTupleList::GetError() const {
  if (m_error != 0)
    return m_error;
  return m_table != nullptr ? m_table->m_error : 0;
}

void CTupleList::ClearError() {
  m_error = 0;
  if (m_table != nullptr)
    m_table->m_error = 0;
}

// ---------------------------------------------------------------------------
// CTupleSetTable

void CTupleSetTable::Clear() {
  m_lists.Clear();
}

CTupleSetTable* CTupleSetTable::Clone() const {
  CTupleSetTable* copy = NewObject<CTupleSetTable>();
  if (copy == nullptr)
    return nullptr;
  copy->m_lists = m_lists;
  if (copy->m_lists.GetError() != 0) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  return copy;
}

bool CTupleSetTable::Reserve(uint32_t n) {
  if (n > kMaxTupleSets) {
    ReportMessage("Too many tuple sets");
    m_error = kerr::kListTooLarge;
    m_lists.Clear();
    return false;
  }
  if (m_lists.Reserve(GrowthFor(n, m_lists.GetCapacity())))
    return true;
  m_error = kerr::kOutOfMemory;
  m_lists.ClearError();
  return false;
}

void CTupleSetTable::AddTupleSet(const CTupleList& list) {
  if (Reserve(GetCount() + 1))
    m_lists.Append(list);
}

void CTupleSetTable::SetAt(uint32_t i, const CTupleList& list) {
  if (i < GetCount())
    m_lists.ElementAt(i) = list;
  else if (i == GetCount())
    AddTupleSet(list);
}

// ---------------------------------------------------------------------------
// CTupleSetList

CTupleSetList::CTupleSetList(const CTupleSetList& other)
    : m_error(other.m_error), m_table(other.m_table) {
  ShareBody(m_table);
}

CTupleSetList& CTupleSetList::operator=(const CTupleSetList& other) {
  m_error = other.m_error;
  AssignBody(m_table, other.m_table);
  return *this;
}

CTupleSetList::CTupleSetList(CTupleSetList&& other) noexcept
    : m_error(other.m_error), m_table(other.m_table) {
  other.m_table = nullptr;
  other.m_error = 0;
}

CTupleSetList& CTupleSetList::operator=(CTupleSetList&& other) noexcept {
  if (this != &other) {
    Release();
    m_table = other.m_table;
    m_error = other.m_error;
    other.m_table = nullptr;
    other.m_error = 0;
  }
  return *this;
}

void CTupleSetList::Release() {
  DropBody(m_table);
}

bool CTupleSetList::Detach() {
  if (UnshareBody<CTupleSetTable>(m_table))
    return true;
  m_error = kerr::kOutOfMemory;
  return false;
}

CTupleList CTupleSetList::GetAt(uint32_t i) const {
  return m_table != nullptr ? m_table->GetAt(i) : CTupleList();
}

void CTupleSetList::Append(const CTupleList& list) {
  if (Detach())
    m_table->AddTupleSet(list);
}

void CTupleSetList::SetAt(uint32_t i, const CTupleList& list) {
  if (Detach())
    m_table->SetAt(i, list);
}

void CTupleSetList::AndTuple(const CTuple& tuple) {
  if (GetCount() == 0) {
    OrTuple(tuple);
    return;
  }
  if (!Detach())
    return;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    CTupleList list = m_table->GetAt(i);
    list.Append(tuple);
    m_table->SetAt(i, list);
  }
}

void CTupleSetList::OrTuple(const CTuple& tuple) {
  CTupleList list;
  list.Append(tuple);
  Append(list);
}

void CTupleSetList::AndSets(const CTupleSetList& other) {
  const CTupleSetList right(other);  // the other may be this list
  const uint32_t n = right.GetCount();
  if (n == 0)
    return;
  const uint32_t m = GetCount();
  if (m == 0) {
    OrSets(right);
    return;
  }
  const CTupleSetList left(*this);
  CTupleSetList product;
  if (!product.Detach()) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  for (uint32_t i = 0; i < m; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      CTupleList joined = left.GetAt(i);
      joined.AppendAll(right.GetAt(j));
      product.Append(joined);
    }
  }
  *this = product;
}

void CTupleSetList::OrSets(const CTupleSetList& other) {
  const CTupleSetList right(other);
  for (uint32_t i = 0; i < right.GetCount(); ++i)
    Append(right.GetAt(i));
}

bool CTupleSetList::Negate() {
  const uint32_t m = GetCount();
  if (m == 0)
    return true;
  const CTupleSetList alternatives(*this);
  // The number of choices, found without making any: a negation that
  // would give more is refused before its expansion starts.
  uint64_t choices = 1;
  uint32_t tuples = 0;
  for (uint32_t i = 0; i < m && choices != 0; ++i) {
    const uint32_t n = alternatives.GetAt(i).GetCount();
    choices *= n;
    tuples += n;
    if (choices > kMaxNegatedChoices) {
      ReportMessage("Negated condition too complex");
      Release();
      m_error = kerr::kListTooLarge;
      return false;
    }
  }
  CTupleSetList result;
  CGrowArray<uint32_t> counters;
  CGrowArray<CTuple> negated;  // alternative i's tuples from offset[i]
  CGrowArray<uint32_t> offset;
  if (!result.Detach() || !counters.SetSize(m) || !offset.SetSize(m) ||
      !negated.Reserve(tuples)) {
    Release();
    m_error = kerr::kOutOfMemory;
    return false;
  }
  for (uint32_t i = 0; i < m; ++i) {
    counters.ElementAt(i) = 0;
    offset.ElementAt(i) = negated.GetCount();
    const CTupleList& list = alternatives.GetAt(i);
    for (uint32_t k = 0; k < list.GetCount(); ++k) {
      CTuple tuple = list.GetAt(k);
      tuple.Negate();
      (void)negated.Append(tuple);
    }
  }
  // When no negated tuple repeats, every choice holds m different tuples
  // and no choice can hold another: the cover test is left out.
  bool repeats = false;
  for (uint32_t a = 0; a < negated.GetCount() && !repeats; ++a)
    for (uint32_t b = a + 1; b < negated.GetCount() && !repeats; ++b)
      repeats = negated.At(a) == negated.At(b);
  for (;;) {
    bool complete = false;
    for (uint32_t i = m; i-- > 0;) {
      if (counters.At(i) < alternatives.GetAt(i).GetCount())
        continue;
      counters.ElementAt(i) = 0;
      if (i == 0) {
        complete = true;
        break;
      }
      ++counters.ElementAt(i - 1);
    }
    if (complete)
      break;
    CTupleList choice;
    for (uint32_t i = 0; i < m; ++i) {
      const CTuple& tuple = negated.At(offset.At(i) + counters.At(i));
      if (repeats)
        choice.AddUnique(tuple);
      else
        choice.Append(tuple);
    }
    bool covered = false;
    for (uint32_t i = 0; repeats && i < result.GetCount() && !covered; ++i)
      covered = result.GetAt(i).IsSubsetOf(choice);
    if (choice.GetCount() != 0 && !covered)
      result.Append(choice);
    ++counters.ElementAt(m - 1);
  }
  *this = result;
  return GetError() == 0;
}

void CTupleSetList::SetOptionalMarks(const CNodeIndexPath& position, uint8_t mark) {
  if (m_table == nullptr || !Detach())
    return;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    CTupleList list = m_table->GetAt(i);
    list.SetOptionalMarks(position, mark);
    m_table->SetAt(i, list);
  }
}

bool CTupleSetList::FindOptional(CNodeIndexPath& position) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (m_table->GetAt(i).FindOptional(position))
      return true;
  }
  return false;
}

void CTupleSetList::RemovePosition(const CNodeIndexPath& position) {
  if (m_table == nullptr || !Detach())
    return;
  for (uint32_t i = 0; i < GetCount(); ++i) {
    CTupleList list = m_table->GetAt(i);
    list.RemovePosition(position);
    m_table->SetAt(i, list);
  }
}

int32_t CTupleSetList::GetError() const {
  if (m_error != 0)
    return m_error;
  return m_table != nullptr ? m_table->m_error : 0;
}

void CTupleSetList::ClearError() {
  m_error = 0;
  if (m_table != nullptr)
    m_table->m_error = 0;
}

// ---------------------------------------------------------------------------

bool TuplesExclude(const CTuple& a, const CTuple& b) {
  if (a.IsEmpty() || b.IsEmpty())
    return false;
  if (!a.GetPosition().Equals(b.GetPosition()) || a.GetOperand0() != b.GetOperand0())
    return false;
  if (TestsExclude(a, b))
    return true;
  CTupleList impliedA;
  impliedA.AddImpliedTests(a);
  CTupleList impliedB;
  impliedB.AddImpliedTests(b);
  for (uint32_t i = 0; i < impliedA.GetCount(); ++i) {
    const CTuple x = impliedA.GetAt(i);
    for (uint32_t j = 0; j < impliedB.GetCount(); ++j) {
      if (TestsExclude(x, impliedB.GetAt(j)))
        return true;
    }
  }
  return false;
}
