// Numbers, amounts, times and telephone numbers read as Spanish words.
#include "speech/InputReader.h"
#include "speech/Normaliser.h"

#include <cstring>

namespace speech {

namespace {

SpeechFrontState& S() { return FrontState(); }
int Cursor() { return S().window.cursor; }
int At(int p) { return WindowByte(p); }
int Option(int n) { return S().options.n[n]; }
const uint8_t* Token() { return S().window.bytes + 1; }

constexpr int kYen = 190;
constexpr int kPound = 156;

void Pause() { EmitWordText(","); }

SpeechWord Offset(SpeechWord base, int k) {
  return static_cast<SpeechWord>(static_cast<int>(base) + k);
}

// Pushes characters back until the cursor stands on a digit.
void PushBackToDigit() {
  while (Cursor() > 0 && !IsDigitChar(At(Cursor())))
    UnreadInputChars(1);
}

int DigitRun(const uint8_t* t, int from, int n) {
  int p = from;
  while (p < n && IsDigitChar(t[p]))
    ++p;
  return p - from;
}

void SayCurrencyWord(bool singular) {
  int sign = S().pendingCurrency;
  if (sign == '$')
    EmitWord(singular ? SpeechWord::peso : SpeechWord::pesos);
  else if (sign == kPound)
    EmitWord(singular ? SpeechWord::libra : SpeechWord::libras);
  else if (sign == kYen)
    EmitWord(SpeechWord::yen);
}

// A scale word after the number (K..., hundred, thousand, ...illion): its
// small letters are passed on as text. Answers whether one followed.
bool PassScaleWords() {
  if (Option(1) != 0)
    return false;
  bool any = false;
  for (;;) {
    int start = Cursor();
    int c = ReadInputChar();
    int blanks = 0;
    while (c == ' ') {
      ++blanks;
      c = ReadInputChar();
    }
    char word[16];
    int length = 0;
    while (IsLetterChar(c)) {
      if (length < 15)
        word[length++] = static_cast<char>(c);
      c = ReadInputChar();
    }
    UnreadInputChars(1);
    word[length] = 0;
    auto same = [&](const char* s, int from) {
      int n = static_cast<int>(std::strlen(s));
      if (length - from != n)
        return false;
      for (int i = 0; i < n; ++i)
        if ((word[from + i] | 0x20) != s[i])
          return false;
      return true;
    };
    bool scale = length > 0 && (word[0] == 'K' || same("hundred", 0) || same("thousand", 0) ||
                                (length >= 6 && same("illion", length - 6)));
    if (!scale) {
      MoveCursorTo(start);
      return any;
    }
    if (Option(4) == 1)
      for (int i = 0; i < blanks; ++i)
        EmitWord(SpeechWord::espacio);
    EmitOutputByte(' ');
    for (int i = 0; i < length; ++i)
      EmitOutputByte(ToSmall(static_cast<unsigned char>(word[i])));
    EmitOutputByte(' ');
    any = true;
  }
}

void SayCurrencyAfterNumber() {
  bool scale = PassScaleWords();
  SayCurrencyWord(S().singular && !scale);
  S().pendingCurrency = 0;
  SetTokenClass(kClassAmount);
}

void ReadDecimalPart(const uint8_t* digits, int n) {
  SetTokenClass(kClassDecimals);
  EmitWord(SpeechWord::coma);
  ReadDigitString(digits, n);
}

void SayCents(const uint8_t* digits, int n) {
  SpeechFrontState& st = S();
  int sign = st.pendingCurrency;
  int start = Cursor();
  bool scale = PassScaleWords();
  if (scale)
    MoveCursorTo(start);
  if (sign != kYen && !scale && n == 2) {
    if (st.tokenClass == kClassNumber || st.tokenClass == kClassDigits) {
      SayCurrencyWord(st.singular);
      EmitWord(SpeechWord::y);
    }
    bool pound = sign == kPound;
    if (digits[0] == '0' && digits[1] == '0') {
      EmitWord(pound ? SpeechWord::ceroPeniques : SpeechWord::ceroCentavos);
    } else if (digits[0] == '0' && digits[1] == '1' && sign == '$') {
      EmitWord(SpeechWord::unCentavo);
    } else {
      const uint8_t group[3] = {'0', digits[0], digits[1]};
      ReadNumberGroups(group, 1);
      EmitWord(pound ? SpeechWord::peniques : SpeechWord::centavos);
    }
  } else {
    ReadDecimalPart(digits, n);
    PassScaleWords();
    st.singular = false;
    SayCurrencyWord(false);
  }
  st.pendingCurrency = 0;
  SetTokenClass(kClassAmount);
}

bool ReadRoundNumber(const uint8_t* d, int n) {
  if ((n != 3 && n != 4) || d[n - 1] != '0' || d[n - 2] != '0')
    return false;
  if (n == 4 && d[1] != '0') {
    ReadTwoDigits(d[0] - '0', d[1] - '0');
    EmitWord(SpeechWord::hundreds1);
  } else if (n == 3) {
    ReadDigitWord(d[0] - '0');
    EmitWord(SpeechWord::hundreds1);
  } else if (d[2] == '0') {
    ReadDigitWord(d[0] - '0');
    EmitWord(SpeechWord::mil);
  } else {
    return false;
  }
  return true;
}

void EmitScale(SpeechWord word, bool plural) {
  if (!plural) {
    EmitWord(word);
    return;
  }
  uint8_t codes[40];
  int n = 0;
  for (const unsigned char* c = WordCodes(word); *c != 0 && n < 38; ++c)
    codes[n++] = *c;
  for (const unsigned char* c = WordCodes(SpeechWord::pluralEs); *c != 0 && n < 38; ++c)
    codes[n++] = *c;
  EmitPhonemeCodes(codes, n);
}

void ReadPaddedGroups(const uint8_t* text, int n) {
  if (Option(2) == 0 && n < 20) {
    uint8_t padded[24];
    int first = 0;
    while (first < n && IsDigitChar(text[first]))
      ++first;
    int pad = first >= 3 ? 0 : 3 - first;
    for (int i = 0; i < pad; ++i)
      padded[i] = '0';
    std::memcpy(padded + pad, text, static_cast<size_t>(n));
    padded[pad + n] = 0;
    ReadNumberGroups(padded, (pad + n + 1) / 4);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (IsDigitChar(text[i])) {
      ReadDigitWord(text[i] - '0');
    } else {
      Pause();
      if (Option(3) == 1) {
        SpeakCharacterName(text[i]);
        Pause();
      }
    }
  }
}

}  // namespace

void ReadDigitWord(int digit) {
  EmitWord(Offset(SpeechWord::digit0, digit));
  S().singular = digit == 1;
}

void ReadTwoDigits(int tens, int units) {
  if (tens == 0) {
    ReadDigitWord(units);
    return;
  }
  S().singular = false;
  if (tens == 1) {
    EmitWord(Offset(SpeechWord::teen0, units));
  } else if (tens == 2 && units == 0) {
    EmitWord(SpeechWord::veinte);
  } else if (tens == 2) {
    EmitWord(SpeechWord::veinti);
    ReadDigitWord(units);
  } else {
    EmitWord(Offset(SpeechWord::tens3, tens - 3));
    if (units != 0) {
      EmitWord(SpeechWord::y);
      ReadDigitWord(units);
    }
  }
}

void ReadNumberGroups(const uint8_t* digits, int groups) {
  int g[8][3];
  if (groups > 8)
    groups = 8;
  int pos = 0;
  bool allZero = true;
  for (int j = 0; j < groups; ++j) {
    for (int k = 0; k < 3; ++k) {
      g[j][k] = IsDigitChar(digits[pos]) ? digits[pos] - '0' : 0;
      ++pos;
      allZero = allZero && g[j][k] == 0;
    }
    if (j + 1 < groups && !IsDigitChar(digits[pos]))
      ++pos;
  }
  if (allZero) {
    EmitWord(SpeechWord::digit0);
    S().singular = false;
    return;
  }
  bool thousandMillions = false;
  bool smallFirst = groups == 2 && g[0][0] == 0 && g[0][1] == 0;
  for (int j = 0; j < groups; ++j) {
    int i = groups - 1 - j;
    int h = g[j][0], t = g[j][1], u = g[j][2];
    bool zero = h == 0 && t == 0 && u == 0;
    bool one = h == 0 && t == 0 && u == 1;
    if (j > 0 && !zero && !smallFirst && !(i == 2 && thousandMillions))
      Pause();
    if (h == 1 && t == 0 && u == 0)
      EmitWord(SpeechWord::cien);
    else if (h > 0)
      EmitWord(Offset(SpeechWord::hundreds1, h - 1));
    if (t != 0) {
      ReadTwoDigits(t, u);
    } else if (u != 0) {
      if ((i == 1 || i == 3) && one) {
      } else if (u == 1) {
        if (i == 0) {
          ReadDigitWord(1);
        } else {
          EmitWord(SpeechWord::un);
          S().singular = false;
        }
      } else {
        ReadDigitWord(u);
      }
    }
    if (!zero) {
      if (i == 1 || i == 3)
        EmitWord(SpeechWord::mil);
      else if (i == 2)
        EmitScale(SpeechWord::millon, !one || thousandMillions);
      else if (i == 4)
        EmitScale(SpeechWord::billon, !one);
      if (i > 0)
        S().singular = false;
    } else if (i == 2 && thousandMillions) {
      EmitScale(SpeechWord::millon, true);
    }
    if (i == 3 && !zero)
      thousandMillions = true;
  }
}

void ReadDigitsSingly(const uint8_t* digits, int n) {
  for (int i = 0; i < n; ++i) {
    ReadDigitWord(digits[i] - '0');
    int left = n - 1 - i;
    if (n > 7 && left > 0 && left % 5 == 0)
      Pause();
  }
  int start = Cursor();
  int c = ReadInputChar();
  bool skipped = false;
  while (c == ' ' || c == kCommandMark) {
    skipped = true;
    c = ReadInputChar();
  }
  MoveCursorTo(start);
  if (skipped && IsDigitChar(c))
    Pause();
  SetTokenClass(kClassDigits);
}

void ReadDigitString(const uint8_t* digits, int n) {
  if (Option(2) != 0 || n >= 7) {
    ReadDigitsSingly(digits, n);
    return;
  }
  uint8_t padded[6];
  switch (n) {
    case 0: return;
    case 1: ReadDigitWord(digits[0] - '0'); return;
    case 2: ReadTwoDigits(digits[0] - '0', digits[1] - '0'); return;
    case 3: ReadNumberGroups(digits, 1); return;
    default:
      for (int i = 0; i < 6 - n; ++i)
        padded[i] = '0';
      std::memcpy(padded + 6 - n, digits, static_cast<size_t>(n));
      ReadNumberGroups(padded, 2);
      return;
  }
}

// ---- actions -------------------------------------------------------------

bool TakePendingCurrency(int) {
  if (S().pendingCurrency == 0)
    return false;
  UnreadInputChars(1);
  return true;
}

bool ReadCurrencySign(int c) {
  SpeechFrontState& st = S();
  UnreadInputChars(1);
  int sign = At(Cursor());
  if (Option(2) == 0) {
    int start = Cursor();
    int n = ReadInputChar();
    while (n == ' ')
      n = ReadInputChar();
    if (IsDecimalSeparatorChar(n))
      n = ReadInputChar();
    MoveCursorTo(start);
    if (IsDigitChar(n)) {
      st.pendingCurrency = sign;
      return true;
    }
  }
  SpeakCharacterName(sign);
  if (Option(2) != 0 && c != ' ')
    EmitOutputByte(' ');
  SetTokenClass(kClassSymbol);
  return true;
}

bool ReadAreaCode(int c) {
  if (c != '(' || Option(2) != 0)
    return false;
  int start = Cursor();
  uint8_t d[3];
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    int x = ReadInputChar();
    ok = IsDigitChar(x) && (i > 0 || x >= '2');
    d[i] = static_cast<uint8_t>(x);
  }
  if (!ok || ReadInputChar() != ')') {
    MoveCursorTo(start);
    return false;
  }
  if (!ReadRoundNumber(d, 3))
    for (int i = 0; i < 3; ++i)
      ReadDigitWord(d[i] - '0');
  int after = Cursor();
  int n = ReadInputChar();
  if (n == ' ')
    n = ReadInputChar();
  MoveCursorTo(after);
  if (IsDigitChar(n))
    Pause();
  SetTokenClass(kClassAreaCode);
  return true;
}

