#include "exchange/RelatedExchange.h"

#include <cstring>

#include "platform/Error.h"
#include "platform/FileMapping.h"
#include "platform/Format.h"
#include "platform/Handle.h"
#include "platform/Heap.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

namespace {

size_t TextLength(const WCHAR* text) {
  size_t n = 0;
  if (text != nullptr)
    while (text[n] != 0)
      ++n;
  return n;
}

WCHAR* CopyText(const BYTE* units, size_t length) {
  auto* copy = static_cast<WCHAR*>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(WCHAR)));
  if (copy == nullptr)
    return nullptr;
  for (size_t i = 0; i < length; ++i)
    copy[i] = static_cast<WCHAR>(units[2 * i] | (units[2 * i + 1] << 8));
  copy[length] = 0;
  return copy;
}

void FreeText(WCHAR* text) {
  if (text != nullptr)
    HeapFree(GetProcessHeap(), 0, text);
}

}  // namespace

CRelatedExchange& ProcessExchange() {
  static CRelatedExchange exchange;
  return exchange;
}

CRelatedExchange::~CRelatedExchange() { Close(); }

bool CRelatedExchange::BlockName(const WCHAR* name, WCHAR* out, size_t room) {
  const size_t length = TextLength(name);
  static const WCHAR kSuffix[] = u"_RELATED_MEMORY";
  const size_t suffix = TextLength(kSuffix);
  if (length + suffix > kMaxNameLength || length + suffix + 1 > room)
    return false;
  wsprintfW(out, u"%s_RELATED_MEMORY", name);
  return true;
}

uint32_t CRelatedExchange::Read32(uint32_t offset) const {
  if (m_view == nullptr || offset > m_size || m_size - offset < 4)
    return 0;
  const BYTE* p = m_view + offset;
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void CRelatedExchange::Write32(uint32_t offset, uint32_t value) {
  if (m_view == nullptr || offset > m_size || m_size - offset < 4)
    return;
  BYTE* p = m_view + offset;
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<BYTE>(value >> (8 * i));
}

void CRelatedExchange::Append(const void* bytes, uint32_t length) {
  std::memcpy(m_view + m_position, bytes, length);
  m_position += length;
  Write32(0, m_position);
}

void CRelatedExchange::Close() {
  if (m_view != nullptr)
    UnmapViewOfFile(m_view);
  if (m_mapping != nullptr)
    CloseHandle(m_mapping);
  m_mapping = nullptr;
  m_view = nullptr;
  m_flags = 0;
  m_position = 0;
  m_size = 0;
}

int32_t CRelatedExchange::Init(const WCHAR* title, const WCHAR* name, uint32_t capacity) {
  if (capacity == 0 || title == nullptr || name == nullptr)
    return kRelatedMissingArgument;
  if (m_flags & kReader)
    return kRelatedWrongRole;
  if (m_flags & kWriter) {
    m_position = 8 + Read32(4);
    return kRelatedOk;
  }
  Close();
  WCHAR blockName[kMaxNameLength + 1];
  const uint64_t size = 2 * static_cast<uint64_t>(capacity);
  if (!BlockName(name, blockName, kMaxNameLength + 1) || size > 0xFFFFFFFFu)
    return kRelatedNotOpen;
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(size), blockName);
  if (mapping == nullptr)
    return kRelatedNotOpen;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mapping);
    return kRelatedWrongRole;
  }
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    return kRelatedNotOpen;
  }
  m_mapping = mapping;
  m_view = static_cast<BYTE*>(view);
  m_size = static_cast<uint32_t>(size);
  const size_t titleBytes = 2 * (TextLength(title) + 1);
  if (titleBytes > m_size || m_size - titleBytes < 8) {
    Close();
    return kRelatedNoRoom;
  }
  const auto t = static_cast<uint32_t>(titleBytes);
  Write32(4, t);
  for (uint32_t i = 0; i < t / 2; ++i) {
    m_view[8 + 2 * i] = static_cast<BYTE>(title[i]);
    m_view[8 + 2 * i + 1] = static_cast<BYTE>(title[i] >> 8);
  }
  m_position = 8 + t;
  Write32(0, m_position);
  m_flags = kWriter;
  return kRelatedOk;
}

