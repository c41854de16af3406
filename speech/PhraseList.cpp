#include "speech/PhraseList.h"

#include "speech/SpeechTables.h"

namespace speech {

namespace {

PhraseListState g_list;

// Vowels 24-33 of which 29-33 are diphthongs.
bool IsVowel(int code) { return code >= 24 && code <= 33; }
bool IsDiphthong(int code) { return code >= 29 && code <= 33; }
bool IsConsonant(int code) { return code >= 1 && code <= 23; }
bool IsVowelMark(int code) { return code >= 105 && code <= 110; }
bool IsStressMark(int code) { return code >= 36 && code <= 43; }

void Append(int b) {
  // The list never grows past its end; callers check the room first.
  if (g_list.cursor + 1 >= kPhraseListSize)
    return;
  g_list.bytes[++g_list.cursor] = static_cast<uint8_t>(b);
}

void SetPhraseType(int type) {
  if (HasIntonationRecord())
    g_list.bytes[8] = static_cast<uint8_t>(type);
}

void AppendSilences(int n) {
  for (int i = 0; i < n; ++i)
    Append(kCodeSilence);
}

void CloseWithMark(int mark, int source) {
  uint8_t record[6] = {static_cast<uint8_t>(mark), 0, 0, static_cast<uint8_t>(source), 0, 0};
  ScanMarkUnit(record);
}

int ForceBoundary() {
  uint8_t bar[1] = {'|'};
  ScanPunctuation(bar);
  return 0;
}

}  // namespace

PhraseListState& PhraseList() { return g_list; }

int PhraseRoom() { return kPhraseListSize - (g_list.cursor + 1); }

bool HasIntonationRecord() {
  return g_list.cursor >= 11 && g_list.bytes[5] == kCodeRecord && g_list.bytes[6] == 'I' &&
         g_list.bytes[11] == kCodeRecord;
}

void ResetPhraseList() {
  g_list = PhraseListState{};
  g_list.cursor = -1;
  g_list.end = -1;
  g_list.length = -1;
  g_list.boundary = -1;
  g_list.pending[0] = kCodeBoundaryC;
  g_list.strength = 2;
  g_list.terminal = 4;
}

void StartPhraseList() {
  for (uint8_t& b : g_list.bytes)
    b = 0;
  g_list.cursor = -1;
  g_list.end = -1;
  g_list.length = -1;
  AppendBoundaryRecord(g_list.pending);
  const uint8_t intonation[6] = {'I', 2, 0, 2, 0, 0};
  ScanCommandUnit(intonation);
  g_list.stressFlags = 0;
  if (HasIntonationRecord())
    g_list.bytes[9] = 'R';
}

void AppendBoundaryRecord(const uint8_t* r) {
  Append(r[0]);
  g_list.boundary = g_list.cursor;
  if (r[0] != kCodeBoundaryW) {
    Append(r[4]);
    Append(r[5]);
    Append(r[1]);
    Append(r[2]);
  }
}

int PitchDigitToLevel(int digit) {
  if (digit >= '0' && digit <= '9')
    digit -= '0';
  return digit < 0 ? 0 : digit > 9 ? 9 : digit;
}

int ScanCommandUnit(const uint8_t* u) {
  int first = static_cast<int16_t>((u[2] << 8) | u[3]);
  int second = static_cast<int16_t>((u[4] << 8) | u[5]);
  if (u[0] == '~') {
    struct Closing { int code, strength, type, silences, mark; };
    static const Closing kClosing[] = {
        {10, 2, 4, 1, kCodeBoundaryC}, {11, 1, 3, 0, kCodeBoundaryP}, {12, 2, 1, 7, kCodeBoundaryC},
        {13, 3, 5, 1, kCodeBoundaryP}, {14, 1, 3, 1, kCodeBoundaryC}};
    for (const Closing& c : kClosing) {
      if (c.code == first) {
        g_list.strength = static_cast<uint8_t>(c.strength);
        SetPhraseType(c.type);
        AppendSilences(c.silences);
        CloseWithMark(c.mark, '~');
        return 1;
      }
    }
    if (first >= 15 && first <= 23) {
      static const int kSilences[10] = {0, 0, 1, 3, 7, 7, 7, 7, 7, 7};
      int digit = PitchDigitToLevel(second);
      g_list.strength = 0;
      SetPhraseType(first - 14);
      AppendSilences(kSilences[digit]);
      CloseWithMark(digit == 0 ? kCodeBoundaryP : kCodeBoundaryC, '~');
      return 1;
    }
    switch (first) {
      case 24: case 25: return 1;
      case 27:
        g_list.stressFlags = (g_list.stressFlags & 2) ? static_cast<uint8_t>(g_list.stressFlags | 4) : 2;
        return 1;
      case 28:
        g_list.stressFlags = (g_list.stressFlags & 1) ? static_cast<uint8_t>(g_list.stressFlags | 4) : 1;
        return 1;
      case 29: g_list.stressFlags = 0x12; break;
      case 30: g_list.stressFlags = 0x22; break;
      case 31: g_list.stressFlags = 0x82; break;
      case 32:
        if (HasIntonationRecord())
          g_list.bytes[9] = static_cast<uint8_t>(second + 128);
        break;
      default: break;
    }
  }
  if (g_list.boundary < 0) {
    Append(kCodeBoundaryW);
    g_list.boundary = g_list.cursor;
  }
  if (PhraseRoom() < 43)
    return ForceBoundary();
  Append(kCodeRecord);
  Append(u[0]);
  Append((first >> 8) & 0xFF);
  Append(first & 0xFF);
  Append((second >> 8) & 0xFF);
  Append(second & 0xFF);
  Append(kCodeRecord);
  return 1;
}

int ScanWordUnit(uint8_t* u) {
  int count = u[0];
  if (g_list.boundary < 0) {
    Append(kCodeBoundaryW);
    g_list.boundary = g_list.cursor;
  }
  if (PhraseRoom() < count + 37)
    return ForceBoundary();
  uint8_t* slots = u + 2;
  SplitCompoundStress(slots, slots + count);
  uint8_t flags = g_list.stressFlags;
  if (flags & 2) {
    if (flags & 4)
      Append(kCodeSuper);
  } else if (flags & 1) {
    Append(kCodeReduced);
  }
  for (int i = 0; i < count; ++i) {
    if ((flags & 2) && slots[i] == kCodeReduced)
      continue;
    Append(slots[i]);
  }
  g_list.stressFlags = 0;
  g_list.boundary = -1;
  return 1;
}

void SplitCompoundStress(uint8_t* first, uint8_t* end) {
  bool compound = false;
  for (uint8_t* p = first; p < end; ++p)
    compound = compound || *p == kCodeBoundaryS;
  if (!compound) {
    AssignWordStress(first, end);
    return;
  }
  if (first < end && *first == kCodeReduced) {
    uint8_t* split = first + 1;
    while (split < end && *split != kCodeBoundaryS && *split != kCodeBoundaryW)
      ++split;
    AssignWordStress(first, split);
    *first = 0;
    AssignWordStress(split, end);
    return;
  }
  for (uint8_t* p = first + 1; p < end; ++p) {
    if (*p != kCodeReduced)
      continue;
    uint8_t* q = p - 1;
    while (q > first && *q == 0)
      --q;
    if (*q == kCodeBoundaryS || *q == kCodeBoundaryW) {
      AssignWordStress(first, p);
      AssignWordStress(p, end);
      *p = 0;
      return;
    }
  }
  AssignWordStress(first, end);
}

void AssignWordStress(uint8_t* first, uint8_t* end) {
  constexpr int kMaxVowels = 25;
  uint8_t flags = g_list.stressFlags;
  if (flags > 7)
    flags = 2;
  uint8_t* marks[kMaxVowels];
  bool heavy[kMaxVowels] = {};
  int vowels = 0;
  bool stressed = false;
  bool carriesMarks = false;
  bool boundaryAfterVowel = false;
  auto reduced = [&] { return (flags & 1) != 0; };
  auto weigh = [&](const uint8_t* at) {
    const uint8_t* q = at - 1;
    while (q >= first && *q == 0)
      --q;
    if (vowels == 0 || q < first || !IsConsonant(*q))
      return;
    heavy[vowels - 1] = *q != 11 && *q != 15;
  };
  for (uint8_t* p = first; p < end; ++p) {
    int code = *p;
    if (code == kCodeReduced) {
      if (!(flags & 2))
        flags |= 1;
    } else if (code == kCodeSuper) {
      if (!(flags & 1))
        flags |= 6;
    } else if (IsVowel(code)) {
      boundaryAfterVowel = false;
      if (vowels >= kMaxVowels || p + 1 >= end)
        continue;
      uint8_t* mark = p + 1;
      marks[vowels] = mark;
      heavy[vowels] = IsDiphthong(code);
      ++vowels;
      int m = *mark;
      if (IsVowelMark(m)) {
        carriesMarks = true;
      } else if (m == 41) {
        stressed = true;
        if (reduced())
          *mark = 38;
      } else if (m == 40) {
        if (reduced())
          *mark = 36;
      } else if (m == 42 || m == 43) {
        stressed = true;
      }
      p += 3;
      if (p >= end)
        break;
    } else if (code == kCodeBoundaryD || code == kCodeBoundaryW) {
      weigh(p);
      if (code == kCodeBoundaryD) {
        *p = 0;
        boundaryAfterVowel = vowels > 0;
      }
    }
  }
  if (!boundaryAfterVowel)
    weigh(end);
  if (vowels == 0)
    return;
  bool emphasis = (flags & 4) != 0;
  uint8_t stressMark = reduced() ? (emphasis ? 37 : 38) : (emphasis ? 42 : 41);
  if (!stressed) {
    if (vowels == 1) {
      if (!IsStressMark(*marks[0])) {
        *marks[0] = stressMark;
        stressed = true;
      }
    } else {
      int low = 0;
      int high = vowels - 1;
      if (*marks[low] == 105)
        ++low;
      if (high > low && *marks[high] == 105)
        --high;
      int defaultVowel = -1;
      if (carriesMarks) {
        int counter = 4;
        for (int v = high; v >= low; --v) {
          uint8_t& m = *marks[v];
          switch (m) {
            case 106: m = stressMark; stressed = true; counter = 4; break;
            case 107: counter = 1; break;
            case 105: if (counter == 2) counter = 1; break;
            case 108: counter = 0; break;
            case 109: counter = 0; defaultVowel = v; break;
            case 110: counter = 0; defaultVowel = v; m = 38; break;
            default:
              if (counter == 2 && !IsStressMark(m)) {
                m = reduced() ? 36 : (emphasis ? 42 : 41);
                stressed = true;
              }
              break;
          }
          ++counter;
        }
      }
      if (!stressed) {
        int v = defaultVowel >= 0 ? defaultVowel : (heavy[high] || high == low ? high : high - 1);
        while (v < vowels && IsStressMark(*marks[v]))
          ++v;
        if (v < vowels)
          *marks[v] = stressMark;
      }
    }
  }
  for (int v = 0; v < vowels; ++v) {
    if (*marks[v] == 0 || IsVowelMark(*marks[v]))
      *marks[v] = reduced() ? 36 : 37;
  }
}

int ScanPunctuation(const uint8_t* u) {
  struct Row { char c; int strength, type, silences, mark; };
  static const Row kRows[] = {
      {'*', 3, 5, 0, kCodeBoundaryP}, {',', 1, 1, 3, kCodeBoundaryC}, {'.', 2, 4, 7, kCodeBoundaryC},
      {'?', 2, 1, 7, kCodeBoundaryC}, {'@', 2, 3, 7, kCodeBoundaryC}, {']', 1, 3, 1, kCodeBoundaryC},
      {'{', 5, 4, 7, kCodeBoundaryC}, {'|', 3, 5, 1, kCodeBoundaryP}, {'}', 2, 4, 1, kCodeBoundaryC}};
  for (const Row& row : kRows) {
    if (row.c != static_cast<char>(u[0]))
      continue;
    g_list.strength = static_cast<uint8_t>(row.strength);
    SetPhraseType(row.type);
    if (row.c == '{' && HasIntonationRecord())
      g_list.bytes[9] = 'H';
    AppendSilences(row.silences);
    CloseWithMark(row.mark, row.c);
    return 1;
  }
  return 1;
}

int ScanMarkUnit(const uint8_t* in) {
  uint8_t r[6] = {in[0], in[1], in[2], in[3], in[4], in[5]};
  int mark = r[0];
  bool phraseMark = mark == kCodeBoundaryP || mark == kCodeBoundaryC;
  if (g_list.boundary == 0 && r[3] == 0) {
    if (!phraseMark)
      return 1;
    g_list.cursor = -1;
    if (r[2] == 0 && r[1] != 0) {
      r[2] = r[1];
      r[1] = 0;
    }
  }
  if (r[3] == 0) {
    if (mark == kCodeBoundaryC)
      g_list.strength = 2;
    else if (mark == kCodeBoundaryP)
      g_list.strength = 1;
  }
  if (mark < 60 || mark > 65)
    return 1;
  AppendBoundaryRecord(r);
  if (!phraseMark || g_list.boundary == 0)
    return 1;
  int s = g_list.strength;
  int t = g_list.terminal;
  if (s == 0) {
    t = 3;
  } else if (s != 3) {
    if (t == 6)
      t = s == 1 ? 5 : 7;
    else if (s == 5)
      t = 6;
    else if (t == 1 || t == 2 || t == 5)
      t = s == 2 ? 3 : 2;
    else if (s == 2)
      t = 4;
    else
      t = 1;
  }
  g_list.terminal = static_cast<uint8_t>(t);
  if (HasIntonationRecord())
    g_list.bytes[10] = static_cast<uint8_t>(t);
  int level1 = g_list.bytes[g_list.cursor - 1];
  int level2 = g_list.bytes[g_list.cursor];
  g_list.bytes[g_list.cursor] = 0;
  Append(kCodePartEnd);
  g_list.end = g_list.cursor + 1;
  g_list.length = g_list.cursor + 1;
  g_list.pending[0] = static_cast<uint8_t>(mark);
  g_list.pending[1] = 0;
  g_list.pending[2] = static_cast<uint8_t>(level2 != 0 ? level2 : level1);
  g_list.pending[3] = r[3];
  g_list.pending[4] = 0;
  g_list.pending[5] = 0;
  return 1;
}

}  // namespace speech
