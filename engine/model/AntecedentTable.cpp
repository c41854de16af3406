#include "engine/model/AntecedentTable.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FieldCursor.h"
#include "engine/model/CountedBody.h"
#include "engine/model/StringNode.h"

namespace {

// One component of a key: the codes that name each index; a value that is
// none of them stands for the whole range.
struct SComponent {
  int32_t codes[3];
  uint32_t count;
};

constexpr SComponent kPersons = {{kFirstPerson, kSecondPerson, kThirdPerson}, 3};
constexpr SComponent kNumbers = {{kNumSingular, kNumPlural, 0}, 2};
constexpr SComponent kGenders = {{kGenMasculine, kGenFeminine, kGenNeuter}, 3};
constexpr SComponent kHumanness = {{kHuman, kNonHuman, 0}, 2};

static_assert(kPersons.count * kNumbers.count * kGenders.count * kHumanness.count ==
              CAntecedentTable::kSlotCount);

void Bounds(const SComponent& component, int32_t value, uint32_t& low, uint32_t& high) {
  for (uint32_t i = 0; i < component.count; ++i) {
    if (component.codes[i] == value) {
      low = high = i;
      return;
    }
  }
  low = 0;
  high = component.count - 1;
}

void KeyBounds(const CAgreementKey& key, SKeyIndexes& low, SKeyIndexes& high) {
  Bounds(kPersons, key.m_person, low.person, high.person);
  Bounds(kNumbers, key.m_number, low.number, high.number);
  Bounds(kGenders, key.m_gender, low.gender, high.gender);
  Bounds(kHumanness, key.m_humanness, low.humanness, high.humanness);
}

// Calls visit(slot) for every slot inside the key's ranges, in slot order.
template <typename Visit>
void ForEachSlot(const CAgreementKey& key, Visit visit) {
  SKeyIndexes low{};
  SKeyIndexes high{};
  KeyBounds(key, low, high);
  for (uint32_t p = low.person; p <= high.person; ++p)
    for (uint32_t n = low.number; n <= high.number; ++n)
      for (uint32_t g = low.gender; g <= high.gender; ++g)
        for (uint32_t h = low.humanness; h <= high.humanness; ++h)
          visit(CAntecedentTable::SlotOf(SKeyIndexes{p, n, g, h}));
}

// The English personal pronouns: a 0 in a row is part of the row.
struct SPronounRow {
  int32_t person;
  int32_t number;
  int32_t gender;
  int32_t humanness;
  const char* subject;
  const char* object;
};

constexpr SPronounRow kEnglishPronouns[] = {
    {kFirstPerson, kNumSingular, 0, 0, "I", "me"},
    {kFirstPerson, kNumPlural, 0, 0, "we", "us"},
    {kSecondPerson, 0, 0, 0, "you", "you"},
    {kThirdPerson, kNumSingular, kGenMasculine, kHuman, "he", "him"},
    {kThirdPerson, kNumSingular, kGenFeminine, kHuman, "she", "her"},
    {kThirdPerson, kNumSingular, 0, kNonHuman, "it", "it"},
    {kThirdPerson, kNumPlural, 0, 0, "they", "them"},
};

bool ComponentFits(int32_t keyValue, int32_t rowValue) {
  return keyValue == 0 || keyValue == rowValue;
}

}  // namespace

// ---------------------------------------------------------------------------
// CAntecedentTable

SKeyIndexes CAntecedentTable::LowBounds(const CAgreementKey& key) {
  SKeyIndexes low{};
  SKeyIndexes high{};
  KeyBounds(key, low, high);
  return low;
}

SKeyIndexes CAntecedentTable::HighBounds(const CAgreementKey& key) {
  SKeyIndexes low{};
  SKeyIndexes high{};
  KeyBounds(key, low, high);
  return high;
}

uint32_t CAntecedentTable::SlotOf(const SKeyIndexes& indexes) {
  return ((indexes.person * kNumbers.count + indexes.number) * kGenders.count + indexes.gender) *
             kHumanness.count +
         indexes.humanness;
}

bool CAntecedentTable::HasAntecedent(const CAgreementKey& key) const {
  bool found = false;
  ForEachSlot(key, [&](uint32_t slot) { found = found || !m_slots[slot].IsEmpty(); });
  return found;
}

CNodeRef CAntecedentTable::Find(const CAgreementKey& key, uint32_t* stamp) const {
  int32_t best = -1;
  ForEachSlot(key, [&](uint32_t slot) {
    if (m_slots[slot].IsEmpty())
      return;
    if (best < 0 || m_stamps[slot] > m_stamps[best])
      best = static_cast<int32_t>(slot);
  });
  if (stamp != nullptr)
    *stamp = best < 0 ? 0 : m_stamps[best];
  return best < 0 ? CNodeRef() : m_slots[best];
}

