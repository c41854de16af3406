#include "speech/WordPhonemes.h"

#include "speech/InputReader.h"
#include "speech/Normaliser.h"
#include "speech/SpeechTables.h"

#include <cstring>

namespace speech {

namespace {

constexpr int kRuleBufferSize = kMaxWordLetters + 5;
constexpr int kGrave = '`';
constexpr int kNoRule = 576;

bool RuleLetter(int c) { return IsLetterChar(c) || c == kGrave; }

bool LetterRule(int c, unsigned char bits) {
  return c >= 0 && c < 256 && IsLetterChar(c) && (kLetterRuleClass[c] & bits) != 0;
}

// The letters before an h that count with it as one coronal (ch, sh, th).
bool LeadsH(int c) { return c == 'c' || c == 's' || c == 't'; }

struct RuleWord {
  uint8_t text[kRuleBufferSize];
  int length;  // characters before the closing 0
};

int CharAt(const RuleWord& w, int p) { return p < 0 || p >= w.length ? -1 : w.text[p]; }

// One pattern character against the word at p; moves p in direction d.
bool MatchSymbol(const RuleWord& w, int symbol, int* p, int d, bool left) {
  int c = CharAt(w, *p);
  if (c == kGrave && symbol != kGrave) {
    if (IsLetterChar(symbol) && CharAt(w, *p + d) == symbol) {
      *p += 2 * d;
      return true;
    }
    if (!IsLetterChar(symbol) && symbol != ' ') {
      *p += d;
      c = CharAt(w, *p);
    }
  }
  if (c < 0)
    return false;
  switch (symbol) {
    case ' ':
      if (RuleLetter(c))
        return false;
      break;
    case '#':
      if (!LetterRule(c, 0x01))
        return false;
      break;
    case '+':
      if (c != 'e' && c != 'i' && c != 'y')
        return false;
      break;
    case '^':
      if (!LetterRule(c, 0x04))
        return false;
      break;
    case '.':
      if (!LetterRule(c, 0x02))
        return false;
      break;
    case ':':
      while (LetterRule(CharAt(w, *p), 0x04))
        *p += d;
      return true;
    case '&':
      if (!LetterRule(c, 0x04) || CharAt(w, *p + d) != c)
        return false;
      *p += 2 * d;
      return true;
    case '@':
      if (!left)
        return false;
      if (c == 'h' && LeadsH(CharAt(w, *p + d))) {
        *p += 2 * d;
        return true;
      }
      if (!LetterRule(c, 0x10))
        return false;
      break;
    default:
      if (!(IsLetterChar(symbol) || symbol == kGrave) || c != symbol)
        return false;
      break;
  }
  *p += d;
  return true;
}


// Matches a rule at position i with a key of keyLength letters; answers
// the position after the match or -1.
int MatchRuleContext(const RuleWord& w, const char* pattern, int i, int keyLength) {
  const char* t = std::strchr(pattern, 'T');
  const char* close = std::strchr(pattern, ')');
  if (t == nullptr || close == nullptr)
    return -1;
  int p = i + keyLength;
  for (const char* s = t + 1; s < close; ++s)
    if (!MatchSymbol(w, static_cast<unsigned char>(*s), &p, 1, false))
      return -1;
  int end = p;
  for (const char* s = close + 1; *s != 0; ++s)
    if (!MatchSymbol(w, static_cast<unsigned char>(*s), &p, 1, false))
      return -1;
  p = i - 1;
  for (const char* s = t; s > pattern;) {
    --s;
    if (!MatchSymbol(w, static_cast<unsigned char>(*s), &p, -1, true))
      return -1;
  }
  return end;
}

int FindRuleKey(int key) {
  int lo = 0, hi = kLetterRuleKeyCount;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (kLetterRuleKeys[mid].key < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < kLetterRuleKeyCount && kLetterRuleKeys[lo].key == key ? kLetterRuleKeys[lo].firstRule
                                                                   : -1;
}

int ApplyLetterToSoundRules(const RuleWord& w, int i, uint8_t* unit) {
  int best = kNoRule;
  int bestRule = -1;
  int bestEnd = i + 1;
  for (int length = 2; length >= 1; --length) {
    if (length == 2 && !RuleLetter(CharAt(w, i + 1)))
      continue;
    int key = w.text[i] + (length == 2 ? 256 * w.text[i + 1] : 0);
    for (int r = FindRuleKey(key); r >= 0 && kLetterRules[r].priority < best; r = kLetterRules[r].next) {
      int end = MatchRuleContext(w, kLetterRules[r].pattern, i, length);
      if (end >= 0) {
        best = kLetterRules[r].priority;
        bestRule = r;
        bestEnd = end;
        break;
      }
    }
  }
  if (bestRule < 0) {
    if (IsLetterChar(w.text[i]))
      ++FrontState().lettersWithoutRule;
    return i + 1;
  }
  for (const unsigned char* c = kPhonemePool + kLetterRules[bestRule].output; *c != 0; ++c)
    WritePhonemeSlot(*c, unit);
  return bestEnd;
}

void RunLetterToSoundRules(const RuleWord& w, uint8_t* unit) {
  int i = 1;
  while (i < w.length && w.text[i] != '_' && w.text[i] != 0) {
    if (w.text[i] == kGrave)
      ++i;
    else
      i = ApplyLetterToSoundRules(w, i, unit);
  }
}

}  // namespace

void StartPhonemeUnit(uint8_t* unit) {
  SpeechFrontState& st = FrontState();
  unit[0] = 0;
  unit[1] = 0;
  st.slotsFull = false;
  st.markBase = -1;
  st.markOpen = 0;
}

void WritePhonemeSlot(int code, uint8_t* unit) {
  SpeechFrontState& st = FrontState();
  if (st.slotsFull)
    return;
  int count = unit[0];
  if (count > kMaxSlots - 1) {
    st.slotsFull = true;
    ++st.unitsCut;
    return;
  }
  uint8_t* slots = unit + 2;
  if (IsVowelCode(code) || code == kCodeWordBoundary || code == kCodeBoundaryD) {
    slots[count] = static_cast<uint8_t>(code);
    slots[count + 1] = slots[count + 2] = slots[count + 3] = 0;
    st.markBase = count + 1;
    st.markOpen = 7;
    unit[0] = static_cast<uint8_t>(count + 4);
  } else if (IsStressCode(code) || (code >= 105 && code <= 110)) {
    if (st.markBase >= 0 && (st.markOpen & 1)) {
      slots[st.markBase] = static_cast<uint8_t>(code);
      st.markOpen &= ~1;
    }
  } else if (IsLevelCode(code)) {
    if (st.markBase >= 0 && (st.markOpen & 2)) {
      slots[st.markBase + 1] = static_cast<uint8_t>(code);
      st.markOpen &= ~3;
    } else if (st.markBase >= 0 && (st.markOpen & 4)) {
      slots[st.markBase + 2] = static_cast<uint8_t>(code);
      st.markOpen &= ~4;
    }
  } else {
    slots[count] = static_cast<uint8_t>(code);
    unit[0] = static_cast<uint8_t>(count + 1);
    st.markBase = -1;
    st.markOpen = 0;
  }
}

int LookupLexiconWord(const uint8_t* letters, int count) {
  int lo = 0, hi = kLexiconEntryCount;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    const unsigned char* word = reinterpret_cast<const unsigned char*>(kLexiconEntries[mid].word);
    int cmp = 0;
    int i = 0;
    for (; i < count && word[i] != 0; ++i) {
      if (word[i] != letters[i]) {
        cmp = word[i] < letters[i] ? -1 : 1;
        break;
      }
    }
    if (cmp == 0)
      cmp = word[i] != 0 ? 1 : (i < count ? -1 : 0);
    if (cmp == 0)
      return mid;
    if (cmp < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return -1;
}

void ApplyLexiconItems(int entry, uint8_t* unit) {
  uint8_t* slots = unit + 2;
  int segments[kMaxSlots];
  int count = 0;
  for (int s = 0; s < unit[0]; ++s) {
    int code = slots[s];
    if (IsVowelCode(code)) {
      segments[count++] = s;
      s += 3;
    } else if (code == kCodeWordBoundary || code == kCodeBoundaryD) {
      s += 3;
    } else if (IsConsonantCode(code)) {
      segments[count++] = s;
    }
  }
  int cursor = count;
  const LexiconEntry& e = kLexiconEntries[entry];
  for (int k = 0; k < e.itemCount; ++k) {
    const LexiconItem& item = kLexiconItems[e.firstItem + k];
    int p = item.first, q = item.second;
    switch (item.letter) {
      case 'C':
      case 'V': {
        bool vowel = item.letter == 'V';
        int found = -1;
        int seen = 0;
        for (int s = cursor - 1; s >= 0; --s) {
          int code = slots[segments[s]];
          bool kind = vowel ? IsVowelCode(code) : IsConsonantCode(code);
          if (kind && seen++ == p) {
            found = s;
            break;
          }
        }
        if (found < 0) {
          if (count == 0)
            break;
          found = 0;
          int code = slots[segments[0]];
          if (!(vowel ? IsVowelCode(code) : IsConsonantCode(code)))
            break;
        }
        cursor = found;
        int at = segments[found];
        int code = slots[at];
        int replacement = q < kSubstitutionRowLength[code] ? kSubstitutionRows[code][q] : 0;
        if (replacement == 255 || replacement == 0) {
          slots[at] = 0;
          if (vowel)
            slots[at + 1] = slots[at + 2] = slots[at + 3] = 0;
        } else {
          slots[at] = static_cast<uint8_t>(replacement);
        }
        break;
      }
      case 'S': {
        int seen = 0;
        if (p > 0) {
          int s = cursor - 1;
          for (; s >= 0; --s)
            if (IsVowelCode(slots[segments[s]]) && ++seen == p)
              break;
          cursor = s < 0 ? 0 : s;
        }
        if (cursor < count && IsVowelCode(slots[segments[cursor]])) {
          int mark = q == 0 ? 41 : q == 1 ? 40 : q == 2 ? 38 : q;
          slots[segments[cursor] + 1] = static_cast<uint8_t>(mark);
        }
        break;
      }
      case 'P': {
        cursor = cursor - p < 0 ? 0 : cursor - p;
        int width = IsVowelCode(q) ? 4 : 1;
        if (unit[0] + width > kMaxSlots)
          break;
        int at = cursor < count ? segments[cursor] : unit[0];
        std::memmove(slots + at + width, slots + at, static_cast<size_t>(unit[0] - at));
        slots[at] = static_cast<uint8_t>(q);
        for (int m = 1; m < width; ++m)
          slots[at + m] = 0;
        unit[0] = static_cast<uint8_t>(unit[0] + width);
        for (int s = count; s > cursor; --s)
          segments[s] = segments[s - 1] + width;
        segments[cursor] = at;
        ++count;
        break;
      }
      case 'T':
        unit[0] = 0;
        count = 0;
        cursor = 0;
        break;
      case 'F': unit[1] = static_cast<uint8_t>(p); break;
      case 'X': WritePhonemeSlot(p, unit); break;
      default: return;
    }
  }
}

void ConvertWordToPhonemes(uint8_t* unit) {
  RuleWord w;
  int n = 0;
  w.text[0] = '_';
  while (n < kMaxWordLetters && unit[1 + n] != 0) {
    int c = unit[1 + n];
    w.text[1 + n] = static_cast<uint8_t>(c == '\'' ? kGrave : c);
    ++n;
  }
  w.text[n + 1] = '_';
  w.text[n + 2] = '_';
  w.text[n + 3] = 0;
  w.length = n + 3;
  std::memset(unit, 0, static_cast<size_t>(kMaxWordLetters + 2));
  StartPhonemeUnit(unit);
  int entry = n >= 2 && n <= 28 ? LookupLexiconWord(w.text + 1, n) : -1;
  if (entry >= 0) {
    const LexiconEntry& e = kLexiconEntries[entry];
    if (e.itemCount == 0 || kLexiconItems[e.firstItem].letter != 'T')
      RunLetterToSoundRules(w, unit);
    ApplyLexiconItems(entry, unit);
  } else {
    RunLetterToSoundRules(w, unit);
  }
}

bool ReadPhoneticSymbol(int) {
  SpeechFrontState& st = FrontState();
  UnreadInputChars(st.window.cursor);
  int c = ReadInputChar();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
    c = ReadInputChar();
  if (c == kCommandMark || c < 0) {
    UnreadInputChars(1);
    return true;
  }
  char name[8];
  int length = 0;
  bool tooLong = false;
  while (c >= 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != kCommandMark) {
    if (length < 7)
      name[length++] = static_cast<char>(c);
    else
      tooLong = true;
    c = ReadInputChar();
  }
  UnreadInputChars(1);
  int code = tooLong || length > 4 ? 0 : LookupSpeechSymbol(name, length);
  if (code > 0)
    EmitOutputByte(code);
  return true;
}

}  // namespace speech
