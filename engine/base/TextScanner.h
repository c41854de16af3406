// Hand-written scanners that cut 8-bit text (Windows-1252) into tokens. A
// scanner walks a CPoolString that it does not own and delivers, one call
// at a time, the next token, the separator text that came before it and a
// token kind.
//
// CWordScanner is the common scanner; CSentenceScanner, which reads the
// sentence input, also passes over blanks without forgetting the last kind
// and treats a protected span (between two delimiter texts) as the
// separator of the next token; CSimpleScanner reads text with markup tags
// ('<' up to the next '>', which become separator text) and character
// escapes (a backslash and three decimal digits).
//
// Scanners are shared through the copy-on-write handle CScannerRef and
// read through CTokenIterator.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

// Token kinds.
inline constexpr uint32_t kTokenWord = 0;
// Begins with a digit, or a word that goes on after a digit or after inner
// punctuation (a hyphen or an apostrophe between letters).
inline constexpr uint32_t kTokenNumber = 1;
// One punctuation character or one multi-character punctuation token. A
// lone double quote or apostrophe gets a hyphen on the side it clings to
// ("-\"" after a token, "\"-" before one).
inline constexpr uint32_t kTokenPunct = 2;
// Only as the remembered last kind: blanks were passed over.
inline constexpr uint32_t kTokenBlank = 3;
// A word ending in a period that belongs to it (a possible abbreviation).
inline constexpr uint32_t kTokenAbbrev = 6;
inline constexpr uint32_t kTokenEnd = 7;

// Character classes of the scanners.
enum ECharClass : uint8_t {
  kCharLetter = 1,  // letters, '+', '_', and the bytes 128-255 that are not punctuation
  kCharDigit = 2,
  kCharPunct = 3,
  kCharControl = 4,
  kCharEnd = 5,  // NUL
  kCharOpenAngle = 6,
  kCharSpace = 7,
  kCharTab = 8,
  kCharHyphen = 10,
  kCharCloseAngle = 12,
};
uint8_t ScannerCharClass(uint8_t c);

// The punctuation vocabularies, by exact text.
bool IsClosingMark(const CPoolString& text);
bool IsMultiCharPunct(const CPoolString& text);
// Some multi-character token begins with the text.
bool IsMultiCharPunctPrefix(const CPoolString& text);
bool IsBreakingPunct(const CPoolString& text);
bool IsOpeningMark(const CPoolString& text);

// A saved scanning state; copies share their strings.
struct CScannerState {
  CPoolString pending;
  uint32_t position = 0;
  CPoolString work;
};

class CTextScanner : public CEngineObject {
public:
  CTextScanner(const CTextScanner&) = delete;
  CTextScanner& operator=(const CTextScanner&) = delete;
  virtual ~CTextScanner() = default;

  // Scans on from the position: the next token's kind; its text and
  // separator are then in GetToken and GetSeparator.
  virtual uint32_t NextToken() = 0;
  // A new scanner of the same class at the same place of the same text,
  // with the last token's text; its collected separator text is empty and
  // its last kind 7. Null, with the error word 3000, when memory is short.
  virtual CTextScanner* Clone() = 0;

  void GetState(CScannerState& state) const;
  void SetState(const CScannerState& state);
  // Scans `text` (or the same text again) from `position`; the last kind
  // stays.
  void Reset(const CPoolString* text, uint32_t position);
  // Points at another text whose characters are those of the current one
  // (a copy), keeping the place.
  void Retarget(const CPoolString* text) { m_text = text != nullptr ? text : &m_token; }

  const CPoolString& GetToken() const { return m_token; }
  const CPoolString& GetSeparator() const { return m_separator; }
  uint32_t GetPosition() const { return m_position; }
  uint32_t GetLastKind() const { return m_lastKind; }
  const CPoolString* GetText() const { return m_text; }
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

  int32_t m_refCount = 0;

protected:
  // Without text the scanner reads its own (empty) token.
  explicit CTextScanner(const CPoolString* text) : m_text(text != nullptr ? text : &m_token) {}
  void CopyPlaceFrom(const CTextScanner& other);
  // Finishes a clone made by a derived class: `copy` takes this scanner's
  // place; null (with the error word 3000) when it could not be made.
  CTextScanner* TakeClone(CTextScanner* copy);

  // The byte at the position, advancing; at the end 0, read once with an
  // advance and then again and again without.
  uint8_t ReadChar();
  // The character at the position without reading it.
  uint8_t PeekChar() const;

  // The loop shared by the word, sentence and simple scanners.
  uint32_t ScanToken(bool simple);

