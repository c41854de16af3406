#include "engine/markup/QsxStyleSheet.h"

#include "engine/markup/MarkupBlock.h"
#include "engine/markup/MarkupErrors.h"

// --- Entries ---

CQsxStyleEntry::CQsxStyleEntry(const CQsxStyleEntry& other) : m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->m_refCount;
}

CQsxStyleEntry& CQsxStyleEntry::operator=(const CQsxStyleEntry& other) {
  if (m_body == other.m_body)
    return *this;
  CQsxStyleEntryBody* body = other.m_body;
  if (body != nullptr)
    ++body->m_refCount;
  Release();
  m_body = body;
  return *this;
}

void CQsxStyleEntry::Release() {
  CQsxStyleEntryBody* body = m_body;
  m_body = nullptr;
  if (body != nullptr && --body->m_refCount == 0)
    DeleteObject(body);
}

bool CQsxStyleEntry::PrepareBody() {
  if (m_body != nullptr && m_body->m_refCount < 2)
    return true;
  CQsxStyleEntryBody* own = NewObject<CQsxStyleEntryBody>();
  if (own == nullptr)
    return false;
  if (m_body != nullptr) {
    own->m_number = m_body->m_number;
    own->m_codes = m_body->m_codes;
    own->m_name = m_body->m_name;
    own->m_basedOn = m_body->m_basedOn;
    own->m_kind = m_body->m_kind;
    own->m_primary = m_body->m_primary;
  }
  Release();
  own->m_refCount = 1;
  m_body = own;
  return true;
}

void CQsxStyleEntry::Set(uint16_t number, uint16_t kind, uint16_t basedOn, const CPoolString& name,
                         const CQsxCodeSet& codes, bool primary) {
  if (m_body != nullptr && m_body->m_refCount > 1)
    Release();
  if (!PrepareBody())
    return;
  m_body->m_number = number;
  m_body->m_kind = kind;
  m_body->m_basedOn = basedOn;
  m_body->m_name = name;
  m_body->m_codes = codes;
  m_body->m_primary = primary;
}

void CQsxStyleEntry::SetBasedOn(uint16_t basedOn) {
  if (PrepareBody())
    m_body->m_basedOn = basedOn;
}

CPoolString CQsxStyleEntry::ToText() const {
  CQsxCode head("de0", CQsxParam(kQsxNumber, GetNumber()), CQsxParam(kQsxNumber, GetBasedOn()),
                CQsxParam(kQsxNumber, GetKind()), CQsxParam(kQsxString, GetName()),
                CQsxParam(kQsxLogical, IsPrimary() ? 1 : 0));
  return head.ToText() + GetCodes().ToText() + "<df0>";
}

// --- The sheet ---

namespace {
// Sheets of fewer entries look numbers up by walking the entries.
constexpr uint16_t kNumberIndexFrom = 16;
constexpr uint32_t kNumberSlots = 65536;
}  // namespace

void CQsxStyleSheet::FreeArrays() {
  EngineFreeBytes(m_numberIndex);
  m_numberIndex = nullptr;
  m_indexSlots = 0;
  NewGeneration();
  FreeMarkupBlock(m_entries, m_capacity);
  FreeMarkupBlock(m_resolved, m_capacity);
  EngineFreeBytes(m_pending);
  m_entries = nullptr;
  m_resolved = nullptr;
  m_pending = nullptr;
  m_capacity = 0;
  m_count = 0;
}

void CQsxStyleSheet::Clear() {
  FreeArrays();
  m_nextNumber = kQsxFirstStyle;
}

