#include "engine/model/NameList.h"

#include <new>

#include "engine/base/BufferedFile.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"

namespace {

constexpr uint32_t kSpareSlots = 5;

void FreeNames(CPoolString* names, uint32_t slots) {
  if (names == nullptr)
    return;
  for (uint32_t i = 0; i < slots; ++i)
    names[i].~CPoolString();
  EngineFreeBytes(names);
}

uint32_t HashName(const CPoolString& name) {
  uint32_t hash = 2166136261u;
  const char* text = name.GetText();
  for (uint32_t i = 0; i < name.GetLength(); ++i)
    hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
  return hash;
}

// The names of a unique list by hash, so that a file of n lines is read in
// time linear in n: open addressing over slots holding a name's index + 1,
// at most half full. Without memory for it the reader falls back on the
// list's own scan.
class CNameIndex {
public:
  CNameIndex() = default;
  CNameIndex(const CNameIndex&) = delete;
  CNameIndex& operator=(const CNameIndex&) = delete;
  ~CNameIndex() { EngineFreeBytes(m_slots); }

  // Room for n names, the first `count` of `names` indexed; false when
  // memory fails (the index is then of no use).
  bool Prepare(uint32_t n, const CPoolString* names, uint32_t count) {
    if (m_slots != nullptr && n <= m_size / 2)
      return true;
    uint32_t size = 64;
    while (size / 2 < n) {
      if (size > (UINT32_MAX >> 2))
        return false;
      size *= 2;
    }
    auto* slots = static_cast<uint32_t*>(EngineAllocBytes(sizeof(uint32_t) * size));
    if (slots == nullptr)
      return false;
    for (uint32_t i = 0; i < size; ++i)
      slots[i] = 0;
    EngineFreeBytes(m_slots);
    m_slots = slots;
    m_size = size;
    for (uint32_t i = 0; i < count; ++i)
      Insert(names, i);
    return true;
  }

  bool Contains(const CPoolString* names, const CPoolString& name) const {
    for (uint32_t at = HashName(name) & (m_size - 1);; at = (at + 1) & (m_size - 1)) {
      if (m_slots[at] == 0)
        return false;
      if (names[m_slots[at] - 1].Compare(name, kCompareExact) == kCompareEqual)
        return true;
    }
  }

  void Insert(const CPoolString* names, uint32_t index) {
    uint32_t at = HashName(names[index]) & (m_size - 1);
    while (m_slots[at] != 0)
      at = (at + 1) & (m_size - 1);
    m_slots[at] = index + 1;
  }

private:
  uint32_t* m_slots = nullptr;
  uint32_t m_size = 0;
};

}  // namespace

CNameList::CNameList(bool unique) : m_unique(unique ? 1 : 0) {}

CNameList::~CNameList() {
  Clear();
}

void CNameList::Clear() {
  FreeNames(m_names, m_capacity);
  m_names = nullptr;
  m_count = 0;
  m_capacity = 0;
}

bool CNameList::Contains(const CPoolString& name) const {
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_names[i].Compare(name, kCompareExact) == kCompareEqual)
      return true;
  }
  return false;
}

CPoolString CNameList::GetAt(uint32_t i) const {
  return i < m_count ? m_names[i] : CPoolString();
}

bool CNameList::Reserve(uint32_t n) {
  if (m_names != nullptr && m_capacity >= n)
    return true;
  if (n > UINT32_MAX - kSpareSlots) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  const uint32_t slots = n + kSpareSlots;
  auto* names = static_cast<CPoolString*>(EngineAllocBytes(sizeof(CPoolString) * slots));
  if (names == nullptr) {
    // The list keeps what it had.
    m_error = kerr::kOutOfMemory;
    return false;
  }
  for (uint32_t i = 0; i < slots; ++i)
    new (names + i) CPoolString();
  for (uint32_t i = 0; i < m_count; ++i)
    names[i] = m_names[i];
  FreeNames(m_names, m_capacity);
  m_names = names;
  m_capacity = slots;
  return true;
}

void CNameList::AddUnique(const CPoolString& name) {
  if (m_unique != 0 && Contains(name))
    return;
  if (!Reserve(m_count + 1))
    return;
  m_names[m_count] = name;
  ++m_count;
}

// Reads in time linear in the file: the array grows by doubling and a
// unique list finds its duplicates through a hash index of its names.
bool CNameList::LoadFromFile(const CPoolString& fileName) {
  CBufferedFile* file = BufferedOpenRead(kAreaData, fileName, 't');
  if (file == nullptr)
    file = BufferedOpenRead(kAreaShared, fileName, 't');
  if (file == nullptr)
    return false;
  if (file->GetStatus() != kFileOk) {
    DeleteObject(file);
    return false;
  }
  CNameIndex index;
  bool indexed = m_unique != 0 && index.Prepare(m_count, m_names, m_count);
  while (!file->IsEof()) {
    CPoolString line;
    file->ReadLine(line);
    line.TrimLeft(' ');
    line.TrimRight(' ');
    if (line.GetLength() == 0)
      continue;
    if (m_unique != 0 && !indexed) {
      AddUnique(line);
      continue;
    }
    if (indexed && index.Contains(m_names, line))
      continue;
    if (m_count == m_capacity && !Reserve(2 * m_count + 1))
      continue;
    m_names[m_count] = line;
    ++m_count;
    if (indexed) {
      indexed = index.Prepare(m_count, m_names, m_count - 1);
      if (indexed)
        index.Insert(m_names, m_count - 1);
    }
  }
  DeleteObject(file);
  return true;
}
