#include "speech/InputReader.h"

#include "speech/Normaliser.h"
#include "speech/SpeechFront.h"

#include <cstring>

namespace speech {

namespace {

constexpr int kPutbackEmpty = -2;

InputWindow& W() { return FrontState().window; }

// Stores a character at the next position of the window.
void Store(int c) {
  InputWindow& w = W();
  ++w.cursor;
  w.bytes[w.cursor] = static_cast<uint8_t>(c < 0 ? 255 : c);
}

// The characters that close a text that no longer fits: a blank, a line
// feed, two '}' and a blank, then the end. They are stored while the window
// has room below its records.
int NextClosingChar() {
  static constexpr int kClosing[5] = {' ', '\n', '}', '}', ' '};
  InputWindow& w = W();
  w.closed = true;
  if (w.closeStep >= 5 || w.cursor + 2 >= w.stackLimit) {
    // The end is stored like the end of the text, so that characters
    // pushed back and read again end there too.
    if (w.cursor + 1 < w.stackLimit)
      Store(255);
    return -1;
  }
  int c = kClosing[w.closeStep++];
  Store(c);
  return c;
}

// A command without room: the rest of the window is delivered as blanks and
// the text is closed after them.
int CloseWithBlanks() {
  InputWindow& w = W();
  int last = w.stackLimit - 7;
  if (w.cursor + 1 > last)
    return NextClosingChar();
  for (int p = w.cursor + 1; p <= last; ++p)
    w.bytes[p] = ' ';
  ++w.cursor;
  w.pending = last - w.cursor;
  w.closed = true;
  return ' ';
}

void FailParse(int start) {
  InputWindow& w = W();
  UnreadInputChars(w.cursor - start);
  w.parsing = false;
}

int16_t Number16(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

}  // namespace

void SetSourceText(const uint8_t* text, int length) {
  TextSource& s = FrontState().source;
  s.text = text;
  s.length = text == nullptr ? 0 : length;
  s.index = 0;
  s.putback = kPutbackEmpty;
  s.endStep = 0;
}

int ReadSourceChar() {
  SpeechFrontState& st = FrontState();
  TextSource& s = st.source;
  if (s.putback != kPutbackEmpty) {
    int c = s.putback;
    s.putback = kPutbackEmpty;
    return c;
  }
  if (s.index < s.length) {
    int c = s.text[s.index++];
    if (c >= 0x80 && st.options.n[14] == 2)
      c = kInputCodeTable[c - 0x80];
    return c;
  }
  static constexpr int kEnd[3] = {'.', ' ', ' '};
  if (s.endStep < 3)
    return kEnd[s.endStep++];
  return -1;
}

void UnreadSourceChar(int c) { FrontState().source.putback = c; }

void ResetReadingOptions() {
  ReadingOptions& o = FrontState().options;
  std::memset(o.n, 0, sizeof o.n);
  o.n[7] = 5;
  o.n[13] = 2;
  o.n[14] = 1;
  std::memset(o.z, 0, sizeof o.z);
  o.stop = 0;
  o.output = 0;
}

void ResetInputReader() {
  SpeechFrontState& st = FrontState();
  InputWindow& w = st.window;
  std::memset(w.bytes, 0, sizeof w.bytes);
  w.cursor = 0;
  w.pending = 0;
  w.tokenStart = 1;
  w.currentRecord = kInputWindowTop;
  w.stackLimit = kInputWindowTop;
  w.previousChar = ' ';
  w.charBeforePrevious = ' ';
  w.parsing = false;
  w.closed = false;
  w.closeStep = 0;
  w.commandLength = 0;
  st.commandChar = '~';
  st.inputMode = InputMode::Text;
  st.source.putback = kPutbackEmpty;
  ResetReadingOptions();
}

int WindowByte(int position) {
  if (position < 0 || position >= kInputWindowSize)
    return 0;
  return W().bytes[position];
}

int ReadInputChar() {
  SpeechFrontState& st = FrontState();
  InputWindow& w = st.window;
  for (;;) {
    if (w.pending > 0) {
      --w.pending;
      ++w.cursor;
      int b = w.bytes[w.cursor];
      if (b == kCommandMark && w.currentRecord - kCommandRecordSize >= w.stackLimit)
        w.currentRecord -= kCommandRecordSize;
      return b == 255 ? -1 : b;
    }
    // Room for the closing characters is kept below the records.
    if (w.closed || w.stackLimit - w.cursor <= 7)
      return NextClosingChar();
    int c = ReadSourceChar();
    if (c < 0) {
      Store(255);
      return -1;
    }
    // In the window 127 stands for a command and 255 for the end: the text's
    // own bytes of these values (DEL and the no-break space) are read as
    // blanks.
    if (c == kCommandMark || c == 255)
      c = ' ';
    if (c == '\\') {
      int x = ReadSourceChar();
      int result = '\\';
      if (x == st.commandChar)
        result = st.commandChar;
      else if (x != '\\')
        UnreadSourceChar(x);
      Store(result);
      return result;
    }
    Store(c);
    int result = 0;
    if (c == st.commandChar && !w.parsing)
      result = ParseInlineCommand();
    if (c == '~' && result == 0 && !w.parsing)
      result = ParseShortCommand();
    if (result == 1) {
      RemoveInputChars(w.commandLength);
      w.bytes[w.cursor] = kCommandMark;
      return kCommandMark;
    }
    if (result == 2) {
      w.cursor -= 4;
      continue;
    }
    if (result == 3) {
      RemoveInputChars(w.commandLength);
      --w.cursor;
      return CloseWithBlanks();
    }
    return c;
  }
}

void UnreadInputChars(int n) {
  InputWindow& w = W();
  if (n <= 0)
    return;
  if (w.cursor - n < 0) {
    w.cursor = 0;
    w.pending = 0;
    CompactInputWindow();
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (w.bytes[w.cursor] == kCommandMark && w.currentRecord + kCommandRecordSize <= kInputWindowTop)
      w.currentRecord += kCommandRecordSize;
    --w.cursor;
  }
  w.pending += n;
}

void CompactInputWindow() {
  InputWindow& w = W();
  w.charBeforePrevious = w.previousChar;
  w.previousChar = w.bytes[w.cursor];
  int from = w.cursor + 1;
  int count = w.pending;
  w.bytes[0] = 0;
  int copied = 0;
  for (; copied < count; ++copied) {
    int b = w.bytes[from + copied];
    if (b == 0)
      break;
    w.bytes[1 + copied] = static_cast<uint8_t>(b);
  }
  w.pending = copied;
  w.cursor = 0;
  w.tokenStart = 1;
  // The records of command marks still pending move up against the top.
  int size = w.currentRecord - w.stackLimit;
  if (size > 0 && w.currentRecord != kInputWindowTop)
    std::memmove(w.bytes + kInputWindowTop - size, w.bytes + w.stackLimit, static_cast<size_t>(size));
  w.stackLimit = kInputWindowTop - (size > 0 ? size : 0);
  w.currentRecord = kInputWindowTop;
}

void RemoveInputChars(int n) {
  InputWindow& w = W();
  int gap = n - 1;
  if (gap <= 0)
    return;
  int first = w.cursor - gap + 1;
  if (first < 1)
    return;
  std::memmove(w.bytes + first, w.bytes + w.cursor + 1, static_cast<size_t>(w.pending));
  w.cursor = first - 1;
}

int ReadCommandNumber(int* value) {
  int used = 0;
  int sign = 1;
  int c = ReadInputChar();
  if (c == '+' || c == '-') {
    sign = c == '-' ? -1 : 1;
    ++used;
    c = ReadInputChar();
  }
  int digits = 0;
  int v = 0;
  while (c >= '0' && c <= '9') {
    if (++digits > 5)
      return 0;
    v = v * 10 + (c - '0');
    c = ReadInputChar();
  }
  UnreadInputChars(1);
  if (digits == 0)
    return 0;
  *value = static_cast<int16_t>(static_cast<uint16_t>(sign * v));
  return used + digits;
}

int ParseInlineCommand() {
  InputWindow& w = W();
  int start = w.cursor;
  w.parsing = true;
  int peek = ReadSourceChar();
  UnreadSourceChar(peek);
  if (peek == '/') {
    ReadInputChar();
    if (ReadInputChar() != '/') {
      FailParse(start);
      return 0;
    }
    if (ReadInputChar() != ']') {
      FailParse(start);
      return 0;
    }
    // The comment ends at a line feed, a ']' or the end of the text; the
    // period and blanks that close every text are not part of it.
    TextSource& s = FrontState().source;
    while (s.putback != kPutbackEmpty || s.index < s.length) {
      int c = ReadSourceChar();
      if (c == '\n' || c == ']' || c < 0)
        break;
    }
    w.parsing = false;
    return 2;
  }
  int kind = ReadInputChar();
  if (kind < 0) {
    FailParse(start);
    return 0;
  }
  int first = 0, second = 0;
  int c = ReadInputChar();
  if (c != ']') {
    UnreadInputChars(1);
    if (ReadCommandNumber(&first) == 0) {
      FailParse(start);
      return 0;
    }
    c = ReadInputChar();
    if (c != ']') {
      if (c != ',')
        UnreadInputChars(1);
      if (ReadCommandNumber(&second) == 0 || ReadInputChar() != ']') {
        FailParse(start);
        return 0;
      }
    }
  }
  w.commandLength = w.cursor - start + 1;
  w.parsing = false;
  return PushCommandRecord(kind, first, second);
}

int ParseShortCommand() {
  InputWindow& w = W();
  int start = w.cursor;
  w.parsing = true;
  int code = -1, argument = 0;
  int c = ReadInputChar();
  switch (c) {
    case '%': {
      static constexpr char kPairs[9][3] = {"HH", "HL", "LH", "LL", "LM", "MM", "HM", "MH", "ML"};
      int a = ReadInputChar();
      int b = ReadInputChar();
      for (int i = 0; i < 9; ++i)
        if (a == kPairs[i][0] && b == kPairs[i][1])
          code = 15 + i;
      if (code >= 0) {
        int d = ReadInputChar();
        if (d >= '0' && d <= '5')
          argument = d;
        else
          code = -1;
      }
      break;
    }
    case '\'': code = 31; break;
    case '*': {
      int h = ReadInputChar();
      if (h == 'H' || h == 'L' || h == 'M') {
        code = 29;
        argument = h == 'H' ? 16 : h == 'L' ? 18 : 23;
      }
      break;
    }
    case '+': code = 27; break;
    case ',': code = 14; break;
    case '-': code = 28; break;
    case '.': code = 10; break;
    case '/': code = 11; break;
    case '<':
    case '>': {
      int any = ReadInputChar();
      if (any >= 0) {
        code = c == '<' ? 33 : 32;
        argument = any;
      }
      break;
    }
    case '?': code = 12; break;
    case '^': code = 29; break;
    case '_': code = 30; break;
    case '|': code = 13; break;
    default: break;
  }
  if (code < 0) {
    FailParse(start);
    return 0;
  }
  w.commandLength = w.cursor - start + 1;
  w.parsing = false;
  return PushCommandRecord('~', code, argument);
}

int PushCommandRecord(int kind, int first, int second) {
  InputWindow& w = W();
  if (w.cursor - w.commandLength + 10 >= w.stackLimit)
    return 3;
  w.stackLimit -= kCommandRecordSize;
  w.currentRecord = w.stackLimit;
  uint8_t* r = w.bytes + w.stackLimit;
  r[0] = static_cast<uint8_t>(kind);
  r[1] = static_cast<uint8_t>((first >> 8) & 0xFF);
  r[2] = static_cast<uint8_t>(first & 0xFF);
  r[3] = static_cast<uint8_t>((second >> 8) & 0xFF);
  r[4] = static_cast<uint8_t>(second & 0xFF);
  return 1;
}

int ExecuteInlineCommand() {
  SpeechFrontState& st = FrontState();
  InputWindow& w = st.window;
  if (w.currentRecord >= kInputWindowTop || w.currentRecord < w.stackLimit)
    return 1;
  uint8_t record[kCommandRecordSize];
  std::memcpy(record, w.bytes + w.currentRecord, kCommandRecordSize);
  int kind = record[0];
  int first = Number16(record + 1);
  int second = Number16(record + 3);
  int value = record[4];
  ReadingOptions& o = st.options;
  switch (kind) {
    case 'C':
      if (first == 1 && second == 2)
        RestartSpeechFront();
      return 1;
    case 'Q':
      if (first == 0 || first == 1)
        o.stop = static_cast<uint8_t>(first);
      return 1;
    case 'c':
      if (first >= 0 && first < 128)
        st.commandChar = static_cast<uint8_t>(first & 0xFF);
      return 1;
    case 'n':
      if (first == 0) {
        uint8_t z[21];
        std::memcpy(z, o.z, sizeof z);
        uint8_t stop = o.stop;
        uint16_t output = o.output;
        ResetReadingOptions();
        std::memcpy(o.z, z, sizeof z);
        o.stop = stop;
        o.output = output;
      } else if (first >= 1 && first <= 13) {
        o.n[first] = static_cast<uint8_t>(value);
        if (first == 7) {
          o.n[7] = value == 0 ? 5 : static_cast<uint8_t>(value);
          o.n[11] = value != 0 ? 1 : 0;
        }
        if (first == 13 && value == 0)
          o.n[13] = 2;
      } else if (first == 14) {
        o.n[14] = value == 0 ? 1 : static_cast<uint8_t>(value);
      }
      return 1;
    case 'o':
      if (first == 0)
        o.output = 0;
      else if (first == 3)
        o.output = static_cast<uint16_t>(value);
      else if (first != 1 && first != 2)
        EmitCommandRecord(record);
      return 1;
    case 'p':
      if (first == 0 && second == 0 && st.inputMode == InputMode::Text) {
        EmitOutputByte(254);
        st.inputMode = InputMode::Phonetic;
      }
      return 1;
    case 't':
    case 'x':
      if (first == 0 && second == 0) {
        if (st.inputMode == InputMode::Phonetic)
          EmitOutputByte(255);
        st.inputMode = kind == 't' ? InputMode::Text : InputMode::Skip;
      }
      return 1;
    case 'z':
      if (first == 0) {
        std::memset(o.z, 0, sizeof o.z);
      } else if ((first >= 1 && first <= 7) || first == 20) {
        o.z[first] = static_cast<uint8_t>(value);
      }
      return 1;
    default:
      EmitCommandRecord(record);
      return 1;
  }
}

void EmitCommandRecord(const uint8_t* record) {
  SpeechFrontState& st = FrontState();
  bool phonetic = st.inputMode == InputMode::Phonetic;
  if (phonetic)
    EmitOutputByte(255);
  uint8_t codes[7] = {111, record[0], record[1], record[2], record[3], record[4], 0};
  EmitPhonemeCodes(codes, 6);
  if (phonetic)
    EmitOutputByte(254);
}

}  // namespace speech
