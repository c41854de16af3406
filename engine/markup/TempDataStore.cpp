#include "engine/markup/TempDataStore.h"

#include <cstring>

#include "engine/base/EngineFile.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/MarkupErrors.h"

namespace {

constexpr uint32_t kPageBytes = kTempPageRecords * kTempIndexRecordSize;
// Appended bytes are written in blocks of this size, and the data file is
// read through a window of it.
constexpr uint32_t kDataBlock = 65536;
constexpr char kBaseName[] = "SIDX";

void PutU32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// A new file of a fresh name in the temporary area; error 568 without one,
// or the new file's status.
CNamedFile* CreateTempFile(CPoolString& name, uint32_t& error) {
  name = CPoolString(kBaseName);
  FileResolvePath(kAreaDataPlain, name);
  name = MakeTempFileName(name);
  CNamedFile* file = FileCreate(kAreaDataPlain, name, 0);
  if (file == nullptr) {
    error = static_cast<uint32_t>(kmarkup::kMarkupTempFile);
    return nullptr;
  }
  if (file->GetStatus() != kFileOk) {
    error = static_cast<uint32_t>(file->GetStatus());
    file->ClearStatus();
  }
  return file;
}

void DeleteTempFile(CNamedFile*& file, const CPoolString& name) {
  if (file == nullptr)
    return;
  DeleteObject(file);
  file = nullptr;
  FileDelete(kAreaDataPlain, name);
}

}  // namespace

CPoolString MakeTempFileName(const CPoolString& base) {
  for (const char* extension : {".$$$", ".$$1"})
    for (uint32_t i = 0; i < 1000; ++i) {
      CPoolString name = base + CPoolString::FromULong(i) + extension;
      if (FileExists(kAreaDataPlain, name) == 0)
        return name;
    }
  return CPoolString("xxxxyyyy.zzz");
}

// --- The index ---

CTempRecordStore::CTempRecordStore() {
  m_file = CreateTempFile(m_name, m_error);
  if (m_file == nullptr || m_error != 0)
    return;
  m_page = static_cast<uint8_t*>(EngineAllocBytes(kPageBytes));
  if (m_page == nullptr) {
    m_error = static_cast<uint32_t>(kmarkup::kMarkupNoMemory);
    return;
  }
  std::memset(m_page, 0, kPageBytes);
}

CTempRecordStore::~CTempRecordStore() {
  Discard();
}

void CTempRecordStore::Discard() {
  DeleteTempFile(m_file, m_name);
  EngineFreeBytes(m_page);
  m_page = nullptr;
}

bool CTempRecordStore::Ready() {
  if (m_error != 0 || m_file == nullptr || m_page == nullptr)
    return false;
  if (m_file->GetStatus() != kFileOk) {
    m_error = static_cast<uint32_t>(m_file->GetStatus());
    m_file->ClearStatus();
    return false;
  }
  return true;
}

int32_t CTempRecordStore::Append(uint32_t kind, uint32_t first, uint32_t second) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  if (m_count >= kTempFileLimit / kTempIndexRecordSize) {
    m_error = static_cast<uint32_t>(kFileWriteFailed);
    return 0;
  }
  if (!Hold(m_count))
    return 0;
  uint8_t* record = m_page + (m_count - m_first) * kTempIndexRecordSize;
  PutU32(record, kind);
  PutU32(record + 4, second);
  PutU32(record + 8, first);
  m_dirty = true;
  ++m_count;
  m_slots[kind] = m_count;
  return 1;
}

int32_t CTempRecordStore::ReadRecord(uint32_t number, uint32_t& kind, uint32_t& first,
                                     uint32_t& second) {
  if (!Ready() || !Hold(number))
    return 0;
  const uint8_t* record = m_page + (number - m_first) * kTempIndexRecordSize;
  kind = GetU32(record);
  second = GetU32(record + 4);
  first = GetU32(record + 8);
  return 1;
}

int32_t CTempRecordStore::LoadPage(uint32_t number) {
  if (!Ready())
    return 0;
  if (number >= kTempFileLimit / kTempIndexRecordSize) {
    m_error = static_cast<uint32_t>(kFileSeekFailed);
    return 0;
  }
  if (m_dirty && FlushPage() == 0)
    return 0;
  std::memset(m_page, 0, kPageBytes);
  m_file->Seek(static_cast<int32_t>(number * kTempIndexRecordSize));
  uint32_t got = 0;
  if (m_file->GetStatus() == kFileOk)
    m_file->ReadCount(m_page, kPageBytes, got);
  if (!Ready())
    return 0;
  m_first = number;
  m_dirty = false;
  return 1;
}

