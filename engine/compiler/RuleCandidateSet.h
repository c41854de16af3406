// The pattern alternatives still in the race while the listing generator
// builds its decision tree, and the memo that lets equal races share code.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/compiler/TupleList.h"

// One pattern alternative of one rule: the tests not yet decided.
struct CRuleCandidate {
  CTupleList tests;
  uint32_t rule = 65535;

  // Tests' hash plus the rule index.
  uint32_t Hash() const { return tests.Hash() + rule; }
  bool Equals(const CRuleCandidate& other) const {
    return rule == other.rule && tests.Equals(other.tests);
  }
};

class CRuleCandidateSet {
public:
  CRuleCandidateSet() = default;
  CRuleCandidateSet(const CRuleCandidateSet& other) = default;
  CRuleCandidateSet& operator=(const CRuleCandidateSet& other) = default;

  // A candidate of the alternative's tests followed by every test that one
  // of them implies (without repeats among the implied ones).
  void AddCandidate(const CTupleList& alternative, uint32_t rule);
  // Later candidates move up.
  void RemoveAt(uint32_t i);
  void RemoveFirst() { RemoveAt(0); }
  uint32_t GetCount() const { return m_candidates.GetCount(); }
  // A shared default candidate (no tests, rule 65535) past the end.
  const CRuleCandidate& GetAt(uint32_t i) const { return m_candidates.At(i); }
  // Sound, not empty, and its first candidate has no tests left.
  bool IsFirstComplete() const;
  // The test that splits the race best: each distinct test u of the
  // candidates before the first complete one scores, over all candidates,
  // its weight for a candidate holding u and for one holding a test that
  // excludes u, and the same for its opposite v. A negated test weighs 3
  // and its opposite 1, any other test 1 and its opposite 3. The first
  // highest score wins; false when there is none.
  bool ChooseBestTest(CTuple& test) const;
  // The race once the test is known to hold: candidates with a test that
  // excludes it go, the others lose the test and what it implies.
  void ApplyTest(const CTuple& test);
  // "{0, 2, 5}": the rules in order, a rule repeated next to itself once.
  CPoolString ToText() const;
  // 0 when empty, else count * 2039 plus the candidates' hashes.
  uint32_t Hash() const;
  bool Equals(const CRuleCandidateSet& other) const;

  int32_t GetError() const { return m_error; }

private:
  void Fail();

  int32_t m_error = 0;
  CGrowArray<CRuleCandidate> m_candidates;
};

// Candidate sets already compiled in a block, by the label number of their
// code. Label numbers start at 100, so 0 names none.
class CCandidateSetMemo {
public:
  static constexpr uint32_t kBucketCount = 5003;

  CCandidateSetMemo();
  CCandidateSetMemo(const CCandidateSetMemo&) = delete;
  CCandidateSetMemo& operator=(const CCandidateSetMemo&) = delete;
  ~CCandidateSetMemo();

  void Insert(const CRuleCandidateSet& set, uint32_t label);
  // 0 when absent.
  uint32_t Find(const CRuleCandidateSet& set) const;
  void Clear();

  int32_t GetError() const { return m_error; }

private:
  struct SNode : CEngineObject {
    SNode* next = nullptr;
    CRuleCandidateSet set;
    uint32_t label = 0;
  };

  int32_t m_error = 0;
  SNode** m_buckets = nullptr;
};
