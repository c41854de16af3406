#include "engine/base/WideString.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/base/EngineAlloc.h"
#include "platform/CodePage.h"

// Both string kinds share one buffer layout and one set of editing steps,
// written once here over the character type.
namespace {

// Room added to every buffer so that small appends do not reallocate.
constexpr int32_t kSpareCharacters = 32;

template <typename Char>
struct TStringBuffer {
  uint32_t refCount;
  int32_t length;    // characters in use, without the terminator
  int32_t capacity;  // characters that fit, without the terminator

  Char* Text() { return reinterpret_cast<Char*>(this + 1); }
  const Char* Text() const { return reinterpret_cast<const Char*>(this + 1); }
};

template <typename Char>
int32_t TextLength(const Char* text) {
  int32_t length = 0;
  if (text != nullptr)
    while (text[length] != 0)
      ++length;
  return length;
}

template <typename Buf>
void ReleaseRef(Buf*& buffer) {
  if (buffer == nullptr)
    return;
  if (--buffer->refCount == 0)
    EngineFreeBytes(buffer);
  buffer = nullptr;
}

template <typename Buf>
void AddRef(Buf* buffer) {
  if (buffer != nullptr)
    ++buffer->refCount;
}

// Makes the buffer unshared with room for n characters, terminator
// included. On failure the handle lets go of its buffer and is empty.
template <typename Buf>
bool ReserveRoom(Buf*& buffer, int32_t n) {
  using Char = std::remove_reference_t<decltype(*buffer->Text())>;
  if (n < 0)
    n = 0;
  if (buffer != nullptr && buffer->refCount == 1 && buffer->capacity >= n)
    return true;
  // Never fewer than the characters already held.
  if (buffer != nullptr && buffer->length >= n)
    n = buffer->length + 1;
  if (n > INT32_MAX - kSpareCharacters - 1) {
    ReleaseRef(buffer);
    return false;
  }
  int32_t capacity = n + kSpareCharacters;
  SIZE_T bytes = sizeof(Buf) + (static_cast<SIZE_T>(capacity) + 1) * sizeof(Char);
  auto* fresh = static_cast<Buf*>(EngineAllocBytes(bytes));
  if (fresh == nullptr) {
    ReleaseRef(buffer);
    return false;
  }
  fresh->refCount = 1;
  fresh->capacity = capacity;
  fresh->length = 0;
  fresh->Text()[0] = 0;
  if (buffer != nullptr) {
    int32_t keep = buffer->length;
    std::memcpy(fresh->Text(), buffer->Text(), static_cast<SIZE_T>(keep) * sizeof(Char));
    fresh->Text()[keep] = 0;
    fresh->length = keep;
    ReleaseRef(buffer);
  }
  buffer = fresh;
  return true;
}

template <typename Buf>
int32_t LengthOf(const Buf* buffer) {
  return buffer != nullptr ? buffer->length : 0;
}

// Makes the buffer hold the length characters that fill(text) writes, a
// terminator behind them; the handle is empty when the room cannot be had.
template <typename Buf, typename Fill>
void FillText(Buf*& buffer, int32_t length, Fill fill) {
  if (!ReserveRoom(buffer, length + 1))
    return;
  if (length > 0)
    fill(buffer->Text());
  buffer->length = length;
  buffer->Text()[length] = 0;
}

template <typename Buf>
void WidenInto(Buf*& buffer, const char* text, int32_t length) {
  FillText(buffer, length,
           [&](WCHAR* out) { MultiByteToWideChar(CP_ACP, 0, text, length, out, length + 1); });
}

template <typename Buf, typename Char>
void CopyInto(Buf*& buffer, const Char* text) {
  int32_t length = TextLength(text);
  FillText(buffer, length,
           [&](Char* out) { std::memcpy(out, text, static_cast<SIZE_T>(length) * sizeof(Char)); });
}

// Puts n characters of text at pos (0..length). The source may lie in the
// handle's own buffer: the caller holds a reference to it.
template <typename Buf, typename Char>
void SpliceIn(Buf*& buffer, int32_t pos, const Char* text, int32_t n) {
  int32_t length = LengthOf(buffer);
  if (n <= 0 || n > INT32_MAX - length - 1)
    return;
  if (!ReserveRoom(buffer, length + n + 1))
    return;
  Char* data = buffer->Text();
  std::memmove(data + pos + n, data + pos, static_cast<SIZE_T>(length - pos + 1) * sizeof(Char));
  std::memcpy(data + pos, text, static_cast<SIZE_T>(n) * sizeof(Char));
  buffer->length = length + n;
}

template <typename Buf>
void SpliceBuffer(Buf*& buffer, int32_t pos, Buf* source) {
  if (source == nullptr || source->length == 0)
    return;
  AddRef(source);  // keeps the characters in place while this buffer is replaced
  Buf* held = source;
  SpliceIn(buffer, pos, held->Text(), held->length);
  ReleaseRef(held);
}

// result = min(count, length - pos) characters from pos (result may be
// the source's own handle).
template <typename Buf>
void MidRange(const Buf* buffer, Buf*& result, int32_t pos, int32_t count) {
  int32_t length = LengthOf(buffer);
  Buf* piece = nullptr;
  if (pos >= 0 && pos < length && count > 0)
    SpliceIn(piece, 0, buffer->Text() + pos, std::min(count, length - pos));
  ReleaseRef(result);
  result = piece;
}

template <typename Buf>
void DeleteRange(Buf*& buffer, int32_t pos, int32_t count) {
  int32_t length = LengthOf(buffer);
  if (pos < 0 || pos >= length || count <= 0)
    return;
  if (!ReserveRoom(buffer, length + 1))
    return;
  auto* data = buffer->Text();
  if (count >= length - pos) {
    data[pos] = 0;
    buffer->length = pos;
    return;
  }
  std::memmove(data + pos, data + pos + count,
               static_cast<SIZE_T>(length - pos - count + 1) * sizeof(*data));
  buffer->length = length - count;
}

template <typename Buf>
void DropRightRange(Buf*& buffer, int32_t n) {
  int32_t length = LengthOf(buffer);
  if (n <= 0 || buffer == nullptr)
    return;
  if (n >= length) {
    ReleaseRef(buffer);
    return;
  }
  DeleteRange(buffer, length - n, n);
}

template <typename Buf, typename Char>
void TrimRun(Buf*& buffer, Char c, bool left) {
  int32_t length = LengthOf(buffer);
  if (length == 0)
    return;
  const Char* text = buffer->Text();
  int32_t run = 0;
  if (left)
    while (run < length && text[run] == c)
      ++run;
  else
    while (run < length && text[length - 1 - run] == c)
      ++run;
  if (run > 0)
    DeleteRange(buffer, left ? 0 : length - run, run);
}

template <typename Buf, typename Char>
bool FindText(const Buf* buffer, const Char* other, int32_t otherLength, int32_t& pos,
              int32_t start) {
  pos = 0;
  int32_t length = LengthOf(buffer);
  if (start < 0)
    start = 0;
  if (start >= length || otherLength <= 0 || otherLength > length)
    return false;
  const Char* text = buffer->Text();
  for (int32_t i = start; i + otherLength <= length; ++i) {
    if (std::memcmp(text + i, other, static_cast<SIZE_T>(otherLength) * sizeof(Char)) == 0) {
      pos = i;
      return true;
    }
  }
  return false;
}

template <typename Buf, typename Char>
bool FindCharacter(const Buf* buffer, Char c, int32_t& pos, int32_t start) {
  pos = 0;
  int32_t length = LengthOf(buffer);
  if (start < 0)
    start = 0;
  for (int32_t i = start; i < length; ++i) {
    if (buffer->Text()[i] == c) {
      pos = i;
      return true;
    }
  }
  return false;
}

// -1, 0 or 1 on unsigned code units; null reads as "".
template <typename Char, typename Unit>
int CompareUnits(const Char* a, const Char* b) {
  static const Char empty[1] = {0};
  if (a == nullptr)
    a = empty;
  if (b == nullptr)
    b = empty;
  for (;; ++a, ++b) {
    auto ua = static_cast<Unit>(*a);
    auto ub = static_cast<Unit>(*b);
    if (ua != ub)
      return ua < ub ? -1 : 1;
    if (ua == 0)
      return 0;
  }
}

const WCHAR kEmptyWide[1] = {0};
const char kEmptyBytes[1] = {0};

}  // namespace

