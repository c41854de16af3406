// The engine's 8-bit text.
//
// CPoolString is a copy-on-write handle over the shared buffer of the pools
// (engine/base/BlockDyn.h): copies share the buffer, every change first
// makes it unshared. The buffer's length word holds the number of
// characters plus the terminating NUL; a null handle, or a buffer holding
// no character, is the empty string. All engine text is Windows-1252.
//
// Characters are bytes; CharAt answers them as signed 8-bit values, so
// bytes 128 to 255 come back negative. Positions and counts are unsigned
// 32-bit; the positions that Find and FindChar report are 16-bit and
// counted from the search start (FindPos and FindCharAt widen them). A
// count of 65535 is what callers pass for the rest of the text.
//
// Comparison modes: 0 exact, 1 both sides upper-cased, 2 both sides reduced
// to base letters (case kept). Any other mode finds nothing. Comparison
// results: 1 this sorts before the other, 2 after it, 3 equal, 0 bad mode.
//
// Memory failure is absorbed by the pools (the emergency heap). Should no
// buffer be had at all (the block error handler returned), a change does
// nothing.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"

class CWideString;

inline constexpr unsigned int kCompareExact = 0;
inline constexpr unsigned int kCompareUpper = 1;
inline constexpr unsigned int kCompareUnaccented = 2;

inline constexpr int kCompareBefore = 1;
inline constexpr int kCompareAfter = 2;
inline constexpr int kCompareEqual = 3;

// Code page numbers of ConvertCodePage.
inline constexpr unsigned int kCodePageDos437 = 0;
inline constexpr unsigned int kCodePage1252 = 1;

// A count that stands for the rest of the text.
inline constexpr uint32_t kRestOfText = 65535;

// Decimal number of a text: an optional sign, then digits accumulated in
// unsigned 32 bits (wrapping); blanks, control characters and bytes 128 to
// 255 are skipped; any other character ends the number. Null gives 0.
int32_t ParseDecimal(const char* text);

// Length of the field head ('~', decimal digits, '#') at the start of the
// length characters at text, 0 when there is none; count receives the
// payload length the head states (saturated at UINT32_MAX).
uint32_t ReadFieldHead(const char* text, uint32_t length, uint32_t& count);

class CPoolString : public TPoolHandle<CPoolString> {
public:
  CPoolString() noexcept = default;
  // A copy of the text; null or "" gives the empty (null) handle.
  CPoolString(const char* text);
  // n copies of c; c = NUL gives the empty handle.
  CPoolString(char c, uint32_t n);
  // The one-character text c (NUL gives the empty handle).
  explicit CPoolString(char c);

  // Shares the other's buffer (as assignment).
  void Copy(const CPoolString& other);
  // Address of a static empty string.
  static const CPoolString* GetEmptyPoolString();

  // --- Access and capacity ---
  uint32_t GetLength() const {
    return m_buffer != nullptr && m_buffer->length > 1 ? m_buffer->length - 1 : 0;
  }
  bool IsEmpty() const { return GetLength() == 0; }
  // The NUL-terminated text; "" for an empty string.
  const char* GetText() const { return GetLength() > 0 ? m_buffer->Data() : ""; }
  // Makes the buffer unshared with room for n characters and the NUL,
  // writes a NUL at index n and keeps the length (an empty string gets
  // length 1). The caller fills the buffer and then calls SetLength.
  // Null when no buffer could be had.
  char* GetBuffer(uint32_t n);
  // Stores the number of characters after the buffer was filled (clipped
  // to the capacity) and writes the terminating NUL; a shared buffer is
  // made unshared first, and nothing changes when that fails.
  void SetLength(uint32_t characters);
  // Makes the buffer unshared with a capacity of at least n bytes.
  bool Reserve(uint32_t n);

  // Character at i; 0 at or past the end.
  signed char CharAt(uint32_t i) const;
  // The character n places before the end (0 = the last); every n at or
  // beyond length - 1 gives the first character; 0 when empty.
  signed char CharFromEnd(uint32_t n) const;
  // Stores c at i (i below the character count); returns c, or 0 when the
  // index is ignored.
  signed char SetCharAt(uint32_t i, char c);
  // Whether the text is exactly the one character c.
  bool IsChar(char c) const;

