#include "engine/rules/OperandPool.h"

#include <cstring>
#include <new>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/rules/RuleErrors.h"

namespace {

// Markers of the node-path form.
constexpr uint8_t kPathStart = 16;
constexpr uint8_t kPathStep = 128;
constexpr uint8_t kPathSelector = 129;
constexpr uint8_t kPathSide = 130;
constexpr uint8_t kPathPair = 131;
constexpr uint8_t kPathTrans = 132;
constexpr uint8_t kPathPos = 133;
constexpr uint8_t kPathEnd = 134;

// An entry's length is a 16-bit field.
constexpr uint32_t kMaxEntryLength = 65535;

// A table of n default entries in engine storage; null when refused.
template <typename T>
T* NewEntries(uint32_t n) {
  const uint64_t bytes = uint64_t{n} * sizeof(T);
  if (n == 0 || bytes > UINT32_MAX)
    return nullptr;
  T* entries = static_cast<T*>(EngineAllocBytes(static_cast<SIZE_T>(bytes)));
  if (entries == nullptr)
    return nullptr;
  for (uint32_t i = 0; i < n; ++i)
    new (&entries[i]) T();
  return entries;
}

template <typename T>
void FreeEntries(T*& entries, uint32_t capacity) {
  if (entries == nullptr)
    return;
  for (uint32_t i = 0; i < capacity; ++i)
    entries[i].~T();
  EngineFreeBytes(entries);
  entries = nullptr;
}

// Room for n entries with 16 of slack, keeping the `count` in use. On
// failure the table is freed and emptied and the error word set.
template <typename T>
void ReserveEntries(T*& entries, uint32_t& count, uint32_t& capacity, uint32_t n, int32_t& error) {
  if (entries != nullptr && n <= capacity)
    return;
  T* fresh = n <= UINT32_MAX - 16 ? NewEntries<T>(n + 16) : nullptr;
  if (fresh == nullptr) {
    error = kerr::kOutOfMemory;
    FreeEntries(entries, capacity);
    count = 0;
    capacity = 0;
    return;
  }
  // A new table has no entries in use yet (its count may already name the
  // placeholder).
  for (uint32_t i = 0; entries != nullptr && i < count && i < capacity; ++i)
    fresh[i] = entries[i];
  FreeEntries(entries, capacity);
  entries = fresh;
  capacity = n + 16;
}

// ----- writing -------------------------------------------------------------

uint32_t PathFormLength(const CNodePath& path) {
  uint32_t length = 2 + 4 * path.Steps().GetCount();
  if (path.GetSelector() != 0)
    length += 2;
  if (path.GetPairIndex() != 0)
    length += 5;
  if (path.GetTransIndex() != 0)
    length += 5;
  if (path.GetPartOfSpeech() != 0)
    length += 2;
  if (path.GetSide() != 0)
    length += 2;
  return length;
}

uint64_t ValueFormLength(const CRuleValue& value) {
  switch (value.GetKind()) {
    case kValueInt:
    case kValueBool:
      return 5;
    case kValueString:
    case kValuePath:
      return 2 + uint64_t{value.GetTextField().GetLength()};
    default:
      return 1;
  }
}

class CFormWriter {
public:
  explicit CFormWriter(uint8_t* at) : m_at(at) {}
  void Byte(uint32_t b) { *m_at++ = static_cast<uint8_t>(b); }
  void Word(uint32_t w) {
    Byte(w & 0xFF);
    Byte((w >> 8) & 0xFF);
  }
  void Long(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    for (int shift = 0; shift < 32; shift += 8)
      Byte((u >> shift) & 0xFF);
  }
  void Bytes(const char* bytes, uint32_t n) {
    std::memcpy(m_at, bytes, n);
    m_at += n;
  }

private:
  uint8_t* m_at;
};

void WritePath(CFormWriter& out, const CNodePath& path) {
  out.Word(PathFormLength(path));
  out.Byte(kPathStart);
  const CPathStepsRef& steps = path.Steps();
  for (uint32_t i = 0; i < steps.GetCount(); ++i) {
    out.Byte(kPathStep);
    out.Byte(static_cast<uint32_t>(steps.GetStepKind(i)));
    out.Byte(steps.GetStepType(i));
    out.Byte(steps.GetStepIndex(i));
  }
  if (path.GetSelector() != 0) {
    out.Byte(kPathSelector);
    out.Byte(static_cast<uint32_t>(path.GetSelector()));
  }
  if (path.GetPairIndex() != 0) {
    out.Byte(kPathPair);
    out.Long(path.GetPairIndex());
  }
  if (path.GetTransIndex() != 0) {
    out.Byte(kPathTrans);
    out.Long(path.GetTransIndex());
  }
  if (path.GetPartOfSpeech() != 0) {
    out.Byte(kPathPos);
    out.Byte(path.GetPartOfSpeech());
  }
  if (path.GetSide() != 0) {
    out.Byte(kPathSide);
    out.Byte(static_cast<uint32_t>(path.GetSide()));
  }
  out.Byte(kPathEnd);
}

void WriteValue(CFormWriter& out, const CRuleValue& value) {
  out.Word(static_cast<uint32_t>(ValueFormLength(value)));
  out.Byte(static_cast<uint32_t>(value.GetKind()));
  switch (value.GetKind()) {
    case kValueInt:
    case kValueBool:
      out.Long(value.GetIntegerField());
      break;
    case kValueString:
    case kValuePath:
      out.Bytes(value.GetTextField().GetText(), value.GetTextField().GetLength());
      out.Byte(0);
      break;
    default:
      break;
  }
}

// ----- reading -------------------------------------------------------------

int32_t ReadLong(const uint8_t* at) {
  return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                              uint32_t{at[3]} << 24);
}

