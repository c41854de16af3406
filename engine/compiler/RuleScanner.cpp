#include "engine/compiler/RuleScanner.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Diagnostics.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/compiler/SymbolTable.h"

namespace {

// The pending text and how much of it the scanner has taken.
struct SPendingText {
  CPoolString text;
  uint32_t taken = 0;
};

SPendingText& Pending() {
  static SPendingText pending;
  return pending;
}

constexpr int32_t kRefillBytes = 128;
// A token (name, number, string literal) holds fewer bytes than this.
constexpr uint32_t kTokenLimit = 128;
// Room for a token of the limit, the byte after it and a refill.
constexpr uint32_t kBufferSize = 3 * kRefillBytes;
constexpr int kEnd = -1;

const char kErrorInLex[] = "Error in lex\n";
const char kOverflowed[] = "pclex input buffer overflowed";

bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
bool IsNameByte(int c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}

// The marks that are tokens on their own, whatever follows them.
int32_t SingleMarkKind(int c) {
  switch (c) {
    case ',':
      return ruletok::Comma;
    case '(':
      return ruletok::LeftParen;
    case '+':
      return ruletok::Plus;
    case ')':
      return ruletok::RightParen;
    case '.':
      return ruletok::Dot;
    case '>':
      return ruletok::Greater;
    case '[':
      return ruletok::LeftBracket;
    case ']':
      return ruletok::RightBracket;
    case '<':
      return ruletok::Less;
    case '\\':
      return ruletok::Backslash;
    case '{':
      return ruletok::LeftBrace;
    case '}':
      return ruletok::RightBrace;
    case ':':
      return ruletok::Colon;
    case ';':
      return ruletok::Semicolon;
    default:
      return ruletok::EndOfInput;
  }
}

// The scanner. Unread input lies in m_buffer[m_pos, m_end); a token is
// looked at in place (PeekAt) and taken when its length is known.
class CRuleScanner {
public:
  void Reset();
  int32_t Scan();
  uint32_t GetLineCount() const { return m_lineCount; }
  const char* GetTokenText() const { return m_token; }

private:
  // The byte at offset i of the unread input (0 to 255), kEnd past its end.
  int PeekAt(uint32_t i);
  void Refill();
  // Takes n unread bytes as the token text.
  void TakeToken(uint32_t n);
  void Skip(uint32_t n) { m_pos += n; }

  int32_t ScanName();
  int32_t ScanNumber();
  // The length of the string literal that begins the input, 0 when the
  // double quote begins none, kTokenLimit or more when it is too long.
  uint32_t MeasureString();
  int32_t Overflow();
  void SkipComment();
  void SkipLineComment();