int WideCompare(const WCHAR* a, const WCHAR* b) {
  return CompareUnits<WCHAR, uint16_t>(a, b);
}

// ---------------------------------------------------------------- wide

struct CWideString::Buffer : TStringBuffer<WCHAR> {};

CWideString::CWideString(const CWideString& other) noexcept : m_buffer(other.m_buffer) {
  AddRef(m_buffer);
}

CWideString::CWideString(CWideString&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, nullptr)) {}

CWideString& CWideString::operator=(const CWideString& other) noexcept {
  if (m_buffer != other.m_buffer) {
    Release();
    m_buffer = other.m_buffer;
    AddRef(m_buffer);
  }
  return *this;
}

CWideString& CWideString::operator=(CWideString&& other) noexcept {
  if (this != &other) {
    Release();
    m_buffer = std::exchange(other.m_buffer, nullptr);
  }
  return *this;
}

CWideString::CWideString(const char* text) {
  if (text != nullptr)
    WidenInto(m_buffer, text, TextLength(text));
}

CWideString::CWideString(const CByteString& bytes) {
  if (!bytes.IsNull())
    WidenInto(m_buffer, bytes.GetText(), bytes.GetLength());
}

CWideString::CWideString(const WCHAR* text) {
  if (text != nullptr)
    CopyInto(m_buffer, text);
}