enum EEntryResult { kEntryOk, kEntryNoStart, kEntryDamaged, kEntryOutOfMemory };

// Reads one node-path entry of `length` bytes into `path` (an empty path).
EEntryResult ReadPath(const uint8_t* bytes, uint32_t length, CNodePath& path) {
  if (length == 0 || bytes[0] != kPathStart)
    return kEntryNoStart;
  uint32_t at = 1;
  for (;;) {
    if (at >= length)
      return kEntryDamaged;  // no end marker
    const uint8_t marker = bytes[at++];
    const uint32_t left = length - at;
    switch (marker) {
      case kPathEnd:
        return left == 0 ? kEntryOk : kEntryDamaged;
      case kPathStep:
        if (left < 3 || path.Steps().GetCount() >= CPathSteps::kMaxSteps)
          return kEntryDamaged;
        path.Steps().AppendStep(bytes[at], bytes[at + 1], bytes[at + 2]);
        if (path.Steps().GetError() != 0)
          return kEntryOutOfMemory;
        at += 3;
        break;
      case kPathSelector:
      case kPathSide:
      case kPathPos:
        if (left < 1)
          return kEntryDamaged;
        if (marker == kPathSelector)
          path.SetSelector(static_cast<int8_t>(bytes[at]));
        else if (marker == kPathSide)
          path.SetSide(static_cast<int8_t>(bytes[at]));
        else
          path.SetPartOfSpeech(bytes[at]);
        at += 1;
        break;
      case kPathPair:
      case kPathTrans:
        if (left < 4)
          return kEntryDamaged;
        if (marker == kPathPair)
          path.SetPairIndex(ReadLong(bytes + at));
        else
          path.SetTransIndex(ReadLong(bytes + at));
        at += 4;
        break;
      default:
        break;  // a marker of no field: skipped
    }
  }
}

