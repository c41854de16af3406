#include "engine/compiler/RuleCandidateSet.h"

#include <cstring>

#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"

namespace {

bool HoldsEqual(const CTupleList& tests, const CTuple& u) {
  return tests.Contains(u);
}

bool HoldsExcluding(const CTupleList& tests, const CTuple& u) {
  for (uint32_t i = 0; i < tests.GetCount(); ++i) {
    if (TuplesExclude(tests.GetAt(i), u))
      return true;
  }
  return false;
}

// The negated tests NotHasAttr, NotIsAttr and NotGroupNode to
// NotSynthEquals: the listing prefers to ask the positive form.
bool IsPreferredNegated(uint8_t opcode) {
  return opcode == kOpNotHasAttr || opcode == kOpNotIsAttr ||
         (opcode >= kOpNotGroupNode && opcode <= kOpNotSynthEquals);
}

}  // namespace

void CRuleCandidateSet::Fail() {
  m_error = kerr::kOutOfMemory;
  m_candidates.Clear();
  m_candidates.ClearError();
}

void CRuleCandidateSet::AddCandidate(const CTupleList& alternative, uint32_t rule) {
  CTupleList implied;
  for (uint32_t i = 0; i < alternative.GetCount(); ++i) {
    CTupleList one;
    one.AddImpliedTests(alternative.GetAt(i));
    for (uint32_t j = 0; j < one.GetCount(); ++j)
      implied.AddUnique(one.GetAt(j));
  }
  CRuleCandidate candidate;
  candidate.tests = alternative;
  candidate.tests.AppendAll(implied);
  candidate.rule = rule;
  if (candidate.tests.GetError() != 0 || implied.GetError() != 0 || !m_candidates.Append(candidate))
    Fail();
}

void CRuleCandidateSet::RemoveAt(uint32_t i) {
  if (i < GetCount())
    m_candidates.RemoveAt(i);
}

bool CRuleCandidateSet::IsFirstComplete() const {
  return m_error == 0 && GetCount() != 0 && GetAt(0).tests.GetCount() == 0;
}

bool CRuleCandidateSet::ChooseBestTest(CTuple& test) const {
  if (m_error != 0 || GetCount() == 0)
    return false;
  CTupleList distinct;
  for (uint32_t c = 0; c < GetCount(); ++c) {
    const CTupleList& tests = GetAt(c).tests;
    if (tests.GetCount() == 0)
      break;
    for (uint32_t i = 0; i < tests.GetCount(); ++i)
      distinct.AddUnique(tests.GetAt(i));
  }
  CTuple best;
  uint32_t bestScore = 0;
  for (uint32_t i = 0; i < distinct.GetCount(); ++i) {
    const CTuple u = distinct.GetAt(i);
    CTuple v = u;
    v.Negate();
    const bool negated = IsPreferredNegated(u.GetOpcode());
    const uint32_t weightU = negated ? 3 : 1;
    const uint32_t weightV = negated ? 1 : 3;
    uint32_t score = 0;
    for (uint32_t c = 0; c < GetCount(); ++c) {
      const CTupleList& tests = GetAt(c).tests;
      if (HoldsEqual(tests, u))
        score += weightU;
      if (HoldsExcluding(tests, u))
        score += weightU;
      if (HoldsEqual(tests, v))
        score += weightV;
      if (HoldsExcluding(tests, v))
        score += weightV;
    }
    if (best.IsEmpty() || score > bestScore) {
      best = u;
      bestScore = score;
    }
  }
  test = best;
  return best.GetOpcode() != 0;
}

void CRuleCandidateSet::ApplyTest(const CTuple& test) {
  CTupleList implied;
  implied.AddImpliedTests(test);
  for (uint32_t c = 0; c < GetCount();) {
    const CTupleList& tests = GetAt(c).tests;
    if (HoldsExcluding(tests, test)) {
      m_candidates.RemoveAt(c);
      continue;
    }
    CTupleList kept;
    for (uint32_t i = 0; i < tests.GetCount(); ++i) {
      const CTuple t = tests.GetAt(i);
      if (!implied.Contains(t))
        kept.Append(t);
    }
    if (kept.GetError() != 0) {
      Fail();
      return;
    }
    m_candidates.ElementAt(c).tests = kept;
    ++c;
  }
}

CPoolString CRuleCandidateSet::ToText() const {
  CPoolString text("{");
  for (uint32_t c = 0; c < GetCount(); ++c) {
    if (c != 0 && GetAt(c).rule == GetAt(c - 1).rule)
      continue;
    if (c != 0)
      text.Append(CPoolString(", "));
    text.Append(CPoolString::FromULong(GetAt(c).rule));
  }
  text.AppendChar('}');
  return text;
}

uint32_t CRuleCandidateSet::Hash() const {
  if (GetCount() == 0)
    return 0;
  uint32_t h = GetCount() * 2039u;
  for (uint32_t c = 0; c < GetCount(); ++c)
    h += GetAt(c).Hash();
  return h;
}

bool CRuleCandidateSet::Equals(const CRuleCandidateSet& other) const {
  if (GetCount() != other.GetCount())
    return false;
  for (uint32_t c = 0; c < GetCount(); ++c) {
    if (!GetAt(c).Equals(other.GetAt(c)))
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// CCandidateSetMemo

CCandidateSetMemo::CCandidateSetMemo() {
  m_buckets = static_cast<SNode**>(EngineAllocBytes(kBucketCount * sizeof(SNode*)));
  if (m_buckets == nullptr)
    m_error = kerr::kOutOfMemory;
  else
    std::memset(m_buckets, 0, kBucketCount * sizeof(SNode*));
}

CCandidateSetMemo::~CCandidateSetMemo() {
  Clear();
  EngineFreeBytes(m_buckets);
}

void CCandidateSetMemo::Insert(const CRuleCandidateSet& set, uint32_t label) {
  if (m_buckets == nullptr)
    return;
  SNode* node = NewObject<SNode>();
  if (node == nullptr)
    return;
  node->set = set;
  node->label = label;
  SNode*& head = m_buckets[set.Hash() % kBucketCount];
  node->next = head;
  head = node;
}

uint32_t CCandidateSetMemo::Find(const CRuleCandidateSet& set) const {
  if (m_buckets == nullptr)
    return 0;
  for (const SNode* node = m_buckets[set.Hash() % kBucketCount]; node != nullptr;
       node = node->next) {
    if (node->set.Equals(set))
      return node->label;
  }
  return 0;
}

void CCandidateSetMemo::Clear() {
  if (m_buckets == nullptr)
    return;
  for (uint32_t b = 0; b < kBucketCount; ++b) {
    SNode* node = m_buckets[b];
    while (node != nullptr) {
      SNode* next = node->next;
      DeleteObject(node);
      node = next;
    }
    m_buckets[b] = nullptr;
  }
}