bool ReadDecimalNumber(int) {
  SpeechFrontState& st = S();
  int saved = Cursor();
  PushBackToDigit();
  int n = Cursor();
  const uint8_t* t = Token();
  int run = DigitRun(t, 0, n);
  if (run == n && n > 0) {
    SetTokenClass(kClassNumber);
    st.singular = false;
    ReadDigitString(t, n);
    if (st.pendingCurrency != 0)
      SayCurrencyAfterNumber();
    return true;
  }
  if (run < n && IsDecimalSeparatorChar(t[run]) && run + 1 < n &&
      DigitRun(t, run + 1, n) == n - run - 1) {
    if (run > 0) {
      SetTokenClass(kClassNumber);
      st.singular = false;
      ReadDigitString(t, run);
    }
    if (st.pendingCurrency != 0)
      SayCents(t + run + 1, n - run - 1);
    else
      ReadDecimalPart(t + run + 1, n - run - 1);
    return true;
  }
  MoveCursorTo(saved);
  return false;
}

bool ReadGroupedNumber(int) {
  SpeechFrontState& st = S();
  int saved = Cursor();
  PushBackToDigit();
  int n = Cursor();
  const uint8_t* t = Token();
  int p = DigitRun(t, 0, n);
  bool ok = p >= 1 && p <= 3;
  int groups = 0;
  while (ok && p < n && IsGroupSeparator(t[p]) && DigitRun(t, p + 1, n) == 3) {
    p += 4;
    ++groups;
  }
  int integer = p;
  int decimals = 0;
  if (ok && groups > 0 && p < n && IsDecimalSeparatorChar(t[p])) {
    decimals = DigitRun(t, p + 1, n);
    p += 1 + decimals;
    if (decimals == 0)
      ok = false;
  }
  if (!ok || groups == 0 || p != n) {
    MoveCursorTo(saved);
    return false;
  }
  SetTokenClass(kClassNumber);
  st.singular = false;
  ReadPaddedGroups(t, integer);
  if (decimals == 0) {
    if (st.pendingCurrency != 0)
      SayCurrencyAfterNumber();
  } else if (st.pendingCurrency != 0) {
    SayCents(t + integer + 1, decimals);
  } else {
    ReadDecimalPart(t + integer + 1, decimals);
  }
  return true;
}

