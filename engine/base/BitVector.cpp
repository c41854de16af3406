#include "engine/base/BitVector.h"

#include <cstddef>
#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FieldCursor.h"

namespace {

constexpr char kFullRunMark = '"';  // 64 bits of the current run
constexpr uint8_t kRunBase = 0x40;  // 0x40 + remaining length (0 to 63)
constexpr uint32_t kFullRun = 64;

// Sets bits [begin, end) of a byte array, whole bytes at a time where it can.
void SetRun(uint8_t* bytes, uint32_t begin, uint32_t end) {
  for (; begin < end && begin % 8 != 0; ++begin)
    bytes[begin / 8] |= static_cast<uint8_t>(1u << (begin % 8));
  if (end - begin >= 8) {
    std::memset(bytes + begin / 8, 0xFF, (end - begin) / 8);
    begin += (end - begin) / 8 * 8;
  }
  for (; begin < end; ++begin)
    bytes[begin / 8] |= static_cast<uint8_t>(1u << (begin % 8));
}

}  // namespace

uint32_t CBitVector::ByteCountFor(uint32_t bitCount) {
  // In 64 bits: (bitCount + 7) wraps to 0 in 32 bits for the highest counts.
  return static_cast<uint32_t>((static_cast<uint64_t>(bitCount) + 7) / 8);
}

CBitVector::Body* CBitVector::NewBody(uint32_t bitCount) {
  const uint32_t byteCount = ByteCountFor(bitCount);
  const uint64_t size = offsetof(Body, bytes) + static_cast<uint64_t>(byteCount == 0 ? 1 : byteCount);
  if (size > static_cast<SIZE_T>(-1))
    return nullptr;
  auto* body = static_cast<Body*>(EngineAllocBytes(static_cast<SIZE_T>(size)));
  if (body == nullptr)
    return nullptr;
  body->refCount = 1;
  body->bitCount = bitCount;
  body->byteCount = byteCount;
  std::memset(body->bytes, 0, byteCount == 0 ? 1 : byteCount);
  return body;
}

void CBitVector::ReleaseBody(Body* body) {
  if (body != nullptr && --body->refCount == 0)
    EngineFreeBytes(body);
}

CBitVector::CBitVector(uint32_t bitCount) : m_bitCount(bitCount) {}

CBitVector::CBitVector(const CBitVector& other)
    : m_bitCount(other.m_bitCount), m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->refCount;
}

CBitVector& CBitVector::operator=(const CBitVector& other) {
  if (this != &other && m_body != other.m_body) {
    ReleaseBody(m_body);
    m_body = other.m_body;
    if (m_body != nullptr)
      ++m_body->refCount;
  }
  m_bitCount = other.m_bitCount;
  return *this;
}

void CBitVector::AssignFrom(const CBitVector& other) {
  CBitVector::operator=(other);
  m_error = other.m_error;
}

CBitVector::~CBitVector() {
  Release();
}

void CBitVector::Release() {
  ReleaseBody(m_body);
  m_body = nullptr;
}

bool CBitVector::Detach() {
  Body* old = m_body;
  if (old != nullptr && old->refCount < 2)
    return true;
  m_body = NewBody(m_bitCount);
  if (old != nullptr) {
    if (m_body != nullptr) {
      const uint32_t common =
          m_body->byteCount < old->byteCount ? m_body->byteCount : old->byteCount;
      std::memcpy(m_body->bytes, old->bytes, common);
    }
    ReleaseBody(old);  // still shared, so the other holders keep it
  }
  if (m_body == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  return true;
}

bool CBitVector::IsEmpty() const {
  if (m_body == nullptr)
    return true;
  for (uint32_t i = 0; i < m_body->byteCount; ++i) {
    if (m_body->bytes[i] != 0)
      return false;
  }
  return true;
}

bool CBitVector::Test(uint32_t i) const {
  if (m_body == nullptr || i >= m_bitCount || i / 8 >= m_body->byteCount)
    return false;
  return (m_body->bytes[i / 8] >> (i % 8)) & 1;
}

void CBitVector::Set(uint32_t i, bool on) {
  if (!Detach() || i >= m_bitCount || i / 8 >= m_body->byteCount)
    return;
  const auto bit = static_cast<uint8_t>(1u << (i % 8));
  if (on)
    m_body->bytes[i / 8] |= bit;
  else
    m_body->bytes[i / 8] &= static_cast<uint8_t>(~bit);
}

void CBitVector::Not() {
  if (!Detach())
    return;
  for (uint32_t i = 0; i < m_body->byteCount; ++i)
    m_body->bytes[i] = static_cast<uint8_t>(~m_body->bytes[i]);
}

template <typename Combine>
void CBitVector::CombineWith(const CBitVector& other, Combine combine) {
  // Keep the other's bytes alive should the detach drop a body they share.
  Body* source = other.m_body;
  if (source != nullptr)
    ++source->refCount;
  if (Detach() && source != nullptr) {
    const uint32_t common =
        m_body->byteCount < source->byteCount ? m_body->byteCount : source->byteCount;
    for (uint32_t i = 0; i < common; ++i)
      m_body->bytes[i] = combine(m_body->bytes[i], source->bytes[i]);
  }
  ReleaseBody(source);
}

void CBitVector::And(const CBitVector& other) {
  if (other.m_body == nullptr) {
    Release();
    return;
  }
  if (m_body != nullptr)
    CombineWith(other, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a & b); });
}

