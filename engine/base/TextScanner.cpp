#include "engine/base/TextScanner.h"

#include <cstring>

#include "engine/base/Errors.h"

namespace {

// Bytes above 127 that are punctuation.
constexpr uint8_t kHighPunct[] = {130, 132, 133, 145, 146, 147, 148, 150,
                                  151, 161, 162, 163, 165, 171, 187, 191};

struct SClassTable {
  uint8_t classes[256];
};

constexpr SClassTable MakeClassTable() {
  SClassTable table{};
  for (int c = 0; c < 256; ++c) {
    uint8_t cls = kCharLetter;  // 'A'-'Z', 'a'-'z', '+', '_' and the high bytes
    if (c == 0)
      cls = kCharEnd;
    else if (c == '\t')
      cls = kCharTab;
    else if (c < 32)
      cls = kCharControl;
    else if (c == ' ')
      cls = kCharSpace;
    else if (c >= '0' && c <= '9')
      cls = kCharDigit;
    else if (c == '-')
      cls = kCharHyphen;
    else if (c == '<')
      cls = kCharOpenAngle;
    else if (c == '>')
      cls = kCharCloseAngle;
    else if (c < 128 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '_'))
      cls = kCharPunct;
    for (uint8_t high : kHighPunct)
      if (c == high)
        cls = kCharPunct;
    table.classes[c] = cls;
  }
  return table;
}

constexpr SClassTable kClassTable = MakeClassTable();
static_assert(kClassTable.classes['\''] == kCharPunct && kClassTable.classes['"'] == kCharPunct);
static_assert(kClassTable.classes[127] == kCharPunct && kClassTable.classes[0xE9] == kCharLetter);

bool IsBlankClass(uint8_t cls) {
  return cls == kCharControl || cls == kCharSpace || cls == kCharTab;
}

bool IsPunctLikeClass(uint8_t cls) {
  return cls == kCharPunct || cls == kCharOpenAngle || cls == kCharHyphen || cls == kCharCloseAngle;
}

bool Equals(const CPoolString& text, const char* entry) {
  const size_t length = std::strlen(entry);
  return text.GetLength() == length && std::memcmp(text.GetText(), entry, length) == 0;
}

template <size_t N>
bool EqualsOneOf(const CPoolString& text, const char* const (&entries)[N]) {
  for (const char* entry : entries)
    if (Equals(text, entry))
      return true;
  return false;
}

const char* const kClosingMarks[] = {")", "\"", "]", "}",    "'",  "`",
                                     ".", "!",  "?", "\x92", "''", "\x92\x92"};
const char* const kMultiCharPunct[] = {":\\", "...", "..", "``", "--", "\x91\x91",
                                       "''",  ":=",  "==", "<=", ">=", "!=",
                                       "<>",  ">>",  "<<", "&&", "||", "==>"};
const char* const kLongBreaking[] = {"--", ">>", "<<", "..", "..."};
const char* const kLongOpening[] = {"--", ">>", "<<", "``", "\x91\x91"};
constexpr char kShortOpening[] = {'"',    '\'',   '(',    '[',    '{',    '<',    '\xBF',
                                  '\xA1', '\x84', '\x8B', '\x91', '\x93', '\xB8', '\xAB'};
static_assert(sizeof kClosingMarks / sizeof *kClosingMarks == 12);
static_assert(sizeof kMultiCharPunct / sizeof *kMultiCharPunct == 18);

bool IsLoneQuote(const CPoolString& text) {
  return text.IsChar('"') || text.IsChar('\'');
}

}  // namespace

uint8_t ScannerCharClass(uint8_t c) {
  return kClassTable.classes[c];
}

bool IsClosingMark(const CPoolString& text) {
  return EqualsOneOf(text, kClosingMarks);
}

bool IsMultiCharPunct(const CPoolString& text) {
  return EqualsOneOf(text, kMultiCharPunct);
}

