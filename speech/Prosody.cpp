#include "speech/Prosody.h"

#include "speech/PhraseList.h"
#include "speech/SpeechFront.h"
#include "speech/SynthesisRun.h"

namespace speech {

namespace {

ProsodyState g_prosody;

constexpr int kNone = -1;

bool IsPhoneme(int c) { return c >= 1 && c <= 35; }
bool IsVowel(int c) { return c >= 24 && c <= 33; }
bool IsConsonant(int c) { return c >= 1 && c <= 23; }
bool IsBoundary(int c) { return c >= 60 && c <= 65; }
bool IsPhraseBoundary(int c) { return c == kCodeBoundaryP || c == kCodeBoundaryC; }
bool IsLevel(int c) { return c >= 44 && c <= 58; }
bool IsVoicelessFricative(int c) { return c == 14 || c == 15 || c == 17; }
bool IsStop(int c) { return c == 1 || c == 2 || c == 3 || c == 4 || c == 6 || c == 8; }
bool IsVoicedConsonant(int c) { return (c >= 4 && c <= 13) || c == 16 || (c >= 19 && c <= 23); }
bool IsFricative(int c) { return c == 5 || c == 7 || c == 9 || (c >= 14 && c <= 17); }
// Voiced consonants with a class besides consonant and voiced: stops,
// coronals and nasals (not the glides).
bool VoicesS(int c) { return (c >= 4 && c <= 13) || (c >= 19 && c <= 21); }

uint8_t* Bytes() { return PhraseList().bytes; }
int ListLength() { return PhraseList().cursor + 1; }

int Strength(int index) {
  int m = index + 1 < kPhraseListSize ? Bytes()[index + 1] : 0;
  return m >= 36 && m <= 43 ? m - 35 : 0;
}

// The next significant index after i (command records skipped whole), or
// kNone at the end.
int NextIndex(int i, int limit) {
  const uint8_t* b = Bytes();
  for (int j = i + 1; j < limit; ++j) {
    if (b[j] == kCodeRecord) {
      j += 6;
      continue;
    }
    if (b[j] != 0)
      return j;
  }
  return kNone;
}

// Is the byte at i inside a command record? Records are found by walking
// from the start, since their values may hold any byte.
bool InRecordTable(int i, const bool* table) { return table[i]; }

bool g_inRecord[kPhraseListSize];

void MarkRecords() {
  const uint8_t* b = Bytes();
  int n = ListLength();
  for (int i = 0; i < kPhraseListSize; ++i)
    g_inRecord[i] = false;
  for (int i = 0; i < n; ++i) {
    if (b[i] == kCodeRecord) {
      for (int k = 0; k < 7 && i + k < kPhraseListSize; ++k)
        g_inRecord[i + k] = true;
      i += 6;
    }
  }
}

int NextPhoneme(int i) {
  const uint8_t* b = Bytes();
  for (int j = NextIndex(i, ListLength()); j != kNone; j = NextIndex(j, ListLength())) {
    if (IsPhraseBoundary(b[j]))
      return kNone;
    if (IsPhoneme(b[j]))
      return j;
  }
  return kNone;
}

int PrevPhoneme(int i) {
  const uint8_t* b = Bytes();
  for (int j = i - 1; j >= 0; --j) {
    if (b[j] == 0 || InRecordTable(j, g_inRecord))
      continue;
    if (IsPhraseBoundary(b[j]))
      return kNone;
    if (IsPhoneme(b[j]))
      return j;
  }
  return kNone;
}

int NextVowel(int i) {
  for (int j = NextIndex(i, ListLength()); j != kNone; j = NextIndex(j, ListLength()))
    if (IsVowel(Bytes()[j]))
      return j;
  return kNone;
}

int PrevVowel(int i) {
  for (int j = i - 1; j >= 0; --j)
    if (!g_inRecord[j] && IsVowel(Bytes()[j]))
      return j;
  return kNone;
}

int NextBoundary(int i) {
  for (int j = NextIndex(i, ListLength()); j != kNone; j = NextIndex(j, ListLength()))
    if (IsBoundary(Bytes()[j]))
      return j;
  return kNone;
}

int PrevBoundary(int i) {
  for (int j = i - 1; j >= 0; --j)
    if (!g_inRecord[j] && IsBoundary(Bytes()[j]))
      return j;
  return kNone;
}

// The next stress mark after i, as strength (0 none).
int NextStress(int i) {
  for (int j = NextIndex(i, ListLength()); j != kNone; j = NextIndex(j, ListLength())) {
    int c = Bytes()[j];
    if (c >= 36 && c <= 43)
      return c - 35;
  }
  return 0;
}

int LastBoundary() {
  const uint8_t* b = Bytes();
  for (int j = ListLength() - 1; j >= 0; --j)
    if (!g_inRecord[j] && IsBoundary(b[j]))
      return j;
  return kNone;
}

int CodeAt(int i) { return i == kNone ? 0 : Bytes()[i]; }

bool EndsWord(int i) {
  int next = NextPhoneme(i);
  if (next == kNone)
    return true;
  int bound = NextBoundary(i);
  return bound != kNone && bound < next;
}

void RebuildLevels(PitchRange& r, bool fromTop) {
  int base = r.base, top = r.top, upper = r.upper;
  if (!fromTop) {
    r.table[0] = base;
    r.table[1] = base + (5 * (top - base) + 8) / 16;
    r.table[2] = top - (5 * (top - base) + 8) / 16;
  }
  r.table[3] = top;
  for (int level = 1; level <= 10; ++level)
    r.table[3 + level] = top + ((upper - top) * 13 * level + 64) / 128;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

ProsodyState& Prosody() { return g_prosody; }

void ResetProsody() {
  g_prosody = ProsodyState{};
  SetPitchRange(0, 0, 3, 0);
  g_prosody.carriedLevel = 0;
  g_prosody.carriedPhoneme = kCodePause;
}

int LevelPitch(int level) { return g_prosody.range.table[Clamp(level, -3, 10) + 3]; }

void SetPitchRange(int base, int topOffset, int level, int upperOffset) {
  PitchRange& r = g_prosody.range;
  if (base != kKeepPitchValue) {
    if (base == 0)
      base = 80;
    else if (base < 40)
      base = 40;
    else if (base > 600)
      base = 600;
    r.base = base;
  }
  if (topOffset != kKeepPitchValue) {
    r.top = r.base + r.base / 4;
    if (topOffset != 0)
      r.top = Clamp(r.top + topOffset * r.base / 512, 40, 600);
  }
  if (level != kKeepPitchValue)
    r.level = level == 0 ? 3 : Clamp(level, -3, 10);
  if (upperOffset != kKeepPitchValue) {
    r.upper = 2 * r.base;
    if (upperOffset != 0)
      r.upper = Clamp(r.upper + r.base * upperOffset * 5 / 512, 40, 600);
    r.savedUpper = r.upper;
  }
  RebuildLevels(r, false);
}

void AdjustPitchRange(int x, int y) {
  PitchRange& r = g_prosody.range;
  int upper = r.savedUpper + static_cast<int16_t>(r.savedUpper * x) / 128;
  upper += static_cast<int16_t>(upper * y) / 128;
  int top = r.base + r.base / 4;
  top += static_cast<int16_t>(top * x) / 128;
  r.top = Clamp(top, r.base, 600);
  r.upper = Clamp(upper, r.top, 600);
  RebuildLevels(r, false);
}

void DownstepPitchRange() {
  PitchRange& r = g_prosody.range;
  if (!(r.top / 8 < r.upper - r.top))
    return;
  int f;
  if (g_prosody.downstep == 1) {
    f = 218;
  } else {
    int v = (5 * g_prosody.downstep + 1) & 0x7FF;
    if (v & 0x400)
      v -= 0x800;
    f = v / 2;
  }
  r.upper = r.top + (((f * (r.upper - r.top) + 128) / 256) & 0xFF);
  int defaultIndex = Clamp(r.level, -3, 10) + 3;
  int old = r.table[defaultIndex];
  RebuildLevels(r, true);
  int five = r.table[5 + 3];
  r.table[defaultIndex] = old < five ? old : five;
}

void ApplyPitchRecord(const uint8_t* rec) {
  int first = static_cast<int16_t>((rec[2] << 8) | rec[3]);
  int second = static_cast<int16_t>((rec[4] << 8) | rec[5]);
  switch (rec[1]) {
    case 'D': g_prosody.downstep = first; break;
    case 'P': AdjustPitchRange(first, second); break;
    case 'h': SetPitchRange(kKeepPitchValue, kKeepPitchValue, kKeepPitchValue, first); break;
    case 'l': SetPitchRange(kKeepPitchValue, first, kKeepPitchValue, kKeepPitchValue); break;
    case 'f': SetPitchRange(first, 0, 3, 0); break;
    case 'v':
      if (first >= 0 && first <= 3)
        SetPitchRange(0, 0, 3, 0);
      break;
    default: break;
  }
}

void PrepareProsody() {
  ScanPhonemeList();
  AssignAccentLevels();
}

void ScanPhonemeList() {
  MarkRecords();
  uint8_t* b = Bytes();
  int n = ListLength();
  for (int i = 0; i < n; ++i) {
    if (b[i] == kCodeRecord) {
      i += 6;
      continue;
    }
    int c = b[i];
    if (!IsPhoneme(c))
      continue;
    int prevIndex = PrevPhoneme(i);
    int prev = CodeAt(prevIndex);
    int next = CodeAt(NextPhoneme(i));
    int bound = PrevBoundary(i);
    bool initial = prevIndex == kNone || (bound != kNone && bound >= prevIndex);
    bool hasPrev = prevIndex != kNone;
    switch (c) {
      case 4: if (hasPrev && prev != 10) b[i] = 5; break;
      case 6: if (hasPrev && prev != 11 && prev != 19) b[i] = 7; break;
      case 8: if (hasPrev && prev != 13 && next != 23) b[i] = 9; break;
      case 11:
        if (!initial && (next == 3 || next == 8 || next == 17 || next == 23))
          b[i] = 13;
        else if (next == 1 || next == 4 || next == 10)
          b[i] = 10;
        break;
      case 15:
      case 16:
        if (VoicesS(next))
          b[i] = 16;
        else if (next == 15 || next == 16)
          b[i] = 0;
        else
          b[i] = 15;
        break;
      case 24:
      case 28:
        if (Strength(i) <= 4 && (IsVowel(prev) || IsVowel(next)))
          b[i] = c == 24 ? 22 : 23;
        break;
      case 25: case 26: case 27: {
        if (Strength(i) > 4)
          break;
        int nextIndex = NextPhoneme(i);
        if (next == c && NextStress(nextIndex) <= 4) {
          b[i] = 0;
          b[i + 1] = 0;
        } else if (IsVowel(prev) || IsVowel(next)) {
          b[i + 1] = 36;
        }
        break;
      }
      default: break;
    }
  }
}

void AssignAccentLevels() {
  MarkRecords();
  ProsodyState& ps = g_prosody;
  uint8_t* b = Bytes();
  int last = LastBoundary();
  if (last == kNone)
    return;
  int finalSlot = last + 3 < kPhraseListSize ? last + 3 : last;
  bool downstep = false;
  auto defaultCode = [&] { return ps.range.level + 48; };
  if (ps.phraseOptions & 8) {
    if (b[4] == 0)
      b[4] = static_cast<uint8_t>(defaultCode());
    if (b[finalSlot] == 0)
      b[finalSlot] = static_cast<uint8_t>(defaultCode());
    return;
  }
  int T = 18;
  int C = 'L';
  bool emphasis = false;
  if (HasIntonationRecord()) {
    T = b[8] + 14;
    C = b[9] & 0x7F;
    emphasis = (b[9] & 0x80) != 0;
  }
  int lastPhoneme = PrevPhoneme(last);
  bool continues = CodeAt(lastPhoneme) != kCodeSilence;

  constexpr int kMaxSyllables = 100;
  int position[kMaxSyllables + 2] = {};
  int accent[kMaxSyllables + 2] = {};
  int syllables = 0;
  struct Break { int position; int value; };
  Break breaks[3];
  int breakCount = 0;
  int F = 0, N = 0, E = 0, focus = 0;
  bool early = false;
  bool unstressed = false;
  int flags = 0;
  int n = ListLength();
  for (int i = 12; i < last && i < n; ++i) {
    int c = b[i];
    if (c == kCodeRecord) {
      int first = static_cast<int16_t>((b[i + 2] << 8) | b[i + 3]);
      if (b[i + 1] == 'D' && first > 0)
        downstep = true;
      else if (b[i + 1] == 'b' && breakCount < 3)
        breaks[breakCount++] = {i, first};
      else if (b[i + 1] == '~')
        flags |= first == 29 ? 16 : first == 30 ? 32 : first == 31 ? 128 : 0;
      i += 6;
      int j = NextIndex(i, n);
      if (j != kNone && IsBoundary(b[j]) && j < last)
        i = j;
      continue;
    }
    if (c == kCodeReduced) {
      unstressed = true;
    } else if (IsBoundary(c)) {
      unstressed = false;
      if (c != kCodeBoundaryS)
        flags = 0;
    } else if (IsVowel(c) && syllables < kMaxSyllables) {
      int k = ++syllables;
      position[k] = i + 1;
      accent[k] = 0;
      int s = Strength(i);
      if (s == 5) {
        if (!unstressed && F == 0) {
          F = k;
          accent[k] = 3;
          early = true;
        } else if (unstressed) {
          E = k;
        }
      } else if (s >= 6) {
        if (unstressed) {
          E = k;
        } else {
          int a = (flags & 32) ? 1 : (flags & 128) ? 2 : 3;
          accent[k] = a;
          if (F == 0 || (early && N == 0 && (a == 1 || a == 2)))
            F = k;
          E = k;
          if (focus == 0)
            N = k;
          if (flags & 16)
            focus = k;
        }
      }
      i += 3;
    }
  }
  auto onlyDefaults = [&] {
    int fill = ps.carriedLevel != 0 ? ps.carriedLevel : defaultCode();
    if (b[4] == 0)
      b[4] = static_cast<uint8_t>(fill);
    if (b[finalSlot] == 0)
      b[finalSlot] = static_cast<uint8_t>(fill);
  };
  if (syllables == 0) {
    onlyDefaults();
    return;
  }
  if (focus != 0)
    N = focus;
  if (N == 0) {
    if (T == 19) {
      onlyDefaults();
      return;
    }
    N = E != 0 ? E : syllables;
    F = N;
    accent[N] = 3;
  }
  if (F == 0)
    F = N;
  if (F == N && !emphasis)
    C = 'L';
  int m = accent[F];
  auto applyBreak = [&](int from, int to) {
    int chosen = -1;
    for (int k = 0; k < breakCount; ++k)
      if (breaks[k].position > from && breaks[k].position < to)
        chosen = k;
    if (chosen >= 0)
      SetPitchRange(kKeepPitchValue, kKeepPitchValue, static_cast<int8_t>(breaks[chosen].value & 0xFF),
                    kKeepPitchValue);
  };
  auto slot = [&](int syl, int which) -> uint8_t& { return b[position[syl] + which - 1]; };
  applyBreak(-1, position[F]);
  int v = defaultCode();
  int accents = 0;
  for (int k = 1; k <= syllables; ++k)
    accents += accent[k] != 0;
  int G, P = 0;
  bool two = m == 1 || m == 2;
  if (F == 1) {
    G = two ? '/' : v;
    P = m == 2 ? '0' : 0;
  } else if (accents > 1 && m != 1) {
    G = P = '0';
  } else {
    G = (C == 'H' || (C == 'R' && two)) ? '5' : '0';
    if ((downstep && (m == 3 || m == 2) && C != 'L') || (C == 'H' && m == 1))
      P = '5';
    else if (C == 'L' && (m == 3 || m == 2))
      P = '0';
    else if (C == 'H' && m == 2)
      P = '5';
    else if (C == 'R' && m == 2)
      P = '0';
  }
  if (b[4] == 0) {
    if (ps.carriedLevel != 0) {
      b[4] = static_cast<uint8_t>(ps.carriedLevel);
      if (b[0] == kCodeBoundaryC && F != 1)
        slot(1, 3) = (accents == 1 && (C == 'H' || (C == 'R' && two))) ? '5' : '0';
    } else {
      b[4] = static_cast<uint8_t>(G);
    }
  }
  if (m == 2)
    slot(F, 2) = static_cast<uint8_t>(P);
  else if (F != 1)
    slot(F - 1, P < '5' ? 2 : 3) = static_cast<uint8_t>(P);
  int lastM = P, lastN2 = 0;
  bool stepped = false;
  int I = F;
  while (I < N) {
    int J = I + 1;
    while (J < N && accent[J] == 0)
      ++J;
    applyBreak(position[I], position[J]);
    v = defaultCode();
    int H = accent[I];
    int mj = accent[J];
    bool h23 = H == 2 || H == 3;
    int N2 = (C == 'L' && h23 && (mj == 2 || mj == 3)) ? v : 0;
    int M;
    if (mj == 2) {
      M = '0';
    } else if (J == N && (C == 'H' || J == I + 1) && h23) {
      M = '5';
    } else if (C == 'H' || H == 1 || mj != 3) {
      if ((downstep && H == 1 && mj == 3) || (C == 'H' && h23 && mj == 1) ||
          (downstep && C == 'H' && h23 && mj == 3))
        M = (J == N && !downstep && T != 15 && T != 16) ? '6' : '5';
      else
        M = 0;
    } else {
      M = v;
    }
    slot(I, H == 2 ? 3 : 2) = H == 1 ? '/' : '5';
    if (mj == 2) {
      slot(J, 2) = '0';
    } else if (J > I + 1) {
      slot(J - 1, (M >= '5' || C == 'R') ? 3 : 2) = static_cast<uint8_t>(M);
      if (J > I + 2)
        slot(I + 1, 2) = static_cast<uint8_t>(N2);
    } else if (J == N) {
      slot(I, 3) = static_cast<uint8_t>(M);
    }
    lastM = M;
    lastN2 = N2;
    stepped = true;
    I = J;
  }
  applyBreak(position[N], last);
  v = defaultCode();
  int mn = accent[N];
  int D, V, after = 0;
  bool silenceEnd = !continues;
  if (mn == 1) {
    D = '/';
    V = (T == 15 || T == 17) ? '5' : '/';
  } else {
    D = (downstep || T == 15 || T == 16) ? '5' : '6';
    switch (T) {
      case 15: V = '8'; break;
      case 16: V = '5'; break;
      case 17: V = '5'; after = '0'; break;
      case 18: V = silenceEnd ? '-' : '0'; break;
      case 19: V = '0'; break;
      case 20: V = v; break;
      case 22: V = '8'; after = v; break;
      case 23: V = v; after = v; break;
      case 21: V = lastM; after = stepped ? lastN2 : 0; break;
      default: V = v; break;
    }
  }
  slot(N, mn == 2 ? 3 : 2) = static_cast<uint8_t>(D);
  if (T >= 17 && T <= 19) {
    if (mn == 2 && N < syllables)
      slot(N + 1, 2) = '0';
    else if (mn == 3) {
      if (N < syllables)
        slot(N + 1, 2) = '0';
      else
        slot(N, 3) = '0';
    }
  } else if ((T == 22 || T == 23) && N < syllables) {
    slot(N + 1, 2) = static_cast<uint8_t>(after);
  }
  if (syllables > N + (mn == 2 ? 1 : 0))
    slot(syllables, 2) = static_cast<uint8_t>(after);
  if (b[finalSlot] == 0)
    b[finalSlot] = static_cast<uint8_t>(V);
  ps.carriedLevel = continues ? V : 0;
}

int VowelDurationScale(int index) {
  static const int kFactor[9] = {16, 3, 16, 16, 26, 29, 32, 40, 50};
  static const int kOffset[9] = {-50, -75, -50, -50, -30, -20, 0, 30, 60};
  int c = CodeAt(index);
  int a = c >= 29 ? 100 : 70;
  int s = Strength(index);
  int k = kFactor[s];
  int d = static_cast<int16_t>(a * k / 32);
  int next = CodeAt(NextPhoneme(index));
  if (EndsWord(index)) {
    d += 50;
  } else {
    if (IsVoicedConsonant(next) || IsVowel(next))
      d += 20;
    if (IsFricative(next))
      d += 25;
  }
  d += kOffset[s];
  int bound = NextBoundary(index);
  if (NextVowel(index) == kNone && bound != kNone && CodeAt(bound) == kCodeBoundaryC)
    d += 35;
  else if (PrevVowel(index) == kNone)
    d += 20;
  d -= k * 60 / 32;
  d += c == 24 ? -5 : c == 26 ? 5 : c == 28 ? -5 : c == 29 ? 5 : 0;
  return d < 10 ? 10 : d;
}

namespace {

struct GainRow { int8_t vowel[6]; int8_t other[6]; };

GainRow GainsOf(int d) {
  switch (d) {
    case 1: return {{41, 67, 67, 47, 67, 59}, {41, 60, 67, 47, 60, 59}};
    case 2: return {{41, 67, 67, 59, 67, 59}, {41, 60, 67, 59, 60, 59}};
    case 3: return {{41, 60, 65, 59, 60, 62}, {41, 60, 60, 59, 60, 52}};
    case 4: return {{45, 64, 60, 41, 60, 41}, {45, 64, 60, 41, 60, 41}};
    case 6: return {{45, 67, 50, 41, 59, 41}, {45, 62, 50, 41, 55, 41}};
    case 8: return {{45, 62, 46, 41, 54, 41}, {45, 54, 46, 41, 46, 41}};
    case 18: return {{0, 75, 71, 0, 71, 63}, {0, 75, 71, 0, 71, 62}};
    case 10: case 11: case 12: case 13: return {{62, 0, 0, 62, 0, 0}, {62, 0, 0, 62, 0, 0}};
    default: break;
  }
  static const int8_t kFlat[36] = {0, 0, 0, 0, 61, 0, 58, 0, 61, 0, 0, 0, 0, 50, 75, 70, 63, 0,
                                   71, 55, 67, 75, 75, 76, 78, 80, 79, 76, 76, 76, 76, 76, 76, 0, 0, 0};
  int8_t g = d >= 0 && d < 36 ? kFlat[d] : 0;
  return {{g, g, g, g, g, g}, {g, g, g, g, g, g}};
}

void AddPhonemePart(int c, int index, int part) {
  ProsodyState& ps = g_prosody;
  int d = CodeAt(index);
  int prevIndex = PrevPhoneme(index);
  int prev = CodeAt(prevIndex);
  int next = CodeAt(NextPhoneme(index));
  if (FrontState().options.stop != 0 && IsStop(d) && part == 2)
    c /= 4;
  int bound = PrevBoundary(index);
  if ((IsConsonant(prev) || IsConsonant(next)) && IsConsonant(d) && !(IsStop(d) && part >= 1)) {
    c = c * 9 / 16;
  } else if (d == 22 && bound != kNone && IsPhraseBoundary(CodeAt(bound)) &&
             (prevIndex == kNone || bound >= prevIndex)) {
    c /= 4;
  }
  if (IsVoicelessFricative(d) && prev >= 1 && prev <= 33 && next >= 1 && next <= 33 &&
      (IsVoicelessFricative(prev) || IsVoicelessFricative(next)))
    c = c * 11 / 16;
  int scale = (c + 1) / 2;
  if (scale > 255)
    scale = 255;
  GainRow row = GainsOf(d);
  const int8_t* half = IsVowel(next) ? row.vowel : row.other;
  int start = half[part];
  int end = half[part + 3];
  if (IsVowel(d)) {
    if ((!IsVowel(prev) || prevIndex == kNone) && part == 0) {
      start -= 5;
    } else {
      start = 127;
      if ((!IsVowel(next) || prevIndex == kNone) && part == 2)
        end -= 5;
      else if (part == 0 || part == 2)
        end = 127;
    }
  }
  ++ps.itemsSinceSegment;
  if (ps.itemCount >= kMaxDurationItems)
    return;
  ps.items[ps.itemCount++] = {static_cast<uint8_t>(d * 3 + part - 3), static_cast<uint8_t>(scale),
                              static_cast<int8_t>(start), static_cast<int8_t>(end), -1};
}

void AppendSegment(int a, int c) {
  ProsodyState& ps = g_prosody;
  if (ps.segmentCount >= kMaxSegments)
    return;
  ps.segments[ps.segmentCount++] = {static_cast<uint16_t>(ps.itemsSinceSegment), -1, -1,
                                    static_cast<uint16_t>(a * 35 + c)};
  ps.itemsSinceSegment = 0;
}

}  // namespace

void BuildSegmentsAndDurations() {
  MarkRecords();
  ProsodyState& ps = g_prosody;
  ps.segmentCount = 0;
  ps.itemCount = 0;
  ps.itemsSinceSegment = 0;
  uint8_t* b = Bytes();
  int last = LastBoundary();
  if (last == kNone)
    return;
  int p = ps.carriedPhoneme;
  for (int i = 0; i < last; ++i) {
    int c = b[i];
    if (c == kCodeRecord) {
      int letter = b[i + 1];
      bool prosodic = letter == 'f' || letter == 'l' || letter == 'b' || letter == 'h' ||
                      letter == 'P' || letter == 'D' || letter == 'I';
      if (!prosodic) {
        AdvanceFrameQueue();
        if (ps.segmentCount < kMaxSegments) {
          ps.segments[ps.segmentCount++] = {
              0, static_cast<int16_t>((b[i + 2] << 8) | b[i + 3]),
              static_cast<int16_t>((b[i + 4] << 8) | b[i + 5]), static_cast<uint16_t>(0xF000 + letter)};
        }
      }
      i += 6;
      continue;
    }
    if (!IsPhoneme(c))
      continue;
    if (c == 4 || c == 6 || c == 8) {
      AddPhonemePart(100, i, 0);
      AppendSegment(p, c);
      AddPhonemePart(100, i, 1);
    } else if (c == kCodeSilence) {
      AppendSegment(p, c);
      AddPhonemePart(100, i, 1);
    } else if ((c >= 10 && c <= 13) || c == 20 || c == 21) {
      AppendSegment(p, c);
      AddPhonemePart(100, i, 0);
    } else if (IsVowel(c)) {
      AddPhonemePart(100, i, 0);
      AppendSegment(p, c);
      AddPhonemePart(VowelDurationScale(i), i, 1);
      AddPhonemePart(100, i, 2);
    } else if (c == kCodePause) {
      AppendSegment(p, c);
    } else {
      AddPhonemePart(100, i, 0);
      AppendSegment(p, c);
      AddPhonemePart(100, i, 1);
      AddPhonemePart(100, i, 2);
    }
    p = c;
  }
  int next = NextPhoneme(last);
  if (CodeAt(last) == kCodeBoundaryC || next == kNone) {
    AppendSegment(p, kCodePause);
    ps.carriedPhoneme = kCodePause;
  } else {
    AppendSegment(p, CodeAt(next));
    ps.carriedPhoneme = p;
  }
}

namespace {

void AppendPitchTarget(int kind, int level, int steps, int offset) {
  ProsodyState& ps = g_prosody;
  AdvanceFrameQueue();
  if (ps.targetCount >= kMaxPitchTargets)
    return;
  ps.targets[ps.targetCount++] = {static_cast<uint8_t>(kind),
                                  static_cast<uint8_t>(10400 / LevelPitch(level)),
                                  static_cast<uint16_t>(steps), static_cast<uint16_t>(offset)};
}

void ApplyRecordsBetween(int from, int to) {
  const uint8_t* b = Bytes();
  for (int i = from + 1; i < to; ++i) {
    if (b[i] == kCodeRecord) {
      ApplyPitchRecord(b + i);
      i += 6;
    }
  }
}

int PhonemesBetween(int from, int to) {
  int count = 0;
  for (int i = from + 1; i < to; ++i) {
    if (g_inRecord[i])
      continue;
    if (IsPhoneme(Bytes()[i]))
      ++count;
  }
  return count;
}

}  // namespace

void BuildPitchTargets() {
  MarkRecords();
  ProsodyState& ps = g_prosody;
  ps.downstep = 0;
  ps.targetCount = 0;
  uint8_t* b = Bytes();
  int terminal = HasIntonationRecord() ? b[10] : 3;
  switch (terminal) {
    case 1: AdjustPitchRange(5, 0); break;
    case 3: AdjustPitchRange(-5, 0); break;
    case 4: AdjustPitchRange(-5, 13); break;
    case 5: AdjustPitchRange(5, 13); break;
    case 6: AdjustPitchRange(0, -13); break;
    case 7: AdjustPitchRange(0, 13); break;
    default: AdjustPitchRange(0, 0); break;
  }
  int last = LastBoundary();
  if (last == kNone)
    return;
  struct Entry { int position, level, kind; };
  constexpr int kMaxEntries = 160;
  Entry entries[kMaxEntries + 1];
  int count = 0;
  for (int i = 0; i < last && count < kMaxEntries; ++i) {
    if (g_inRecord[i] || !IsLevel(b[i]))
      continue;
    int bound = PrevBoundary(i);
    int vowel = PrevVowel(i);
    int pos = bound > vowel ? bound : vowel;
    if (pos == kNone)
      pos = 0;
    int kind = (pos == vowel && vowel != kNone && i == vowel + 3) ? 2 : 1;
    entries[count++] = {pos, b[i] - 48, kind};
  }
  int finalLevel = last + 3 < kPhraseListSize && b[last + 3] != 0 ? b[last + 3] - 48 : 4;
  entries[count++] = {last, finalLevel, 1};
  if (count >= 2)
    ApplyRecordsBetween(entries[0].position, entries[1].position);
  int carried = 0;
  bool armed = false;
  for (int h = 0; h + 1 < count; ++h) {
    const Entry& e = entries[h];
    const Entry& f = entries[h + 1];
    bool nextAtBoundary = IsBoundary(CodeAt(f.position));
    bool nextAtVowel = IsVowel(CodeAt(f.position));
    int t;
    if (f.position - e.position > 1)
      t = PhonemesBetween(e.position, f.position) + (nextAtBoundary ? 0 : 1);
    else
      t = f.position - e.position;
    t += carried;
    carried = 0;
    int offset;
    if (nextAtBoundary) {
      offset = 85;
      if (IsVowel(CodeAt(e.position))) {
        int lastVowel = PrevVowel(f.position);
        int tail = lastVowel == kNone ? 0 : PhonemesBetween(lastVowel, f.position);
        if (tail > t)
          tail = t;
        t -= tail;
        carried = tail;
      }
    } else if (nextAtVowel) {
      if (t > 0) {
        offset = f.kind == 2 ? 80 : 5;
      } else {
        int nv = NextVowel(e.position);
        bool boundaryFirst = h + 2 < count && IsBoundary(CodeAt(entries[h + 2].position)) &&
                             (nv == kNone || entries[h + 2].position < nv);
        offset = boundaryFirst ? 45 : 80;
      }
    } else {
      return;
    }
    if (ps.downstep != 0 && e.level > 4) {
      if (!armed) {
        armed = true;
      } else if (e.kind == 1 ||
                 (e.kind == 2 && h > 0 && entries[h - 1].level < 1 && IsVowel(CodeAt(e.position)))) {
        DownstepPitchRange();
      }
    }
    AppendPitchTarget(2, e.level, t, offset);
    if (h >= 1)
      ApplyRecordsBetween(e.position, f.position);
  }
  if (carried != 0)
    AppendPitchTarget(2, finalLevel, carried, 85);
  AppendPitchTarget(1, finalLevel, 0, 0);
}

}  // namespace speech