bool ReadTime(int) {
  SpeechFrontState& st = S();
  if (Option(9) != 0 || Option(2) != 0 || st.pendingCurrency != 0)
    return false;
  int saved = Cursor();
  PushBackToDigit();
  int n = Cursor();
  const uint8_t* t = Token();
  auto digit = [&](int i) { return i < n && IsDigitChar(t[i]) ? t[i] - '0' : -1; };
  int hourLength = DigitRun(t, 0, n);
  bool ok = hourLength == 1 || (hourLength == 2 && (digit(0) <= 1 || (digit(0) == 2 && digit(1) <= 3)));
  int p = hourLength;
  ok = ok && p < n && IsTimeSeparator(t[p]);
  int minutes = p + 1;
  ok = ok && digit(minutes) >= 0 && digit(minutes) <= 5 && digit(minutes + 1) >= 0;
  p = minutes + 2;
  int seconds = -1, fraction = -1, fractionLength = 0;
  if (ok && p < n) {
    ok = IsTimeSeparator(t[p]) && digit(p + 1) >= 0 && digit(p + 1) <= 5 && digit(p + 2) >= 0;
    seconds = p + 1;
    p += 3;
    if (ok && p < n) {
      ok = IsDecimalSeparatorChar(t[p]);
      fraction = p + 1;
      fractionLength = DigitRun(t, fraction, n);
      ok = ok && fractionLength > 0 && fraction + fractionLength == n;
      p = n;
    }
  }
  if (!ok || p != n) {
    MoveCursorTo(saved);
    return false;
  }
  if (hourLength == 2)
    ReadTwoDigits(digit(0), digit(1));
  else
    ReadDigitWord(digit(0));
  if (digit(minutes) == 0 && digit(minutes + 1) == 0)
    EmitWord(SpeechWord::enPunto);
  else
    ReadTwoDigits(digit(minutes), digit(minutes + 1));
  if (seconds >= 0) {
    EmitWord(SpeechWord::y);
    int s1 = digit(seconds), s2 = digit(seconds + 1);
    if (s1 == 0 && s2 == 0)
      EmitWord(fraction >= 0 ? SpeechWord::digit0 : SpeechWord::no);
    else
      ReadTwoDigits(s1, s2);
    if (fraction >= 0)
      ReadDecimalPart(t + fraction, fractionLength);
    EmitWord(s1 == 0 && s2 == 1 && fraction < 0 ? SpeechWord::segundo : SpeechWord::segundos);
  }
  SetTokenClass(kClassNumber);
  return true;
}