int32_t CTempRecordStore::FlushPage() {
  if (!Ready())
    return 0;
  m_file->Seek(static_cast<int32_t>(m_first * kTempIndexRecordSize));
  if (m_file->GetStatus() == kFileOk)
    m_file->Write(m_page, kPageBytes);
  if (!Ready())
    return 0;
  m_dirty = false;
  return 1;
}

int32_t CTempRecordStore::First(uint32_t kind) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  m_slots[kind] = 0;
  uint32_t found = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  if (m_count > 0 && ReadRecord(0, found, first, second) != 0 && found == kind)
    return 1;
  return Next(kind);
}

int32_t CTempRecordStore::Next(uint32_t kind) {
  if (!Ready() || kind >= kTempKindCount || m_slots[kind] >= m_count)
    return 0;
  uint32_t& cursor = m_slots[kind];
  while (++cursor < m_count) {
    uint32_t found = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    if (ReadRecord(cursor, found, first, second) == 0)
      return 0;
    if (found == kind)
      break;
  }
  return 1;
}

int32_t CTempRecordStore::Seek(uint32_t kind, uint32_t number) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  uint32_t found = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  if (number < m_count && ReadRecord(number, found, first, second) != 0 && found == kind) {
    m_slots[kind] = number;
    return 1;
  }
  if (m_error != 0)
    return 0;
  return number != 0 ? Next(kind) : First(kind);
}

int32_t CTempRecordStore::ReadCurrent(uint32_t kind, uint32_t& first, uint32_t& second) {
  if (!Ready() || kind >= kTempKindCount || m_slots[kind] >= m_count)
    return 0;
  uint32_t found = 0;
  return ReadRecord(m_slots[kind], found, first, second);
}

// --- The data store ---

CTempDataStore::CTempDataStore() {
  if (m_index.GetError() != 0) {
    TakeIndexError();
    Discard();
    return;
  }
  m_file = CreateTempFile(m_name, m_error);
  if (m_file != nullptr && m_error == 0) {
    m_writeBuffer = static_cast<uint8_t*>(EngineAllocBytes(kDataBlock));
    m_readBuffer = static_cast<uint8_t*>(EngineAllocBytes(kDataBlock));
    if (m_writeBuffer == nullptr || m_readBuffer == nullptr)
      m_error = static_cast<uint32_t>(kmarkup::kMarkupNoMemory);
  }
  if (m_error != 0)
    Discard();
}

CTempDataStore::~CTempDataStore() {
  Discard();
}

void CTempDataStore::Discard() {
  DeleteTempFile(m_file, m_name);
  m_index.Discard();
  EngineFreeBytes(m_writeBuffer);
  EngineFreeBytes(m_readBuffer);
  m_writeBuffer = nullptr;
  m_readBuffer = nullptr;
  m_held = 0;
  m_readCount = 0;
}

void CTempDataStore::Fail(uint32_t error) {
  if (m_error == 0)
    m_error = error;
  Discard();
}

bool CTempDataStore::TakeIndexError() {
  if (m_index.GetError() == 0)
    return true;
  if (m_error == 0)
    m_error = m_index.GetError();
  m_index.ClearError();
  return false;
}

uint32_t CTempDataStore::NewKind() {
  if (m_nextKind >= kTempKindCount)
    return 0xFFFFFFFFu;
  return m_nextKind++;
}

bool CTempDataStore::FlushWrites() {
  if (m_held == 0)
    return true;
  uint32_t at = m_writeOffset - m_held;
  m_file->Seek(static_cast<int32_t>(at));
  if (m_file->GetStatus() == kFileOk)
    m_file->Write(m_writeBuffer, m_held);
  m_held = 0;
  if (m_file->GetStatus() != kFileOk) {
    uint32_t status = static_cast<uint32_t>(m_file->GetStatus());
    m_file->ClearStatus();
    Fail(status);
    return false;
  }
  return true;
}

