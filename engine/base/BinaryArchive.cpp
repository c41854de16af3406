#include "engine/base/BinaryArchive.h"

#include <cstring>

namespace {

// The largest bit count a stored bit vector may claim (the engine's own
// vectors hold 32, 67 and 200 bits).
constexpr uint32_t kMaxStoredBits = 8 * kListLimit;

// Stored sizes of the fixed parts of a few forms, for weighing counts.
constexpr uint32_t kRuleValueBytes = 1 + 4 + 4 + 4;
constexpr uint32_t kNamedValuesBytes = 4 + 4 + 4;

}  // namespace

// ---------------------------------------------------------------------------
// CMemoryStream

CMemoryStream::~CMemoryStream() {
  EngineFreeBytes(m_bytes);
}

bool CMemoryStream::Grow(uint32_t needed) {
  if (needed <= m_capacity)
    return true;
  uint64_t capacity = m_capacity < 64 ? 64 : m_capacity;
  while (capacity < needed)
    capacity *= 2;
  if (capacity > UINT32_MAX)
    capacity = UINT32_MAX;
  auto* bytes = static_cast<uint8_t*>(EngineAllocBytes(static_cast<SIZE_T>(capacity)));
  if (bytes == nullptr)
    return false;
  if (m_size != 0)
    std::memcpy(bytes, m_bytes, m_size);
  EngineFreeBytes(m_bytes);
  m_bytes = bytes;
  m_capacity = static_cast<uint32_t>(capacity);
  return true;
}

bool CMemoryStream::SetBytes(const void* bytes, uint32_t count) {
  m_size = 0;
  m_readPosition = 0;
  if (!Grow(count))
    return false;
  if (count != 0)
    std::memcpy(m_bytes, bytes, count);
  m_size = count;
  return true;
}

uint32_t CMemoryStream::ReadBytes(void* buffer, uint32_t count) {
  const uint32_t left = m_size - m_readPosition;
  const uint32_t n = count < left ? count : left;
  if (n != 0)
    std::memcpy(buffer, m_bytes + m_readPosition, n);
  m_readPosition += n;
  return n;
}

bool CMemoryStream::WriteBytes(const void* buffer, uint32_t count) {
  if (count > UINT32_MAX - m_size || !Grow(m_size + count))
    return false;
  if (count != 0)
    std::memcpy(m_bytes + m_size, buffer, count);
  m_size += count;
  return true;
}

// ---------------------------------------------------------------------------
// CBinaryArchive: primitives

CBinaryArchive::~CBinaryArchive() {
  DropEntriesFrom(0);
  EngineFreeBytes(m_entries);
}

bool CBinaryArchive::CanRead(uint64_t count) {
  if (Failed())
    return false;
  if (m_stream->BytesLeft() < count) {
    Fail(kerr::kArchiveShort);
    return false;
  }
  return true;
}

CBinaryArchive& CBinaryArchive::ReadRaw(void* buffer, uint32_t count) {
  if (count == 0 || !CanRead(count))
    return *this;
  if (m_stream->ReadBytes(buffer, count) != count)
    Fail(kerr::kArchiveShort);
  return *this;
}

CBinaryArchive& CBinaryArchive::WriteRaw(const void* buffer, uint32_t count) {
  if (count != 0 && !Failed() && !m_stream->WriteBytes(buffer, count))
    Fail(kerr::kArchiveWriteFailed);
  return *this;
}

CBinaryArchive& CBinaryArchive::ReadU8(uint8_t& value) {
  uint8_t byte = 0;
  ReadRaw(&byte, 1);
  value = Failed() ? 0 : byte;
  return *this;
}

CBinaryArchive& CBinaryArchive::ReadU16(uint16_t& value) {
  uint8_t bytes[2] = {};
  ReadRaw(bytes, 2);
  value = Failed() ? 0 : static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  return *this;
}

CBinaryArchive& CBinaryArchive::ReadU32(uint32_t& value) {
  uint8_t bytes[4] = {};
  ReadRaw(bytes, 4);
  value = Failed()
              ? 0
              : static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                    static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return *this;
}

