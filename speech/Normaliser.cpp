#include "speech/Normaliser.h"

#include "speech/InputReader.h"
#include "speech/WordPhonemes.h"

#include <cstring>

namespace speech {

namespace {

SpeechFrontState& S() { return FrontState(); }
int Cursor() { return S().window.cursor; }
int At(int p) { return WindowByte(p); }
int Option(int n) { return S().options.n[n]; }

bool In(int c, const char* set) { return c > 0 && c < 128 && std::strchr(set, c) != nullptr; }

constexpr const char* kSymbols = "#$%&*+/<=>\\^_~@|";
constexpr int kOpenQuote = 0xAE;   // «
constexpr int kCloseQuote = 0xAF;  // »
constexpr int kInvertedQuestion = 0xA8;
constexpr int kInvertedExclamation = 0xAD;

bool IsClosingMark(int c) { return In(c, "\"')]}") || c == kCloseQuote; }

// ---- tests ---------------------------------------------------------------

bool LooksLikeExponent() {
  SpeechFrontState& st = S();
  int cls = st.tokenClass == kClassBlanks ? st.previousClass : st.tokenClass;
  if (cls != kClassNumber && cls != kClassDecimals && cls != kClassDigits)
    return false;
  int start = Cursor();
  int c = ReadInputChar();
  while (c == ' ')
    c = ReadInputChar();
  if (c == '+' || c == '-')
    c = ReadInputChar();
  if (c == '.')
    c = ReadInputChar();
  bool ok = IsDigitChar(c);
  MoveCursorTo(start);
  return ok;
}

int ClosingFor(int opening) {
  switch (opening) {
    case '"': return '"';
    case '\'':
    case '`': return '\'';
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return -1;
  }
}

bool IsBracketPair(int opening) {
  int start = Cursor();
  int c = ReadInputChar();
  int last = ReadInputChar();
  int between = -1;
  if (In(last, "!,.:;?") && In(opening, "\"'`")) {
    between = last;
    last = ReadInputChar();
  }
  int closing = ClosingFor(opening);
  bool ok = c >= 0 && c != '\n' && c != '\t' && c != kCommandMark && last == closing &&
            c != opening && c != closing && c != between;
  if (!ok)
    MoveCursorTo(start);
  return ok;
}

bool MatchNumberEnding(int c) {
  int prev = At(Cursor() - 1);
  if (!(IsDigitChar(prev) || IsLetterChar(prev) || In(prev, kSymbols)))
    return false;
  int start = Cursor();
  bool ok = false;
  if (c == '\'') {
    int s = ReadInputChar();
    ok = (s == 's' || s == 'S') && !IsLetterChar(ReadInputChar());
  } else if (c == 's') {
    ok = prev != '\'' && !IsLetterChar(ReadInputChar());
  } else if (c == 'e') {
    ok = In(prev, "6HSX") && ReadInputChar() == 's' && !IsLetterChar(ReadInputChar());
  }
  MoveCursorTo(start);
  return ok;
}

// ---- actions -------------------------------------------------------------

void SpeakPunctuationName(int p) {
  if (p == '!' || p == '?') {
    EmitOutputByte(p);
    SpeakCharacterName(p);
    EmitOutputByte('.');
  } else if (In(p, "\"()[]{}")) {
    EmitOutputByte(p);
    SpeakCharacterName(p);
    EmitOutputByte(',');
  } else if (In(p, ",:;")) {
    EmitOutputByte(',');
    SpeakCharacterName(p);
    EmitOutputByte(p);
  } else if (p == '\'' || p == '`') {
    if (Option(3) == 1)
      SpeakCharacterName(p);
  } else {
    SpeakCharacterName(p);
  }
}

void EmitPunctuation(int p) {
  SpeechFrontState& st = S();
  st.openingMark = In(p, "\"'([`{") || p == kOpenQuote;
  if (Option(5) == 1 && In(p, "!*-/~")) {
    EmitWord(p == '!'   ? SpeechWord::factorial
             : p == '*' ? SpeechWord::por
             : p == '-' ? SpeechWord::menos
             : p == '/' ? SpeechWord::sobre
                        : SpeechWord::aproximadamente);
  } else if (Option(3) == 1) {
    SpeakPunctuationName(p);
  } else if (p == ':' && IsDigitChar(st.window.previousChar) && IsDigitChar(PeekInputChar())) {
    EmitWordText(",");
  } else if (In(p, "!(),-.:;?[]{}\"") || p == kOpenQuote || p == kCloseQuote) {
    EmitOutputByte(p);
  } else if (p == '\'' || p == '`' || p == kInvertedQuestion || p == kInvertedExclamation) {
  } else {
    SpeakPunctuationName(p);
  }
}

bool ReadPunctuation(int) {
  UnreadInputChars(1);
  EmitPunctuation(At(Cursor()));
  SetTokenClass(kClassSymbol);
  return true;
}

bool IsEllipsis() {
  int start = Cursor();
  int c = ReadInputChar();
  if (c == '.') {
    if (ReadInputChar() == '.') {
      while (PeekInputChar() == '.')
        ReadInputChar();
      return true;
    }
  } else if (ReadInputChar() == '.' && ReadInputChar() == ' ' && ReadInputChar() == '.') {
    return true;
  }
  MoveCursorTo(start);
  return false;
}

bool ReadPeriod(int c) {
  UnreadInputChars(1);
  SetTokenClass(kClassSymbol);
  if (Option(3) == 1) {
    EmitOutputByte('.');
    EmitWord(SpeechWord::punto);
    EmitOutputByte('.');
    return true;
  }
  if ((c == '.' || c == ' ') && IsEllipsis()) {
    EmitOutputByte('>');
    return true;
  }
  int start = Cursor();
  int n = ReadInputChar();
  while (IsClosingMark(n))
    n = ReadInputChar();
  MoveCursorTo(start);
  if (n == ' ' || n == kCommandMark || n < 0)
    EmitOutputByte('.');
  else if (In(c, kSymbols))
    EmitWord(SpeechWord::punto);
  return true;
}

bool ReadBracketedChar(int) {
  UnreadInputChars(1);
  int opening = At(1);
  int enclosed = At(2);
  if (In(opening, "([{"))
    EmitOutputByte(opening);
  SpeakCharacterName(enclosed);
  int p = 3;
  if (Cursor() >= 4 && In(At(3), "!,.:;?"))
    EmitPunctuation(At(p++));
  int closing = At(p);
  if (In(closing, ")]}"))
    EmitOutputByte(closing);
  SetTokenClass(kClassSymbol);
  return true;
}

bool ReadHyphens(int) {
  SpeechFrontState& st = S();
  UnreadInputChars(1);
  int count = Cursor();
  int before = st.tokenClass;
  int next = PeekInputChar();
  bool atStart = before == kClassStart || before == kClassBlanks;
  if ((count == 1 && Option(5) == 1) || ((IsDigitChar(next) || next == '$') && atStart)) {
    EmitWord(SpeechWord::menos);
  } else if (Option(3) == 1) {
    for (int i = 0; i < count; ++i)
      EmitWord(SpeechWord::guion);
  } else if (count > 1 || (before == kClassBlanks && next == ' ')) {
    EmitOutputByte('-');
  } else if (IsDigitChar(st.window.previousChar) && IsDigitChar(next)) {
    EmitWord(SpeechWord::raya);
  } else {
    const uint8_t join[kCommandRecordSize] = {'~', 0, 24, 0, 0};
    EmitCommandRecord(join);
  }
  SetTokenClass((before == kClassWord || before == kClassCapitalWord) && count == 1
                    ? kClassJoiningHyphen
                    : kClassSymbol);
  return true;
}

bool ReadControlChar(int) {
  UnreadInputChars(1);
  if (Option(8) == 1)
    SpeakCharacterName(At(Cursor()));
  SetTokenClass(kClassControl);
  return true;
}

bool ReadBlanks(int) {
  UnreadInputChars(1);
  int count = Cursor();
  if (Option(4) == 1) {
    if (S().tokenClass != kClassStart)
      EmitWordText(",");
    for (int i = 0; i < count; ++i) {
      EmitWord(SpeechWord::espacio);
      EmitWordText(",");
    }
  } else {
    EmitOutputByte(' ');
  }
  SetTokenClass(kClassBlanks);
  return true;
}

bool SkipChar(int c) {
  if (c == kCommandMark || c < 0)
    UnreadInputChars(1);
  return true;
}

bool DropNumberEnding(int c) {
  int prev = At(Cursor() - 1);
  if (!((c == 's' || c == 'S') && (prev == '\'' || prev == 'e')))
    UnreadInputChars(1);
  return true;
}

bool ReadExponentWords(int) {
  UnreadInputChars(1);
  EmitWord(At(Cursor()) == 'E' ? SpeechWord::pordiezala : SpeechWord::ala);
  return true;
}

// Says every character of the token by name, a period as punto.
void SayEveryCharacter(int first, int last) {
  EmitWordText(",");
  for (int p = first; p <= last; ++p) {
    if (At(p) == '.')
      EmitWord(SpeechWord::punto);
    else
      SpeakCharacterName(At(p));
  }
}

bool SpellDottedInitials(int first, int last) {
  if ((last - first) % 2 != 0)
    return false;
  for (int p = first; p <= last; ++p) {
    int c = At(p);
    if ((p - first) % 2 == 0 ? !(IsLetterChar(c) || c >= 123) : c != '.')
      return false;
  }
  if (PeekInputChar() != '.')
    return false;
  for (int p = first; p <= last; p += 2)
    SpeakLetterName(At(p));
  ReadInputChar();
  if (!SentenceGoesOnAfterPeriod())
    UnreadInputChars(1);
  return true;
}

void SetWordClass(int first) {
  int c = Option(1) == 1 ? PeekInputChar() : At(first);
  SetTokenClass(IsCapitalChar(c) ? kClassCapitalWord : kClassWord);
}

bool ReadWord(int) {
  UnreadInputChars(1);
  int last = Cursor();
  int option = Option(1);
  if (option == 1)
    SayEveryCharacter(1, last);
  else if (option == 2)
    SpellLetters(1, last);
  else
    ReadPlainWord(1, last, true);
  SetWordClass(1);
  return true;
}

bool ReadDottedWord(int) {
  UnreadInputChars(1);
  int last = Cursor();
  if (Option(1) != 0) {
    SayEveryCharacter(1, last);
  } else if (!LookupAbbreviation(1, last) && !SpellDottedInitials(1, last)) {
    int runStart = 1;
    for (int p = 1; p <= last + 1; ++p) {
      if (p <= last && At(p) != '.')
        continue;
      if (p > runStart)
        ReadPlainWord(runStart, p - 1, false);
      if (p <= last)
        EmitWord(SpeechWord::punto);
      runStart = p + 1;
    }
  }
  SetWordClass(1);
  return true;
}

bool Apply(NormaliserFunction f, int c) {
  SpeechFrontState& st = S();
  switch (f) {
    case NormaliserFunction::TakeCommandMark:
      if (c != kCommandMark)
        return false;
      UnreadInputChars(1);
      return true;
    case NormaliserFunction::IsCommandMark: return c == kCommandMark;
    case NormaliserFunction::InPhoneticMode:
      if (st.inputMode != InputMode::Phonetic)
        return false;
      UnreadInputChars(1);
      return true;
    case NormaliserFunction::InSkipMode: return st.inputMode == InputMode::Skip;
    case NormaliserFunction::IsExponentMark:
      return (c == 'E' || c == '^') && Option(5) == 1 && LooksLikeExponent();
    case NormaliserFunction::IsBracketedChar:
      return (st.tokenClass == kClassStart || st.tokenClass == kClassBlanks) && Option(3) != 1 &&
             In(c, "\"'`([{") && IsBracketPair(c);
    case NormaliserFunction::IsTilde: return c == '~';
    case NormaliserFunction::IsLetter: return IsLetterChar(c);
    case NormaliserFunction::IsDigit: return IsDigitChar(c);
    case NormaliserFunction::IsBlank: return c == ' ';
    case NormaliserFunction::IsDecimalSeparator: return IsDecimalSeparatorChar(c);
    case NormaliserFunction::IsPeriod: return c == '.';
    case NormaliserFunction::IsCurrencySign: return c == '$' || c == 156 || c == 190;
    case NormaliserFunction::IsHyphen: return c == '-';
    case NormaliserFunction::IsApostrophe: return c == '\'';
    case NormaliserFunction::IsPunctuation: return HasClass(c, kClassPunctuation);
    case NormaliserFunction::IsControlChar: return (c >= 0 && c < 32) || c == 127;
    case NormaliserFunction::IsHighChar: return c >= 128;
    case NormaliserFunction::IsNumberSeparator: {
      int format = Option(13);
      if (format == 1)
        return In(c, "',./:-");
      if (format == 2)
        return In(c, ".,'/- ");
      return In(c, ":.,/- ");
    }
    case NormaliserFunction::IsAbbreviationMark: return c == '\'' || c == '.' || c == '~';
    case NormaliserFunction::IsWordStartLetter:
      return IsLetterChar(c) &&
             (st.tokenClass == kClassStart || st.tokenClass == kClassBlanks ||
              (st.tokenClass == kClassSymbol && st.openingMark) ||
              st.tokenClass == kClassJoiningHyphen);
    case NormaliserFunction::IsNumberEnding:
      return (c == '\'' || c == 'e' || c == 's') && MatchNumberEnding(c);
    case NormaliserFunction::Never:
    case NormaliserFunction::Decline: return false;
    case NormaliserFunction::Otherwise: UnreadInputChars(1); return true;
    case NormaliserFunction::BackTwo: UnreadInputChars(2); return true;
    case NormaliserFunction::BackThree: UnreadInputChars(3); return true;
    case NormaliserFunction::ReadWord: return ReadWord(c);
    case NormaliserFunction::ReadDottedWord: return ReadDottedWord(c);
    case NormaliserFunction::ReadBlanks: return ReadBlanks(c);
    case NormaliserFunction::SkipChar: return SkipChar(c);
    case NormaliserFunction::ReadPunctuation: return ReadPunctuation(c);
    case NormaliserFunction::ReadPeriod: return ReadPeriod(c);
    case NormaliserFunction::ReadBracketedChar: return ReadBracketedChar(c);
    case NormaliserFunction::ReadHyphens: return ReadHyphens(c);
    case NormaliserFunction::DropNumberEnding: return DropNumberEnding(c);
    case NormaliserFunction::ReadControlChar: return ReadControlChar(c);
    case NormaliserFunction::ReadExponentWords: return ReadExponentWords(c);
    case NormaliserFunction::ExecuteInlineCommand: return ExecuteInlineCommand() != 0;
    case NormaliserFunction::ReadPhoneticSymbol: return ReadPhoneticSymbol(c);
    case NormaliserFunction::TakePendingCurrency: return TakePendingCurrency(c);
    case NormaliserFunction::ReadCurrencySign: return ReadCurrencySign(c);
    case NormaliserFunction::ReadAreaCode: return ReadAreaCode(c);
    case NormaliserFunction::ReadDecimalNumber: return ReadDecimalNumber(c);
    case NormaliserFunction::ReadGroupedNumber: return ReadGroupedNumber(c);
    case NormaliserFunction::ReadTime: return ReadTime(c);
    case NormaliserFunction::ReadHyphenatedDigits: return ReadHyphenatedDigits(c);
    case NormaliserFunction::ReadDigitRuns: return ReadDigitRuns(c);
    case NormaliserFunction::ReadNumberOrChar: return ReadNumberOrChar(c);
  }
  return false;
}

}  // namespace

// ---- shared helpers ------------------------------------------------------

void SetTokenClass(int tokenClass) {
  SpeechFrontState& st = S();
  st.previousClass = st.tokenClass;
  st.tokenClass = tokenClass;
}

int PeekInputChar() {
  int c = ReadInputChar();
  UnreadInputChars(1);
  return c;
}

void MoveCursorTo(int position) {
  while (Cursor() > position)
    UnreadInputChars(Cursor() - position);
  while (Cursor() < position && S().window.pending > 0)
    ReadInputChar();
}

bool IsDecimalSeparatorChar(int c) { return Option(13) == 1 ? c == '.' : c == ','; }

bool IsGroupSeparator(int c) {
  int format = Option(13);
  if (format == 1)
    return c == ',' || c == '\'';
  if (format == 2)
    return c == '.' || c == ' ' || c == '\'';
  return c == '.';
}

bool IsTimeSeparator(int c) { return Option(13) == 1 ? c == ':' : c == '.'; }

// The period just read: after any closing quotes and brackets one blank
// follows and then a character other than a blank or a spaced ellipsis.
bool SentenceGoesOnAfterPeriod() {
  int start = Cursor();
  int c = ReadInputChar();
  while (IsClosingMark(c))
    c = ReadInputChar();
  bool ok = false;
  if (c == ' ') {
    int n = ReadInputChar();
    ok = n >= 0 && n != ' ' && !(n == '.' && PeekInputChar() == ' ');
  }
  MoveCursorTo(start);
  return ok;
}

void ReadPlainWord(int first, int last, bool useDictionary) {
  if (useDictionary && LookupAbbreviation(first, last))
    return;
  if (SpellDottedInitials(first, last))
    return;
  if (At(first) == '~')
    ++first;
  if (first > last)
    return;
  int length = last - first + 1;
  if (length == 1) {
    int c = At(first);
    if (In(c, "aeouy")) {
      EmitOutputByte(c);
      EmitOutputByte(' ');
    } else {
      SpeakLetterName(c);
    }
    return;
  }
  int capitals = 0;
  while (capitals < length && IsCapitalChar(At(first + capitals)))
    ++capitals;
  bool finalS = At(last) == 's';
  if (capitals < Option(7) &&
      ((capitals == length) || (finalS && capitals == length - 1 && capitals >= 2))) {
    for (int p = first; p < first + capitals; ++p)
      SpeakLetterName(At(p));
    return;
  }
  bool vowel = false;
  for (int p = first; p <= last; ++p)
    vowel = vowel || HasClass(At(p), kClassVowel);
  if (!vowel) {
    for (int p = first; p <= last; ++p)
      SpeakLetterName(At(p));
    return;
  }
  for (int p = first; p <= last; ++p)
    EmitOutputByte(ToSmall(At(p)));
  EmitOutputByte(' ');
}

// ---- output --------------------------------------------------------------

void EmitOutputByte(int b) {
  SpeechFrontState& st = S();
  NormaliserOutput& out = st.output;
  if (b == ' ' && out.lastByte == ' ' && st.inputMode == InputMode::Text)
    return;
  if (out.overflow)
    return;
  out.bytes[out.count++] = static_cast<uint8_t>(b);
  out.lastByte = b;
  if (out.count >= kOutputSize) {
    out.overflow = true;
    out.count = 0;
  }
}

void EmitWordText(const char* text) {
  EmitOutputByte(' ');
  for (const char* p = text; *p != 0; ++p)
    EmitOutputByte(static_cast<unsigned char>(*p));
  EmitOutputByte(' ');
}

void EmitPhonemeCodes(const uint8_t* codes, int count) {
  if (count <= 0)
    return;
  EmitOutputByte(' ');
  EmitOutputByte(254);
  for (int i = 0; i < count; ++i)
    EmitOutputByte(codes[i]);
  EmitOutputByte(255);
  EmitOutputByte(' ');
}

void EmitPhonemeString(const unsigned char* codes) {
  if (codes == nullptr)
    return;
  int n = 0;
  while (codes[n] != 0)
    n += codes[n] == kCodeCommand ? 6 : 1;
  EmitPhonemeCodes(codes, n);
}

void EmitWord(SpeechWord word) { EmitPhonemeString(WordCodes(word)); }

void SpeakLetterName(int c) { EmitPhonemeString(CharacterNameCodes(ToSmall(c))); }

void SpeakCharacterName(int c) {
  if (c == ' ') {
    EmitWord(SpeechWord::espacio);
  } else if (IsDigitChar(c)) {
    EmitWord(static_cast<SpeechWord>(static_cast<int>(SpeechWord::digit0) + c - '0'));
  } else if (c >= 1 && c <= 31) {
    EmitWord(SpeechWord::control);
    SpeakLetterName(c + 64);
  } else if (CharacterNameCodes(ToSmall(c)) != nullptr) {
    SpeakLetterName(c);
    if (IsCapitalChar(c) && Option(12) < 2 && Option(11) == 0)
      EmitWord(SpeechWord::mayuscula);
  } else if (Option(8) == 1 && c >= 0) {
    EmitWord(SpeechWord::control);
    ReadDigitWord(c / 100);
    ReadDigitWord(c / 10 % 10);
    ReadDigitWord(c % 10);
  }
}

void SpellLetters(int first, int last) {
  for (int p = first; p < last; ++p) {
    SpeakCharacterName(At(p));
    EmitWordText(",,");
  }
  SpeakCharacterName(At(last));
  EmitWordText("..,.");
}

// ---- the machine ---------------------------------------------------------

void ResetNormaliser() {
  SpeechFrontState& st = S();
  st.machineState = 0;
  st.tokenClass = 0;
  st.previousClass = 0;
  st.openingMark = false;
  st.pendingCurrency = 0;
  st.singular = false;
  NormaliserOutput& out = st.output;
  out.count = 0;
  out.position = 0;
  out.overflow = false;
  out.lastByte = 0;
  out.readingMode = 255;
  out.rawDue = 0;
  out.endOfText = false;
  st.tokenPutback = false;
  int count = 0;
  int previous = -1;
  for (int i = 0; i < kNormaliserTransitionCount && count < 54; ++i) {
    if (kNormaliserTransitions[i].state != previous) {
      st.stateIndex[count++] = i;
      previous = kNormaliserTransitions[i].state;
      if (previous == 127)
        break;
    }
  }
}

int RunNormaliser() {
  SpeechFrontState& st = S();
  st.output.overflow = false;
  st.machineState = 0;
  do {
    int c = ReadInputChar();
    if (c < 0)
      return -1;
    int state = st.machineState;
    int next = 0;
    for (int i = st.stateIndex[state]; i < kNormaliserTransitionCount &&
                                       kNormaliserTransitions[i].state == state;
         ++i) {
      if (Apply(kNormaliserTransitions[i].function, c)) {
        next = kNormaliserTransitions[i].next;
        break;
      }
    }
    st.machineState = next;
  } while (st.machineState != 0);
  CompactInputWindow();
  return 1;
}

int ReadTokenChar(int* kind) {
  SpeechFrontState& st = S();
  NormaliserOutput& out = st.output;
  if (st.tokenPutback) {
    st.tokenPutback = false;
    *kind = st.putbackKind;
    return st.putbackByte;
  }
  for (;;) {
    if (out.position >= out.count) {
      if (out.endOfText) {
        *kind = 257;
        return -1;
      }
      out.count = 0;
      out.position = 0;
      if (RunNormaliser() < 0)
        out.endOfText = true;
      continue;
    }
    int b = out.bytes[out.position++];
    if (out.rawDue > 0) {
      --out.rawDue;
      *kind = 0;
      return b;
    }
    if (b == 254) {
      out.readingMode = 254;
      continue;
    }
    if (b == 255) {
      out.readingMode = 255;
      *kind = 19;
      return ' ';
    }
    if (out.readingMode == 255) {
      *kind = (IsLetterChar(b) || b == '\'') ? 273 : b == ' ' ? 19 : 274;
      return b;
    }
    if ((b >= 1 && b <= 35) || (b >= 66 && b <= 78))
      *kind = 292;
    else if (b == 0 || (b >= 36 && b <= 43))
      *kind = 37;
    else if (b >= 44 && b <= 59)
      *kind = 104;
    else if (b >= 60 && b <= 65)
      *kind = 326;
    else if (b == 79)
      *kind = 71;
    else if (b == kCodeCommand) {
      *kind = 393;
      out.rawDue = 5;
    } else
      continue;
    return b;
  }
}

namespace {

void GiveBack(int b, int kind) {
  SpeechFrontState& st = S();
  st.tokenPutback = true;
  st.putbackByte = b;
  st.putbackKind = kind;
}

}  // namespace

int ClassifyNormalisedToken(uint8_t* unit) {
  int kind = 0;
  int b;
  do
    b = ReadTokenChar(&kind);
  while ((kind & 0x100) == 0);
  switch (kind) {
    case 257: return kUnitEnd;
    case 273: {
      unit[0] = 0;
      int n = 0;
      for (;;) {
        if (n < kMaxWordLetters)
          unit[1 + n++] = static_cast<uint8_t>(b);
        b = ReadTokenChar(&kind);
        if (kind != 273) {
          GiveBack(b, kind);
          break;
        }
      }
      unit[1 + n] = 0;
      return kUnitWord;
    }
    case 274: unit[0] = static_cast<uint8_t>(b); return kUnitPunctuation;
    case 292: {
      StartPhonemeUnit(unit);
      for (;;) {
        WritePhonemeSlot(b, unit);
        b = ReadTokenChar(&kind);
        if (kind != 292 && kind != 37 && kind != 104) {
          GiveBack(b, kind);
          break;
        }
      }
      uint8_t* slots = unit + 2;
      unit[1] = 0;
      if (unit[0] > 0 && IsWordClassCode(slots[0]))
        unit[1] = slots[0];
      if (unit[0] > 1 && slots[0] == 75 && IsWordClassCode(slots[1]))
        unit[1] = slots[1];
      return kUnitPhonemes;
    }
    case 326: {
      std::memset(unit, 0, 6);
      unit[0] = static_cast<uint8_t>(b);
      int level = 1;
      for (;;) {
        int n = ReadTokenChar(&kind);
        if (kind == 104 && level <= 2) {
          unit[level++] = static_cast<uint8_t>(n);
          continue;
        }
        if (!(kind == 71 && (b == 64 || b == 65)))
          GiveBack(n, kind);
        break;
      }
      return kUnitMark;
    }
    case 393: {
      uint8_t raw[5];
      for (uint8_t& r : raw) {
        int k;
        int v = ReadTokenChar(&k);
        r = static_cast<uint8_t>(v < 0 ? 0 : v);
      }
      unit[0] = raw[0];
      unit[1] = 2;
      std::memcpy(unit + 2, raw + 1, 4);
      return kUnitCommand;
    }
    default: return kUnitEnd;
  }
}

}  // namespace speech