bool ReadHyphenatedDigits(int) {
  SpeechFrontState& st = S();
  if (Option(2) != 0 || Option(5) != 0 || st.pendingCurrency != 0)
    return false;
  int saved = Cursor();
  PushBackToDigit();
  int n = Cursor();
  const uint8_t* t = Token();
  int starts[16], lengths[16];
  int count = 0;
  int p = 0;
  int lastHyphen = -1;
  for (;;) {
    int run = DigitRun(t, p, n);
    if (run == 0 || count == 16)
      break;
    starts[count] = p;
    lengths[count++] = run;
    p += run;
    if (p < n && t[p] == '-' && count < 16) {
      lastHyphen = p;
      ++p;
      continue;
    }
    break;
  }
  if (lastHyphen < 0 || !IsDigitChar(t[0])) {
    MoveCursorTo(saved);
    return false;
  }
  if (p != n || count < 2 || starts[count - 1] < lastHyphen) {
    // Only the groups before the last hyphen are read; it stays consumed.
    MoveCursorTo(lastHyphen + 1);
    while (count > 0 && starts[count - 1] > lastHyphen)
      --count;
  }
  int hyphens = count - 1;
  bool asNumbers = (hyphens == 1 && lengths[0] == 4 &&
                    (lengths[1] == 1 || lengths[1] == 2 || lengths[1] == 4));
  if (!asNumbers) {
    asNumbers = true;
    for (int i = 0; i < count; ++i)
      asNumbers = asNumbers && lengths[i] <= 3;
  }
  for (int i = 0; i < count; ++i) {
    const uint8_t* g = t + starts[i];
    if (asNumbers) {
      ReadDigitString(g, lengths[i]);
    } else {
      if (i > 0)
        Pause();
      if (!((lengths[i] == 3 || lengths[i] == 4) && g[0] != '0' && ReadRoundNumber(g, lengths[i])))
        ReadDigitsSingly(g, lengths[i]);
    }
  }
  SetTokenClass(kClassNumber);
  return true;
}