void CQsxStyleSheet::Grow(uint32_t size) {
  if (size <= m_capacity)
    return;
  // Five beyond the size, or half as many again as held, so that a sheet
  // read entry by entry grows in linear time.
  uint32_t extra = m_capacity / 2u > 5u ? m_capacity / 2u : 5u;
  uint32_t capacity = size + extra;
  if (capacity > 0xFFFF && size <= 0xFFFF)
    capacity = 0xFFFF;
  CQsxStyleEntry* entries = nullptr;
  CQsxCodeSet* resolved = nullptr;
  uint16_t* pending = nullptr;
  if (capacity <= 0xFFFF) {
    entries = NewMarkupBlock<CQsxStyleEntry>(capacity);
    resolved = NewMarkupBlock<CQsxCodeSet>(capacity);
    pending = static_cast<uint16_t*>(EngineAllocBytes(sizeof(uint16_t) * capacity));
  }
  if (entries == nullptr || resolved == nullptr || pending == nullptr) {
    FreeMarkupBlock(entries, capacity);
    FreeMarkupBlock(resolved, capacity);
    EngineFreeBytes(pending);
    Clear();
    m_error = kmarkup::kMarkupNoMemory;
    return;
  }
  for (uint32_t i = 0; i < capacity; ++i)
    pending[i] = i < m_count ? m_pending[i] : kQsxNoKind;
  for (uint16_t i = 0; i < m_capacity; ++i) {
    entries[i] = m_entries[i];
    resolved[i] = m_resolved[i];
  }
  uint16_t count = m_count;
  FreeArrays();
  m_entries = entries;
  m_resolved = resolved;
  m_pending = pending;
  m_capacity = static_cast<uint16_t>(capacity);
  m_count = count;
}

CQsxStyleEntry CQsxStyleSheet::GetEntryAt(int16_t position) const {
  if (m_entries == nullptr || m_error != 0 || position < 0 || position >= m_count)
    return CQsxStyleEntry();
  return m_entries[position];
}

uint16_t CQsxStyleSheet::FindIndex(uint16_t number) const {
  if (m_entries == nullptr)
    return kQsxNoStyle;
  if (m_numberIndex == nullptr && m_count >= kNumberIndexFrom) {
    // As many slots as the highest number needs, and twice as many as the
    // table had before, so that a sheet of rising numbers rebuilds it
    // seldom.
    uint32_t slots = 2 * m_indexSlots;
    for (uint16_t i = 0; i < m_count; ++i)
      if (m_entries[i].GetNumber() + 1u > slots)
        slots = m_entries[i].GetNumber() + 1u;
    if (slots > kNumberSlots)
      slots = kNumberSlots;
    m_numberIndex = static_cast<uint16_t*>(EngineAllocBytes(sizeof(uint16_t) * slots));
    if (m_numberIndex != nullptr) {
      m_indexSlots = slots;
      for (uint32_t i = 0; i < slots; ++i)
        m_numberIndex[i] = kQsxNoStyle;
      for (uint16_t i = m_count; i > 0; --i)
        m_numberIndex[m_entries[i - 1].GetNumber()] = static_cast<uint16_t>(i - 1);
    }
  }
  if (m_numberIndex != nullptr)
    return number < m_indexSlots ? m_numberIndex[number] : kQsxNoStyle;
  for (uint16_t i = 0; i < m_count; ++i)
    if (m_entries[i].GetNumber() == number)
      return i;
  return kQsxNoStyle;
}

void CQsxStyleSheet::IndexNumber(uint16_t number, uint16_t position) {
  if (m_numberIndex == nullptr)
    return;
  if (number >= m_indexSlots) {
    // Built again, larger, when next needed.
    EngineFreeBytes(m_numberIndex);
    m_numberIndex = nullptr;
    return;
  }
  if (m_numberIndex[number] == kQsxNoStyle)
    m_numberIndex[number] = position;
}

CQsxCodeSet CQsxStyleSheet::GetStyleCodes(uint16_t number) const {
  uint16_t i = FindIndex(number);
  return i != kQsxNoStyle ? m_entries[i].GetCodes() : CQsxCodeSet();
}

CPoolString CQsxStyleSheet::GetStyleName(uint16_t number) const {
  uint16_t i = FindIndex(number);
  return i != kQsxNoStyle ? m_entries[i].GetName() : CPoolString();
}

