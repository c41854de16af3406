// Pronoun antecedents: the nodes that the rules recorded as possible
// antecedents, by agreement key {person, number, gender, humanness}, kept
// from one sentence to the next.
//
// A table has one slot per fully specified key (3 x 2 x 3 x 2 = 36), each
// with the stamp of the write that filled it; a key component that is 0 or
// unknown stands for its whole range, so one write may fill several slots
// and a look-up chooses among several, the most recent winning.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/TreeNode.h"

// Agreement values of the rule language.
inline constexpr int32_t kFirstPerson = 1047;
inline constexpr int32_t kSecondPerson = 1048;
inline constexpr int32_t kThirdPerson = 1049;
inline constexpr int32_t kNumSingular = 1015;
inline constexpr int32_t kNumPlural = 1016;
inline constexpr int32_t kGenFeminine = 1042;
inline constexpr int32_t kGenMasculine = 1043;
inline constexpr int32_t kGenNeuter = 1044;
inline constexpr int32_t kHuman = 1070;
inline constexpr int32_t kNonHuman = 1071;
inline constexpr int32_t kCaseNominative = 1034;
inline constexpr int32_t kCaseAccusative = 1035;
inline constexpr int32_t kCaseObjOfPrep = 1041;

class CAgreementKey {
public:
  CAgreementKey() = default;
  CAgreementKey(int32_t person, int32_t number, int32_t gender, int32_t humanness)
      : m_person(person), m_number(number), m_gender(gender), m_humanness(humanness) {}
  CAgreementKey(const CAgreementKey& other) { CopyFrom(other); }
  CAgreementKey& operator=(const CAgreementKey& other) {
    const CAgreementKey copy(other.m_person, other.m_number, other.m_gender, other.m_humanness);
    CopyFrom(copy);
    return *this;
  }

  void Clear() { m_person = m_number = m_gender = m_humanness = 0; }
  void CopyFrom(const CAgreementKey& other) {
    m_person = other.m_person;
    m_number = other.m_number;
    m_gender = other.m_gender;
    m_humanness = other.m_humanness;
  }

  int32_t m_person = 0;
  int32_t m_number = 0;
  int32_t m_gender = 0;
  int32_t m_humanness = 0;
};

// Index of each key component (person 0-2, number 0-1, gender 0-2,
// humanness 0-1).
struct SKeyIndexes {
  uint32_t person;
  uint32_t number;
  uint32_t gender;
  uint32_t humanness;
};

class CAntecedentTable : public CEngineObject {
public:
  static constexpr uint32_t kSlotCount = 36;

  CAntecedentTable() = default;
  CAntecedentTable(const CAntecedentTable&) = delete;
  CAntecedentTable& operator=(const CAntecedentTable&) = delete;

  static SKeyIndexes LowBounds(const CAgreementKey& key);
  static SKeyIndexes HighBounds(const CAgreementKey& key);
  static uint32_t SlotOf(const SKeyIndexes& indexes);

  // Some slot inside the key's ranges holds a node.
  bool HasAntecedent(const CAgreementKey& key) const;
  // The node of the most recently written slot inside the key's ranges
  // (the first in slot order on equal stamps); its stamp, 0 when none.
  CNodeRef Find(const CAgreementKey& key, uint32_t* stamp = nullptr) const;
  // Find for each set flag's person and number; a later answer replaces
  // the current one when its stamp is not lower.
  CNodeRef FindFor(bool firstSingular, bool firstPlural, bool secondSingular, bool secondPlural,
                   bool thirdSingular, bool thirdPlural) const;
  // Raises the counter and writes the node with it into every slot of the
  // key's ranges.
  void Set(const CAgreementKey& key, const CNodeRef& node);
  // Same slots (nodes shared), stamps, counter and error word; null when
  // memory fails. The clone's reference count is the caller's to set.
  CAntecedentTable* Clone() const;
  // Fields: the counter, then per slot the node's words kept as a string
  // node (an empty field for an empty slot) and the stamp.
  CPoolString ToText() const;
  void FromText(const CPoolString& text);

  // Slot i; an empty handle past the last.
  CNodeRef GetSlot(uint32_t i) const { return i < kSlotCount ? m_slots[i] : CNodeRef(); }
  uint32_t GetStamp(uint32_t i) const { return i < kSlotCount ? m_stamps[i] : 0; }
  uint32_t GetCounter() const { return m_counter; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

private:
  int32_t m_error = 0;
  CNodeRef m_slots[kSlotCount];
  uint32_t m_stamps[kSlotCount] = {};
  uint32_t m_counter = 0;
};

// Copy-on-write handle of an antecedent table.
class CAntecedentTableRef {
public:
  CAntecedentTableRef() = default;
  CAntecedentTableRef(const CAntecedentTableRef& other);
  CAntecedentTableRef& operator=(const CAntecedentTableRef& other);
  ~CAntecedentTableRef() { Release(); }

  void Release();
  // Creates the table when absent, clones it when shared; on memory
  // failure error 3000 and no table.
  void Detach();
  bool IsNull() const { return m_table == nullptr; }
  const CAntecedentTable* GetTable() const { return m_table; }

  bool HasAntecedent(const CAgreementKey& key) const;
  CNodeRef Find(const CAgreementKey& key, uint32_t* stamp = nullptr) const;
  CNodeRef FindFor(bool firstSingular, bool firstPlural, bool secondSingular, bool secondPlural,
                   bool thirdSingular, bool thirdPlural) const;
  void Set(const CAgreementKey& key, const CNodeRef& node);
  // Empty without table.
  CPoolString ToText() const;
  // Releases the table; a non-empty text makes a new one and reads it.
  void FromText(const CPoolString& text);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CAntecedentTable* m_table = nullptr;
};

// The English personal pronouns that fit the key, joined by "/": object
// forms for the accusative and after a preposition, subject forms
// otherwise; empty when none fits.
CPoolString EnglishPronounForm(const CAgreementKey& key, int32_t grammaticalCase);