  uint32_t m_lineCount = 0;
  char m_buffer[kBufferSize] = {};
  uint32_t m_pos = 0;
  uint32_t m_end = 0;
  bool m_endOfInput = false;
  bool m_inComment = false;
  char m_token[kTokenLimit + 1] = {};
};

CRuleScanner& Scanner() {
  static CRuleScanner scanner;
  return scanner;
}

void CRuleScanner::Reset() {
  m_lineCount = 0;
  m_pos = 0;
  m_end = 0;
  m_endOfInput = false;
  m_inComment = false;
  m_token[0] = '\0';
}

void CRuleScanner::Refill() {
  if (kBufferSize - m_end < static_cast<uint32_t>(kRefillBytes)) {
    std::memmove(m_buffer, m_buffer + m_pos, m_end - m_pos);
    m_end -= m_pos;
    m_pos = 0;
  }
  int32_t count = 0;
  TakeRuleTextInput(m_buffer + m_end, count, kRefillBytes);
  if (count <= 0)
    m_endOfInput = true;
  else
    m_end += static_cast<uint32_t>(count);
}

int CRuleScanner::PeekAt(uint32_t i) {
  while (m_end - m_pos <= i && !m_endOfInput)
    Refill();
  if (m_end - m_pos <= i)
    return kEnd;
  return static_cast<unsigned char>(m_buffer[m_pos + i]);
}

void CRuleScanner::TakeToken(uint32_t n) {
  std::memcpy(m_token, m_buffer + m_pos, n);
  m_token[n] = '\0';
  m_pos += n;
}

int32_t CRuleScanner::Overflow() {
  TakeToken(kTokenLimit);
  GetRuleParserState().errorText = CPoolString(kOverflowed) + "\n" + CPoolString(m_token);
  return ruletok::SCAN_FAILED;
}

int32_t CRuleScanner::ScanName() {
  uint32_t length = 1;
  while (IsNameByte(PeekAt(length))) {
    if (++length == kTokenLimit)
      return Overflow();
  }
  TakeToken(length);
  return ClassifyIdentifier();
}

int32_t CRuleScanner::ScanNumber() {
  uint32_t length = 1;
  while (IsDigit(PeekAt(length))) {
    if (++length == kTokenLimit)
      return Overflow();
  }
  TakeToken(length);
  GetRuleParserState().tokenValue = CSymbolValue(ParseDecimal(m_token));
  return ruletok::CONSTANT;
}

uint32_t CRuleScanner::MeasureString() {
  uint32_t i = 1;
  while (i < kTokenLimit) {
    const int c = PeekAt(i);
    if (c == kEnd || c == '\n')
      return 0;
    if (c == '"')
      return i + 1;
    if (c == '\\') {
      const int next = PeekAt(i + 1);
      if (next != '"' && next != '\\')
        return 0;
      i += 2;
    } else {
      i += 1;
    }
  }
  return kTokenLimit;
}

void CRuleScanner::SkipComment() {
  for (;;) {
    const int c = PeekAt(0);
    if (c == kEnd)
      return;
    Skip(1);
    if (c == '\n') {
      ++m_lineCount;
    } else if (c == '*' && PeekAt(0) == '/') {
      Skip(1);
      m_inComment = false;
      return;
    }
  }
}

void CRuleScanner::SkipLineComment() {
  for (;;) {
    const int c = PeekAt(0);
    if (c == kEnd)
      return;
    Skip(1);
    if (c == '\n') {
      ++m_lineCount;
      return;
    }
  }
}

int32_t CRuleScanner::Scan() {
  for (;;) {
    if (m_inComment) {
      SkipComment();
      if (m_inComment)
        return ruletok::EndOfInput;
    }
    const int c = PeekAt(0);
    if (c == kEnd)
      return ruletok::EndOfInput;
    if (c == ' ' || c == '\t' || c == '\r') {
      Skip(1);
      continue;
    }
    if (c == '\n') {
      Skip(1);
      ++m_lineCount;
      continue;
    }
    if (IsLetter(c))
      return ScanName();
    if (IsDigit(c))
      return ScanNumber();
    if (const int32_t kind = SingleMarkKind(c); kind != ruletok::EndOfInput) {
      TakeToken(1);
      return kind;
    }
    const int next = PeekAt(1);
    switch (c) {
      case '"': {
        const uint32_t length = MeasureString();
        if (length >= kTokenLimit)
          return Overflow();
        if (length == 0)
          break;
        TakeToken(length);
        m_token[length - 1] = '\0';
        GetRuleParserState().tokenValue = CSymbolValue(UnescapeRuleText(CPoolString(m_token + 1)));
        m_token[length - 1] = '"';
        return ruletok::STRING;
      }
      case '=':
        if (next != '=') {
          TakeToken(1);
          return ruletok::Assign;
        }
        if (PeekAt(2) == '>') {
          TakeToken(3);
          return ruletok::Arrow;
        }
        TakeToken(2);
        return ruletok::Equal;
      case '!':
        TakeToken(next == '=' ? 2 : 1);
        return next == '=' ? ruletok::NotEqual : ruletok::Not;
      case '&':
      case '|':
        if (next != c)
          break;
        TakeToken(2);
        return c == '&' ? ruletok::AndAnd : ruletok::OrOr;
      case '/':
        if (next == '/') {
          Skip(2);
          SkipLineComment();
          continue;
        }
        if (next == '*') {
          Skip(2);
          m_inComment = true;
          continue;
        }
        TakeToken(1);
        return ruletok::Slash;
      default:
        break;
    }
    // A byte that begins no token.
    ReportMessage(kErrorInLex);
    Skip(1);
  }
}

}  // namespace

void SetPendingRuleText(const CPoolString& text) {
  Pending().text = text;
  Pending().taken = 0;
}

CPoolString GetPendingRuleText() {
  CPoolString rest;
  Pending().text.Mid(rest, Pending().taken, kRestOfText);
  return rest;
}

void TakeRuleTextInput(char* buffer, int32_t& count, int32_t max) {
  SPendingText& pending = Pending();
  const uint32_t length = pending.text.GetLength();
  const uint32_t left = pending.taken < length ? length - pending.taken : 0;
  const uint32_t n = max > 0 ? std::min(static_cast<uint32_t>(max), left) : 0;
  std::memcpy(buffer, pending.text.GetText() + pending.taken, n);
  pending.taken += n;
  count = static_cast<int32_t>(n);
}

void ResetRuleScanner() {
  Scanner().Reset();
}

int32_t ScanRuleToken() {
  return Scanner().Scan();
}

uint32_t GetRuleLineCount() {
  return Scanner().GetLineCount();
}

const char* GetRuleTokenText() {
  return Scanner().GetTokenText();
}

int32_t ClassifyIdentifier() {
  const CPoolString name(Scanner().GetTokenText());
  CSymbolTable& table = GetRuleSymbolTable();
  GetRuleParserState().tokenValue = table.LookupValue(name);
  return table.LookupToken(name);
}

CPoolString UnescapeRuleText(const CPoolString& text) {
  const uint32_t length = text.GetLength();
  const char* in = text.GetText();
  if (std::memchr(in, '~', length) == nullptr)
    return text;
  CPoolString result;
  char* out = result.GetBuffer(length);
  if (out == nullptr)
    return result;
  uint32_t n = 0;
  for (uint32_t i = 0; i < length;) {
    if (in[i] == '~' && i + 3 < length && IsDigit(in[i + 1]) && IsDigit(in[i + 2]) &&
        IsDigit(in[i + 3])) {
      const int byte = (100 * (in[i + 1] - '0') + 10 * (in[i + 2] - '0') + (in[i + 3] - '0')) % 256;
      if (byte != 0)  // a NUL would end the text
        out[n++] = static_cast<char>(byte);
      i += 4;
    } else {
      out[n++] = in[i++];
    }
  }
  result.SetLength(n);
  return result;
}
