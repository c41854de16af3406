#include "engine/base/LexArchive.h"

#include <cstring>

#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"

namespace {

// Entries whose start lies at or beyond this bound do not end a member.
constexpr int32_t kMemberEndBound = 999999999;

int32_t ReadLong(const uint8_t* bytes) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
      (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

}  // namespace

// --- CLexArchive ---

CLexArchive::CLexArchive() : CDiskFile(false, true, true) {}

CLexArchive::~CLexArchive() {
  EngineFreeBytes(m_directory);
}

void CLexArchive::ReadHeader(const CPoolString& path) {
  SetName(path);
  m_share = 1;
  m_write = 0;
  OpenExisting();
  if (m_status != kFileOk)
    return;

  uint32_t got = 0;
  ReadCount(m_header, kLexHeaderSize, got);
  if (m_status != kFileOk || got != kLexHeaderSize) {
    m_status = kFileReadFailed;
    return;
  }
  if (m_header[kLexVersionOffset] != kLexVersionLength ||
      std::memcmp(m_header + kLexVersionOffset + 1, kLexVersion, kLexVersionLength) != 0) {
    m_status = kFileOpenFailed;
    return;
  }
  uint32_t count = static_cast<uint32_t>(m_header[kLexCountOffset]) |
                   (static_cast<uint32_t>(m_header[kLexCountOffset + 1]) << 8);
  if (count == 0) {
    m_status = kFileReadFailed;
    return;
  }
  uint32_t bytes = count * kLexEntrySize;
  auto* directory = static_cast<uint8_t*>(EngineAllocBytes(bytes));
  if (directory == nullptr) {
    m_status = kFileNoMemory;
    return;
  }
  got = 0;
  ReadCount(directory, bytes, got);
  if (m_status != kFileOk || got != bytes) {
    EngineFreeBytes(directory);
    m_status = kFileReadFailed;
    return;
  }

  // Every member must start inside the file (an empty last member may
  // start at its very end); otherwise reads would run outside the archive.
  int32_t fileSize = GetSize();
  for (uint32_t i = 0; i < count; ++i) {
    int32_t start = ReadLong(directory + i * kLexEntrySize + kLexStartOffset);
    if (start < 0 || start > fileSize) {
      EngineFreeBytes(directory);
      m_status = kFileReadFailed;
      return;
    }
  }

  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* entry = directory + i * kLexEntrySize;
    uint32_t length = entry[0] > kLexNameLimit ? kLexNameLimit : entry[0];
    for (uint32_t k = 1; k <= length; ++k)
      entry[k] = static_cast<uint8_t>(ToUpperChar(entry[k]));
    entry[0] = static_cast<uint8_t>(length);
  }
  m_directory = directory;
  m_count = count;
}

const uint8_t* CLexArchive::GetEntryName(uint32_t index) const {
  if (m_directory == nullptr || index >= m_count)
    return nullptr;
  return m_directory + index * kLexEntrySize;
}

int32_t CLexArchive::GetEntryStart(uint32_t index) const {
  if (m_directory == nullptr || index >= m_count)
    return 0;
  return ReadLong(m_directory + index * kLexEntrySize + kLexStartOffset);
}

int32_t CLexArchive::FindEntry(const CPoolString& name) const {
  uint32_t length = name.GetLength();
  if (length == 0 || length > kLexNameLimit)
    return -1;
  for (uint32_t i = 0; i < GetMemberCount(); ++i) {
    const uint8_t* entry = GetEntryName(i);
    if (entry[0] == length && std::memcmp(entry + 1, name.GetText(), length) == 0)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// --- CArchiveMember ---

CArchiveMember::CArchiveMember(const CPoolString& name, CLexArchive* archive, bool write,
                               bool share, bool read)
    : CNamedFile(name, write, share, read), m_archive(archive) {
  if (archive == nullptr)
    return;
  CPoolString fileName = name.GetFileName();
  fileName.MakeUpper();
  int32_t index = archive->FindEntry(fileName);
  if (index < 0)
    return;
  m_start = archive->GetEntryStart(static_cast<uint32_t>(index));
  m_open = 1;

  int32_t end = kMemberEndBound;
  for (uint32_t i = 0; i < archive->GetMemberCount(); ++i) {
    int32_t start = archive->GetEntryStart(i);
    if (start > m_start && start < end)
      end = start;
  }
  if (end == kMemberEndBound)
    end = archive->GetSize();
  m_size = end > m_start ? end - m_start : 0;
}

void CArchiveMember::Create(int32_t) {
  m_status = kFileOpenFailed;
}

void CArchiveMember::Seek(int32_t position) {
  if (m_status != kFileOk)
    return;
  if (position < 0 || position > m_size) {
    m_status = kFileSeekFailed;
    return;
  }
  m_position = position;
}

void CArchiveMember::Read(void* buffer, uint32_t count) {
  if (m_status != kFileOk)
    return;  // keeps the status that tells what went wrong
  uint32_t got = 0;
  ReadCount(buffer, count, got);
  if (got != count)
    m_status = kFileReadFailed;
}

void CArchiveMember::Write(const void*, uint32_t) {
  m_status = kFileWriteFailed;
}

void CArchiveMember::ReadCount(void* buffer, uint32_t count, uint32_t& got) {
  if (m_status != kFileOk)
    return;
  if (m_archive == nullptr || m_position < 0 || m_position >= m_size) {
    m_status = kFileReadFailed;
    return;
  }
  uint32_t remaining = static_cast<uint32_t>(m_size - m_position);
  uint32_t wanted = count < remaining ? count : remaining;
  uint32_t read = 0;
  m_archive->Seek(m_start + m_position);
  m_archive->ReadCount(buffer, wanted, read);
  TakeStatusOf(m_archive);
  got = read;
  m_position += static_cast<int32_t>(read);
}

// --- Registration ---

int32_t OpenLexArchive(CPoolString name) {
  FileResolvePath(kAreaData, name);
  if (FileExists(kAreaDataFile, name) == 0)
    return 1;
  CLexArchive* archive = NewObject<CLexArchive>();
  if (archive == nullptr)
    return 0;
  archive->SetShare(true);
  archive->ReadHeader(name);
  archive->OpenExisting();
  if (archive->GetStatus() == kFileOk && FileAddArchive(archive))
    return 1;
  DeleteObject(archive);
  return 0;
}