int32_t CRelatedExchange::Open(const WCHAR* name) {
  if (name == nullptr)
    return kRelatedMissingArgument;
  if (m_flags & kWriter)
    return kRelatedWrongRole;
  if (m_flags & kReader) {
    m_position = 0;
    return kRelatedOk;
  }
  Close();
  WCHAR blockName[kMaxNameLength + 1];
  if (!BlockName(name, blockName, kMaxNameLength + 1))
    return kRelatedNotOpen;
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, blockName);
  if (mapping == nullptr)
    return kRelatedNotOpen;
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    return kRelatedNotOpen;
  }
  const SIZE_T mapped = GetMappedViewSize(view);
  m_mapping = mapping;
  m_view = static_cast<BYTE*>(view);
  m_size = mapped > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(mapped);
  m_flags = kReader;
  m_position = 0;
  return kRelatedOk;
}

int32_t CRelatedExchange::AddData(const void* data, uint32_t length, int32_t type) {
  if (!(m_flags & kWriter))
    return kRelatedNotOpen;
  if (data == nullptr || length == 0)
    return kRelatedMissingArgument;
  if (m_position > m_size || m_size - m_position < 8 || m_size - m_position - 8 < length)
    return kRelatedNoRoom;
  BYTE head[8];
  for (int i = 0; i < 4; ++i) {
    head[i] = static_cast<BYTE>(static_cast<uint32_t>(type) >> (8 * i));
    head[4 + i] = static_cast<BYTE>(length >> (8 * i));
  }
  Append(head, 4);
  Append(head + 4, 4);
  Append(data, length);
  return kRelatedOk;
}

int32_t CRelatedExchange::GetData(int32_t* type, void* data, uint32_t* length) {
  if (!(m_flags & kReader))
    return kRelatedNotOpen;
  if (m_position == 0) {
    const uint32_t t = Read32(4);
    if (t == 0 || m_size < 8 || t > m_size - 8)
      return kRelatedMalformed;
    m_position = 8 + t;
  }
  // The writer's numbers are read once each and held against the mapping.
  const uint32_t used = Read32(0);
  if (used > m_size)
    return kRelatedMalformed;
  if (m_position >= used)
    return kRelatedNoMoreRecords;
  if (type == nullptr || length == nullptr)
    return kRelatedMissingArgument;
  if (used - m_position < 8)
    return kRelatedMalformed;
  const uint32_t recordType = Read32(m_position);
  const uint32_t recordLength = Read32(m_position + 4);
  if (recordLength > used - m_position - 8)
    return kRelatedMalformed;
  *type = static_cast<int32_t>(recordType);
  if (data == nullptr) {
    *length = recordLength;
    return kRelatedOk;
  }
  const uint32_t copied = recordLength < *length ? recordLength : *length;
  std::memcpy(data, m_view + m_position + 8, copied);
  if (recordLength <= *length)
    *length = recordLength;
  m_position += 8 + recordLength;
  return kRelatedOk;
}

int32_t CRelatedExchange::AddWord(const RelatedWord* word, int32_t type) {
  if (!(m_flags & kWriter))
    return kRelatedNotOpen;
  if (word == nullptr)
    return kRelatedMissingArgument;
  const WCHAR* texts[4] = {word->s1, word->s2, word->s3, word->s4};
  size_t bytes = 2;
  for (const WCHAR* text : texts)
    bytes += 2 * (TextLength(text) + 1);
  if (bytes > m_size)
    return kRelatedNoRoom;
  auto* stored = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes));
  if (stored == nullptr)
    return kRelatedNoRoom;
  size_t at = 0;
  stored[at++] = static_cast<BYTE>(word->number);
  stored[at++] = static_cast<BYTE>(word->number >> 8);
  for (const WCHAR* text : texts) {
    const size_t n = TextLength(text);
    for (size_t i = 0; i <= n; ++i) {
      const WCHAR c = i < n ? text[i] : 0;
      stored[at++] = static_cast<BYTE>(c);
      stored[at++] = static_cast<BYTE>(c >> 8);
    }
  }
  const int32_t status = AddData(stored, static_cast<uint32_t>(bytes), type);
  HeapFree(GetProcessHeap(), 0, stored);
  return status;
}

