#include "engine/base/PoolString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/CharTables.h"
#include "engine/base/WideString.h"

static_assert(sizeof(CPoolString) == sizeof(SPoolBuffer*), "a string is one pointer");

namespace {

SPoolKind stringKind;

const CPoolString kEmptyPoolString;

inline uint8_t Byte(char c) {
  return static_cast<uint8_t>(c);
}

// The byte a character compares as in a mode; false for a bad mode.
inline bool ModeIsValid(unsigned int mode) {
  return mode <= kCompareUnaccented;
}

inline uint8_t Folded(uint8_t c, unsigned int mode) {
  switch (mode) {
    case kCompareUpper:
      return kUpperCaseTable[c];
    case kCompareUnaccented:
      return kCharRows[c].baseLetter;
    default:
      return c;
  }
}

// Three-valued comparison of two texts with lengths. An empty text sorts
// before any other whatever the mode; only non-empty texts check the mode.
int CompareTexts(const char* a, uint32_t aLength, const char* b, uint32_t bLength,
                 unsigned int mode) {
  if (aLength == 0)
    return bLength > 0 ? kCompareBefore : kCompareEqual;
  if (bLength == 0)
    return kCompareAfter;
  if (!ModeIsValid(mode))
    return 0;
  uint32_t common = std::min(aLength, bLength);
  for (uint32_t i = 0; i < common; ++i) {
    uint8_t ca = Folded(Byte(a[i]), mode);
    uint8_t cb = Folded(Byte(b[i]), mode);
    if (ca != cb)
      return ca < cb ? kCompareBefore : kCompareAfter;
  }
  if (aLength == bLength)
    return kCompareEqual;
  return aLength < bLength ? kCompareBefore : kCompareAfter;
}

bool MatchesAt(const char* text, const char* other, uint32_t count, unsigned int mode) {
  for (uint32_t i = 0; i < count; ++i)
    if (Folded(Byte(text[i]), mode) != Folded(Byte(other[i]), mode))
      return false;
  return true;
}

enum class SearchResult { kFound, kNotFound, kNotSearched };

}  // namespace

// ---------------------------------------------------------------- parsing

int32_t ParseDecimal(const char* text) {
  if (text == nullptr)
    return 0;
  bool negative = false;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
  }
  uint32_t value = 0;
  for (; *text != 0; ++text) {
    char c = *text;
    if (c >= '0' && c <= '9')
      value = value * 10u + static_cast<uint32_t>(c - '0');
    else if (static_cast<signed char>(c) <= 32)
      continue;  // blanks, control characters and bytes 128 to 255
    else
      break;
  }
  if (negative)
    value = 0u - value;
  return static_cast<int32_t>(value);
}

// ---------------------------------------------------------------- allocator

SPoolBuffer* CPoolString::AllocBuffer(uint32_t n) {
  return AllocPoolBuffer(stringKind, n);
}

void CPoolString::ReleaseBuffer(SPoolBuffer* buffer) {
  ReleasePoolBuffer(stringKind, buffer);
}

bool CPoolString::InEmergencyMode() {
  return stringKind.emergency;
}

bool CPoolString::Reserve(uint32_t n) {
  return ReservePoolBuffer(stringKind, m_buffer, n);
}

char* CPoolString::Prepare(uint32_t n) {
  if (n == UINT32_MAX || !Reserve(n + 1))
    return nullptr;
  char* data = m_buffer->Data();
  if (m_buffer->length == 0) {
    data[0] = 0;
    m_buffer->length = 1;
  }
  return data;
}

void CPoolString::Assign(const char* bytes, uint32_t n) {
  if (bytes == nullptr || n == 0 || n == UINT32_MAX) {
    Clear();
    return;
  }
  // A fresh buffer, so that the source may lie in this string's own buffer.
  SPoolBuffer* fresh = AllocBuffer(n + 1);
  if (fresh == nullptr)
    return;
  std::memcpy(fresh->Data(), bytes, n);
  fresh->Data()[n] = 0;
  fresh->length = n + 1;
  ReleaseBuffer(m_buffer);
  m_buffer = fresh;
}

