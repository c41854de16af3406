#include "engine/markup/QsxCodeSet.h"

#include "engine/base/Diagnostics.h"
#include "engine/markup/MarkupBlock.h"
#include "engine/markup/MarkupErrors.h"

int16_t CQsxCodeIndex(uint8_t category, uint8_t letter) {
  int16_t first = -1;
  switch (category) {
    case 'p':
      first = 0;
      break;
    case 'd':
      first = 52;
      break;
    case 's':
      first = 104;
      break;
    case 'c':
      first = 156;
      break;
    case 'e':
      first = 208;
      break;
    default:
      break;
  }
  int16_t offset = -1;
  if (letter >= 'A' && letter <= 'Z')
    offset = static_cast<int16_t>(letter - 'A');
  else if (letter >= 'a' && letter <= 'z')
    offset = static_cast<int16_t>(26 + letter - 'a');
  if (first < 0 || offset < 0) {
    char message[] = "Invalid format code: <xy...>";
    message[22] = static_cast<char>(category);
    message[23] = static_cast<char>(letter);
    ReportMessage(message);
    return 0;
  }
  return static_cast<int16_t>(first + offset);
}

// --- The body ---

CQsxCodeSetBody::~CQsxCodeSetBody() {
  FreeArray();
  EngineFreeBytes(m_keyIndex);
}

void CQsxCodeSetBody::FreeArray() {
  FreeMarkupBlock(m_codes, m_capacity);
  m_codes = nullptr;
  m_capacity = 0;
  m_count = 0;
  m_indexBuilt = false;
}

bool CQsxCodeSetBody::Grow(uint32_t needed) {
  if (needed <= m_capacity)
    return true;
  // Sixteen codes beyond the need, or half as many again as are held, so
  // that a set built code by code grows in linear time.
  uint32_t extra = m_capacity / 2u > 16u ? m_capacity / 2u : 16u;
  uint32_t slots = needed + extra;
  if (slots > 0xFFFF && needed <= 0xFFFF)
    slots = 0xFFFF;
  CQsxCode* grown = slots <= 0xFFFF ? NewMarkupBlock<CQsxCode>(slots) : nullptr;
  if (grown == nullptr) {
    FreeArray();
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  for (uint16_t i = 0; i < m_count; ++i)
    grown[i] = m_codes[i];
  uint16_t count = m_count;
  FreeArray();
  m_codes = grown;
  m_capacity = static_cast<uint16_t>(slots);
  m_count = count;
  return true;
}

bool CQsxCodeSetBody::BuildIndex() {
  if (m_keyIndex == nullptr) {
    m_keyIndex = static_cast<int16_t*>(EngineAllocBytes(sizeof(int16_t) * kQsxKeyCount));
    if (m_keyIndex == nullptr) {
      m_error = kmarkup::kMarkupNoMemory;
      return false;
    }
  }
  for (int16_t i = 0; i < kQsxKeyCount; ++i)
    m_keyIndex[i] = -1;
  // Empty codes (gaps left by SetAt) have no key and stay out of the index.
  for (uint16_t i = 0; i < m_count; ++i) {
    const CQsxCode& code = m_codes[i];
    if (code.IsEmpty())
      continue;
    int16_t key = CQsxCodeIndex(code.GetCategory(), code.GetLetter());
    if (m_keyIndex[key] < 0)
      m_keyIndex[key] = static_cast<int16_t>(i);
  }
  m_indexBuilt = true;
  return true;
}

int16_t CQsxCodeSetBody::FirstOfKey(uint8_t category, uint8_t letter) {
  if (m_error != 0 || m_codes == nullptr || m_capacity == 0)
    return -1;
  if (!m_indexBuilt && !BuildIndex())
    return -1;
  return m_keyIndex[CQsxCodeIndex(category, letter)];
}

// --- Lifetime ---

CQsxCodeSet::CQsxCodeSet(const CQsxCodeSet& other) : m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->m_refCount;
}

CQsxCodeSet& CQsxCodeSet::operator=(const CQsxCodeSet& other) {
  if (m_body == other.m_body)
    return *this;
  CQsxCodeSetBody* body = other.m_body;
  if (body != nullptr)
    ++body->m_refCount;
  Release();
  m_body = body;
  return *this;
}