bool IsMultiCharPunctPrefix(const CPoolString& text) {
  for (const char* entry : kMultiCharPunct)
    if (std::strlen(entry) >= text.GetLength() &&
        std::memcmp(entry, text.GetText(), text.GetLength()) == 0)
      return true;
  return false;
}

bool IsBreakingPunct(const CPoolString& text) {
  if (text.GetLength() == 1)
    return text.IsChar('<');
  return EqualsOneOf(text, kLongBreaking);
}

bool IsOpeningMark(const CPoolString& text) {
  if (text.GetLength() == 1)
    return std::memchr(kShortOpening, text.CharAt(0), sizeof kShortOpening) != nullptr;
  return EqualsOneOf(text, kLongOpening);
}

// ---------------------------------------------------------------------------
// CTextScanner

void CTextScanner::GetState(CScannerState& state) const {
  state.pending = m_pending;
  state.position = m_position;
  state.work = m_work;
}

void CTextScanner::SetState(const CScannerState& state) {
  m_pending = state.pending;
  m_position = state.position;
  m_work = state.work;
}

void CTextScanner::Reset(const CPoolString* text, uint32_t position) {
  m_text = text != nullptr ? text : &m_token;
  m_position = position;
  m_charStart = 0;
  m_prevCharStart = 0;
  m_token = CPoolString();
  m_work = CPoolString();
  m_pending = CPoolString();
  m_separator = CPoolString();
}

void CTextScanner::CopyPlaceFrom(const CTextScanner& other) {
  m_charStart = other.m_charStart;
  m_prevCharStart = other.m_prevCharStart;
  m_position = other.m_position;
  m_token = other.m_token;
  // A scanner that reads its own token keeps doing so in the copy; it must
  // not read a field of the scanner it was copied from.
  m_text = other.m_text == &other.m_token ? &m_token : other.m_text;
}

uint8_t CTextScanner::ReadChar() {
  const uint32_t length = m_text->GetLength();
  if (m_position > length)
    return 0;
  const uint8_t c = m_position < length ? static_cast<uint8_t>(m_text->GetText()[m_position]) : 0;
  ++m_position;
  return c;
}

uint8_t CTextScanner::PeekChar() const {
  return m_position < m_text->GetLength() ? static_cast<uint8_t>(m_text->GetText()[m_position]) : 0;
}

bool CTextScanner::ReadTag(uint32_t& kind) {
  m_pending.AppendChar('<');
  for (;;) {
    const uint8_t c = ReadChar();
    if (c == 0) {
      m_token = CPoolString();
      m_lastKind = kTokenEnd;
      kind = kTokenEnd;
      return false;
    }
    if (c == '<') {
      m_error = 1;
      m_token = CPoolString();
      m_lastKind = kTokenEnd;
      kind = kTokenEnd;
      return false;
    }
    m_pending.AppendChar(static_cast<char>(c));
    if (c == '>')
      return true;
  }
}

uint8_t CTextScanner::ReadEscape() {
  int code = 0;
  for (int digit = 0; digit < 3; ++digit)
    code = code * 10 + (static_cast<int>(ReadChar()) - '0');
  return static_cast<uint8_t>(code & 0xFF);
}

void CTextScanner::MarkQuote(EQuoteRule rule, uint8_t ending, bool simple) {
  if (!IsLoneQuote(m_work))
    return;
  const bool afterToken = m_lastKind == kTokenWord || m_lastKind == kTokenNumber ||
                          m_lastKind == kTokenAbbrev || (!simple && m_lastKind == kTokenPunct);
  if (simple && rule == kQuoteRuleD)
    rule = kQuoteRuleB;
  bool front = false;
  bool behind = false;
  switch (rule) {
    case kQuoteRuleA:
      front = afterToken;
      behind = !afterToken && ScannerCharClass(ending) == kCharLetter;
      break;
    case kQuoteRuleB:
      front = afterToken;
      behind = !afterToken;
      break;
    case kQuoteRuleD:
      front = true;
      break;
  }
  if (front)
    m_work.InsertChar(0, '-');
  else if (behind)
    m_work.AppendChar('-');
}