  int32_t m_error = 0;
  uint32_t m_charStart = 0;
  uint32_t m_prevCharStart = 0;
  uint32_t m_position = 0;
  const CPoolString* m_text;
  CPoolString m_token;
  CPoolString m_work;
  CPoolString m_separator;
  CPoolString m_pending;
  uint32_t m_lastKind = kTokenEnd;

private:
  // Reads a tag into the pending separator; false, with the answer in
  // `kind`, when the call must end (a nested '<' or the end of the text).
  bool ReadTag(uint32_t& kind);
  // The character of a backslash escape (three decimal digits).
  uint8_t ReadEscape();
  // Adds the hyphen to a lone quote that ends a punctuation run.
  enum EQuoteRule { kQuoteRuleA, kQuoteRuleB, kQuoteRuleD };
  void MarkQuote(EQuoteRule rule, uint8_t ending, bool simple);
  uint32_t Deliver(uint32_t kind);
};

class CWordScanner : public CTextScanner {
public:
  explicit CWordScanner(const CPoolString* text) : CTextScanner(text) {}
  uint32_t NextToken() override { return ScanToken(false); }
  CTextScanner* Clone() override;
};

class CSimpleScanner : public CTextScanner {
public:
  explicit CSimpleScanner(const CPoolString* text) : CTextScanner(text) {}
  uint32_t NextToken() override { return ScanToken(true); }
  CTextScanner* Clone() override;
};

class CSentenceScanner : public CWordScanner {
public:
  // The span delimiters belong to the caller; null or empty means none.
  CSentenceScanner(const CPoolString* text, const CPoolString* spanOpen,
                   const CPoolString* spanClose)
      : CWordScanner(text), m_spanOpen(spanOpen), m_spanClose(spanClose) {}
  uint32_t NextToken() override;
  CTextScanner* Clone() override;

private:
  const CPoolString* m_spanOpen;
  const CPoolString* m_spanClose;
};

// Kinds of scanner a handle makes.
inline constexpr int32_t kScannerWord = 0;
inline constexpr int32_t kScannerSimple = 1;
inline constexpr int32_t kScannerSentence = 2;

class CScannerRef {
public:
  CScannerRef() = default;
  // A scanner of the kind (1 simple, 2 sentence, any other word) over the
  // text; none, with the error word 3000, when memory is short.
  CScannerRef(const CPoolString* text, int32_t kind, const CPoolString* spanOpen = nullptr,
              const CPoolString* spanClose = nullptr);
  CScannerRef(const CScannerRef& other);
  CScannerRef& operator=(const CScannerRef& other);
  ~CScannerRef() { Release(); }

  void Release();
  // Without a scanner, makes one of the handle's kind over its own empty
  // text; with one shared by other handles, takes a clone of it. Either
  // failing leaves the handle without scanner and the error word 3000.
  void EnsureScanner();
  // The next token's kind; 7 without scanner.
  uint32_t NextToken();
  const CPoolString& GetTokenText();
  const CPoolString& GetSeparator();
  CTextScanner* GetScanner() const { return m_scanner; }

  int32_t m_error = 0;

private:
  CTextScanner* NewScanner(const CPoolString* text) const;

  CTextScanner* m_scanner = nullptr;
  int32_t m_kind = kScannerWord;
  const CPoolString* m_spanOpen = nullptr;
  const CPoolString* m_spanClose = nullptr;
};

class CTokenIterator {
public:
  // Scans a text of its own (see Append) with the simple scanner.
  CTokenIterator();
  // Scans the caller's text, which must outlive the iterator.
  CTokenIterator(const CPoolString* text, int32_t kind, const CPoolString* spanOpen = nullptr,
                 const CPoolString* spanClose = nullptr);
  // Copies share the scanner. A copy of an iterator that scans its own
  // text scans a copy of that text, from the same place.
  CTokenIterator(const CTokenIterator& other);
  CTokenIterator& operator=(const CTokenIterator& other);

  void Append(const CPoolString& a);
  void Append(const CPoolString& a, const CPoolString& b);
  void ClearText() { m_ownText = CPoolString(); }

  // True while the kind is not 7.
  bool Next(CPoolString& token, CPoolString& separator, uint32_t& kind);
  // Starts again at the beginning of the same text.
  void Rewind();
  // Scans another text from the position, and empties the own text.
  void SetText(const CPoolString* text, uint32_t position);
  uint32_t GetPosition() const;
  CPoolString GetText() const { return *m_text; }
  const CPoolString* GetTextPtr() const { return m_text; }
  int32_t GetError() const { return m_scanner.m_error; }

private:
  void CopyFrom(const CTokenIterator& other);

  CPoolString m_ownText;
  const CPoolString* m_text;
  CScannerRef m_scanner;
};
