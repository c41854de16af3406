#include "speech/SynthesisRun.h"

#include "speech/FrameGenerator.h"
#include "speech/LpcSynthesizer.h"
#include "speech/Normaliser.h"
#include "speech/PhraseList.h"
#include "speech/Prosody.h"
#include "speech/SpeechErrors.h"
#include "speech/SpeechFront.h"
#include "speech/WordPhonemes.h"

namespace speech {

namespace {

SynthesisRunState g_run;
void (*g_traceHook)() = nullptr;
void (*g_frameObserver)(const uint8_t*) = nullptr;

bool IsLetterByte(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

void PushBytes(const uint8_t* from, int n) {
  for (int i = 0; i < n; ++i) {
    g_run.bytes[g_run.byteWrite] = from[i];
    g_run.byteWrite = (g_run.byteWrite + 1) % kByteRingSize;
    if (g_run.byteCount < kByteRingSize)
      ++g_run.byteCount;
  }
}

UnitRingEntry& NewEntry() {
  UnitRingEntry& e = g_run.units[g_run.unitWrite];
  e = UnitRingEntry{};
  g_run.unitWrite = (g_run.unitWrite + 1) % kUnitRingSize;
  ++g_run.unitCount;
  return e;
}

void ClearQuestion() {
  g_run.question = false;
  g_run.questionUnits = 0;
}

void AdvanceFrameRing() {
  if (g_run.frameCount > 0) {
    g_run.frameRead = (g_run.frameRead + 1) % kFrameRingFrames;
    --g_run.frameCount;
  }
}

// Takes a unit from the ring into the unit buffer: its kind, or 0 when the
// ring is empty.
int TakeUnit() {
  if (g_run.unitCount == 0)
    return 0;
  UnitRingEntry& e = g_run.units[g_run.unitRead];
  if (e.pendingMark != 0 && e.pendingMark != 1) {
    g_run.unit[0] = e.pendingMark;
    e.pendingMark = 0;
    return kUnitPunctuation;
  }
  if (e.pendingMark == 1)
    e.pendingMark = 0;
  for (int i = 0; i < e.byteCount && g_run.byteCount > 0; ++i) {
    g_run.unit[i] = g_run.bytes[g_run.byteRead];
    g_run.byteRead = (g_run.byteRead + 1) % kByteRingSize;
    --g_run.byteCount;
  }
  g_run.unitRead = (g_run.unitRead + 1) % kUnitRingSize;
  --g_run.unitCount;
  return e.kind;
}

void EndPhrase() {
  PrepareProsody();
  if ((FrontState().options.output & 1) == 0)
    GenerateFrames();
  AdvanceFrameQueue();
  DrainFrameQueue();
  if (g_traceHook != nullptr)
    g_traceHook();
  StartPhraseList();
}

}  // namespace

SynthesisRunState& SynthesisRun() { return g_run; }

void SetPhraseTraceHook(void (*hook)()) { g_traceHook = hook; }
void SetFrameObserver(void (*observer)(const uint8_t*)) { g_frameObserver = observer; }

int FlushSampleBuffer(SampleOutput* output, uint32_t) {
  output->count = 0;
  return 0;
}

void ResetSpeechState() {
  SampleOutput keep = g_run.output;
  g_run = SynthesisRunState{};
  g_run.output = keep;
  g_run.keepThreshold = 32;
  ResetPhraseList();
  ResetProsody();
  ResetFrameGenerator();
}

void PrepareSpeechText(uint8_t* text) {
  uint8_t work[256];
  int n = 0;
  for (int i = 0; text[i] != 0 && n < 255; ++i) {
    uint8_t c = text[i];
    if (c == '.' && text[i + 1] == '.' && text[i + 2] == '.') {
      work[n++] = '.';
      i += 2;
      continue;
    }
    if (c == 'e' && text[i + 1] == 'a' && text[i + 2] == 's' && !IsLetterByte(text[i + 3])) {
      work[n++] = 'e';
      if (n < 255)
        work[n++] = 'a';
      i += 2;
      continue;
    }
    work[n++] = c;
  }
  work[n] = 0;
  for (int i = 0; i <= n; ++i)
    text[i] = work[i];
}

void AppendSample(int sample) {
  SampleOutput& out = g_run.output;
  if (g_run.discard || out.buffer == nullptr)
    return;
  if (out.count >= out.capacity) {
    if (out.callback == nullptr || out.callback(&out, out.count) != 0 || out.count >= out.capacity) {
      ++g_run.samplesDropped;
      return;
    }
  }
  out.buffer[out.count++] = static_cast<int16_t>(sample);
}

void ResetWorkingSampleCount() { g_run.output.count = 0; }

void QueueFrame(const uint8_t* frame) {
  SampleOutput& out = g_run.output;
  if (!g_run.discard && out.capacity < out.count + 1024) {
    if (out.callback == nullptr || out.callback(&out, out.count) != 0 || out.capacity < out.count + 1024)
      return;
  }
  if (g_frameObserver != nullptr)
    g_frameObserver(frame);
  SynthesizeFrame(frame);
  if (frame[0] == 255 && frame[1] == kFrameEndMark) {
    g_run.keepThreshold = 0;
    while (g_run.frameCount > 0)
      AdvanceFrameRing();
    g_run.keepThreshold = 32;
    return;
  }
  while (g_run.frameCount >= kFrameRingFrames)
    AdvanceFrameRing();
  for (int i = 0; i < 14; ++i)
    g_run.frames[g_run.frameWrite][i] = frame[i];
  g_run.frameWrite = (g_run.frameWrite + 1) % kFrameRingFrames;
  ++g_run.frameCount;
  if (g_run.frameCount > g_run.keepThreshold)
    AdvanceFrameRing();
}

void AdvanceFrameQueue() {
  if (g_run.frameCount > g_run.keepThreshold) {
    g_run.keepThreshold = 0;
    g_run.frameRead = g_run.frameWrite;
    g_run.frameCount = 0;
  }
}

void DrainFrameQueue() {
  g_run.keepThreshold = 0;
  while (g_run.frameCount > 0)
    AdvanceFrameRing();
  g_run.keepThreshold = 32;
}

int ReadNextUnit() {
  for (;;) {
    if (g_run.insertionMode != 0 && g_run.unitCount > 0) {
      UnitRingEntry& head = g_run.units[g_run.unitRead];
      if (head.flag == 1 && head.pendingMark == 0) {
        // Marked, and reading goes on in the same call.
        head.pendingMark = 1;
      }
    }
    uint8_t* unit = g_run.unit;
    int kind = ClassifyNormalisedToken(unit);
    if (kind == kUnitCommand && unit[0] == '~') {
      int code = static_cast<int16_t>((unit[2] << 8) | unit[3]);
      int arg = static_cast<int16_t>((unit[4] << 8) | unit[5]);
      switch (code) {
        case 0: g_run.insertionMode = 0; Prosody().phraseOptions = 0; return kind;
        case 1: case 9: Prosody().phraseOptions = arg; return kind;
        case 2: g_run.insertionMode = arg; return kind;
        case 3: case 4: return kind;
        default: break;
      }
    }
    if (g_run.unitCount >= kUnitRingSize) {
      g_run.inputEnded = true;
      return kind;
    }
    if (kind == kUnitWord) {
      ConvertWordToPhonemes(unit);
      kind = kUnitPhonemes;
    }
    UnitRingEntry& e = NewEntry();
    e.kind = static_cast<uint8_t>(kind);
    switch (kind) {
      case kUnitCommand: {
        int code = static_cast<int16_t>((unit[2] << 8) | unit[3]);
        if (unit[0] == '~' && code > 23) {
          e.flag = 24;
        } else {
          e.flag = 1;
          e.pendingMark = 1;
          if (unit[0] == '~' && code == 12)
            ClearQuestion();
        }
        e.byteCount = 6;
        break;
      }
      case kUnitPhonemes: {
        e.flag = unit[1];
        int count = unit[0] + 2;
        e.byteCount = static_cast<uint8_t>(count > 255 ? 255 : count);
        if (!g_run.question && g_run.questionUnits < 3) {
          ++g_run.questionUnits;
          uint8_t* slots = unit + 2;
          if (unit[0] > 0 && slots[0] == kCodeQuestionWord) {
            g_run.question = true;
            if (unit[0] > 1 && slots[1] == kCodeReduced)
              slots[1] = 0;
            else if (unit[0] > 2 && slots[2] == kCodeReduced)
              slots[2] = 0;
          }
        }
        break;
      }
      case kUnitPunctuation: {
        uint8_t& c = unit[0];
        switch (c) {
          case '!': case '-': case '.': case ':': case ';':
            c = '.'; ClearQuestion(); g_run.phraseEnd = true; break;
          case ',': g_run.phraseEnd = true; break;
          case '"': if (Prosody().phraseOptions & 32) c = ']'; break;
          case '(': case ')': case '[': case ']': c = ','; g_run.phraseEnd = true; break;
          case '?':
            if (g_run.question)
              c = '.';
            ClearQuestion();
            g_run.phraseEnd = true;
            break;
          case '{': case '}': ClearQuestion(); g_run.phraseEnd = true; break;
          default: break;
        }
        e.flag = 1;
        e.pendingMark = 1;
        e.byteCount = 1;
        break;
      }
      case kUnitMark:
        e.byteCount = 6;
        if (unit[0] >= 64)
          e.pendingMark = 1;
        break;
      case kUnitEnd:
        e.flag = 1;
        e.pendingMark = 1;
        g_run.inputEnded = true;
        break;
      default:
        g_run.inputEnded = true;
        break;
    }
    PushBytes(unit, e.byteCount);
    int m = g_run.insertionMode;
    if (m != 0 && kind == kUnitPhonemes && g_run.unitCount < kUnitRingSize && g_run.byteCount < 599) {
      static const uint8_t kInserted[6] = {0, '*', '|', ']', ',', '.'};
      uint8_t c = m >= 1 && m <= 5 ? kInserted[m] : '@';
      UnitRingEntry& p = NewEntry();
      p.kind = kUnitPunctuation;
      p.flag = 1;
      p.pendingMark = 1;
      p.byteCount = 1;
      PushBytes(&c, 1);
    } else if (m > 2 && kind == kUnitPunctuation) {
      int c = unit[0];
      if (c == ',' || c == '.' || c == '?' || c == ']' || c == '{' || c == '}')
        e.pendingMark = static_cast<uint8_t>(m > 4 ? '@' : c);
    }
    return kind;
  }
}

int RunSentences() {
  StartPhraseList();
  g_run.phraseEnd = false;
  int calls = 0;
  // Every pass reads at least one unit, and the front end ends every text,
  // so the loop ends; the guard only bounds a damaged state.
  for (int guard = 0; guard < 1000000; ++guard) {
    bool full = g_run.unitCount >= kUnitRingSize || g_run.byteCount >= 400;
    if (g_run.inputEnded && g_run.unitCount == 0)
      break;
    if (full || g_run.inputEnded) {
      // A full ring, or the end of the input with units still waiting: the
      // waiting units are spoken as one phrase instead of being dropped.
      g_run.phraseEnd = true;
      calls = g_run.unitCount;
    } else {
      ReadNextUnit();
      ++calls;
      if (!g_run.phraseEnd)
        continue;
    }
    for (int taken = 0; taken < calls;) {
      int kind = TakeUnit();
      if (kind == 0)
        break;
      ++taken;
      uint8_t* u = g_run.unit;
      int answer = 1;
      bool closed = false;
      switch (kind) {
        case kUnitCommand: answer = ScanCommandUnit(u); break;
        case kUnitPhonemes: answer = ScanWordUnit(u); AdvanceFrameQueue(); break;
        case kUnitPunctuation: {
          if (PhraseRoom() < 20)
            EndPhrase();
          ScanPunctuation(u);
          int c = u[0];
          if (c == '!' || c == ',' || c == '-' || c == '.' || c == ':' || c == ';' || c == '?') {
            EndPhrase();
            closed = true;
          }
          break;
        }
        case kUnitMark:
          if (PhraseRoom() < 20)
            EndPhrase();
          ScanMarkUnit(u);
          break;
        case kUnitEnd: break;
        default: return 0;
      }
      if (answer == 0) {
        // The forced break closed the list: the phrase is spoken as a
        // vertical bar would part it, and the unit goes into a new list.
        EndPhrase();
        if (kind == kUnitCommand)
          ScanCommandUnit(u);
        else
          ScanWordUnit(u);
      }
      if (closed) {
        g_run.phraseEnd = false;
        calls = 0;
        break;
      }
    }
    if (g_run.phraseEnd && (full || g_run.inputEnded) && g_run.unitCount == 0) {
      if (PhraseList().cursor > 11)
        EndPhrase();
      g_run.phraseEnd = false;
      calls = 0;
    }
    if (g_run.phraseEnd && g_run.unitCount == 0) {
      g_run.phraseEnd = false;
      calls = 0;
    }
  }
  return 1;
}

int SynthesizeText(const uint8_t* text, SampleOutput* output) {
  if (text == nullptr)
    return kSpeechNoText;
  int length = 0;
  while (text[length] != 0)
    ++length;
  g_run.output = *output;
  g_run.discard = false;
  StartSpeechFront(text, length);
  ResetSpeechState();
  ResetLpcFilter();
  RunSentences();
  *output = g_run.output;
  output->count = g_run.output.count;
  g_run.output.count = 0;
  g_run.discard = true;
  uint8_t silent[14] = {209, 0, 0, 20};
  QueueFrame(silent);
  uint8_t end[14] = {255, 255};
  QueueFrame(end);
  g_run.discard = false;
  return 0;
}

}  // namespace speech