// ---------------------------------------------------------------- lifetime

CPoolString::CPoolString(const char* text) {
  if (text != nullptr)
    Assign(text, static_cast<uint32_t>(std::strlen(text)));
}

CPoolString::CPoolString(char c, uint32_t n) {
  if (c == 0 || n == 0)
    return;
  if (char* data = Prepare(n)) {
    std::memset(data, Byte(c), n);
    data[n] = 0;
    m_buffer->length = n + 1;
  }
}

CPoolString::CPoolString(char c) : CPoolString(c, 1) {}

void CPoolString::Copy(const CPoolString& other) {
  *this = other;
}

const CPoolString* CPoolString::GetEmptyPoolString() {
  return &kEmptyPoolString;
}

// ---------------------------------------------------------------- access

char* CPoolString::GetBuffer(uint32_t n) {
  char* data = Prepare(n);
  if (data != nullptr)
    data[n] = 0;
  return data;
}

void CPoolString::SetLength(uint32_t characters) {
  if (m_buffer == nullptr || !Reserve(m_buffer->capacity))
    return;
  characters = std::min(characters, m_buffer->capacity - 1);
  m_buffer->Data()[characters] = 0;
  m_buffer->length = characters + 1;
}

signed char CPoolString::CharAt(uint32_t i) const {
  return i < GetLength() ? static_cast<signed char>(m_buffer->Data()[i]) : 0;
}

signed char CPoolString::CharFromEnd(uint32_t n) const {
  uint32_t length = GetLength();
  if (length == 0)
    return 0;
  if (n >= length - 1)
    return static_cast<signed char>(m_buffer->Data()[0]);
  return static_cast<signed char>(m_buffer->Data()[length - 1 - n]);
}

signed char CPoolString::SetCharAt(uint32_t i, char c) {
  uint32_t length = GetLength();
  char* data = Prepare(length);
  if (data == nullptr || i >= length)
    return 0;
  data[i] = c;
  return static_cast<signed char>(c);
}

bool CPoolString::IsChar(char c) const {
  return GetLength() == 1 && m_buffer->Data()[0] == c;
}

// ---------------------------------------------------------------- editing

CPoolString operator+(const CPoolString& a, const CPoolString& b) {
  CPoolString result(a);
  result.Append(b);
  return result;
}

CPoolString operator+(const CPoolString& a, const char* b) {
  return a + CPoolString(b);
}

CPoolString operator+(const char* a, const CPoolString& b) {
  return CPoolString(a) + b;
}

CPoolString operator+(const CPoolString& a, char c) {
  CPoolString result(a);
  result.AppendChar(c);
  return result;
}

CPoolString operator+(char c, const CPoolString& b) {
  return CPoolString(c) + b;
}

void CPoolString::Append(const CPoolString& other) {
  Insert(GetLength(), other);
}

void CPoolString::AppendChar(char c) {
  InsertChar(GetLength(), c);
}

void CPoolString::Insert(uint32_t pos, const CPoolString& other) {
  uint32_t count = other.GetLength();
  if (count == 0)
    return;
  uint32_t length = GetLength();
  if (count >= UINT32_MAX - length - 1)
    return;
  pos = std::min(pos, length);
  // Holding the other's buffer keeps its characters in place when it is
  // this string's own buffer (Prepare then moves this string to a new one).
  CPoolString source(other);
  char* data = Prepare(length + count);
  if (data == nullptr)
    return;
  std::memmove(data + pos + count, data + pos, length - pos + 1);
  std::memcpy(data + pos, source.m_buffer->Data(), count);
  m_buffer->length = length + count + 1;
}

