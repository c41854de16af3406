#include "engine/model/AttrValueNames.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/FileSystem.h"

namespace {

constexpr const char* kMissingText = "***";
constexpr uint32_t kDirectoryRecordSize = 10;
constexpr uint32_t kTextReadSize = 255;

uint16_t ReadU16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

CAttrValueNames::~CAttrValueNames() {
  Reset();
}

CAttrValueNames& CAttrValueNames::Instance() {
  static CAttrValueNames names;
  return names;
}

void CAttrValueNames::Reset() {
  EngineFreeBytes(m_textOffsets);
  m_textOffsets = nullptr;
  DeleteObject(m_file);
  m_file = nullptr;
  m_fileName.Clear();
  m_directory.Clear();
  m_directory.ClearError();
  m_currentSection = 0;
  m_textsPerSection = 0;
  m_cache.Clear();
  m_cache.ClearError();
}

bool CAttrValueNames::Load(const CPoolString& fileName) {
  Reset();
  m_fileName = fileName;
  m_file = FileOpenRead(kAreaData, fileName);
  if (m_file == nullptr)
    m_file = FileOpenRead(kAreaShared, fileName);
  if (m_file == nullptr)
    return false;

  m_file->ClearStatus();
  m_file->Seek(0);
  bool terminated = false;
  while (!terminated) {
    uint8_t record[kDirectoryRecordSize];
    uint32_t got = 0;
    m_file->ReadCount(record, kDirectoryRecordSize, got);
    if (m_file->GetStatus() != kFileOk || got != kDirectoryRecordSize)
      break;
    const uint8_t id = record[1];
    if (id == 0) {
      terminated = true;
      break;
    }
    // Sections lie below 65536: only the low 16 bits of the offset count.
    const auto offset = static_cast<uint16_t>(ReadU32(record + 2));
    const uint16_t count = ReadU16(record + 6);
    if (m_textsPerSection == 0)
      m_textsPerSection = count;
    // Grown geometrically: the directory's length is known only at its end.
    if (!m_directory.AppendGrowing(SSection{id, offset, ReadU16(record + 8)}))
      break;
  }
  m_file->ClearStatus();
  m_textOffsets = static_cast<uint16_t*>(
      EngineAllocBytes(sizeof(uint16_t) * (static_cast<SIZE_T>(m_textsPerSection) + 1)));
  if (m_textOffsets == nullptr)
    return false;
  return terminated;
}

bool CAttrValueNames::ReadAt(uint32_t position, void* bytes, uint32_t count, uint32_t* read) {
  if (m_file == nullptr)
    return false;
  m_file->ClearStatus();
  m_file->Seek(static_cast<int32_t>(position));
  uint32_t got = 0;
  if (m_file->GetStatus() == kFileOk)
    m_file->ReadCount(bytes, count, got);
  const bool sound = m_file->GetStatus() == kFileOk;
  m_file->ClearStatus();
  if (read != nullptr)
    *read = got;
  return sound;
}

bool CAttrValueNames::LoadSectionOffsets(uint8_t section, uint16_t sectionOffset) {
  if (section == m_currentSection)
    return true;
  // A section whose offsets cannot be read whole is not kept as current, so
  // that the next look-up reads them again.
  m_currentSection = 0;
  const uint32_t size = 2u * m_textsPerSection;
  uint32_t got = 0;
  if (!ReadAt(sectionOffset, m_textOffsets, size, &got) || got != size)
    return false;
  // Stored little-endian: convert each offset in place.
  auto* bytes = reinterpret_cast<const uint8_t*>(m_textOffsets);
  for (uint32_t i = 0; i < m_textsPerSection; ++i)
    m_textOffsets[i] = ReadU16(bytes + 2 * static_cast<size_t>(i));
  m_currentSection = section;
  return true;
}

CPoolString CAttrValueNames::Lookup(int32_t index, int32_t section) {
  if (index < 0 || static_cast<uint32_t>(index) >= m_textsPerSection || m_textOffsets == nullptr)
    return CPoolString(kMissingText);
  const uint32_t key = static_cast<uint32_t>(index) +
                       static_cast<uint32_t>(m_textsPerSection) * static_cast<uint32_t>(section);

  // Binary search for the key, or the position where it belongs.
  uint32_t low = 0;
  uint32_t high = m_cache.GetCount();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (m_cache.At(middle).key < key)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < m_cache.GetCount() && m_cache.At(low).key == key)
    return m_cache.At(low).text;

  uint16_t sectionOffset = 0;
  for (uint32_t i = 0; i < m_directory.GetCount(); ++i) {
    if (m_directory.At(i).id == static_cast<uint32_t>(section))
      sectionOffset = m_directory.At(i).offset;  // the last entry of the section wins
  }
  if (sectionOffset == 0)
    return CPoolString(kMissingText);
  if (!LoadSectionOffsets(static_cast<uint8_t>(section), sectionOffset))
    return CPoolString(kMissingText);

  const uint32_t position =
      sectionOffset + 2u * m_textsPerSection + m_textOffsets[static_cast<uint32_t>(index)];
  char bytes[kTextReadSize + 1];
  uint32_t got = 0;
  ReadAt(position, bytes, kTextReadSize, &got);
  if (got == 0)
    return CPoolString(kMissingText);
  uint32_t length = 0;
  while (length < got && bytes[length] != '\0')
    ++length;
  bytes[length] = '\0';
  const CPoolString text(bytes);

  if (!m_cache.InsertAt(low, SCacheEntry{key, text}))
    m_cache.ClearError();  // an empty cache only costs reads
  return text;
}

CPoolString LookupAttrValueName(int32_t index, int32_t section) {
  return CAttrValueNames::Instance().Lookup(index, section);
}
