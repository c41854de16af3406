#include "engine/base/BufferedFile.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

void AppendBytes(CPoolString& line, const char* bytes, uint32_t n) {
  if (n == 0)
    return;
  uint32_t length = line.GetLength();
  char* buffer = line.GetBuffer(length + n);
  if (buffer == nullptr)
    return;
  std::memcpy(buffer + length, bytes, n);
  line.SetLength(length + n);
}

}  // namespace

CBufferedFile::CBufferedFile(bool write, bool share, bool read)
    : CEngineFile(write, share, read), m_eof(0) {}

CBufferedFile::CBufferedFile(const CPoolString& name, bool write, bool share, bool read)
    : CEngineFile(name, write, share, read), m_eof(1) {}

CBufferedFile::~CBufferedFile() {
  Flush();
  DeleteObject(m_file);
  m_file = nullptr;
  EngineFreeBytes(m_buffer);
}

void CBufferedFile::Open() {
  if (!IsClosed())
    return;
  if (m_file == nullptr) {
    CNamedFile* file = nullptr;
    if (m_write != 0)
      file = m_share != 0 ? FileOpenReadWrite(kAreaDataFile, m_name)
                          : FileOpenUpdate(kAreaDataFile, m_name);
    else
      file = FileOpenRead(kAreaDataFile, m_name);
    if (file == nullptr) {
      m_status = kFileOpenFailed;
      return;
    }
    m_file = file;
    m_file->Seek(m_position);
  } else {
    m_file->Open();
  }
  m_open = 1;
  m_eof = 0;
}

void CBufferedFile::Close() {
  Flush();
  m_open = 0;
}

void CBufferedFile::Remove() {
  Flush();
  if (m_file != nullptr)
    m_file->Remove();
  else
    DeleteDiskFile(m_name);
}

void CBufferedFile::Create(int32_t) {
  if (!IsClosed())
    return;
  if (m_file == nullptr) {
    CNamedFile* file = FileCreate(kAreaDataFile, m_name, 0);
    if (file == nullptr) {
      m_status = kFileOpenFailed;
      return;
    }
    m_file = file;
    TakeStatusOf(file);
    if (m_status != kFileOk)
      return;
  }
  m_open = 1;
}

int32_t CBufferedFile::Seek(int32_t position) {
  if (m_status != kFileOk)
    return 1;
  m_position = position;
  m_eof = 0;
  return 0;
}

void CBufferedFile::Flush() {
  if (m_file != nullptr && m_buffer != nullptr && m_dirty != 0 && m_bufferCount > 0) {
    m_file->Seek(m_bufferStart);
    if (m_file->GetStatus() == kFileOk)
      m_file->Write(m_buffer, static_cast<uint32_t>(m_bufferCount));
    TakeStatusOf(m_file);
  }
  m_dirty = 0;
}

uint8_t* CBufferedFile::GetWindow(int32_t position, int32_t& count) {
  if (m_buffer == nullptr) {
    m_buffer = static_cast<uint8_t*>(EngineAllocBytes(kBufferedWindowSize));
    if (m_buffer == nullptr) {
      m_status = kerr::kOutOfMemory;
      return nullptr;
    }
    std::memset(m_buffer, 0, kBufferedWindowSize);
    m_bufferStart = 0;
    m_bufferCount = 0;
  }
  if (m_file == nullptr)
    return nullptr;
  if (position >= m_bufferStart &&
      static_cast<int64_t>(position) + count <= static_cast<int64_t>(m_bufferStart) + m_bufferCount)
    return m_buffer + (position - m_bufferStart);
  if (count > kBufferedWindowSize)
    return nullptr;

  Flush();
  uint32_t got = 0;
  // An archive member refuses a read at or past its end with a status; a
  // buffered file over it must end there as over a disk file: nothing read,
  // no failure, so that it can still seek back and read again.
  const bool pastMemberEnd = !m_file->IsDiskFile() && position >= m_file->GetSize();
  if (!pastMemberEnd) {
    m_file->Seek(position);
    if (m_file->GetStatus() == kFileOk)
      m_file->ReadCount(m_buffer, kBufferedWindowSize, got);
  }
  m_bufferCount = static_cast<int32_t>(got);
  if (count > m_bufferCount)
    count = m_bufferCount;
  m_bufferStart = position;
  m_dirty = 0;
  TakeStatusOf(m_file);
  return m_buffer;
}