void CPoolString::InsertChar(uint32_t pos, char c) {
  if (c == 0)
    return;  // the text holds no NUL of its own
  uint32_t length = GetLength();
  pos = std::min(pos, length);
  char* data = Prepare(length + 1);
  if (data == nullptr)
    return;
  std::memmove(data + pos + 1, data + pos, length - pos + 1);
  data[pos] = c;
  m_buffer->length = length + 2;
}

void CPoolString::Delete(uint32_t pos, uint32_t count) {
  uint32_t length = GetLength();
  if (pos >= length || count == 0)
    return;
  count = std::min(count, length - pos);
  char* data = Prepare(length);
  if (data == nullptr)
    return;
  std::memmove(data + pos, data + pos + count, length - pos - count + 1);
  m_buffer->length = length - count + 1;
}

void CPoolString::DropRight(uint32_t n) {
  uint32_t length = GetLength();
  n = std::min(n, length);
  Delete(length - n, n);
}

void CPoolString::Mid(CPoolString& result, uint32_t pos, uint32_t count) const {
  uint32_t length = GetLength();
  if (pos >= length || count == 0) {
    result.Clear();
    return;
  }
  count = std::min(count, length - pos);
  CPoolString piece;
  piece.Assign(m_buffer->Data() + pos, count);
  result = std::move(piece);
}

void CPoolString::KeepMid(uint32_t pos, uint32_t count) {
  uint32_t length = GetLength();
  pos = std::min(pos, length);
  count = std::min(count, length - pos);
  if (count == 0) {
    Clear();
    return;
  }
  if (pos == 0 && count == length)
    return;
  char* data = Prepare(length);
  if (data == nullptr)
    return;
  std::memmove(data, data + pos, count);
  data[count] = 0;
  m_buffer->length = count + 1;
}

void CPoolString::TrimLeft(char c) {
  uint32_t length = GetLength();
  uint32_t run = 0;
  while (run < length && m_buffer->Data()[run] == c)
    ++run;
  Delete(0, run);
}

void CPoolString::TrimRight(char c) {
  uint32_t length = GetLength();
  uint32_t run = 0;
  while (run < length && m_buffer->Data()[length - 1 - run] == c)
    ++run;
  DropRight(run);
}

void CPoolString::Pad(uint32_t width, char fill, unsigned int mode) {
  uint32_t length = GetLength();
  if (width == 0 || length >= width || fill == 0 || mode > 1)
    return;
  CPoolString padding(fill, width - length);
  if (mode == 0)
    Append(padding);
  else
    Insert(0, padding);
}

uint32_t CPoolString::CountTokens(char delimiter) const {
  char set[2] = {delimiter, 0};
  return CountTokens(CPoolString(set));
}

uint32_t CPoolString::CountTokens(const CPoolString& delimiterSet) const {
  uint32_t length = GetLength();
  const char* text = GetText();
  const char* delimiters = delimiterSet.GetText();
  uint32_t delimiterCount = delimiterSet.GetLength();
  uint32_t tokens = 0;
  bool inToken = false;
  for (uint32_t i = 0; i < length; ++i) {
    bool isDelimiter = std::memchr(delimiters, text[i], delimiterCount) != nullptr;
    if (!isDelimiter && !inToken)
      ++tokens;
    inToken = !isDelimiter;
  }
  return tokens;
}

// ---------------------------------------------------------------- numbers

namespace {

CPoolString NumberText(int64_t value, bool isSigned, uint32_t width, unsigned int radixFlag,
                       char fill) {
  char digits[32];
  if (radixFlag != 0)
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(static_cast<uint32_t>(value)));
  else if (isSigned)
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  else
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
  CPoolString text(digits);
  text.Pad(std::min<uint32_t>(width, 255), fill, 1);
  if (radixFlag == 1)
    text.MakeUpper();
  return text;
}

}  // namespace