uint32_t CTextScanner::Deliver(uint32_t kind) {
  m_token = m_work;
  m_lastKind = kind;
  return kind;
}

uint32_t CTextScanner::ScanToken(bool simple) {
  m_work = CPoolString();
  int state = 0;
  CScannerState snap;
  CScannerState mark;
  CScannerState dotMark;
  CPoolString pend;
  for (;;) {
    GetState(snap);
    uint8_t c = ReadChar();
    if (simple) {
      if (c == '<') {
        uint32_t kind = kTokenEnd;
        if (!ReadTag(kind))
          return kind;
        continue;
      }
      if (c == '\\')
        c = ReadEscape();
    }
    const CPoolString prevWork = m_work;
    if (c != 0)
      m_work.AppendChar(static_cast<char>(c));
    const uint8_t cls = ScannerCharClass(c);
    const bool letter = cls == kCharLetter;
    const bool digit = cls == kCharDigit;
    const bool punct = IsPunctLikeClass(cls);
    const bool stop = IsBlankClass(cls) || cls == kCharEnd;  // blank or end

    switch (state) {
      case 0:  // before a token
        if (letter || digit || punct) {
          m_separator = m_pending;
          m_pending = CPoolString();
          state = letter ? 3 : digit ? 4 : 5;
          if (punct)
            GetState(mark);
        } else if (cls == kCharEnd) {
          m_token = CPoolString();
          m_separator = m_pending;
          m_pending = CPoolString();
          m_lastKind = kTokenEnd;
          return kTokenEnd;
        } else {
          m_lastKind = kTokenBlank;
          m_work = CPoolString();
        }
        break;

      case 3:  // word
        if (c == '.') {
          mark = snap;
          GetState(dotMark);
          pend = CPoolString('.');
          state = 7;
        } else if (digit) {
          state = 4;
        } else if (punct) {
          pend = CPoolString(static_cast<char>(c));
          if (IsBreakingPunct(pend)) {
            SetState(snap);
            return Deliver(kTokenWord);
          }
          mark = snap;
          state = 6;
        } else if (stop) {
          SetState(snap);
          return Deliver(kTokenWord);
        }
        break;

      case 4:  // number or compound
        if (punct) {
          pend = CPoolString(static_cast<char>(c));
          if (IsBreakingPunct(pend)) {
            SetState(snap);
            return Deliver(kTokenNumber);
          }
          mark = snap;
          state = 8;
        } else if (stop) {
          SetState(snap);
          return Deliver(kTokenNumber);
        }
        break;

      case 5:  // punctuation run; `mark` ends the longest complete token
        if (punct) {
          if (IsMultiCharPunct(m_work)) {
            GetState(mark);
          } else if (!IsMultiCharPunctPrefix(m_work)) {
            SetState(mark);
            MarkQuote(kQuoteRuleB, c, simple);
            return Deliver(kTokenPunct);
          }
        } else if (digit) {
          if (IsOpeningMark(prevWork)) {
            SetState(snap);
            MarkQuote(kQuoteRuleD, c, simple);
            return Deliver(kTokenPunct);
          }
          if (IsOpeningMark(mark.work)) {
            SetState(mark);
            return Deliver(kTokenPunct);
          }
          state = 4;  // a sign or a point before digits starts a number
        } else {
          SetState(mark);
          MarkQuote(kQuoteRuleA, c, simple);
          return Deliver(kTokenPunct);
        }
        break;

      case 6:  // word, then punctuation in `pend`
      case 8:  // number, then punctuation in `pend`
        if (letter || digit) {
          state = 4;
        } else if (punct) {
          pend.AppendChar(static_cast<char>(c));
          if (IsClosingMark(CPoolString(static_cast<char>(c))) || IsBreakingPunct(pend)) {
            SetState(mark);
            return Deliver(state == 6 ? kTokenWord : kTokenNumber);
          }
        } else {
          SetState(mark);
          return Deliver(state == 6 ? kTokenWord : kTokenNumber);
        }
        break;

      case 7:  // word, then a period
        if (letter) {
          state = 3;
        } else if (digit) {
          state = 4;
        } else if (punct) {
          pend.AppendChar(static_cast<char>(c));
          if (c == '.') {
            SetState(mark);
            return Deliver(kTokenWord);
          }
          SetState(dotMark);
          return Deliver(kTokenAbbrev);
        } else {
          SetState(dotMark);
          return Deliver(kTokenAbbrev);
        }
        break;

      default:
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// The scanner classes

CTextScanner* CTextScanner::TakeClone(CTextScanner* copy) {
  if (copy == nullptr) {
    m_error = kerr::kOutOfMemory;
    return nullptr;
  }
  copy->CopyPlaceFrom(*this);
  return copy;
}

CTextScanner* CWordScanner::Clone() {
  return TakeClone(NewObject<CWordScanner>(m_text));
}

CTextScanner* CSimpleScanner::Clone() {
  return TakeClone(NewObject<CSimpleScanner>(m_text));
}

CTextScanner* CSentenceScanner::Clone() {
  return TakeClone(NewObject<CSentenceScanner>(m_text, m_spanOpen, m_spanClose));
}

uint32_t CSentenceScanner::NextToken() {
  // Blanks are passed over without touching the last kind, so a quote
  // after a blank still counts as following a token.
  const uint32_t length = m_text->GetLength();
  while (m_position < length && IsBlankClass(ScannerCharClass(PeekChar())))
    ++m_position;
  if (m_spanOpen != nullptr && m_spanClose != nullptr && !m_spanOpen->IsEmpty() &&
      m_position < length) {
    CPoolString rest;
    m_text->Mid(rest, m_position, length - m_position);
    if (rest.StartsWith(*m_spanOpen)) {
      uint32_t found = 0;
      if (!m_spanClose->IsEmpty() &&
          rest.FindPos(*m_spanClose, found, kCompareExact, m_spanOpen->GetLength())) {
        const uint32_t end = m_spanOpen->GetLength() + found + m_spanClose->GetLength();
        rest.Mid(m_pending, 0, end);
        m_position += end;
      }
    }
  }
  return ScanToken(false);
}

// ---------------------------------------------------------------------------
// CScannerRef

CTextScanner* CScannerRef::NewScanner(const CPoolString* text) const {
  switch (m_kind) {
    case kScannerSimple:
      return NewObject<CSimpleScanner>(text);
    case kScannerSentence:
      return NewObject<CSentenceScanner>(text, m_spanOpen, m_spanClose);
    default:
      return NewObject<CWordScanner>(text);
  }
}

CScannerRef::CScannerRef(const CPoolString* text, int32_t kind, const CPoolString* spanOpen,
                         const CPoolString* spanClose)
    : m_kind(kind), m_spanOpen(spanOpen), m_spanClose(spanClose) {
  m_scanner = NewScanner(text);
  if (m_scanner == nullptr)
    m_error = kerr::kOutOfMemory;
  else
    m_scanner->m_refCount = 1;
}

CScannerRef::CScannerRef(const CScannerRef& other)
    : m_error(other.m_error),
      m_scanner(other.m_scanner),
      m_kind(other.m_kind),
      m_spanOpen(other.m_spanOpen),
      m_spanClose(other.m_spanClose) {
  if (m_scanner != nullptr)
    ++m_scanner->m_refCount;
}

CScannerRef& CScannerRef::operator=(const CScannerRef& other) {
  if (this == &other)
    return *this;
  if (other.m_scanner != nullptr)
    ++other.m_scanner->m_refCount;
  Release();
  m_error = other.m_error;
  m_scanner = other.m_scanner;
  m_kind = other.m_kind;
  m_spanOpen = other.m_spanOpen;
  m_spanClose = other.m_spanClose;
  return *this;
}

void CScannerRef::Release() {
  CTextScanner* scanner = m_scanner;
  m_scanner = nullptr;
  if (scanner != nullptr && --scanner->m_refCount == 0)
    DeleteObject(scanner);
}

void CScannerRef::EnsureScanner() {
  if (m_scanner == nullptr) {
    m_scanner = NewScanner(nullptr);
    if (m_scanner == nullptr)
      m_error = kerr::kOutOfMemory;
    else
      m_scanner->m_refCount = 1;
    return;
  }
  if (m_scanner->m_refCount < 2)
    return;
  CTextScanner* copy = m_scanner->Clone();
  --m_scanner->m_refCount;
  m_scanner = copy;
  if (copy == nullptr)
    m_error = kerr::kOutOfMemory;
  else
    copy->m_refCount = 1;
}

uint32_t CScannerRef::NextToken() {
  EnsureScanner();
  return m_scanner != nullptr ? m_scanner->NextToken() : kTokenEnd;
}

const CPoolString& CScannerRef::GetTokenText() {
  EnsureScanner();
  return m_scanner != nullptr ? m_scanner->GetToken() : *CPoolString::GetEmptyPoolString();
}

const CPoolString& CScannerRef::GetSeparator() {
  EnsureScanner();
  return m_scanner != nullptr ? m_scanner->GetSeparator() : *CPoolString::GetEmptyPoolString();
}

// ---------------------------------------------------------------------------
// CTokenIterator

CTokenIterator::CTokenIterator() : m_text(&m_ownText), m_scanner(&m_ownText, kScannerSimple) {}

CTokenIterator::CTokenIterator(const CPoolString* text, int32_t kind, const CPoolString* spanOpen,
                               const CPoolString* spanClose)
    : m_text(text != nullptr ? text : &m_ownText), m_scanner(m_text, kind, spanOpen, spanClose) {}

CTokenIterator::CTokenIterator(const CTokenIterator& other) : m_text(&m_ownText) {
  CopyFrom(other);
}

CTokenIterator& CTokenIterator::operator=(const CTokenIterator& other) {
  if (this != &other)
    CopyFrom(other);
  return *this;
}

void CTokenIterator::CopyFrom(const CTokenIterator& other) {
  m_scanner = other.m_scanner;
  if (other.m_text != &other.m_ownText) {
    m_text = other.m_text;
    m_ownText = CPoolString();
    return;
  }
  // The other's own text dies with it: scan a copy of it, on a scanner of
  // our own at the same place.
  m_ownText = other.m_ownText;
  m_text = &m_ownText;
  m_scanner.EnsureScanner();
  if (m_scanner.GetScanner() != nullptr)
    m_scanner.GetScanner()->Retarget(&m_ownText);
}

void CTokenIterator::Append(const CPoolString& a) {
  m_ownText.Append(a);
}

void CTokenIterator::Append(const CPoolString& a, const CPoolString& b) {
  m_ownText.Append(a);
  m_ownText.Append(b);
}

bool CTokenIterator::Next(CPoolString& token, CPoolString& separator, uint32_t& kind) {
  kind = m_scanner.NextToken();
  token = m_scanner.GetTokenText();
  separator = m_scanner.GetSeparator();
  return kind != kTokenEnd;
}

void CTokenIterator::Rewind() {
  m_scanner.EnsureScanner();
  if (m_scanner.GetScanner() != nullptr)
    m_scanner.GetScanner()->Reset(m_text, 0);
}

void CTokenIterator::SetText(const CPoolString* text, uint32_t position) {
  m_ownText = CPoolString();
  m_text = text != nullptr ? text : &m_ownText;
  m_scanner.EnsureScanner();
  if (m_scanner.GetScanner() != nullptr)
    m_scanner.GetScanner()->Reset(m_text, position);
}

uint32_t CTokenIterator::GetPosition() const {
  return m_scanner.GetScanner() != nullptr ? m_scanner.GetScanner()->GetPosition() : 0;
}