uint16_t CQsxStyleSheet::GetBasedOn(uint16_t number) const {
  uint16_t i = FindIndex(number);
  return i != kQsxNoStyle ? m_entries[i].GetBasedOn() : 0;
}

uint16_t CQsxStyleSheet::GetStyleKind(uint16_t number) const {
  uint16_t i = FindIndex(number);
  return i != kQsxNoStyle ? m_entries[i].GetKind() : 0;
}

CQsxCodeSet CQsxStyleSheet::FindCodesByName(const CPoolString& name) const {
  for (uint16_t i = 0; i < m_count && m_entries != nullptr; ++i)
    if (m_entries[i].GetName().Compare(name, kCompareExact) == kCompareEqual)
      return m_entries[i].GetCodes();
  return CQsxCodeSet();
}

CQsxCodeSet CQsxStyleSheet::ResolveStyle(uint16_t number, bool mergeMode) {
  if (m_entries == nullptr || m_resolved == nullptr)
    return CQsxCodeSet();
  uint16_t index = FindIndex(number);
  if (index == kQsxNoStyle)
    return CQsxCodeSet();
  if (!m_resolved[index].IsEmpty())
    return m_resolved[index];
  CQsxCodeSet accumulated;
  if (!EnsureCache())
    accumulated = ResolveUncached(index, mergeMode);
  else
    accumulated = mergeMode ? ResolveMerged(index) : ResolveChain(index);
  if (accumulated.IsEmpty())
    return CQsxCodeSet();
  m_resolved[index] = accumulated;
  return accumulated;
}

bool CQsxStyleSheet::EnsureCache() {
  if (m_cacheCapacity == m_capacity && m_chains != nullptr)
    return true;
  FreeCache();
  if (m_capacity == 0)
    return false;
  m_chains = NewMarkupBlock<CQsxCodeSet>(m_capacity);
  m_chainGenerations = static_cast<uint32_t*>(EngineAllocBytes(sizeof(uint32_t) * m_capacity));
  m_visits = static_cast<uint32_t*>(EngineAllocBytes(sizeof(uint32_t) * m_capacity));
  m_path = static_cast<uint16_t*>(EngineAllocBytes(sizeof(uint16_t) * m_capacity));
  if (m_chains == nullptr || m_chainGenerations == nullptr || m_visits == nullptr ||
      m_path == nullptr) {
    m_cacheCapacity = m_capacity;
    FreeCache();
    return false;
  }
  m_cacheCapacity = m_capacity;
  for (uint16_t i = 0; i < m_capacity; ++i) {
    m_chainGenerations[i] = 0;
    m_visits[i] = 0;
  }
  m_visit = 0;
  return true;
}

void CQsxStyleSheet::FreeCache() {
  FreeMarkupBlock(m_chains, m_cacheCapacity);
  EngineFreeBytes(m_chainGenerations);
  EngineFreeBytes(m_visits);
  EngineFreeBytes(m_path);
  m_chains = nullptr;
  m_chainGenerations = nullptr;
  m_visits = nullptr;
  m_path = nullptr;
  m_cacheCapacity = 0;
}

uint32_t CQsxStyleSheet::NewVisit() {
  if (++m_visit == 0) {
    for (uint16_t i = 0; i < m_cacheCapacity; ++i)
      m_visits[i] = 0;
    m_visit = 1;
  }
  return m_visit;
}