int32_t CTempDataStore::AppendRecord(uint32_t kind, uint32_t length, const void* bytes) {
  if (!Ready() || length == 0 || bytes == nullptr || kind >= kTempKindCount)
    return 0;
  if (length > kTempFileLimit - m_writeOffset) {
    Fail(static_cast<uint32_t>(kFileWriteFailed));
    return 0;
  }
  if (m_index.Append(kind, m_writeOffset, length) == 0) {
    TakeIndexError();
    Fail(m_error);
    return 0;
  }
  const auto* from = static_cast<const uint8_t*>(bytes);
  uint32_t left = length;
  m_writeOffset += length;
  while (left > 0) {
    if (m_held == kDataBlock) {
      // The bytes not yet held sit at the end of the record; place the
      // held block before them.
      uint32_t saved = m_writeOffset;
      m_writeOffset -= left;
      bool flushed = FlushWrites();
      m_writeOffset = saved;
      if (!flushed)
        return 0;
    }
    uint32_t take = kDataBlock - m_held;
    if (take > left)
      take = left;
    std::memcpy(m_writeBuffer + m_held, from, take);
    m_held += take;
    from += take;
    left -= take;
  }
  return 1;
}

int32_t CTempDataStore::SelectRecord(uint32_t kind, uint32_t number) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  m_readOffsets[kind] = 0;
  if (m_index.Seek(kind, number) == 0)
    return TakeIndexError() ? 0 : 0;
  return 1;
}

int32_t CTempDataStore::Rewind(uint32_t kind) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  m_readOffsets[kind] = 0;
  m_index.First(kind);
  TakeIndexError();
  return 1;
}

bool CTempDataStore::ReadData(uint32_t offset, void* buffer, uint32_t count) {
  if (!FlushWrites())
    return false;
  auto* to = static_cast<uint8_t*>(buffer);
  if (offset >= m_readStart && count <= m_readCount && offset - m_readStart <= m_readCount - count) {
    std::memcpy(to, m_readBuffer + (offset - m_readStart), count);
    return true;
  }
  if (count >= kDataBlock) {
    m_file->Seek(static_cast<int32_t>(offset));
    if (m_file->GetStatus() == kFileOk)
      m_file->Read(to, count);
  } else {
    m_readCount = 0;
    m_file->Seek(static_cast<int32_t>(offset));
    uint32_t got = 0;
    if (m_file->GetStatus() == kFileOk)
      m_file->ReadCount(m_readBuffer, kDataBlock, got);
    if (m_file->GetStatus() == kFileOk && got < count)
      m_file->SetStatus(kFileReadFailed);
    if (m_file->GetStatus() == kFileOk) {
      m_readStart = offset;
      m_readCount = got;
      std::memcpy(to, m_readBuffer, count);
    }
  }
  if (m_file->GetStatus() != kFileOk) {
    m_error = static_cast<uint32_t>(m_file->GetStatus());
    m_file->ClearStatus();
    return false;
  }
  return true;
}

uint32_t CTempDataStore::ReadBytes(uint32_t kind, void* buffer, uint32_t n) {
  if (!Ready() || kind >= kTempKindCount || buffer == nullptr)
    return 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  if (m_index.ReadCurrent(kind, offset, length) == 0) {
    TakeIndexError();
    return 0;
  }
  uint32_t consumed = m_readOffsets[kind];
  uint32_t count = length > consumed ? length - consumed : 0;
  if (count > n)
    count = n;
  if (count == 0) {
    m_error = static_cast<uint32_t>(kFileReadFailed);
    return 0;
  }
  // An index record that points past the data written is a damaged store.
  if (offset > m_writeOffset || consumed > m_writeOffset - offset ||
      count > m_writeOffset - offset - consumed) {
    m_error = static_cast<uint32_t>(kFileReadFailed);
    return 0;
  }
  return ReadData(offset + consumed, buffer, count) ? count : 0;
}

uint32_t CTempDataStore::BytesLeft(uint32_t kind) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  if (m_index.ReadCurrent(kind, offset, length) == 0) {
    TakeIndexError();
    return 0;
  }
  return length > m_readOffsets[kind] ? length - m_readOffsets[kind] : 0;
}

int32_t CTempDataStore::Advance(uint32_t kind, uint32_t n) {
  if (!Ready() || kind >= kTempKindCount)
    return 0;
  if (n != 0 && n < BytesLeft(kind)) {
    m_readOffsets[kind] += n;
    return 1;
  }
  m_readOffsets[kind] = 0;
  if (m_index.Next(kind) == 0)
    return TakeIndexError() ? 0 : 0;
  return 1;
}
