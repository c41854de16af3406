// UTF-16 and byte strings that carry text across the engine's boundary.
//
// CWideString (UTF-16 code units) and CByteString (bytes) are handles of
// one pointer to a reference-counted buffer, or null for the empty string.
// A buffer made for n characters (terminator included) holds n + 32, so
// small appends do not reallocate. Every change first makes the buffer
// unshared; when the room cannot be had the handle releases its buffer and
// becomes empty, and the change does nothing.
//
// Conversion between the two uses the system ANSI code page, one byte per
// character. Positions and counts are signed 32-bit character indexes.
#pragma once

#include <cstdint>

#include "platform/Types.h"

class CByteString;

// Compares two wide texts code unit by code unit (unsigned) up to the first
// difference or the end of a: -1, 0 or 1. A null text reads as "".
int WideCompare(const WCHAR* a, const WCHAR* b);

class CWideString {
public:
  CWideString() noexcept = default;
  CWideString(const CWideString& other) noexcept;
  CWideString(CWideString&& other) noexcept;
  CWideString& operator=(const CWideString& other) noexcept;
  CWideString& operator=(CWideString&& other) noexcept;
  // Converts a NUL-terminated 8-bit text (null gives the empty string).
  explicit CWideString(const char* text);
  // Converts a byte string.
  explicit CWideString(const CByteString& bytes);
  // Copies wide text (null gives the empty string).
  CWideString(const WCHAR* text);
  ~CWideString();

  void Clear();
  // Makes the buffer unshared with room for n characters (terminator
  // included). False when the allocation failed: the handle is then empty.
  bool Reserve(int32_t n);

  // The text; a static empty text when empty.
  const WCHAR* GetText() const;
  int32_t GetLength() const;
  int32_t GetCapacity() const;
  // Code unit i, or 0 at or past the length.
  WCHAR CharAt(int32_t i) const;
  // Code unit length - 1 - i, or 0 at or past the length.
  WCHAR CharFromEnd(int32_t i) const;

  friend CWideString operator+(const CWideString& a, const CWideString& b);
  void Append(const CWideString& other);
  void AppendChar(WCHAR wc);
  // Appends the byte value of c as a code unit (no code-page conversion).
  void AppendByteChar(char c);
  // Inserts other before pos; only for pos below the length and a
  // non-empty other.
  void Insert(int32_t pos, const CWideString& other);
  // Removes count characters at pos when pos is below the length.
  void Delete(int32_t pos, int32_t count);
  // Removes the last n characters; n at or above the length empties the
  // handle.
  void DropRight(int32_t n);
  // result = min(count, length - pos) characters from pos.
  void Mid(CWideString& result, int32_t pos, int32_t count) const;
  void TrimLeft(WCHAR c);
  void TrimRight(WCHAR c);
  void Trim(WCHAR c);

  // First occurrence at or after start; pos is the absolute index. False
  // with pos = 0 when absent, when start is at or past the length, or when
  // either string is empty.
  bool Find(const CWideString& other, int32_t& pos, int32_t start = 0) const;
  bool FindChar(WCHAR c, int32_t& pos, int32_t start = 0) const;

  // An empty string (null or no characters) sorts before any string with
  // characters and equals any other empty string.
  bool Less(const WCHAR* other) const;
  bool Greater(const WCHAR* other) const;
  bool Equals(const WCHAR* other) const;
  bool operator<(const CWideString& other) const;
  bool operator>(const CWideString& other) const;
  bool operator<=(const CWideString& other) const { return !(*this > other); }
  bool operator>=(const CWideString& other) const { return !(*this < other); }
  bool operator==(const CWideString& other) const;
  bool operator!=(const CWideString& other) const { return !(*this == other); }
  bool operator<(const WCHAR* other) const { return Less(other); }
  bool operator>(const WCHAR* other) const { return Greater(other); }
  bool operator<=(const WCHAR* other) const { return !Greater(other); }
  bool operator>=(const WCHAR* other) const { return !Less(other); }
  bool operator==(const WCHAR* other) const { return Equals(other); }
  bool operator!=(const WCHAR* other) const { return !Equals(other); }

private:
  struct Buffer;
  void Release();

  Buffer* m_buffer = nullptr;
};

class CByteString {
public:
  CByteString() noexcept = default;
  CByteString(const CByteString& other) noexcept;
  CByteString(CByteString&& other) noexcept;
  CByteString& operator=(const CByteString& other) noexcept;
  CByteString& operator=(CByteString&& other) noexcept;
  // Copies a NUL-terminated text (null gives the null string; "" gives a
  // buffer with no characters).
  CByteString(const char* text);
  // Converts a wide string with the system ANSI code page.
  explicit CByteString(const CWideString& wide);
  ~CByteString();

  void Clear();
  bool Reserve(int32_t n);

  const char* GetText() const;
  int32_t GetLength() const;
  int32_t GetCapacity() const;
  bool IsNull() const { return m_buffer == nullptr; }
  char CharAt(int32_t i) const;
  char CharFromEnd(int32_t i) const;

  friend CByteString operator+(const CByteString& a, const CByteString& b);
  void Append(const CByteString& other);
  void AppendChar(char c);
  void Insert(int32_t pos, const CByteString& other);
  void Delete(int32_t pos, int32_t count);
  void DropRight(int32_t n);
  void Mid(CByteString& result, int32_t pos, int32_t count) const;
  void TrimLeft(char c);
  void TrimRight(char c);
  void Trim(char c);

  bool Find(const CByteString& other, int32_t& pos, int32_t start = 0) const;
  bool FindChar(char c, int32_t& pos, int32_t start = 0) const;

  // Byte by byte on unsigned bytes. Unlike CWideString, a null string
  // differs from one with a buffer and no characters: null sorts before
  // any non-null string, and only two null strings are equal to each other.
  bool Less(const char* other) const;
  bool Greater(const char* other) const;
  bool Equals(const char* other) const;
  bool operator<(const CByteString& other) const;
  bool operator>(const CByteString& other) const;
  bool operator<=(const CByteString& other) const { return !(*this > other); }
  bool operator>=(const CByteString& other) const { return !(*this < other); }
  bool operator==(const CByteString& other) const;
  bool operator!=(const CByteString& other) const { return !(*this == other); }
  bool operator<(const char* other) const { return Less(other); }
  bool operator>(const char* other) const { return Greater(other); }
  bool operator<=(const char* other) const { return !Greater(other); }
  bool operator>=(const char* other) const { return !Less(other); }
  bool operator==(const char* other) const { return Equals(other); }
  bool operator!=(const char* other) const { return !Equals(other); }

private:
  struct Buffer;
  void Release();

  Buffer* m_buffer = nullptr;
};