void CQsxCodeSet::Release() {
  CQsxCodeSetBody* body = m_body;
  m_body = nullptr;
  if (body != nullptr && --body->m_refCount == 0)
    DeleteObject(body);
}

bool CQsxCodeSet::Detach() {
  if (m_body != nullptr && m_body->m_refCount < 2)
    return true;
  CQsxCodeSetBody* own = NewObject<CQsxCodeSetBody>();
  if (own != nullptr && m_body != nullptr && m_body->m_count > 0) {
    if (own->Grow(m_body->m_count) && m_body->m_codes != nullptr) {
      for (uint16_t i = 0; i < m_body->m_count; ++i)
        own->m_codes[i] = m_body->m_codes[i];
      own->m_count = m_body->m_count;
    } else {
      DeleteObject(own);
      own = nullptr;
    }
  }
  Release();
  if (own == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  own->m_refCount = 1;
  m_body = own;
  return true;
}

bool CQsxCodeSet::Usable() const {
  return m_body != nullptr && m_body->m_error == 0 && m_body->m_codes != nullptr;
}

// --- Reading ---

CQsxCode CQsxCodeSet::GetAt(int32_t position) const {
  if (m_body == nullptr || m_body->m_error != 0 || position < 0 || position >= m_body->m_count ||
      m_body->m_codes == nullptr)
    return CQsxCode();
  return m_body->m_codes[position];
}

CQsxCode CQsxCodeSet::Find(uint8_t category, uint8_t letter) const {
  if (m_body == nullptr)
    return CQsxCode();
  int16_t position = m_body->FirstOfKey(category, letter);
  return position >= 0 ? m_body->m_codes[position] : CQsxCode();
}

CPoolString CQsxCodeSet::ToText() const {
  CPoolString text;
  if (!Usable())
    return text;
  uint32_t reserved = 0;
  for (uint16_t i = 0; i < m_body->m_count; ++i)
    AppendDoubling(text, m_body->m_codes[i].ToText(), reserved);
  return text;
}

int32_t CQsxCodeSet::GetHash() const {
  if (!Usable())
    return 0;
  uint32_t hash = 0;
  for (uint16_t i = 0; i < m_body->m_count; ++i)
    hash += static_cast<uint32_t>(m_body->m_codes[i].GetHash());
  return static_cast<int32_t>(hash);
}

bool CQsxCodeSet::operator==(const CQsxCodeSet& other) const {
  if (Count() == 0 && other.Count() == 0)
    return (m_body == nullptr || m_body->m_error == 0) &&
           (other.m_body == nullptr || other.m_body->m_error == 0);
  if (!Usable() || !other.Usable())
    return false;
  if ((!m_body->m_indexBuilt && !m_body->BuildIndex()) ||
      (!other.m_body->m_indexBuilt && !other.m_body->BuildIndex()))
    return false;
  for (int16_t key = 0; key < kQsxKeyCount; ++key) {
    int16_t mine = m_body->m_keyIndex[key];
    int16_t theirs = other.m_body->m_keyIndex[key];
    if (mine < 0 && theirs < 0)
      continue;
    if (mine < 0 || theirs < 0)
      return false;
    if (!(m_body->m_codes[mine] == other.m_body->m_codes[theirs]))
      return false;
  }
  return true;
}

// --- Adding and removing ---

bool CQsxCodeSet::Add(const CQsxCode& code) {
  CQsxCode kept(code);  // the code may live in this set's own array
  if (!Detach() || m_body->m_error != 0 || !m_body->Grow(m_body->m_count + 1u))
    return false;
  uint16_t position = m_body->m_count++;
  m_body->m_codes[position] = kept;
  // A built index stays current: the code is the first of its key only when
  // the key had none.
  if (m_body->m_indexBuilt && !kept.IsEmpty()) {
    int16_t& first = m_body->m_keyIndex[CQsxCodeIndex(kept.GetCategory(), kept.GetLetter())];
    if (first < 0)
      first = static_cast<int16_t>(position);
  }
  return true;
}

void CQsxCodeSet::SetAt(int32_t position, const CQsxCode& code) {
  CQsxCode kept(code);
  if (position < 0 || position >= 0xFFFF || !Detach() || m_body->m_error != 0 ||
      !m_body->Grow(static_cast<uint32_t>(position) + 1))
    return;
  CQsxCode& slot = m_body->m_codes[position];
  if (m_body->m_indexBuilt) {
    if (!slot.IsEmpty())
      m_body->m_keyIndex[CQsxCodeIndex(slot.GetCategory(), slot.GetLetter())] = -1;
    if (!kept.IsEmpty())
      m_body->m_keyIndex[CQsxCodeIndex(kept.GetCategory(), kept.GetLetter())] =
          static_cast<int16_t>(position);
  }
  slot = kept;
  if (position >= m_body->m_count)
    m_body->m_count = static_cast<uint16_t>(position + 1);
}

bool CQsxCodeSet::Put(const CQsxCode& code) {
  CQsxCode kept(code);
  CQsxCode first = Find(kept.GetCategory(), kept.GetLetter());
  if (!first.IsEmpty()) {
    if (first == kept)
      return true;
    RemoveCode(kept.GetCategory(), kept.GetLetter());
  }
  Add(kept);
  return true;
}

void CQsxCodeSet::RemoveAt(int32_t position) {
  if (!Detach() || !Usable() || position < 0 || position >= m_body->m_count)
    return;
  for (int32_t i = position; i + 1 < m_body->m_count; ++i)
    m_body->m_codes[i] = m_body->m_codes[i + 1];
  m_body->m_codes[m_body->m_count - 1].Clear();
  --m_body->m_count;
  m_body->m_indexBuilt = false;
}

void CQsxCodeSet::RemoveCode(uint8_t category, uint8_t letter) {
  if (!Detach() || !Usable())
    return;
  RemoveWhere([&](const CQsxCode& code) {
    return !code.IsEmpty() && code.GetCategory() == category && code.GetLetter() == letter;
  });
}

template <typename Removes>
void CQsxCodeSet::RemoveWhere(Removes removes) {
  // One pass: the codes that stay move up over the removed ones, in order.
  uint16_t kept = 0;
  for (uint16_t i = 0; i < m_body->m_count; ++i) {
    if (removes(m_body->m_codes[i]))
      continue;
    if (kept != i)
      m_body->m_codes[kept] = m_body->m_codes[i];
    ++kept;
  }
  if (kept == m_body->m_count)
    return;
  for (uint16_t i = kept; i < m_body->m_count; ++i)
    m_body->m_codes[i].Clear();
  m_body->m_count = kept;
  m_body->m_indexBuilt = false;
}

void CQsxCodeSet::Clear() {
  if (!Detach())
    return;
  m_body->FreeArray();
  EngineFreeBytes(m_body->m_keyIndex);
  m_body->m_keyIndex = nullptr;
}

// --- Combining ---

bool CQsxCodeSet::Append(const CQsxCodeSet& other) {
  CQsxCodeSet source(other);
  if (source.Count() == 0)
    return true;
  if (!Detach() || m_body->m_error != 0 || !source.Usable())
    return false;
  uint32_t count = m_body->m_count;
  if (!m_body->Grow(count + source.Count()))
    return false;
  for (uint16_t i = 0; i < source.Count(); ++i)
    m_body->m_codes[count + i] = source.m_body->m_codes[i];
  m_body->m_count = static_cast<uint16_t>(count + source.Count());
  m_body->m_indexBuilt = false;
  return true;
}

bool CQsxCodeSet::AddMissing(const CQsxCodeSet& other) {
  CQsxCodeSet source(other);
  if (m_body == nullptr || source.m_body == nullptr)
    return false;
  for (uint16_t i = 0; i < source.Count(); ++i) {
    CQsxCode code = source.GetAt(i);
    if (Find(code.GetCategory(), code.GetLetter()).IsEmpty())
      Add(code);
  }
  return true;
}

bool CQsxCodeSet::MergeFrom(const CQsxCodeSet& other) {
  CQsxCodeSet source(other);
  if (m_body == nullptr || source.m_body == nullptr)
    return false;
  for (uint16_t i = 0; i < source.Count(); ++i)
    Put(source.GetAt(i));
  return true;
}

void CQsxCodeSet::RemoveMatching(const CQsxCodeSet& other) {
  CQsxCodeSet source(other);
  if (!Usable() || !source.Usable() || !Detach())
    return;
  CQsxCode* kept = NewMarkupBlock<CQsxCode>(m_body->m_capacity);
  if (kept == nullptr) {
    m_body->FreeArray();
    m_body->m_error = kmarkup::kMarkupNoMemory;
    return;
  }
  uint16_t count = 0;
  for (uint16_t i = 0; i < m_body->m_count; ++i) {
    const CQsxCode& code = m_body->m_codes[i];
    CQsxCode first = source.Find(code.GetCategory(), code.GetLetter());
    if (!code.IsEmpty() && !first.IsEmpty() && code == first)
      continue;
    kept[count++] = code;
  }
  uint16_t capacity = m_body->m_capacity;
  m_body->FreeArray();
  m_body->m_codes = kept;
  m_body->m_capacity = capacity;
  m_body->m_count = count;
}

bool CQsxCodeSet::Subtract(const CQsxCodeSet& other) {
  return RemoveByFirstMatch(other, true);
}

bool CQsxCodeSet::RemoveDiffering(const CQsxCodeSet& other) {
  return RemoveByFirstMatch(other, false);
}

bool CQsxCodeSet::RemoveByFirstMatch(const CQsxCodeSet& other, bool removeMatching) {
  CQsxCodeSet source(other);
  if (m_body == nullptr || source.m_body == nullptr)
    return false;
  if (!Detach() || !Usable())
    return true;
  RemoveWhere([&](const CQsxCode& code) {
    if (code.IsEmpty())
      return false;
    CQsxCode first = source.Find(code.GetCategory(), code.GetLetter());
    return !first.IsEmpty() && (first == code) == removeMatching;
  });
  return true;
}

void CQsxCodeSet::CollectCategory(CQsxCodeSet& output, uint8_t category) const {
  CQsxCodeSet source(*this);
  for (uint16_t i = 0; i < source.Count(); ++i) {
    CQsxCode code = source.GetAt(i);
    if (!code.IsEmpty() && code.GetCategory() == category)
      output.Add(code);
  }
}

// --- Order and text ---

void CQsxCodeSet::Sort() {
  if (m_body == nullptr || !Detach() || !Usable())
    return;
  auto key = [](const CQsxCode& code) { return code.GetCategory() * 256 + code.GetLetter(); };
  CQsxCode* codes = m_body->m_codes;
  int32_t count = m_body->m_count;
  bool swapped = count > 1;
  while (swapped) {
    swapped = false;
    for (int32_t i = 0; i + 1 < count; ++i)
      if (key(codes[i]) > key(codes[i + 1])) {
        CQsxCode held(codes[i]);
        codes[i] = codes[i + 1];
        codes[i + 1] = held;
        swapped = true;
      }
    for (int32_t i = count - 2; i >= 0; --i)
      if (key(codes[i]) > key(codes[i + 1])) {
        CQsxCode held(codes[i]);
        codes[i] = codes[i + 1];
        codes[i + 1] = held;
        swapped = true;
      }
  }
  m_body->BuildIndex();
}

CPoolString CQsxCodeSet::ToSortedText() {
  if (m_body == nullptr)
    return CPoolString();
  Sort();
  return ToText();
}

void CQsxCodeSet::FromText(CPoolString text) {
  Clear();
  uint32_t start = 0;
  uint32_t length = text.GetLength();
  while (start < length && text.CharAt(start) == '<') {
    uint32_t offset = 0;
    if (!text.FindCharAt('>', offset, kCompareExact, start))
      break;
    uint32_t close = start + offset;
    CPoolString piece;
    text.Mid(piece, start, close - start + 1);
    CQsxCode code;
    (void)code.FromText(piece);
    Add(code);
    start = close + 1;
  }
}