void CBitVector::Or(const CBitVector& other) {
  if (other.m_body != nullptr)
    CombineWith(other, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a | b); });
}

void CBitVector::Xor(const CBitVector& other) {
  CombineWith(other, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); });
}

bool CBitVector::Equals(const CBitVector& other) const {
  if (m_bitCount != other.m_bitCount)
    return false;
  if (m_body == other.m_body)
    return true;
  if (m_body == nullptr || other.m_body == nullptr)
    return IsEmpty() && other.IsEmpty();
  if (m_body->byteCount != other.m_body->byteCount)
    return false;
  return std::memcmp(m_body->bytes, other.m_body->bytes, m_body->byteCount) == 0;
}

uint32_t CBitVector::FirstSet() const {
  if (m_body == nullptr)
    return m_bitCount;
  for (uint32_t i = 0; i < m_bitCount; ++i) {
    if (Test(i))
      return i;
  }
  return m_bitCount;
}

uint32_t CBitVector::FirstClear() const {
  // A vector without body reads as all clear, so its first clear bit is 0.
  if (m_body == nullptr)
    return 0;
  for (uint32_t i = 0; i < m_bitCount; ++i) {
    if (!Test(i))
      return i;
  }
  return m_bitCount;
}

void CBitVector::SetBytes(const uint8_t* bytes, uint32_t n) {
  if (!Detach())
    return;
  const uint32_t count = n < m_body->byteCount ? n : m_body->byteCount;
  if (count != 0)
    std::memcpy(m_body->bytes, bytes, count);
}

void CBitVector::GetBytes(uint8_t* out, uint32_t n) const {
  const uint32_t byteCount = GetByteCount();
  const uint32_t count = n < byteCount ? n : byteCount;
  if (count == 0)
    return;
  if (m_body == nullptr) {
    std::memset(out, 0, count);
    return;
  }
  const uint32_t stored = count < m_body->byteCount ? count : m_body->byteCount;
  std::memcpy(out, m_body->bytes, stored);
  if (stored < count)
    std::memset(out + stored, 0, count - stored);
}

CPoolString CBitVector::ToText() const {
  CPoolString text;
  text.AppendField(CPoolString::FromULong(m_bitCount, 0, 0, ' '));
  if (m_body == nullptr)
    return text;
  bool runValue = false;
  uint32_t runStart = 0;
  for (uint32_t i = 0; i <= m_bitCount; ++i) {
    if (i < m_bitCount && Test(i) == runValue)
      continue;
    if (i == m_bitCount)
      break;  // the last run reaches to the bit count and is not written
    uint32_t length = i - runStart;
    for (; length >= kFullRun; length -= kFullRun)
      text.AppendChar(kFullRunMark);
    text.AppendChar(static_cast<char>(kRunBase + length));
    runValue = !runValue;
    runStart = i;
  }
  while (text.GetLength() != 0 && text.CharFromEnd(0) == kFullRunMark)
    text.DropRight(1);
  return text;
}

bool CBitVector::TakesTextBitCount(uint32_t bitCount) const {
  return bitCount <= kMaxTextBitCount;
}

void CBitVector::FromText(const CPoolString& text) {
  Release();
  CFieldCursor rest(text);
  if (!rest.HasField())
    return;
  const CPoolString countText = rest.TakeField();
  uint64_t count = 0;
  for (uint32_t i = 0; i < countText.GetLength(); ++i) {
    const char c = countText.CharAt(i);
    if (c < '0' || c > '9')
      return;  // not a bit count: the vector stays bodiless
    count = count * 10 + static_cast<uint32_t>(c - '0');
    if (count > UINT32_MAX)
      return;
  }
  if (countText.GetLength() == 0)
    return;
  // A count the vector cannot have is refused before anything is allocated.
  if (!TakesTextBitCount(static_cast<uint32_t>(count)))
    return;
  m_bitCount = static_cast<uint32_t>(count);
  if (m_bitCount == 0 || rest.AtEnd())
    return;
  if (!Detach())
    return;
  const CPoolString runs = rest.TakeRest();
  const char* code = runs.GetText();
  const uint32_t codeLength = runs.GetLength();
  bool runValue = false;
  uint32_t position = 0;
  uint64_t length = 0;
  for (uint32_t i = 0; i < codeLength && position < m_bitCount; ++i) {
    const auto c = static_cast<uint8_t>(code[i]);
    if (c == static_cast<uint8_t>(kFullRunMark)) {
      length += kFullRun;
      continue;
    }
    if (c < kRunBase || c >= kRunBase + kFullRun)
      break;  // not part of the code: the rest reads as the final run
    length += c - kRunBase;
    const uint64_t end = position + length < m_bitCount ? position + length : m_bitCount;
    if (runValue)
      SetRun(m_body->bytes, position, static_cast<uint32_t>(end));
    position = static_cast<uint32_t>(end);
    runValue = !runValue;
    length = 0;
  }
  if (runValue)
    SetRun(m_body->bytes, position, m_bitCount);
}