int32_t CRelatedExchange::GetWord(RelatedWord* word, int32_t* type) {
  if (!(m_flags & kReader))
    return kRelatedNotOpen;
  if (word == nullptr || type == nullptr)
    return kRelatedMissingArgument;
  uint32_t length = 0;
  int32_t status = GetData(type, nullptr, &length);
  if (status != kRelatedOk)
    return status;
  auto* record = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, length != 0 ? length : 1));
  if (record == nullptr)
    return kRelatedNoRoom;
  status = GetData(type, record, &length);
  if (status != kRelatedOk) {
    HeapFree(GetProcessHeap(), 0, record);
    return status;
  }
  WCHAR* texts[4] = {};
  bool malformed = length < 2;
  size_t at = 2;
  for (int t = 0; t < 4 && !malformed; ++t) {
    if (length - at < 2) {
      malformed = true;
      break;
    }
    size_t end = at;
    while (end + 1 < length && (record[end] | record[end + 1]) != 0)
      end += 2;
    if (end + 1 >= length) {
      malformed = true;
      break;
    }
    const size_t units = (end - at) / 2;
    if (units != 0) {
      texts[t] = CopyText(record + at, units);
      if (texts[t] == nullptr)
        malformed = true;
    }
    at = end + 2;
  }
  const uint16_t number = length >= 2 ? static_cast<uint16_t>(record[0] | (record[1] << 8)) : 0;
  HeapFree(GetProcessHeap(), 0, record);
  if (malformed) {
    for (WCHAR* text : texts)
      FreeText(text);
    return kRelatedMalformed;
  }
  word->number = number;
  word->s1 = texts[0];
  word->s2 = texts[1];
  word->s3 = texts[2];
  word->s4 = texts[3];
  return kRelatedOk;
}

int32_t CRelatedExchange::Flush() {
  if (m_flags & kWriter) {
    m_position = 8 + Read32(4);
    return kRelatedOk;
  }
  if (m_flags & kReader) {
    m_position = 0;
    return kRelatedOk;
  }
  return kRelatedNotOpen;
}

void CRelatedExchange::SignalEnd() {
  const uint32_t used = Read32(0);
  const uint32_t t = Read32(4);
  if (used == 0 || t == 0 || t % 2 != 0 || m_size < 8 || t > m_size - 8)
    return;
  // The title as the writer stored it; one without its NUL names no window.
  const uint32_t units = t / 2;
  WCHAR* title = static_cast<WCHAR*>(HeapAlloc(GetProcessHeap(), 0, units * sizeof(WCHAR)));
  if (title == nullptr)
    return;
  for (uint32_t i = 0; i < units; ++i)
    title[i] = static_cast<WCHAR>(m_view[8 + 2 * i] | (m_view[8 + 2 * i + 1] << 8));
  if (title[units - 1] == 0) {
    HWND window = FindWindowW(nullptr, title);
    if (window != nullptr)
      PostMessageW(window, kRelatedEndMessage, 0, static_cast<LPARAM>(used));
  }
  HeapFree(GetProcessHeap(), 0, title);
}

int32_t CRelatedExchange::SetEnd() {
  if (!(m_flags & kReader))
    return kRelatedNotOpen;
  if (m_flags & kEndSignalled)
    return kRelatedOk;
  SignalEnd();
  m_flags |= kEndSignalled;
  return kRelatedOk;
}

int32_t CRelatedExchange::End() {
  if (m_flags == 0)
    return kRelatedNotOpen;
  if ((m_flags & kReader) && !(m_flags & kEndSignalled))
    SignalEnd();
  Close();
  return kRelatedOk;
}

uint32_t CRelatedExchange::GetUsedSize() const { return m_view != nullptr ? Read32(0) : 0; }