EEntryResult ReadValue(const uint8_t* bytes, uint32_t length, CRuleValue& value) {
  value = CRuleValue();
  if (length == 0)
    return kEntryOk;
  switch (bytes[0]) {
    case kValueNull:
      return length == 1 ? kEntryOk : kEntryDamaged;
    case kValueInt:
    case kValueBool:
      if (length != 5)
        return kEntryDamaged;
      value = CRuleValue::FromInt(ReadLong(bytes + 1));
      return kEntryOk;
    case kValueString:
    case kValuePath: {
      // The text ends at the entry's last byte, its one 0 byte.
      const void* end = std::memchr(bytes + 1, 0, length - 1);
      if (end != bytes + length - 1)
        return kEntryDamaged;
      value = CRuleValue::FromString(CPoolString(reinterpret_cast<const char*>(bytes + 1)));
      return kEntryOk;
    }
    default:
      return kEntryOk;  // a kind without a form reads as NULL
  }
}

}  // namespace

COperandPool::~COperandPool() {
  FreePaths();
  FreeValues();
}

void COperandPool::FreePaths() {
  FreeEntries(m_paths, m_pathCapacity);
  m_pathCount = 0;
  m_pathCapacity = 0;
}

void COperandPool::FreeValues() {
  FreeEntries(m_values, m_valueCapacity);
  m_valueCount = 0;
  m_valueCapacity = 0;
}

COperandPool& COperandPool::operator=(const COperandPool& other) {
  if (this == &other)
    return *this;
  FreePaths();
  FreeValues();
  if (other.m_paths != nullptr && other.m_pathCount != 0) {
    ReservePaths(other.m_pathCount);
    if (m_paths != nullptr) {
      for (uint32_t i = 0; i < other.m_pathCount; ++i)
        m_paths[i] = other.m_paths[i];
      m_pathCount = other.m_pathCount;
    }
  }
  if (other.m_values != nullptr && other.m_valueCount != 0) {
    ReserveValues(other.m_valueCount);
    if (m_values != nullptr) {
      for (uint32_t i = 0; i < other.m_valueCount; ++i)
        m_values[i] = other.m_values[i];
      m_valueCount = other.m_valueCount;
    }
  }
  m_error = other.m_error;
  return *this;
}

void COperandPool::ReservePaths(uint32_t n) {
  ReserveEntries(m_paths, m_pathCount, m_pathCapacity, n, m_error);
}

void COperandPool::ReserveValues(uint32_t n) {
  ReserveEntries(m_values, m_valueCount, m_valueCapacity, n, m_error);
}

uint32_t COperandPool::AddPath(const CNodePath& path) {
  if (m_error != 0 || path.Equals(CNodePath()))
    return 0;
  for (uint32_t n = 1; n < m_pathCount; ++n) {
    if (m_paths[n].Equals(path))
      return n;
  }
  if (m_pathCount == 0)
    m_pathCount = 1;
  ReservePaths(m_pathCount + 1);
  if (m_paths == nullptr)
    return 0;
  m_paths[m_pathCount] = path;
  return m_pathCount++;
}

uint32_t COperandPool::AddValue(const CRuleValue& value) {
  if (m_error != 0 || value.IsNull())
    return 0;
  for (uint32_t n = 1; n < m_valueCount; ++n) {
    if (CRuleValue::Equals(m_values[n], value))
      return n;
  }
  if (m_valueCount == 0)
    m_valueCount = 1;
  ReserveValues(m_valueCount + 1);
  if (m_values == nullptr)
    return 0;
  m_values[m_valueCount] = value;
  return m_valueCount++;
}

const CNodePath& COperandPool::GetPath(uint32_t n) {
  static const CNodePath emptyPath;
  if (n == 0)
    return emptyPath;
  if (m_paths == nullptr || n >= m_pathCount) {
    m_error = kerr::kIndexRange;
    return emptyPath;
  }
  return m_paths[n];
}

CRuleValue COperandPool::GetValue(uint32_t n) {
  if (n == 0)
    return CRuleValue();
  if (m_values == nullptr || n >= m_valueCount) {
    m_error = kerr::kIndexRange;
    return CRuleValue();
  }
  return m_values[n];
}

const CNodePath* COperandPool::PeekPath(uint32_t n) const {
  return m_paths != nullptr && n < m_pathCount ? &m_paths[n] : nullptr;
}

CRuleValue COperandPool::PeekValue(uint32_t n) const {
  return m_values != nullptr && n < m_valueCount ? m_values[n] : CRuleValue();
}