CPoolString CPoolString::FromShort(int16_t value, uint32_t width, unsigned int radixFlag,
                                   char fill) {
  return NumberText(value, true, width, radixFlag, fill);
}

CPoolString CPoolString::FromUShort(uint16_t value, uint32_t width, unsigned int radixFlag,
                                    char fill) {
  return NumberText(value, false, width, radixFlag, fill);
}

CPoolString CPoolString::FromLong(int32_t value, uint32_t width, unsigned int radixFlag,
                                  char fill) {
  return NumberText(value, true, width, radixFlag, fill);
}

CPoolString CPoolString::FromULong(uint32_t value, uint32_t width, unsigned int radixFlag,
                                   char fill) {
  return NumberText(value, false, width, radixFlag, fill);
}

namespace {

template <typename T>
bool ParseInto(const CPoolString& text, T& out, unsigned int radixFlag) {
  out = 0;
  if (radixFlag != 0 || text.GetLength() == 0)
    return false;
  // Cut to the width of the target; long and unsigned long are 32-bit values.
  auto value = static_cast<uint32_t>(ParseDecimal(text.GetText()));
  if constexpr (sizeof(T) <= 4)
    out = static_cast<T>(value);
  else if constexpr (static_cast<T>(-1) < 0)
    out = static_cast<T>(static_cast<int32_t>(value));
  else
    out = static_cast<T>(value);
  return out != 0;
}

}  // namespace

bool CPoolString::ToNumber(int16_t& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}
bool CPoolString::ToNumber(uint16_t& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}
bool CPoolString::ToNumber(int& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}
bool CPoolString::ToNumber(long& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}
bool CPoolString::ToNumber(unsigned int& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}
bool CPoolString::ToNumber(unsigned long& out, unsigned int radixFlag) const {
  return ParseInto(*this, out, radixFlag);
}

uint8_t CPoolString::ToByte() const {
  if (GetLength() == 0)
    return 0;
  return static_cast<uint8_t>(ParseDecimal(GetText()));
}

bool CPoolString::HexToNumber(uint32_t& out) const {
  out = 0;
  CPoolString digits(*this);
  digits.TrimLeft(' ');
  digits.TrimRight(' ');
  if (digits.GetLength() == 0)
    return false;
  if (digits.GetLength() == 1)
    digits.InsertChar(0, '0');
  digits.MakeUpper();
  static const char kHexDigits[] = "0123456789ABCDEF";
  const char* high = std::strchr(kHexDigits, digits.CharAt(0));
  const char* low = std::strchr(kHexDigits, digits.CharAt(1));
  if (high == nullptr || low == nullptr || *high == 0 || *low == 0)
    return false;
  out = static_cast<uint32_t>(16 * (high - kHexDigits) + (low - kHexDigits));
  return true;
}

// ---------------------------------------------------------------- comparison

int CPoolString::Compare(const CPoolString& other, unsigned int mode) const {
  // By the counts: a text read from counted bytes may hold a NUL.
  return CompareTexts(GetText(), GetLength(), other.GetText(), other.GetLength(), mode);
}

int CPoolString::Compare(const char* other, unsigned int mode) const {
  uint32_t otherLength = other != nullptr ? static_cast<uint32_t>(std::strlen(other)) : 0;
  return CompareTexts(GetText(), GetLength(), other, otherLength, mode);
}

int CPoolString::CompareCounted(const void* counted, unsigned int mode) const {
  const auto* bytes = static_cast<const uint8_t*>(counted);
  if (bytes == nullptr)
    return Compare("", mode);
  return CompareTexts(GetText(), GetLength(), reinterpret_cast<const char*>(bytes + 1), bytes[0],
                      mode);
}