CWideString::~CWideString() {
  Release();
}

void CWideString::Release() {
  ReleaseRef(m_buffer);
}

void CWideString::Clear() {
  Release();
}

bool CWideString::Reserve(int32_t n) {
  return ReserveRoom(m_buffer, n);
}

const WCHAR* CWideString::GetText() const {
  return m_buffer != nullptr ? m_buffer->Text() : kEmptyWide;
}

int32_t CWideString::GetLength() const {
  return LengthOf(m_buffer);
}

int32_t CWideString::GetCapacity() const {
  return m_buffer != nullptr ? m_buffer->capacity : 0;
}

WCHAR CWideString::CharAt(int32_t i) const {
  return i >= 0 && i < GetLength() ? m_buffer->Text()[i] : WCHAR(0);
}

WCHAR CWideString::CharFromEnd(int32_t i) const {
  int32_t length = GetLength();
  return i >= 0 && i < length ? m_buffer->Text()[length - 1 - i] : WCHAR(0);
}

CWideString operator+(const CWideString& a, const CWideString& b) {
  CWideString result(a);
  result.Append(b);
  return result;
}

void CWideString::Append(const CWideString& other) {
  SpliceBuffer(m_buffer, GetLength(), other.m_buffer);
}

void CWideString::AppendChar(WCHAR wc) {
  SpliceIn(m_buffer, GetLength(), &wc, 1);
}

void CWideString::AppendByteChar(char c) {
  AppendChar(static_cast<WCHAR>(static_cast<uint8_t>(c)));
}

void CWideString::Insert(int32_t pos, const CWideString& other) {
  if (pos < 0 || pos >= GetLength())
    return;
  SpliceBuffer(m_buffer, pos, other.m_buffer);
}

void CWideString::Delete(int32_t pos, int32_t count) {
  DeleteRange(m_buffer, pos, count);
}

void CWideString::DropRight(int32_t n) {
  DropRightRange(m_buffer, n);
}

void CWideString::Mid(CWideString& result, int32_t pos, int32_t count) const {
  MidRange(m_buffer, result.m_buffer, pos, count);
}

void CWideString::TrimLeft(WCHAR c) {
  TrimRun(m_buffer, c, true);
}

void CWideString::TrimRight(WCHAR c) {
  TrimRun(m_buffer, c, false);
}

void CWideString::Trim(WCHAR c) {
  TrimRight(c);
  TrimLeft(c);
}

bool CWideString::Find(const CWideString& other, int32_t& pos, int32_t start) const {
  return FindText(m_buffer, other.GetText(), other.GetLength(), pos, start);
}

bool CWideString::FindChar(WCHAR c, int32_t& pos, int32_t start) const {
  return FindCharacter(m_buffer, c, pos, start);
}

bool CWideString::Less(const WCHAR* other) const {
  if (GetLength() == 0)
    return other != nullptr && other[0] != 0;
  return WideCompare(GetText(), other) < 0;
}

bool CWideString::Greater(const WCHAR* other) const {
  if (other == nullptr || other[0] == 0)
    return GetLength() > 0;
  return WideCompare(GetText(), other) > 0;
}

bool CWideString::Equals(const WCHAR* other) const {
  bool otherEmpty = other == nullptr || other[0] == 0;
  if (GetLength() == 0 || otherEmpty)
    return GetLength() == 0 && otherEmpty;
  return WideCompare(GetText(), other) == 0;
}

bool CWideString::operator<(const CWideString& other) const {
  return Less(other.GetText());
}

bool CWideString::operator>(const CWideString& other) const {
  return Greater(other.GetText());
}

bool CWideString::operator==(const CWideString& other) const {
  return Equals(other.GetText());
}

// ---------------------------------------------------------------- bytes

struct CByteString::Buffer : TStringBuffer<char> {};

CByteString::CByteString(const CByteString& other) noexcept : m_buffer(other.m_buffer) {
  AddRef(m_buffer);
}

CByteString::CByteString(CByteString&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, nullptr)) {}