int32_t CBufferedFile::GetChar() {
  if (m_status != kFileOk) {
    m_eof = 0;
    return -1;
  }
  Open();
  for (;;) {
    if (m_buffer != nullptr && m_position >= m_bufferStart &&
        m_position < m_bufferStart + m_bufferCount) {
      uint8_t c = m_buffer[m_position - m_bufferStart];
      ++m_position;
      if (m_mode == kBufferedModeText && c == kCarriageReturn)
        continue;
      return c;
    }
    int32_t count = 1;
    if (GetWindow(m_position, count) == nullptr || count == 0 || m_status != kFileOk) {
      m_eof = 1;
      return -1;
    }
  }
}

int32_t CBufferedFile::PutRawChar(int32_t c) {
  if (m_status != kFileOk)
    return c;
  Open();
  if (m_buffer == nullptr || m_position < m_bufferStart ||
      m_position >= m_bufferStart + kBufferedWindowSize) {
    int32_t count = 1;
    if (GetWindow(m_position, count) == nullptr || m_status != kFileOk)
      return -1;
  }
  int32_t offset = m_position - m_bufferStart;
  // A byte stored beyond the valid part leaves no stale window bytes
  // between: they are written out as zeros.
  if (offset > m_bufferCount)
    std::memset(m_buffer + m_bufferCount, 0, static_cast<size_t>(offset - m_bufferCount));
  m_buffer[offset] = static_cast<uint8_t>(c);
  ++m_position;
  m_dirty = 1;
  if (offset + 1 > m_bufferCount)
    m_bufferCount = offset + 1;
  return c;
}

int32_t CBufferedFile::PutTextChar(int32_t c) {
  if (m_mode == kBufferedModeText && c == '\n') {
    PutRawChar(kCarriageReturn);
    PutRawChar(kLineFeed);
  } else {
    PutRawChar(c);
  }
  return c;
}

int32_t CBufferedFile::Write(const void* buffer, int32_t count) {
  if (buffer != nullptr) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int32_t i = 0; i < count; ++i)
      PutTextChar(bytes[i]);
  }
  return m_status != kFileOk ? -1 : count;
}

void CBufferedFile::WriteString(const CPoolString& text) {
  Write(text.GetText(), static_cast<int32_t>(text.GetLength()));
}

void CBufferedFile::WriteLine(const CPoolString& text) {
  WriteString(text);
  NewLine();
}

int32_t CBufferedFile::SetMode(char c) {
  m_mode = c == 'b' ? kBufferedModeBinary : kBufferedModeText;
  return m_mode;
}

int32_t CBufferedFile::Read(void* buffer, int32_t count) {
  if (buffer == nullptr || count <= 0 || m_status != kFileOk)
    return 0;
  Open();
  if (m_file == nullptr)
    return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  int32_t total = 0;
  while (total < count) {
    // At most one window at a time: a larger request would miss it.
    int32_t wanted = count - total < kBufferedWindowSize ? count - total : kBufferedWindowSize;
    uint8_t* window = GetWindow(m_position, wanted);
    if (window == nullptr || wanted == 0 || m_status != kFileOk) {
      m_eof = 1;
      return total;
    }
    std::memcpy(bytes + total, window, static_cast<size_t>(wanted));
    m_position += wanted;
    total += wanted;
  }
  return total;
}

void CBufferedFile::ReadLine(CPoolString& line) {
  line.Clear();
  if (m_status != kFileOk)
    return;
  Open();
  bool afterCarriageReturn = false;
  char chunk[kBufferedLineChunk];
  for (;;) {
    if (line.GetLength() >= kBufferedLineLimit)
      return;
    int32_t count = kBufferedLineChunk;
    const uint8_t* window = GetWindow(m_position, count);
    if (window == nullptr || count == 0 || m_status != kFileOk) {
      m_eof = 1;
      return;
    }
    uint32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
      uint8_t c = window[i];
      bool text = m_mode == kBufferedModeText;
      if (c == 0 || (c == kLineFeed && (!text || afterCarriageReturn))) {
        AppendBytes(line, chunk, kept);
        m_position += i + 1;
        return;
      }
      if (text && c == kCarriageReturn) {
        afterCarriageReturn = true;
        continue;
      }
      chunk[kept++] = static_cast<char>(c);
      afterCarriageReturn = false;
    }
    AppendBytes(line, chunk, kept);
    m_position += count;
  }
}