CNodeRef CAntecedentTable::FindFor(bool firstSingular, bool firstPlural, bool secondSingular,
                                   bool secondPlural, bool thirdSingular, bool thirdPlural) const {
  struct SFlag {
    bool set;
    int32_t person;
    int32_t number;
  };
  const SFlag flags[] = {
      {firstSingular, kFirstPerson, kNumSingular},   {firstPlural, kFirstPerson, kNumPlural},
      {secondSingular, kSecondPerson, kNumSingular}, {secondPlural, kSecondPerson, kNumPlural},
      {thirdSingular, kThirdPerson, kNumSingular},   {thirdPlural, kThirdPerson, kNumPlural},
  };
  CNodeRef answer;
  uint32_t answerStamp = 0;
  bool any = false;
  for (const SFlag& flag : flags) {
    if (!flag.set)
      continue;
    uint32_t stamp = 0;
    CNodeRef node = Find(CAgreementKey(flag.person, flag.number, 0, 0), &stamp);
    if (!any || stamp >= answerStamp) {
      answer = node;
      answerStamp = stamp;
      any = true;
    }
  }
  return answer;
}

void CAntecedentTable::Set(const CAgreementKey& key, const CNodeRef& node) {
  ++m_counter;
  const CNodeRef keep(node);
  ForEachSlot(key, [&](uint32_t slot) {
    m_slots[slot] = keep;
    m_stamps[slot] = m_counter;
  });
}

CAntecedentTable* CAntecedentTable::Clone() const {
  CAntecedentTable* copy = NewObject<CAntecedentTable>();
  if (copy == nullptr)
    return nullptr;
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    copy->m_slots[i] = m_slots[i];
    copy->m_stamps[i] = m_stamps[i];
  }
  copy->m_counter = m_counter;
  copy->SetError(m_error);
  return copy;
}

CPoolString CAntecedentTable::ToText() const {
  CPoolString text;
  text.AppendField(CPoolString::FromULong(m_counter));
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    // A node read back from text is a string node already: written as it
    // is, it keeps its words for the next round.
    CPoolString node;
    if (m_slots[i].GetType() == kNodeString)
      node = m_slots[i].ToFieldText();
    else if (!m_slots[i].IsEmpty())
      node = NewStringNodeFromTree(m_slots[i]).ToFieldText();
    text.AppendField(node);
    text.AppendField(CPoolString::FromULong(m_stamps[i]));
  }
  return text;
}

void CAntecedentTable::FromText(const CPoolString& text) {
  CFieldCursor rest(text);
  m_counter = static_cast<uint32_t>(ParseDecimal(rest.TakeField().GetText()));
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    const CPoolString node = rest.TakeField();
    m_slots[i].Release();
    if (!node.IsEmpty())
      NewNodeFromFieldText(m_slots[i], node);
    m_stamps[i] = static_cast<uint32_t>(ParseDecimal(rest.TakeField().GetText()));
  }
}

// ---------------------------------------------------------------------------
// CAntecedentTableRef

CAntecedentTableRef::CAntecedentTableRef(const CAntecedentTableRef& other)
    : m_error(other.m_error), m_table(other.m_table) {
  ShareBody(m_table);
}

CAntecedentTableRef& CAntecedentTableRef::operator=(const CAntecedentTableRef& other) {
  m_error = other.m_error;
  AssignBody(m_table, other.m_table);
  return *this;
}

void CAntecedentTableRef::Release() {
  DropBody(m_table);
}

void CAntecedentTableRef::Detach() {
  if (!UnshareBody<CAntecedentTable>(m_table))
    m_error = kerr::kOutOfMemory;
}

bool CAntecedentTableRef::HasAntecedent(const CAgreementKey& key) const {
  return m_table != nullptr && m_table->HasAntecedent(key);
}

CNodeRef CAntecedentTableRef::Find(const CAgreementKey& key, uint32_t* stamp) const {
  if (m_table == nullptr) {
    if (stamp != nullptr)
      *stamp = 0;
    return CNodeRef();
  }
  return m_table->Find(key, stamp);
}

CNodeRef CAntecedentTableRef::FindFor(bool firstSingular, bool firstPlural, bool secondSingular,
                                      bool secondPlural, bool thirdSingular,
                                      bool thirdPlural) const {
  if (m_table == nullptr)
    return CNodeRef();
  return m_table->FindFor(firstSingular, firstPlural, secondSingular, secondPlural, thirdSingular,
                          thirdPlural);
}

void CAntecedentTableRef::Set(const CAgreementKey& key, const CNodeRef& node) {
  Detach();
  if (m_table != nullptr)
    m_table->Set(key, node);
}

CPoolString CAntecedentTableRef::ToText() const {
  return m_table != nullptr ? m_table->ToText() : CPoolString();
}

void CAntecedentTableRef::FromText(const CPoolString& text) {
  Release();
  if (text.IsEmpty())
    return;
  Detach();
  if (m_table != nullptr)
    m_table->FromText(text);
}

// ---------------------------------------------------------------------------

CPoolString EnglishPronounForm(const CAgreementKey& key, int32_t grammaticalCase) {
  const bool object = grammaticalCase == kCaseAccusative || grammaticalCase == kCaseObjOfPrep;
  CPoolString text;
  for (const SPronounRow& row : kEnglishPronouns) {
    if (row.person != key.m_person || !ComponentFits(key.m_number, row.number) ||
        !ComponentFits(key.m_gender, row.gender) || !ComponentFits(key.m_humanness, row.humanness))
      continue;
    if (!text.IsEmpty())
      text.AppendChar('/');
    text.Append(CPoolString(object ? row.object : row.subject));
  }
  return text;
}