CBinaryArchive& CBinaryArchive::ReadI32(int32_t& value) {
  uint32_t word = 0;
  ReadU32(word);
  value = static_cast<int32_t>(word);
  return *this;
}

CBinaryArchive& CBinaryArchive::WriteU8(uint8_t value) {
  return WriteRaw(&value, 1);
}

CBinaryArchive& CBinaryArchive::WriteU16(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return WriteRaw(bytes, 2);
}

CBinaryArchive& CBinaryArchive::WriteU32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return WriteRaw(bytes, 4);
}

CBinaryArchive& CBinaryArchive::WriteI32(int32_t value) {
  return WriteU32(static_cast<uint32_t>(value));
}

uint32_t CBinaryArchive::ReadCount(uint32_t minElementBytes) {
  int32_t count = 0;
  ReadI32(count);
  if (Failed())
    return 0;
  if (count < 0 || static_cast<uint32_t>(count) > kListLimit ||
      static_cast<uint64_t>(count) * minElementBytes > m_stream->BytesLeft()) {
    Fail(kerr::kArchiveBadCount);
    return 0;
  }
  return static_cast<uint32_t>(count);
}

bool CBinaryArchive::ReadFlag() {
  uint8_t flag = 0;
  ReadU8(flag);
  if (flag > 1)
    Fail(kerr::kArchiveBadValue);
  return !Failed() && flag == 1;
}

// ---------------------------------------------------------------------------
// CBinaryArchive: basic forms

CBinaryArchive& CBinaryArchive::ReadString(CPoolString& text) {
  text = CPoolString();
  int32_t length = 0;
  ReadI32(length);
  if (Failed() || length <= 0)
    return *this;
  const auto n = static_cast<uint32_t>(length);
  if (!CanRead(n))
    return *this;
  char* buffer = text.GetBuffer(n);
  if (buffer == nullptr) {
    Fail(kerr::kOutOfMemory);
    return *this;
  }
  ReadRaw(buffer, n);
  if (Failed()) {
    text = CPoolString();
    return *this;
  }
  text.SetLength(n);
  return *this;
}

CBinaryArchive& CBinaryArchive::WriteString(const CPoolString& text) {
  const uint32_t length = text.GetLength();
  WriteI32(static_cast<int32_t>(length));
  return WriteRaw(text.GetText(), length);
}

namespace {

// A stored length of wide or byte text: at most the largest signed length
// and what the bytes left hold.
uint32_t ReadTextLength(CBinaryArchive& archive, uint32_t unitBytes) {
  uint32_t length = 0;
  archive.ReadU32(length);
  if (archive.Failed())
    return 0;
  if (length > INT32_MAX - 1) {
    archive.Fail(kerr::kArchiveBadCount);
    return 0;
  }
  if (static_cast<uint64_t>(length) * unitBytes > archive.BytesLeft()) {
    archive.Fail(kerr::kArchiveShort);
    return 0;
  }
  return length;
}

// The units of a wide or byte text after its stored length, each read by
// `read`; the text takes them only when every one was read.
template <typename TChar, typename TText, typename TUnit>
void ReadTextUnits(CBinaryArchive& archive, TText& text,
                   CBinaryArchive& (CBinaryArchive::*read)(TUnit&)) {
  const uint32_t length = ReadTextLength(archive, sizeof(TUnit));
  if (length == 0)
    return;
  TText loaded;
  if (!loaded.Reserve(static_cast<int32_t>(length) + 1)) {
    archive.Fail(kerr::kOutOfMemory);
    return;
  }
  for (uint32_t i = 0; i < length && !archive.Failed(); ++i) {
    TUnit unit = 0;
    (archive.*read)(unit);
    loaded.AppendChar(static_cast<TChar>(unit));
  }
  if (!archive.Failed())
    text = loaded;
}

}  // namespace

CBinaryArchive& CBinaryArchive::ReadWideString(CWideString& text) {
  text.Clear();
  ReadTextUnits<WCHAR>(*this, text, &CBinaryArchive::ReadU16);
  return *this;
}

