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
  while (!file->IsEof()) {
    CPoolString line;
    file->ReadLine(line);
    line.TrimLeft(' ');
    line.TrimRight(' ');
    if (line.GetLength() != 0)
      AddUnique(line);
  }
  DeleteObject(file);
  return true;
}