namespace {

SearchResult SearchText(const CPoolString& text, const CPoolString& other, uint32_t& pos,
                        unsigned int mode, uint32_t start, uint32_t end, bool forward) {
  uint32_t length = text.GetLength();
  uint32_t otherLength = other.GetLength();
  if (length == 0 || otherLength == 0 || start > length)
    return SearchResult::kNotSearched;
  if (end == 0xFFFFFFFFu || end >= length)
    end = length - 1;  // never past the last character
  if (end < start || otherLength > end - start + 1)
    return SearchResult::kNotSearched;
  pos = length;
  if (!ModeIsValid(mode))
    return SearchResult::kNotFound;
  const char* window = text.GetText() + start;
  uint32_t last = end - start + 1 - otherLength;
  for (uint32_t step = 0; step <= last; ++step) {
    uint32_t i = forward ? step : last - step;
    if (MatchesAt(window + i, other.GetText(), otherLength, mode)) {
      pos = i;
      return SearchResult::kFound;
    }
  }
  return SearchResult::kNotFound;
}

SearchResult SearchChar(const CPoolString& text, char c, uint32_t& pos, unsigned int mode,
                        uint32_t start) {
  uint32_t length = text.GetLength();
  if (length == 0 || start > length)
    return SearchResult::kNotSearched;
  pos = length;
  if (!ModeIsValid(mode))
    return SearchResult::kNotFound;
  uint8_t wanted = Folded(Byte(c), mode);
  const char* characters = text.GetText();
  for (uint32_t j = start; j < length; ++j) {
    if (Folded(Byte(characters[j]), mode) == wanted) {
      pos = j - start;
      return SearchResult::kFound;
    }
  }
  return SearchResult::kNotFound;
}

}  // namespace

bool CPoolString::FindPos(const CPoolString& other, uint32_t& pos, unsigned int mode,
                          uint32_t start, uint32_t end, bool forward) const {
  return SearchText(*this, other, pos, mode, start, end, forward) == SearchResult::kFound;
}

bool CPoolString::Find(const CPoolString& other, uint16_t& pos, unsigned int mode, uint32_t start,
                       uint32_t end, bool forward) const {
  uint32_t wide = 0;
  SearchResult result = SearchText(*this, other, wide, mode, start, end, forward);
  if (result != SearchResult::kNotSearched)
    pos = static_cast<uint16_t>(wide);
  return result == SearchResult::kFound;
}

bool CPoolString::FindCharAt(char c, uint32_t& pos, unsigned int mode, uint32_t start) const {
  return SearchChar(*this, c, pos, mode, start) == SearchResult::kFound;
}

bool CPoolString::FindChar(char c, uint16_t& pos, unsigned int mode, uint32_t start) const {
  uint32_t wide = 0;
  SearchResult result = SearchChar(*this, c, wide, mode, start);
  if (result != SearchResult::kNotSearched)
    pos = static_cast<uint16_t>(wide);
  return result == SearchResult::kFound;
}

bool CPoolString::Contains(const CPoolString& other, unsigned int mode, uint32_t start) const {
  uint32_t pos = 0;
  return FindPos(other, pos, mode, start);
}

bool CPoolString::ContainsChar(char c, unsigned int mode, uint32_t start) const {
  uint32_t pos = 0;
  return FindCharAt(c, pos, mode, start);
}

bool CPoolString::StartsWith(const CPoolString& other, unsigned int mode) const {
  uint32_t pos = 0;
  return FindPos(other, pos, mode, 0) && pos == 0;
}

bool CPoolString::EndsWith(const CPoolString& other, unsigned int mode) const {
  uint32_t length = GetLength();
  uint32_t otherLength = other.GetLength();
  if (otherLength > length)
    return false;
  uint32_t pos = 0;
  return FindPos(other, pos, mode, length - otherLength);
}