CQsxCodeSet CQsxStyleSheet::ResolveChain(uint16_t index) {
  if (m_chainGenerations[index] == m_generation)
    return m_chains[index];
  // The chain from the style to the first entry that ends it: one based on
  // itself or on a missing number, one already walked (a loop), or one whose
  // chain is known.
  const uint32_t visit = NewVisit();
  uint16_t length = 0;
  int32_t loopStart = -1;
  CQsxCodeSet tail;
  for (uint16_t at = index;;) {
    if (length > 0 && m_chainGenerations[at] == m_generation) {
      tail = m_chains[at];
      break;
    }
    if (m_visits[at] == visit) {
      for (uint16_t k = 0; k < length; ++k)
        if (m_path[k] == at)
          loopStart = k;
      break;
    }
    m_visits[at] = visit;
    m_path[length++] = at;
    const CQsxStyleEntry& entry = m_entries[at];
    if (entry.GetBasedOn() == entry.GetNumber())
      break;
    uint16_t base = FindIndex(entry.GetBasedOn());
    if (base == kQsxNoStyle)
      break;
    at = base;
  }
  // From the far end back: each entry's own codes, then the keys they lack
  // from the rest of the chain. Entries on a loop after its first are not
  // kept: their own chains would go round it from elsewhere.
  CQsxCodeSet accumulated = tail;
  for (uint16_t k = length; k > 0; --k) {
    uint16_t at = m_path[k - 1];
    CQsxCodeSet own = m_entries[at].GetCodes();
    if (!own.Detach())
      return CQsxCodeSet();
    if (!accumulated.IsEmpty())
      own.AddMissing(accumulated);
    accumulated = own;
    if (loopStart < 0 || static_cast<int32_t>(k) - 1 <= loopStart) {
      m_chains[at] = accumulated;
      m_chainGenerations[at] = m_generation;
    }
  }
  return accumulated;
}

CQsxCodeSet CQsxStyleSheet::ResolveMerged(uint16_t index) {
  CQsxCodeSet accumulated = m_entries[index].GetCodes();
  if (!accumulated.Detach())
    return CQsxCodeSet();
  const uint32_t visit = NewVisit();
  m_visits[index] = visit;
  for (uint16_t at = index; m_entries[at].GetBasedOn() != m_entries[at].GetNumber();) {
    uint16_t base = FindIndex(m_entries[at].GetBasedOn());
    // A chain that comes back to a style already visited ends there.
    if (base == kQsxNoStyle || m_visits[base] == visit)
      break;
    m_visits[base] = visit;
    CQsxCodeSet merged = m_entries[base].GetCodes();
    if (!merged.Detach())
      return CQsxCodeSet();
    merged.MergeFrom(accumulated);
    accumulated = merged;
    at = base;
  }
  return accumulated;
}

CQsxCodeSet CQsxStyleSheet::ResolveUncached(uint16_t index, bool mergeMode) {
  uint16_t number = m_entries[index].GetNumber();
  CQsxCodeSet accumulated = m_entries[index].GetCodes();
  if (!accumulated.Detach())
    return CQsxCodeSet();
  CQsxStyleEntry current = m_entries[index];
  for (uint32_t steps = 0; current.GetBasedOn() != current.GetNumber() && steps < m_count;
       ++steps) {
    uint16_t base = current.GetBasedOn();
    uint16_t baseIndex = FindIndex(base);
    if (baseIndex == kQsxNoStyle || base == number)
      break;
    CQsxStyleEntry baseEntry = m_entries[baseIndex];
    if (mergeMode) {
      CQsxCodeSet merged = baseEntry.GetCodes();
      if (!merged.Detach())
        return CQsxCodeSet();
      merged.MergeFrom(accumulated);
      accumulated = merged;
    } else {
      accumulated.AddMissing(baseEntry.GetCodes());
    }
    if (baseEntry.GetBasedOn() == base)
      break;
    current = baseEntry;
  }
  return accumulated;
}

void CQsxStyleSheet::AppendEntry(const CPoolString& name, uint16_t kind, uint16_t number,
                                 uint16_t basedOn, const CQsxCodeSet& codes, bool primary) {
  CQsxCodeSet kept(codes);
  CPoolString keptName(name);
  Grow(static_cast<uint32_t>(m_count) + 1);
  if (m_entries == nullptr || m_capacity < static_cast<uint32_t>(m_count) + 1) {
    m_error = kmarkup::kMarkupNoMemory;
    return;
  }
  m_entries[m_count].Set(number, kind, basedOn, keptName, kept, primary);
  m_resolved[m_count].Release();
  m_pending[m_count] = kQsxNoKind;
  IndexNumber(number, m_count);
  ++m_count;
  NewGeneration();
}