CByteString& CByteString::operator=(const CByteString& other) noexcept {
  if (m_buffer != other.m_buffer) {
    Release();
    m_buffer = other.m_buffer;
    AddRef(m_buffer);
  }
  return *this;
}

CByteString& CByteString::operator=(CByteString&& other) noexcept {
  if (this != &other) {
    Release();
    m_buffer = std::exchange(other.m_buffer, nullptr);
  }
  return *this;
}

CByteString::CByteString(const char* text) {
  if (text != nullptr)
    CopyInto(m_buffer, text);
}

CByteString::CByteString(const CWideString& wide) {
  if (wide.GetCapacity() == 0)
    return;  // a wide string without buffer
  int32_t length = wide.GetLength();
  FillText(m_buffer, length, [&](char* out) {
    WideCharToMultiByte(CP_ACP, 0, wide.GetText(), length, out, length + 1, nullptr, nullptr);
  });
}

CByteString::~CByteString() {
  Release();
}

void CByteString::Release() {
  ReleaseRef(m_buffer);
}

void CByteString::Clear() {
  Release();
}

bool CByteString::Reserve(int32_t n) {
  return ReserveRoom(m_buffer, n);
}

const char* CByteString::GetText() const {
  return m_buffer != nullptr ? m_buffer->Text() : kEmptyBytes;
}

int32_t CByteString::GetLength() const {
  return LengthOf(m_buffer);
}

int32_t CByteString::GetCapacity() const {
  return m_buffer != nullptr ? m_buffer->capacity : 0;
}

char CByteString::CharAt(int32_t i) const {
  return i >= 0 && i < GetLength() ? m_buffer->Text()[i] : 0;
}

char CByteString::CharFromEnd(int32_t i) const {
  int32_t length = GetLength();
  return i >= 0 && i < length ? m_buffer->Text()[length - 1 - i] : 0;
}

CByteString operator+(const CByteString& a, const CByteString& b) {
  CByteString result(a);
  result.Append(b);
  return result;
}

void CByteString::Append(const CByteString& other) {
  SpliceBuffer(m_buffer, GetLength(), other.m_buffer);
}

void CByteString::AppendChar(char c) {
  SpliceIn(m_buffer, GetLength(), &c, 1);
}

void CByteString::Insert(int32_t pos, const CByteString& other) {
  if (pos < 0 || pos >= GetLength())
    return;
  SpliceBuffer(m_buffer, pos, other.m_buffer);
}

void CByteString::Delete(int32_t pos, int32_t count) {
  DeleteRange(m_buffer, pos, count);
}

void CByteString::DropRight(int32_t n) {
  DropRightRange(m_buffer, n);
}

void CByteString::Mid(CByteString& result, int32_t pos, int32_t count) const {
  MidRange(m_buffer, result.m_buffer, pos, count);
}

void CByteString::TrimLeft(char c) {
  TrimRun(m_buffer, c, true);
}

void CByteString::TrimRight(char c) {
  TrimRun(m_buffer, c, false);
}

void CByteString::Trim(char c) {
  TrimRight(c);
  TrimLeft(c);
}

bool CByteString::Find(const CByteString& other, int32_t& pos, int32_t start) const {
  return FindText(m_buffer, other.GetText(), other.GetLength(), pos, start);
}

bool CByteString::FindChar(char c, int32_t& pos, int32_t start) const {
  return FindCharacter(m_buffer, c, pos, start);
}

// A null text stands for the null string here.
bool CByteString::Less(const char* other) const {
  if (m_buffer == nullptr)
    return other != nullptr;
  if (other == nullptr)
    return false;
  return CompareUnits<char, uint8_t>(GetText(), other) < 0;
}

bool CByteString::Greater(const char* other) const {
  if (other == nullptr)
    return m_buffer != nullptr;
  if (m_buffer == nullptr)
    return false;
  return CompareUnits<char, uint8_t>(GetText(), other) > 0;
}

bool CByteString::Equals(const char* other) const {
  if (m_buffer == nullptr || other == nullptr)
    return m_buffer == nullptr && other == nullptr;
  return CompareUnits<char, uint8_t>(GetText(), other) == 0;
}

bool CByteString::operator<(const CByteString& other) const {
  return Less(other.m_buffer != nullptr ? other.GetText() : nullptr);
}

bool CByteString::operator>(const CByteString& other) const {
  return Greater(other.m_buffer != nullptr ? other.GetText() : nullptr);
}

bool CByteString::operator==(const CByteString& other) const {
  return Equals(other.m_buffer != nullptr ? other.GetText() : nullptr);
}