bool CPoolString::ReplaceAll(const CPoolString& find, const CPoolString& replacement,
                             unsigned int mode, uint32_t start) {
  // The result is built in one buffer, sized by a first pass that counts
  // the matches: deleting and inserting in place would move the rest of the
  // text for every match, and appending would regrow the buffer by one
  // capacity class at a time. Searching the unchanged text after each match
  // finds what searching the changed text after the replacement would,
  // since a replacement is never searched again.
  const CPoolString source(*this);  // also keeps find or replacement alive when either is this
  const CPoolString searched(find);
  const CPoolString inserted(replacement);
  const uint32_t length = source.GetLength();
  const uint32_t findLength = searched.GetLength();
  const uint32_t insertLength = inserted.GetLength();
  uint64_t matches = 0;
  uint32_t offset = 0;
  for (uint32_t from = start; from < length && source.FindPos(searched, offset, mode, from);
       from += offset + findLength)
    ++matches;
  if (matches == 0)
    return false;
  const uint64_t resultLength = length + matches * insertLength - matches * findLength;
  if (resultLength >= UINT32_MAX)
    return false;
  CPoolString result;
  if (resultLength == 0) {
    *this = result;  // every character was replaced by nothing
    return true;
  }
  char* out = result.Prepare(static_cast<uint32_t>(resultLength));
  if (out == nullptr)
    return false;
  const char* in = source.GetText();
  uint32_t copied = 0;  // characters of source already written
  uint32_t written = 0;
  for (uint32_t from = start; from < length && source.FindPos(searched, offset, mode, from);
       from = copied) {
    const uint32_t p = from + offset;
    std::memcpy(out + written, in + copied, p - copied);
    written += p - copied;
    std::memcpy(out + written, inserted.GetText(), insertLength);
    written += insertLength;
    copied = p + findLength;
  }
  std::memcpy(out + written, in + copied, length - copied);
  written += length - copied;
  out[written] = 0;
  result.SetLength(written);
  *this = result;
  return true;
}

// ---------------------------------------------------------------- case

void CPoolString::MapCharacters(const uint8_t* table) {
  uint32_t length = GetLength();
  if (length == 0)
    return;
  char* data = Prepare(length);
  if (data == nullptr)
    return;
  for (uint32_t i = 0; i < length; ++i)
    data[i] = static_cast<char>(table[Byte(data[i])]);
}

void CPoolString::MakeUpper() {
  MapCharacters(kUpperCaseTable.data());
}

void CPoolString::MakeLower() {
  MapCharacters(kLowerCaseTable.data());
}

void CPoolString::RemoveAccents() {
  static const CharTable kBaseLetters = [] {
    CharTable table{};
    for (unsigned c = 0; c < kCharTableSize; ++c)
      table[c] = kCharRows[c].baseLetter;
    return table;
  }();
  MapCharacters(kBaseLetters.data());
}

void CPoolString::MakeFirstUpper() {
  if (GetLength() > 0)
    SetCharAt(0, ToUpperChar(CharAt(0)));
}

CPoolString CPoolString::Upper() const {
  CPoolString copy(*this);
  copy.MakeUpper();
  return copy;
}

CPoolString CPoolString::Lower() const {
  CPoolString copy(*this);
  copy.MakeLower();
  return copy;
}

CPoolString CPoolString::Unaccented() const {
  CPoolString copy(*this);
  copy.RemoveAccents();
  return copy;
}

// ---------------------------------------------------------------- paths

namespace {

// Index of the last character that is one of the separators, or -1.
int64_t LastOf(const CPoolString& text, const char* separators) {
  for (int64_t i = static_cast<int64_t>(text.GetLength()) - 1; i >= 0; --i)
    if (std::strchr(separators, text.GetText()[i]) != nullptr)
      return i;
  return -1;
}

}  // namespace

void CPoolString::AddBackslash() {
  uint32_t length = GetLength();
  if (length > 0 && m_buffer->Data()[length - 1] != '\\')
    AppendChar('\\');
}

CPoolString CPoolString::GetFileName() const {
  int64_t separator = LastOf(*this, "\\:");
  if (separator < 0)
    return *this;
  CPoolString name;
  if (separator > 0)
    Mid(name, static_cast<uint32_t>(separator) + 1, UINT32_MAX);
  return name;
}