  // --- Editing ---
  friend CPoolString operator+(const CPoolString& a, const CPoolString& b);
  friend CPoolString operator+(const CPoolString& a, const char* b);
  friend CPoolString operator+(const char* a, const CPoolString& b);
  friend CPoolString operator+(const CPoolString& a, char c);
  friend CPoolString operator+(char c, const CPoolString& b);

  // Appends the other's characters (appending a string to itself doubles it).
  void Append(const CPoolString& other);
  // Appends c; a NUL is ignored.
  void AppendChar(char c);
  // Insert at pos; a pos past the length is clipped to the length.
  void Insert(uint32_t pos, const CPoolString& other);
  void InsertChar(uint32_t pos, char c);
  // Removes count characters at pos (clipped) when pos is below the length.
  void Delete(uint32_t pos, uint32_t count);
  // Removes the last n characters (n clipped to the length).
  void DropRight(uint32_t n);
  // result = count characters from pos (clipped); empty when pos is at or
  // past the length or count is 0.
  void Mid(CPoolString& result, uint32_t pos, uint32_t count) const;
  // Keeps only that substring in place; an empty result releases the buffer.
  void KeepMid(uint32_t pos, uint32_t count);
  void TrimLeft(char c);
  void TrimRight(char c);
  // When width is not 0 and the text is shorter: mode 0 appends fill
  // characters, mode 1 puts them in front, up to width characters.
  void Pad(uint32_t width, char fill, unsigned int mode);
  // Number of maximal runs of characters that are not the delimiter (not
  // any character of the set).
  uint32_t CountTokens(char delimiter) const;
  uint32_t CountTokens(const CPoolString& delimiterSet) const;

  // --- Number text: radix 16 when radixFlag is not 0 (upper-case digits
  // when it is exactly 1), padded in front with fill up to width ---
  static CPoolString FromShort(int16_t value, uint32_t width = 0, unsigned int radixFlag = 0,
                               char fill = ' ');
  static CPoolString FromUShort(uint16_t value, uint32_t width = 0, unsigned int radixFlag = 0,
                                char fill = ' ');
  static CPoolString FromLong(int32_t value, uint32_t width = 0, unsigned int radixFlag = 0,
                              char fill = ' ');
  static CPoolString FromULong(uint32_t value, uint32_t width = 0, unsigned int radixFlag = 0,
                               char fill = ' ');

  // --- Parsing: out = 0 first; false when radixFlag is not 0 or the text
  // is empty; otherwise out = ParseDecimal cut to the target width, and the
  // result is whether out is non-zero. long and unsigned long are 32-bit
  // values here. ---
  bool ToNumber(int16_t& out, unsigned int radixFlag = 0) const;
  bool ToNumber(uint16_t& out, unsigned int radixFlag = 0) const;
  bool ToNumber(int& out, unsigned int radixFlag = 0) const;
  bool ToNumber(long& out, unsigned int radixFlag = 0) const;
  bool ToNumber(unsigned int& out, unsigned int radixFlag = 0) const;
  bool ToNumber(unsigned long& out, unsigned int radixFlag = 0) const;
  // Low 8 bits of ParseDecimal (0 for an empty string).
  uint8_t ToByte() const;
  // Two hexadecimal digits (one gets a '0' in front; blanks trimmed on
  // both sides; later characters ignored). False, with out = 0, unless both
  // are hexadecimal digits.
  bool HexToNumber(uint32_t& out) const;

