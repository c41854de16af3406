#include "engine/markup/QsxObjectStore.h"

#include <cstring>

#include "engine/base/BufferedFile.h"
#include "engine/base/EngineFile.h"
#include "engine/markup/MarkupErrors.h"
#include "engine/markup/QsxSink.h"

namespace {
// A stored chunk text holds eight count digits and at most four
// characters a byte.
constexpr uint32_t kLongestChunkText = 8 + 4 * kQsxChunkBytes;
constexpr uint32_t kWriteAllPiece = 4095;

uint32_t ReadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
}  // namespace

CQsxCode QsxObjectCode(const CQsxParam& flags, uint16_t object, uint16_t number,
                       const uint8_t* bytes, uint32_t count) {
  return CQsxCode("eq0", flags, CQsxParam(kQsxNumber, object), CQsxParam(kQsxNumber, number),
                  CQsxParam(kQsxBinary, static_cast<int32_t>(count), bytes));
}

void CQsxObjectStore::Init() {
  m_firstRecords = nullptr;
  m_sizes = nullptr;
  m_count = 0;
  m_capacity = 0;
  m_reading = false;
  m_current = 0;
  m_readPosition = 0;
  m_open = -1;
  m_openWhole = false;
  m_store = NewObject<CTempDataStore>();
  if (m_store == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return;
  }
  m_kind = m_store->NewKind();
  if (m_store->GetError() != 0) {
    m_error = static_cast<int32_t>(m_store->GetError());
    m_store->ClearError();
  }
}

void CQsxObjectStore::Free() {
  EngineFreeBytes(m_firstRecords);
  EngineFreeBytes(m_sizes);
  m_firstRecords = nullptr;
  m_sizes = nullptr;
  m_count = 0;
  m_capacity = 0;
  m_reading = false;
  DeleteObject(m_store);
  m_store = nullptr;
}

CPoolString CQsxObjectStore::GetStoreFileName() const {
  return m_store != nullptr ? m_store->GetFileName() : CPoolString();
}

uint32_t CQsxObjectStore::GetSize(uint16_t object) const {
  return object < m_count && m_sizes != nullptr ? m_sizes[object] : 0;
}

bool CQsxObjectStore::IsBroken(uint16_t object) const {
  return object < m_count && m_firstRecords != nullptr &&
         m_firstRecords[object] == kQsxBrokenObject;
}