CBinaryArchive& CBinaryArchive::WriteWideString(const CWideString& text) {
  const int32_t length = text.GetLength();
  WriteU32(static_cast<uint32_t>(length));
  for (int32_t i = 0; i < length; ++i)
    WriteU16(static_cast<uint16_t>(text.CharAt(i)));
  return *this;
}

CBinaryArchive& CBinaryArchive::ReadByteString(CByteString& text) {
  text = CByteString();
  ReadTextUnits<char>(*this, text, &CBinaryArchive::ReadU8);
  return *this;
}

CBinaryArchive& CBinaryArchive::WriteByteString(const CByteString& text) {
  const int32_t length = text.GetLength();
  WriteU32(static_cast<uint32_t>(length));
  return WriteRaw(text.GetText(), static_cast<uint32_t>(length));
}

CBinaryArchive& CBinaryArchive::LoadRuleValue(CRuleValue& value) {
  value = CRuleValue();
  uint8_t kind = 0;
  int32_t leading = 0;
  CPoolString text;
  int32_t integer = 0;
  ReadU8(kind).ReadI32(leading).ReadString(text).ReadI32(integer);
  if (kind > kValuePath)
    Fail(kerr::kArchiveBadValue);
  if (!Failed())
    value = CRuleValue::FromParts(kind, integer, text, leading);
  return *this;
}

CBinaryArchive& CBinaryArchive::SaveRuleValue(const CRuleValue& value) {
  WriteU8(static_cast<uint8_t>(value.GetKind()));
  WriteI32(value.GetLeadingWord());
  WriteString(value.GetTextField());
  return WriteI32(value.GetIntegerField());
}

CBinaryArchive& CBinaryArchive::LoadValueTable(CValueTableRef& table) {
  table.Clear();
  table.ClearError();
  const bool present = ReadFlag();
  int32_t error = 0;
  ReadI32(error);
  if (Failed())
    return *this;
  if (present) {
    auto* body = NewObject<CValueTable>();
    if (body == nullptr) {
      Fail(kerr::kOutOfMemory);
      return *this;
    }
    ReadI32(body->m_firstWord);
    for (uint32_t i = 0; i < kValueTableSlots && !Failed(); ++i)
      LoadRuleValue(body->m_values[i]);
    if (Failed()) {
      DeleteObject(body);
      return *this;
    }
    table.Adopt(body);
  }
  table.SetError(error);
  return *this;
}

CBinaryArchive& CBinaryArchive::SaveValueTable(const CValueTableRef& table) {
  const CValueTable* body = table.GetTable();
  WriteU8(body != nullptr ? 1 : 0);
  WriteI32(table.GetError());
  if (body == nullptr)
    return *this;
  WriteI32(body->m_firstWord);
  for (uint32_t i = 0; i < kValueTableSlots; ++i)
    SaveRuleValue(body->m_values[i]);
  return *this;
}

CBinaryArchive& CBinaryArchive::LoadBitVector(CBitVector& bits) {
  bits.Release();
  int32_t error = 0;
  int32_t bitCount = 0;
  ReadI32(error).ReadI32(bitCount);
  const bool present = ReadFlag();
  if (!Failed() && (bitCount < 0 || static_cast<uint32_t>(bitCount) > kMaxStoredBits))
    Fail(kerr::kArchiveBadValue);
  if (Failed())
    return *this;
  CBitVector loaded(static_cast<uint32_t>(bitCount));
  if (present) {
    int32_t byteCount = 0;
    int32_t bodyBits = 0;
    ReadI32(byteCount).ReadI32(bodyBits);
    // A body always has the vector's own bit count and the bytes for it.
    if (!Failed() && (bodyBits != bitCount || byteCount != (bitCount + 7) / 8))
      Fail(kerr::kArchiveBadValue);
    const auto n = static_cast<uint32_t>(byteCount);
    if (!CanRead(n))
      return *this;
    uint8_t* bytes = nullptr;
    if (n != 0) {
      bytes = static_cast<uint8_t*>(EngineAllocBytes(n));
      if (bytes == nullptr) {
        Fail(kerr::kOutOfMemory);
        return *this;
      }
      ReadRaw(bytes, n);
    }
    if (!Failed()) {
      loaded.SetBytes(bytes, n);  // makes the body, also for n = 0
      if (loaded.GetError() != kerr::kNone)
        Fail(kerr::kOutOfMemory);
    }
    EngineFreeBytes(bytes);
    if (Failed())
      return *this;
  }
  bits = loaded;
  bits.SetError(error);
  return *this;
}