bool ReadDigitRuns(int) {
  SpeechFrontState& st = S();
  if (Option(13) == 1)
    return false;
  int saved = Cursor();
  PushBackToDigit();
  int n = Cursor();
  const uint8_t* t = Token();
  int first = DigitRun(t, 0, n);
  if (first == 0 || first > 4 || first >= n || !IsGroupSeparator(t[first])) {
    MoveCursorTo(saved);
    return false;
  }
  int separator = t[first];
  int starts[32], lengths[32];
  int count = 0;
  int p = 0;
  int end = 0;
  while (count < 32) {
    int run = DigitRun(t, p, n);
    if (run == 0 || run > 4)
      break;
    starts[count] = p;
    lengths[count++] = run;
    p += run;
    end = p;
    if (p < n && t[p] == separator)
      ++p;
    else
      break;
  }
  MoveCursorTo(end);
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      Pause();
    ReadDigitString(t + starts[i], lengths[i]);
    if (i == 0 && st.pendingCurrency != 0) {
      SayCurrencyWord(st.singular);
      st.pendingCurrency = 0;
    }
  }
  SetTokenClass(kClassNumber);
  return true;
}

bool ReadNumberOrChar(int) {
  SpeechFrontState& st = S();
  const uint8_t* t = Token();
  int n = Cursor();
  int run = DigitRun(t, 0, n);
  if (run > 0) {
    MoveCursorTo(run);
    ReadDigitString(t, run);
  } else {
    MoveCursorTo(1);
    SpeakCharacterName(t[0]);
  }
  if (st.pendingCurrency != 0) {
    SayCurrencyWord(st.singular);
    st.pendingCurrency = 0;
  }
  SetTokenClass(kClassDigits);
  return true;
}

}  // namespace speech