CBlockDyn COperandPool::ToImage() const {
  if (m_error != 0)
    return CBlockDyn();
  const uint32_t pathCount = m_paths != nullptr ? GetPathCount() : 0;
  const uint32_t valueCount = m_values != nullptr ? GetValueCount() : 0;
  if (pathCount > kMaxAddressable || valueCount > kMaxAddressable)
    return CBlockDyn();

  uint64_t total = 4;
  for (uint32_t n = 1; n <= pathCount; ++n)
    total += 2 + uint64_t{PathFormLength(m_paths[n])};
  for (uint32_t n = 1; n <= valueCount; ++n) {
    const uint64_t length = ValueFormLength(m_values[n]);
    if (length > kMaxEntryLength)
      return CBlockDyn();
    total += 2 + length;
  }
  if (total > UINT32_MAX / 2)
    return CBlockDyn();

  CBlockDyn image;
  if (!image.Reserve(static_cast<uint32_t>(total)))
    return CBlockDyn();
  CFormWriter out(reinterpret_cast<uint8_t*>(image.GetData()));
  out.Word(pathCount);
  for (uint32_t n = 1; n <= pathCount; ++n)
    WritePath(out, m_paths[n]);
  out.Word(valueCount);
  for (uint32_t n = 1; n <= valueCount; ++n)
    WriteValue(out, m_values[n]);
  image.SetLength(static_cast<uint32_t>(total));
  return image;
}

bool COperandPool::FromImage(const CBlockDyn& image) {
  FreePaths();
  FreeValues();
  m_error = 0;
  const uint32_t size = image.GetLength();
  if (size == 0)
    return true;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.GetData());
  uint32_t at = 0;

  // Reads a 16-bit field; false (and the form is damaged) past the end.
  auto readWord = [&](uint32_t& value) {
    if (size - at < 2) {
      m_error = kerr::kBadPoolForm;
      return false;
    }
    value = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
    at += 2;
    return true;
  };

  // Every entry takes at least its 16-bit length: a count that the bytes
  // left cannot hold is refused before anything is reserved for it.
  auto countFits = [&](uint32_t count) {
    if (count > (size - at) / 2) {
      m_error = kerr::kBadPoolForm;
      return false;
    }
    return true;
  };

  // Reads an entry's 16-bit length, which must fit in the bytes left.
  auto readLength = [&](uint32_t& length) {
    if (!readWord(length))
      return false;
    if (length > size - at) {
      m_error = kerr::kBadPoolForm;
      return false;
    }
    return true;
  };

  uint32_t pathCount = 0;
  if (!readWord(pathCount) || !countFits(pathCount))
    return false;
  if (pathCount != 0) {
    ReservePaths(pathCount + 2);
    if (m_paths == nullptr)
      return false;
    m_pathCount = pathCount + 1;
    for (uint32_t n = 1; n <= pathCount; ++n) {
      uint32_t length = 0;
      if (!readLength(length))
        return false;
      const EEntryResult result = ReadPath(bytes + at, length, m_paths[n]);
      if (result == kEntryOutOfMemory) {
        m_error = kerr::kOutOfMemory;
        return false;
      }
      if (result != kEntryOk) {
        m_error = kerr::kBadPoolForm;
        m_paths[n] = CNodePath();
        if (result == kEntryDamaged)
          return false;
      }
      at += length;
    }
  }

  uint32_t valueCount = 0;
  if (!readWord(valueCount) || !countFits(valueCount))
    return false;
  if (valueCount != 0) {
    ReserveValues(valueCount + 2);
    if (m_values == nullptr)
      return false;
    m_valueCount = valueCount + 1;
    for (uint32_t n = 1; n <= valueCount; ++n) {
      uint32_t length = 0;
      if (!readLength(length))
        return false;
      if (ReadValue(bytes + at, length, m_values[n]) != kEntryOk) {
        m_error = kerr::kBadPoolForm;
        return false;
      }
      at += length;
    }
  }
  if (at != size)
    m_error = kerr::kBadPoolForm;
  return m_error == 0;
}