CPoolString CPoolString::GetDirectory() const {
  int64_t separator = LastOf(*this, "\\:");
  CPoolString directory;
  if (separator > 0)
    Mid(directory, 0, static_cast<uint32_t>(separator));
  return directory;
}

CPoolString CPoolString::GetExtension() const {
  int64_t dot = LastOf(*this, ".");
  CPoolString extension;
  if (dot < 0 || LastOf(*this, "\\") > dot)
    return extension;
  Mid(extension, static_cast<uint32_t>(dot) + 1, UINT32_MAX);
  return extension;
}

CPoolString CPoolString::ChangeExtension(const CPoolString& ext) const {
  if (GetLength() == 0)
    return CPoolString();
  int64_t dot = LastOf(*this, ".\\");
  CPoolString result;
  if (dot >= 0 && GetText()[dot] == '.') {
    Mid(result, 0, static_cast<uint32_t>(dot) + 1);
  } else {
    result = *this;
    result.AppendChar('.');
  }
  result.Append(ext);
  return result;
}

// ---------------------------------------------------------------- fields

void CPoolString::AppendField(const CPoolString& other) {
  CPoolString payload(other);  // other may be this string
  AppendChar('~');
  Append(FromULong(payload.GetLength()));
  AppendChar('#');
  Append(payload);
}

uint32_t ReadFieldHead(const char* text, uint32_t length, uint32_t& count) {
  count = 0;
  if (text == nullptr || length < 3 || text[0] != '~' || text[1] < '0' || text[1] > '9')
    return 0;
  uint32_t i = 1;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    uint32_t digit = static_cast<uint32_t>(text[i] - '0');
    count = count > (UINT32_MAX - digit) / 10 ? UINT32_MAX : count * 10 + digit;
  }
  if (i >= length || text[i] != '#')
    return 0;
  return i + 1;
}

bool CPoolString::HasField() const {
  uint32_t count = 0;
  return ReadFieldHead(GetText(), GetLength(), count) > 0;
}

CPoolString CPoolString::TakeField() {
  uint32_t length = GetLength();
  uint32_t count = 0;
  uint32_t head = ReadFieldHead(GetText(), length, count);
  if (head == 0)
    return CPoolString();
  count = std::min(count, length - head);
  CPoolString payload;
  Mid(payload, head, count);
  Delete(0, head + count);
  return payload;
}

// ---------------------------------------------------------------- counted reads

uint32_t CPoolString::ReadCounted32(const void* bytes) {
  if (bytes == nullptr) {
    Clear();
    return 0;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  uint32_t count = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                   static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  Assign(reinterpret_cast<const char*>(b + 4), count);
  return count + 4;
}

uint32_t CPoolString::ReadCounted8(const void* bytes) {
  if (bytes == nullptr) {
    Clear();
    return 0;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  Assign(reinterpret_cast<const char*>(b + 1), b[0]);
  return b[0];
}

// ---------------------------------------------------------------- code pages

void CPoolString::ConvertCodePage(unsigned int from, unsigned int to) {
  if (from == kCodePage1252 && to == kCodePageDos437)
    MapCharacters(k1252ToDos437.data());
  else if (from == kCodePageDos437 && to == kCodePage1252)
    MapCharacters(kDos437To1252.data());
}

CPoolString CPoolString::ConvertedCodePage(unsigned int from, unsigned int to) const {
  CPoolString copy(*this);
  copy.ConvertCodePage(from, to);
  return copy;
}

// ---------------------------------------------------------------- wide text

CPoolString WideToPoolString(const CWideString& wide) {
  CByteString bytes(wide);
  return CPoolString(bytes.GetText());
}

CWideString PoolToWideString(const CPoolString& text) {
  if (text.GetLength() == 0)
    return CWideString();
  return CWideString(text.GetText());
}