bool CQsxStyleSheet::AddFromCodes(const CQsxCodeSet& codes) {
  CQsxCodeSet rest(codes);
  CQsxCode head = rest.GetAt(0);
  if (head.GetCategory() != 'd' || head.GetLetter() != 'e')
    return false;
  uint16_t number = static_cast<uint16_t>(head.GetParam(0).GetNumber());
  uint16_t basedOn = static_cast<uint16_t>(head.GetParam(1).GetNumber());
  uint16_t kind = static_cast<uint16_t>(head.GetParam(2).GetNumber());
  CPoolString name = head.GetParam(3).GetText();
  bool primary = (head.GetParam(4).GetNumber() & 0xFF) != 0;
  if (number >= m_nextNumber)
    m_nextNumber = static_cast<uint16_t>(number + 1);
  rest.RemoveAt(0);
  CQsxCodeSet end;
  end.Add(CQsxCode("df0"));
  rest.RemoveMatching(end);
  AppendEntry(name, kind, number, basedOn, rest, primary);
  return m_error == 0;
}

void CQsxStyleSheet::GiveBaseToWaiting(uint16_t kind, uint16_t number) {
  for (uint16_t i = 0; i < m_count; ++i)
    if (m_pending[i] == kind) {
      m_entries[i].SetBasedOn(number);
      m_pending[i] = kQsxNoKind;
      NewGeneration();
    }
}

void CQsxStyleSheet::DefineBaseStyle(const CPoolString& name, uint16_t kind,
                                     const CQsxCodeSet& codes) {
  if (m_error != 0)
    return;
  uint16_t number = m_nextNumber;
  AppendEntry(name, kind, number, number, codes, true);
  if (m_error != 0)
    return;
  GiveBaseToWaiting(kind, number);
  ++m_nextNumber;
}

void CQsxStyleSheet::DefineStyle(const CPoolString& name, uint16_t kind, uint16_t baseKind,
                                 const CQsxCodeSet& codes) {
  if (m_error != 0)
    return;
  if (kind == baseKind) {
    DefineBaseStyle(name, kind, codes);
    return;
  }
  uint16_t number = m_nextNumber;
  uint16_t basedOn = number;
  bool found = false;
  for (uint16_t i = 0; i < m_count && !found; ++i)
    if (m_entries[i].GetKind() == baseKind && m_entries[i].IsPrimary()) {
      basedOn = m_entries[i].GetNumber();
      found = true;
    }
  AppendEntry(name, kind, number, basedOn, codes, true);
  if (m_error != 0)
    return;
  if (!found)
    m_pending[m_count - 1] = baseKind;
  GiveBaseToWaiting(kind, number);
  ++m_nextNumber;
}

uint16_t CQsxStyleSheet::FindOrAddStyle(const CPoolString& name, uint16_t kind,
                                        const CQsxCodeSet& codes) {
  if (m_error != 0)
    return 0;
  int32_t lastPrimary = -1;
  for (uint16_t i = 0; i < m_count; ++i) {
    if (m_entries[i].GetKind() != kind)
      continue;
    if (m_resolved[i].IsEmpty()) {
      CQsxCodeSet resolved = ResolveStyle(m_entries[i].GetNumber(), false);
      m_resolved[i] = resolved;
    }
    if (m_resolved[i] == codes)
      return m_entries[i].GetNumber();
    if (m_entries[i].IsPrimary())
      lastPrimary = i;
  }
  uint16_t number = m_nextNumber;
  uint16_t basedOn = number;
  CQsxCodeSet own(codes);
  if (lastPrimary >= 0) {
    own.RemoveMatching(m_entries[lastPrimary].GetCodes());
    basedOn = m_entries[lastPrimary].GetNumber();
  }
  AppendEntry(name, kind, number, basedOn, own, false);
  if (m_error != 0)
    return 0;
  ++m_nextNumber;
  return number;
}
