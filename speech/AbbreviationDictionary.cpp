// The abbreviation dictionary: a walk over the text that feeds the letter
// numbers of the word (and of the words after it) through the sorted key
// table, then the conditions that choose among an entry's alternatives.
#include "speech/InputReader.h"
#include "speech/Normaliser.h"

#include <cstring>

namespace speech {

namespace {

constexpr int kMatchBufferSize = 64;
constexpr int kMaxRecordedMarks = 10;

SpeechFrontState& S() { return FrontState(); }
int Cursor() { return S().window.cursor; }
int At(int p) { return WindowByte(p); }

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsCondition(int code) { return code >= 80 && code <= 101; }

struct Walk {
  int lo = 0;
  int hi = kAbbreviationCount;
  int depth = 0;
  int best = -1;
  int bestPosition = 0;
  int bestMarks = 0;
  int marks = 0;
  int markWord[kMaxRecordedMarks] = {};
  int words = 0;
  int candidate = -1;  // a key reached; it counts when the word ends there
  int candidatePosition = 0;
  int candidateMarks = 0;
};

bool ContinuesWord(int c) { return IsLetterChar(c) || IsDigitChar(c) || c == '\''; }

// The character after a reached key decides whether the key is a match.
void Confirm(Walk& w, int next) {
  if (w.candidate >= 0 && !ContinuesWord(next)) {
    w.best = w.candidate;
    w.bestPosition = w.candidatePosition;
    w.bestMarks = w.candidateMarks;
  }
  w.candidate = -1;
}

// Narrows the keys to those that go on with letter number k.
bool Feed(Walk& w, int k, int position) {
  if (k == 0)
    return false;
  int lo = w.hi, hi = w.hi;
  for (int i = w.lo; i < w.hi; ++i) {
    const AbbreviationEntry& e = kAbbreviations[i];
    bool match = e.keyLength > w.depth && static_cast<unsigned char>(e.key[w.depth]) == k;
    if (match && lo == w.hi)
      lo = i;
    if (match)
      hi = i + 1;
  }
  if (lo == w.hi)
    return false;
  w.lo = lo;
  w.hi = hi;
  ++w.depth;
  if (kAbbreviations[lo].keyLength == w.depth) {
    w.candidate = lo;
    w.candidatePosition = position;
    w.candidateMarks = w.marks;
  }
  return true;
}

// The character after position p: from the window, or read.
int NextChar(int* p) {
  ++*p;
  if (*p <= Cursor()) {
    int b = At(*p);
    return b == 255 ? -1 : b;
  }
  int c = ReadInputChar();
  *p = Cursor();
  return c;
}

bool MatchAbbreviation(int first, Walk& w) {
  int p = first - 1;
  for (;;) {
    int c = NextChar(&p);
    Confirm(w, c);
    if (c < 0)
      break;
    int k = c < 256 ? kLetterNumber[c] : 0;
    if (IsLetterChar(c) || IsDigitChar(c) || c == '\'' || c == '.') {
      if (!Feed(w, k, p))
        break;
      continue;
    }
    if (c == '-') {
      int q = p;
      bool lineFeed = false;
      int n = NextChar(&q);
      bool white = false;
      while (IsWhite(n)) {
        white = true;
        lineFeed = lineFeed || n == '\n';
        n = NextChar(&q);
      }
      if (white && lineFeed) {
        p = q - 1;
        continue;
      }
      if (!Feed(w, k, p))
        break;
      continue;
    }
    bool mark = c == kCommandMark;
    if (!IsWhite(c) && !mark)
      break;
    if (mark && S().window.bytes[S().window.currentRecord] == '~')
      break;
    int before = At(p - 1);
    int white = 0;
    bool lineFeed = false;
    bool endsWalk = false;
    for (;;) {
      if (c == kCommandMark) {
        if (S().window.bytes[S().window.currentRecord] == '~') {
          endsWalk = true;
          break;
        }
        if (w.marks < kMaxRecordedMarks)
          w.markWord[w.marks] = w.words + 1;
        ++w.marks;
      } else {
        ++white;
        lineFeed = lineFeed || c == '\n';
      }
      c = NextChar(&p);
      if (!(IsWhite(c) || c == kCommandMark))
        break;
    }
    if (endsWalk || c < 0)
      break;
    if (before == '.' && white >= 3 && !(lineFeed && IsCapitalChar(c)))
      break;
    --p;  // the next word's first character is read again
    if (!Feed(w, kLetterNumber[' '], p))
      break;
    ++w.words;
  }
  return w.best >= 0;
}

// A reader of the text after the match that skips command marks; every
// test returns the cursor where it found it.
struct LookAhead {
  int start;
  LookAhead() : start(Cursor()) {}
  ~LookAhead() { MoveCursorTo(start); }
  int Next() {
    int c = ReadInputChar();
    while (c == kCommandMark)
      c = ReadInputChar();
    return c;
  }
};

bool PeriodGoesOn(LookAhead& a) {
  int c = a.Next();
  while (c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' || c == 0xAF)
    c = a.Next();
  if (c != ' ')
    return false;
  int n = a.Next();
  if (n < 0 || n == ' ')
    return false;
  return !(n == '.' && a.Next() == ' ');
}

struct Conditions {
  int firstChar;
  int matchEnd;
  bool period;
};

bool TestCondition(int code, Conditions& x) {
  SpeechFrontState& st = S();
  const ReadingOptions& o = st.options;
  if (o.n[10] != 0)
    return false;
  LookAhead a;
  switch (code) {
    case 80: return !IsCapitalChar(At(x.firstChar));
    case 81: {
      int c = a.Next();
      if (c == '-')
        return false;
      if (c == '.' && PeriodGoesOn(a))
        x.period = true;
      return true;
    }
    case 82: return a.Next() == '.';
    case 83:
      if (a.Next() == '.' && a.Next() == ' ')
        x.period = true;
      return true;
    case 84: {
      if (a.Next() != '.')
        return false;
      int d = a.Next();
      if (d == '.') {
        if (a.Next() == '.')
          return false;
        x.period = true;
        return true;
      }
      MoveCursorTo(a.start);
      a.Next();
      int c = a.Next();
      while (c == '"' || c == '\'' || c == ')' || c == ']' || c == '}' || c == 0xAF)
        c = a.Next();
      if (c > 0 && c < 128 && std::strchr("!,.:;?", c) != nullptr) {
        x.period = true;
        return true;
      }
      MoveCursorTo(a.start);
      a.Next();
      if (PeriodGoesOn(a)) {
        x.period = true;
        return true;
      }
      return false;
    }
    case 85: {
      int c = a.Next();
      bool period = c == '.';
      if (period)
        c = a.Next();
      if (c == ' ' && IsCapitalChar(a.Next())) {
        x.period = x.period || period;
        return true;
      }
      return false;
    }
    case 86: return IsCapitalChar(At(x.firstChar));
    case 87: return HasClass(a.Next(), kClassPunctuation);
    case 88: {
      if (o.n[7] == 1)
        return false;
      for (int p = x.firstChar; p <= x.matchEnd; ++p)
        if (IsLetterChar(At(p)) && !IsCapitalChar(At(p)))
          return false;
      return true;
    }
    case 89: return st.tokenClass == kClassBlanks && st.previousClass == kClassCapitalWord;
    case 90: {
      int cls = st.tokenClass == kClassBlanks ? st.previousClass : st.tokenClass;
      return cls == 1 || cls == kClassNumber || cls == kClassDecimals || cls == kClassDigits;
    }
    case 91: return o.z[1] != 0;
    case 100: return o.z[2] != 0;
    case 92: return o.z[3] != 0;
    case 93: return o.z[4] != 0;
    case 94: return o.z[5] != 0;
    case 95: return o.z[6] != 0;
    case 96: return o.z[7] != 0;
    case 101: return o.z[20] != 0;
    case 97: return o.z[4] || o.z[5] || o.z[6] || o.z[7];
    case 98: {
      if (o.z[6] == 0)
        return false;
      int c = a.Next();
      bool period = c == '.';
      if (period)
        c = a.Next();
      int n = a.Next();
      if (c == ' ' && n >= 0 && n != 'C' && n != 'D') {
        x.period = x.period || period;
        return true;
      }
      return false;
    }
    case 99: {
      int before = st.window.charBeforePrevious;
      return o.z[4] != 0 && st.window.previousChar == ' ' &&
             ((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'));
    }
    default: return false;
  }
}

uint8_t g_chosen[kMatchBufferSize];
int g_chosenLength = 0;

}  // namespace

bool LookupAbbreviation(int first, int last) {
  Walk w;
  if (!MatchAbbreviation(first, w)) {
    MoveCursorTo(last);
    return false;
  }
  MoveCursorTo(w.bestPosition);
  // The output with a command code at each word boundary for every command
  // mark met before the next word.
  const AbbreviationEntry& e = kAbbreviations[w.best];
  uint8_t buffer[kMatchBufferSize];
  int length = 0;
  int boundary = 0;
  int recorded = w.bestMarks < kMaxRecordedMarks ? w.bestMarks : kMaxRecordedMarks;
  int placed = 0;
  for (int i = 0; i < e.outputLength && length < kMatchBufferSize; ++i) {
    int code = kAbbreviationOutput[e.output + i];
    buffer[length++] = static_cast<uint8_t>(code);
    if (code == kCodeWordBoundary) {
      ++boundary;
      for (int m = 0; m < recorded && length < kMatchBufferSize; ++m)
        if (w.markWord[m] == boundary) {
          buffer[length++] = kCodeCommand;
          ++placed;
        }
    }
  }
  for (; placed < w.bestMarks && length < kMatchBufferSize; ++placed)
    buffer[length++] = kCodeCommand;

  Conditions x{first + (At(first) == '~' ? 1 : 0), w.bestPosition, false};
  int pos = 0;
  int chosenStart = -1, chosenEnd = -1;
  while (pos < length) {
    int start = pos;
    while (pos < length && !IsCondition(buffer[pos]))
      ++pos;
    int end = pos;
    if (pos == length) {
      chosenStart = start;
      chosenEnd = end;
      break;
    }
    bool all = true;
    x.period = false;
    for (; pos < length && IsCondition(buffer[pos]); ++pos)
      if (all)
        all = TestCondition(buffer[pos], x);
    if (all) {
      chosenStart = start;
      chosenEnd = end;
      break;
    }
  }
  if (chosenStart < 0) {
    MoveCursorTo(last);
    return false;
  }
  if (x.period && chosenEnd < length) {
    LookAhead a;
    if (a.Next() == '.')
      a.start = Cursor();
  }
  g_chosenLength = chosenEnd - chosenStart;
  std::memcpy(g_chosen, buffer + chosenStart, static_cast<size_t>(g_chosenLength));
  EmitDictionaryOutput();
  return true;
}

void EmitDictionaryOutput() {
  SpeechFrontState& st = S();
  InputWindow& win = st.window;
  int saved = win.currentRecord;
  int pointer = kInputWindowTop - kCommandRecordSize;
  InputMode mode = st.inputMode;
  EmitOutputByte(254);
  st.inputMode = InputMode::Phonetic;
  for (int i = 0; i < g_chosenLength; ++i) {
    if (g_chosen[i] == kCodeCommand) {
      if (pointer >= win.stackLimit) {
        win.currentRecord = pointer;
        InputMode inner = st.inputMode;
        ExecuteInlineCommand();
        if (st.inputMode != inner)
          mode = st.inputMode;
        st.inputMode = InputMode::Phonetic;
        pointer -= kCommandRecordSize;
      }
    } else {
      EmitOutputByte(g_chosen[i]);
    }
  }
  EmitOutputByte(255);
  win.currentRecord = saved;
  st.inputMode = mode;
}

}  // namespace speech