  // --- Comparison and search ---
  int Compare(const CPoolString& other, unsigned int mode = kCompareExact) const;
  int Compare(const char* other, unsigned int mode = kCompareExact) const;
  // Compares with text stored as a 1-byte count followed by the characters.
  int CompareCounted(const void* counted, unsigned int mode = kCompareExact) const;
  // Searches other within the window start..end (end 0xFFFFFFFF = the last
  // character). On success pos is the offset from start. On failure after
  // the window was searched pos is this string's length; a search that
  // cannot start (bad window, empty strings, other too long) leaves pos alone.
  bool Find(const CPoolString& other, uint16_t& pos, unsigned int mode = kCompareExact,
            uint32_t start = 0, uint32_t end = 0xFFFFFFFFu, bool forward = true) const;
  bool FindPos(const CPoolString& other, uint32_t& pos, unsigned int mode = kCompareExact,
               uint32_t start = 0, uint32_t end = 0xFFFFFFFFu, bool forward = true) const;
  // First index at or after start holding c; pos counted from start; on
  // failure pos is the length (left alone when empty or start past the length).
  bool FindChar(char c, uint16_t& pos, unsigned int mode = kCompareExact, uint32_t start = 0) const;
  bool FindCharAt(char c, uint32_t& pos, unsigned int mode = kCompareExact,
                  uint32_t start = 0) const;
  bool Contains(const CPoolString& other, unsigned int mode = kCompareExact,
                uint32_t start = 0) const;
  bool ContainsChar(char c, unsigned int mode = kCompareExact, uint32_t start = 0) const;
  bool StartsWith(const CPoolString& other, unsigned int mode = kCompareExact) const;
  bool EndsWith(const CPoolString& other, unsigned int mode = kCompareExact) const;
  // Replaces every occurrence from start on; a replacement is not searched
  // again. Returns whether anything was replaced.
  bool ReplaceAll(const CPoolString& find, const CPoolString& replacement,
                  unsigned int mode = kCompareExact, uint32_t start = 0);

  // --- Case and accents (Windows-1252 tables) ---
  void MakeUpper();
  void MakeLower();
  // Each character replaced by its base letter (case kept).
  void RemoveAccents();
  void MakeFirstUpper();
  CPoolString Upper() const;
  CPoolString Lower() const;
  CPoolString Unaccented() const;

  // --- Paths (separators '\' and ':') ---
  // Appends '\' unless the text is empty or already ends with '\'.
  void AddBackslash();
  // The part after the last separator; the whole text without one; empty
  // when the last separator is the first character.
  CPoolString GetFileName() const;
  // The part before the last separator; empty when there is none.
  CPoolString GetDirectory() const;
  // The part after the last '.' when no '\' follows it; empty otherwise.
  CPoolString GetExtension() const;
  // A copy with the extension replaced by ext ('.' and ext appended when
  // there is none); an empty text stays empty.
  CPoolString ChangeExtension(const CPoolString& ext) const;

  // --- Fields: '~', the decimal length, '#', the characters ---
  void AppendField(const CPoolString& other);
  // Removes the field at the front and returns its payload; empty, with
  // the text unchanged, when the text does not begin with a field head.
  // Each call moves the rest of the text: a reader of many fields walks a
  // CFieldCursor (engine/base/FieldCursor.h) instead.
  CPoolString TakeField();
  bool HasField() const;

  // --- Counted reads from memory ---
  // Assigns the characters behind a 4-byte little-endian count; returns
  // count + 4.
  uint32_t ReadCounted32(const void* bytes);
  // Assigns the characters behind a 1-byte count; returns the count.
  uint32_t ReadCounted8(const void* bytes);

  // --- Code pages: (1, 0) Windows-1252 to DOS 437, (0, 1) back; any other
  // pair does nothing ---
  void ConvertCodePage(unsigned int from, unsigned int to);
  CPoolString ConvertedCodePage(unsigned int from, unsigned int to) const;

  // The allocator of the string kind.
  static SPoolBuffer* AllocBuffer(uint32_t n);
  static void ReleaseBuffer(SPoolBuffer* buffer);
  static bool InEmergencyMode();

private:
  // Sets the text to n bytes (a null or zero-length source empties it).
  void Assign(const char* bytes, uint32_t n);
  // Unshared buffer with room for n characters; null on failure (the
  // string is then empty).
  char* Prepare(uint32_t n);
  void MapCharacters(const uint8_t* table);
};

// Converts wide text through a byte string (system ANSI code page).
CPoolString WideToPoolString(const CWideString& wide);
// Builds a wide string from the characters (system ANSI code page).
CWideString PoolToWideString(const CPoolString& text);