bool CQsxObjectStore::Grow(uint32_t size) {
  if (size <= m_capacity && m_firstRecords != nullptr && m_sizes != nullptr)
    return true;
  // Five more than asked, or half as many again as held, so that objects
  // numbered one after another grow the lists in linear time.
  uint32_t extra = m_capacity / 2u > 5u ? m_capacity / 2u : 5u;
  uint32_t capacity = size + extra;
  if (capacity > 0xFFFF)
    capacity = 0xFFFF;
  uint32_t* firsts = nullptr;
  uint32_t* sizes = nullptr;
  if (size <= capacity) {
    firsts = static_cast<uint32_t*>(EngineAllocBytes(sizeof(uint32_t) * capacity));
    sizes = static_cast<uint32_t*>(EngineAllocBytes(sizeof(uint32_t) * capacity));
  }
  if (firsts == nullptr || sizes == nullptr) {
    EngineFreeBytes(firsts);
    EngineFreeBytes(sizes);
    EngineFreeBytes(m_firstRecords);
    EngineFreeBytes(m_sizes);
    m_firstRecords = nullptr;
    m_sizes = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  for (uint32_t i = 0; i < capacity; ++i) {
    firsts[i] = i < m_count ? m_firstRecords[i] : kQsxBrokenObject;
    sizes[i] = i < m_count ? m_sizes[i] : 0;
  }
  EngineFreeBytes(m_firstRecords);
  EngineFreeBytes(m_sizes);
  m_firstRecords = firsts;
  m_sizes = sizes;
  m_capacity = static_cast<uint16_t>(capacity);
  return true;
}

bool CQsxObjectStore::MoveStoreError() {
  if (m_store == nullptr || m_store->GetError() == 0)
    return false;
  m_error = static_cast<int32_t>(m_store->GetError());
  m_store->ClearError();
  return true;
}

bool CQsxObjectStore::AddFromCode(const CQsxCode& code) {
  if (m_error != 0 || m_store == nullptr || code.GetCategory() != 'e' || code.GetLetter() != 'q')
    return false;
  if (MoveStoreError())
    return false;
  const uint16_t object = static_cast<uint16_t>(code.GetParam(1).GetNumber());
  const uint32_t flags = static_cast<uint32_t>(code.GetParam(0).GetNumber());
  if ((flags & 1u) != 0) {
    if (!Grow(static_cast<uint32_t>(object) + 1))
      return false;
    if (m_count <= object)
      m_count = static_cast<uint16_t>(object + 1);
    m_firstRecords[object] = m_store->GetRecordNumber(m_kind);
    m_sizes[object] = 0;
    m_open = object;
    m_openWhole = true;
  } else if (object < m_count && (object != m_open || !m_openWhole)) {
    // A chunk that does not continue the object being read: one before it
    // is missing, or the object's chunks are interleaved with another's.
    m_firstRecords[object] = kQsxBrokenObject;
    m_open = -1;
    m_error = kmarkup::kMarkupRange;
    return false;
  }
  if (object >= m_count)
    return false;  // a chunk of an object whose first chunk never came
  CQsxParam chunk = code.GetParam(3);
  if (chunk.GetType() == kQsxBinary && chunk.GetText().GetLength() > kLongestChunkText) {
    m_firstRecords[object] = kQsxBrokenObject;
    m_open = -1;
    m_error = kmarkup::kMarkupRange;
    return false;
  }
  uint16_t length = 0;
  uint8_t* bytes = chunk.GetData(length);
  if (bytes == nullptr || length == 0 || length > kQsxChunkBytes) {
    EngineFreeBytes(bytes);
    m_firstRecords[object] = kQsxBrokenObject;
    m_open = -1;
    m_error = length > kQsxChunkBytes ? kmarkup::kMarkupRange : kmarkup::kMarkupNoMemory;
    return false;
  }
  m_sizes[object] += length;
  m_openWhole = length == kQsxChunkBytes;
  if (m_store->AppendRecord(m_kind, length, bytes) == 0) {
    m_firstRecords[object] = kQsxBrokenObject;
    m_open = -1;
    MoveStoreError();
  }
  EngineFreeBytes(bytes);
  return m_error == 0;
}

int32_t CQsxObjectStore::AddFromFile(CNamedFile* file, uint32_t count) {
  if (m_error != 0 || file == nullptr || m_store == nullptr)
    return -1;
  if (file->GetStatus() != kFileOk) {
    m_error = file->GetStatus();
    file->ClearStatus();
    return -1;
  }
  if (!Grow(static_cast<uint32_t>(m_count) + 1) || m_count == 0xFFFF)
    return -1;
  const uint16_t object = m_count;
  m_firstRecords[object] = m_store->GetRecordNumber(m_kind);
  m_sizes[object] = 0;
  uint8_t* buffer = static_cast<uint8_t*>(EngineAllocBytes(kQsxChunkBytes));
  if (buffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return 0;
  }
  uint32_t left = count;
  bool first = true;
  while (left > 0) {
    uint32_t take = left > kQsxChunkBytes ? kQsxChunkBytes : left;
    file->Read(buffer, take);
    if (file->GetStatus() != kFileOk) {
      m_error = file->GetStatus();
      file->ClearStatus();
      EngineFreeBytes(buffer);
      return -1;
    }
    left -= take;
    int32_t flags = (first ? 1 : 0) + (left == 0 ? 2 : 0);
    CPoolString text = QsxObjectCode(CQsxParam(kQsxNumber, flags), object, 0, buffer, take).ToText();
    m_store->AppendRecord(m_kind, text.GetLength(), text.GetText());
    first = false;
  }
  EngineFreeBytes(buffer);
  ++m_count;
  return object;
}

int32_t CQsxObjectStore::AddFromMemory(const uint8_t* bytes, uint32_t count, uint16_t number) {
  if (m_error != 0 || m_store == nullptr || bytes == nullptr)
    return 0;
  if (!Grow(static_cast<uint32_t>(m_count) + 1) || m_count == 0xFFFF)
    return -1;
  const uint16_t object = m_count;
  m_firstRecords[object] = m_store->GetRecordNumber(m_kind);
  m_sizes[object] = 0;
  for (uint32_t done = 0; done < count;) {
    uint32_t take = count - done > kQsxChunkBytes ? kQsxChunkBytes : count - done;
    CPoolString text =
        QsxObjectCode(CQsxParam(kQsxLogical, done == 0 ? 1 : 0), object, number, bytes + done, take)
            .ToText();
    m_store->AppendRecord(m_kind, text.GetLength(), text.GetText());
    done += take;
  }
  ++m_count;
  return object;
}

bool CQsxObjectStore::WriteAll(CQsxSink* sink) {
  if (m_error != 0 || sink == nullptr || m_store == nullptr)
    return false;
  if (sink->GetError() != 0) {
    m_error = sink->GetError();
    sink->ClearError();
    return false;
  }
  char* buffer = static_cast<char*>(EngineAllocBytes(kWriteAllPiece + 1));
  if (buffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  m_store->Rewind(m_kind);
  for (uint32_t left = m_store->BytesLeft(m_kind); left > 0; left = m_store->BytesLeft(m_kind)) {
    uint32_t take = left > kWriteAllPiece ? kWriteAllPiece : left;
    uint32_t got = m_store->ReadBytes(m_kind, buffer, take);
    if (got == 0)
      break;
    sink->Write(reinterpret_cast<const uint8_t*>(buffer), static_cast<uint16_t>(got));
    m_store->Advance(m_kind, got);
  }
  EngineFreeBytes(buffer);
  if (!MoveStoreError() && sink->GetError() != 0) {
    m_error = sink->GetError();
    sink->ClearError();
  }
  return m_error == 0;
}

bool CQsxObjectStore::CanTakeOut(uint16_t object, uint8_t*& work) {
  work = nullptr;
  if (m_error != 0 || m_store == nullptr || object >= m_count || m_firstRecords == nullptr ||
      m_sizes == nullptr || m_firstRecords[object] == kQsxBrokenObject)
    return false;
  work = static_cast<uint8_t*>(EngineAllocBytes(kQsxChunkBytes));
  if (work == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  return true;
}

template <typename Give>
bool CQsxObjectStore::ForEachRecord(uint16_t object, uint8_t* work, Give give) {
  m_store->SelectRecord(m_kind, m_firstRecords[object]);
  uint32_t done = 0;
  while (done < m_sizes[object]) {
    uint32_t left = m_store->BytesLeft(m_kind);
    if (left == 0)
      break;
    uint32_t got = m_store->ReadBytes(m_kind, work, left > kQsxChunkBytes ? kQsxChunkBytes : left);
    if (got == 0 || !give(work, got))
      break;
    done += got;
    m_store->Advance(m_kind, 0);
  }
  EngineFreeBytes(work);
  return done == m_sizes[object];
}

bool CQsxObjectStore::ReadToFile(uint16_t object, CNamedFile* file, uint32_t& written) {
  written = 0;
  uint8_t* work = nullptr;
  if (file == nullptr || !CanTakeOut(object, work)) {
    EngineFreeBytes(work);
    return false;
  }
  ForEachRecord(object, work, [&](const uint8_t* bytes, uint32_t count) {
    file->Write(bytes, count);
    written += count;
    return file->GetStatus() == kFileOk;
  });
  if (file->GetStatus() != kFileOk) {
    m_error = file->GetStatus();
    file->ClearStatus();
  } else {
    MoveStoreError();
  }
  return m_error == 0;
}

bool CQsxObjectStore::ReadToBufferedFile(uint16_t object, CBufferedFile* file, uint32_t& written) {
  written = 0;
  uint8_t* work = nullptr;
  if (file == nullptr || !CanTakeOut(object, work)) {
    EngineFreeBytes(work);
    return false;
  }
  ForEachRecord(object, work, [&](const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      file->PutTextChar(bytes[i]);
    written += count;
    return file->GetStatus() == kFileOk;
  });
  if (file->GetStatus() != kFileOk) {
    m_error = file->GetStatus();
    file->ClearStatus();
  } else {
    MoveStoreError();
  }
  return m_error == 0;
}

bool CQsxObjectStore::ReadToMemory(uint16_t object, uint8_t*& buffer, uint32_t& copied) {
  buffer = nullptr;
  copied = 0;
  if (m_error == 0 && m_store == nullptr)
    m_error = kmarkup::kMarkupStoreMissing;
  if (m_error == 0 && object >= m_count)
    m_error = kmarkup::kMarkupRange;
  uint8_t* work = nullptr;
  if (!CanTakeOut(object, work)) {
    EngineFreeBytes(work);
    return false;
  }
  // The count at the front must say exactly how many bytes follow it, so
  // that the buffer it sizes holds the object and no more than it.
  uint32_t size = m_sizes[object];
  uint8_t head[4] = {};
  bool headRead = false;
  if (size >= 4) {
    m_store->SelectRecord(m_kind, m_firstRecords[object]);
    headRead = m_store->BytesLeft(m_kind) >= 4 && m_store->ReadBytes(m_kind, head, 4) == 4;
  }
  if (!headRead || ReadU32(head) != size - 4) {
    EngineFreeBytes(work);
    if (!MoveStoreError())
      m_error = kmarkup::kMarkupRange;
    return false;
  }
  buffer = static_cast<uint8_t*>(EngineAllocBytes(size));
  if (buffer == nullptr) {
    EngineFreeBytes(work);
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  ForEachRecord(object, work, [&](const uint8_t* bytes, uint32_t count) {
    if (count > size - copied)
      count = size - copied;
    std::memcpy(buffer + copied, bytes, count);
    copied += count;
    return copied < size;
  });
  MoveStoreError();
  if (m_error != 0 || copied != size) {
    EngineFreeBytes(buffer);
    buffer = nullptr;
    if (m_error == 0)
      m_error = kmarkup::kMarkupRange;
    return false;
  }
  return true;
}

bool CQsxObjectStore::BeginRead(uint16_t object, CBlockDyn& chunk) {
  chunk = CBlockDyn();
  m_reading = false;
  if (m_error != 0 || m_store == nullptr || object >= m_count || m_firstRecords == nullptr ||
      m_sizes == nullptr || m_firstRecords[object] == kQsxBrokenObject)
    return false;
  if (m_store->SelectRecord(m_kind, m_firstRecords[object]) == 0 && MoveStoreError())
    return false;
  m_reading = true;
  m_current = object;
  m_readPosition = 0;
  return ReadNextChunk(chunk);
}

bool CQsxObjectStore::ReadNextChunk(CBlockDyn& chunk) {
  chunk = CBlockDyn();
  if (!m_reading || m_error != 0 || m_store == nullptr || m_readPosition >= m_sizes[m_current]) {
    m_reading = false;
    return false;
  }
  uint8_t buffer[kQsxChunkBytes];
  uint32_t left = m_store->BytesLeft(m_kind);
  uint32_t got = left > 0 ? m_store->ReadBytes(m_kind, buffer, left > kQsxChunkBytes ? kQsxChunkBytes
                                                                                      : left)
                          : 0;
  if (got == 0) {
    m_reading = false;
    MoveStoreError();
    return false;
  }
  chunk = CBlockDyn(buffer, got);
  m_readPosition += got;
  m_store->Advance(m_kind, 0);
  return !MoveStoreError();
}