CBinaryArchive& CBinaryArchive::SaveBitVector(const CBitVector& bits) {
  WriteI32(bits.GetError());
  WriteI32(static_cast<int32_t>(bits.GetBitCount()));
  WriteU8(bits.IsNull() ? 0 : 1);
  if (bits.IsNull())
    return *this;
  const uint32_t n = bits.GetByteCount();
  WriteI32(static_cast<int32_t>(n));
  WriteI32(static_cast<int32_t>(bits.GetBitCount()));
  if (n == 0 || Failed())
    return *this;
  auto* bytes = static_cast<uint8_t*>(EngineAllocBytes(n));
  if (bytes == nullptr) {
    Fail(kerr::kOutOfMemory);
    return *this;
  }
  bits.GetBytes(bytes, n);
  WriteRaw(bytes, n);
  EngineFreeBytes(bytes);
  return *this;
}

CBinaryArchive& CBinaryArchive::LoadNamedValues(CNamedValues& values) {
  CPoolString name;
  ReadString(name);
  values.SetName(name);
  return LoadArray(
      values.GetValues(), kRuleValueBytes,
      [](CBinaryArchive& archive, CRuleValue& value) { archive.LoadRuleValue(value); });
}

CBinaryArchive& CBinaryArchive::SaveNamedValues(const CNamedValues& values) {
  WriteString(values.GetName());
  return SaveArray(values.GetValues(), [](CBinaryArchive& archive, const CRuleValue& value) {
    archive.SaveRuleValue(value);
  });
}

CBinaryArchive& CBinaryArchive::LoadNamedValuesList(CNamedValuesList& list) {
  return LoadArray<CNamedValues>(
      list, kNamedValuesBytes,
      [](CBinaryArchive& archive, CNamedValues& values) { archive.LoadNamedValues(values); });
}

CBinaryArchive& CBinaryArchive::SaveNamedValuesList(const CNamedValuesList& list) {
  return SaveArray<CNamedValues>(list, [](CBinaryArchive& archive, const CNamedValues& values) {
    archive.SaveNamedValues(values);
  });
}

// ---------------------------------------------------------------------------
// CBinaryArchive: nesting and the identity table

bool CBinaryArchive::EnterNested() {
  if (Failed())
    return false;
  if (m_depth >= kMaxNesting) {
    Fail(kerr::kArchiveTooDeep);
    return false;
  }
  ++m_depth;
  return true;
}

uintptr_t CBinaryArchive::FindPointer(uintptr_t key) const {
  for (uint32_t i = m_count; i > 0; --i)
    if (m_entries[i - 1].key == key)
      return m_entries[i - 1].value;
  return 0;
}

bool CBinaryArchive::AddPointer(uintptr_t key, uintptr_t value, void* held, ReleaseHeld release) {
  if (m_count == m_capacity) {
    const uint64_t capacity =
        m_entries == nullptr ? kFirstTableCapacity : m_capacity + m_capacity / 2;
    SEntry* entries = nullptr;
    if (capacity * sizeof(SEntry) <= UINT32_MAX)
      entries =
          static_cast<SEntry*>(EngineAllocBytes(static_cast<SIZE_T>(capacity * sizeof(SEntry))));
    if (entries == nullptr) {
      Fail(kerr::kOutOfMemory);
      if (release != nullptr)
        release(held);
      return false;
    }
    if (m_count != 0)
      std::memcpy(entries, m_entries, m_count * sizeof(SEntry));
    EngineFreeBytes(m_entries);
    m_entries = entries;
    m_capacity = static_cast<uint32_t>(capacity);
  }
  m_entries[m_count++] = SEntry{key, value, held, release};
  return true;
}

void CBinaryArchive::DropEntriesFrom(uint32_t count) {
  while (m_count > count) {
    const SEntry entry = m_entries[--m_count];
    if (entry.release != nullptr)
      entry.release(entry.held);
  }
}
