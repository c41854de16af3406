#include "speech/FrameGenerator.h"

#include "speech/LpcSynthesizer.h"
#include "speech/Prosody.h"
#include "speech/SpeechFront.h"
#include "speech/SynthesisRun.h"
#include "speech/VoiceData.h"

namespace speech {

namespace {

FrameGeneratorState g_gen;

int Log(int x) { return x <= 0 ? 0 : x >= 256 ? 255 : kLogTable[x]; }
int Exp(int x) { return x < 0 ? 0 : x >= 256 ? 255 : kExpTable[x]; }
int Abs(int x) { return x < 0 ? -x : x; }

int SpecSize(int type) { return type == 5 ? 5 : (type == 1 || type == 3 || type == 4) ? 3 : 1; }
int SpecType(const uint8_t* s) { return (s[0] >> 4) & 7; }
int SetOf(const uint8_t* s) { return s[1] | ((s[2] & 1) << 8); }
int SecondSetOf(const uint8_t* s) { return s[3] | ((s[4] & 1) << 8); }
int ClassOf(const uint8_t* s) { return s[2] >> 5; }

void LoadSet(int set, int* out) {
  if (set >= kCoefficientSetCount)
    set = 0;
  for (int i = 0; i < 10; ++i)
    out[i] = 2 * kCoefficientSets[set][i];
}

void SaveFrame(uint8_t* saved) {
  for (int i = 0; i < 17; ++i)
    saved[i] = g_gen.frame[i];
}

void RestoreFrame(const uint8_t* saved) {
  for (int i = 0; i < 17; ++i)
    g_gen.frame[i] = saved[i];
}

void EmitSilentFrame() {
  uint8_t saved[17];
  SaveFrame(saved);
  for (uint8_t& b : g_gen.frame)
    b = 0;
  g_gen.frame[0] = 209;
  g_gen.frame[3] = 62;
  EmitFrame();
  RestoreFrame(saved);
}

// Expands the next segment into the frame-description ring. False when there is none
// or the ring cannot take it.
bool ExpandSegment() {
  ProsodyState& ps = Prosody();
  while (g_gen.expandPos < ps.segmentCount && (ps.segments[g_gen.expandPos].code & 0xF000) == 0xF000)
    ++g_gen.expandPos;
  if (g_gen.expandPos >= ps.segmentCount)
    return false;
  PhraseSegment& seg = ps.segments[g_gen.expandPos];
  int offset = seg.code < kDiphoneCodes ? kDiphoneIndex[seg.code] : 0;
  int sum = 0, voiced = 0;
  bool lastVoiced = false;
  for (int n = 0; n < seg.items; ++n) {
    if (g_gen.itemExpandPos >= ps.itemCount)
      break;
    DurationItem& item = ps.items[g_gen.itemExpandPos++];
    int frames = 0;
    for (;;) {
      if (offset >= kFrameSpecBytes)
        return false;
      const uint8_t* s = kFrameSpecs + offset;
      int type = SpecType(s);
      int size = SpecSize(type);
      if (offset + size > kFrameSpecBytes)
        return false;
      if (g_gen.ringCount >= kSpecRingSize)
        return false;
      int product = static_cast<int16_t>(item.scale * g_gen.duration[s[0] & 15]);
      int length = static_cast<int16_t>(product / 64 * 53) / 4;
      FrameSpec& slot = g_gen.ring[(g_gen.ringRead + g_gen.ringCount) % kSpecRingSize];
      for (int i = 0; i < 8; ++i)
        slot.bytes[i] = i < size ? s[i] : 0;
      slot.length = static_cast<int16_t>(length);
      ++g_gen.ringCount;
      bool isVoiced = type == 0 ? false : type == 2 ? lastVoiced : kClassVoicing[ClassOf(s)] != 0;
      lastVoiced = isVoiced;
      if (isVoiced)
        voiced += length;
      frames += length;
      offset += size;
      if (s[0] & 0x80)
        break;
    }
    item.frames = static_cast<int16_t>(frames);
    sum += frames;
  }
  seg.frameSum = static_cast<int16_t>(sum);
  seg.voiced = static_cast<int16_t>(voiced);
  ++g_gen.expandPos;
  return true;
}

void RecomputeTargetLength() {
  int a = g_gen.stepAccumulator;
  int o = g_gen.timeOffset;
  if (a < -1) {
    g_gen.ended = true;
    return;
  }
  if (a == -1) {
    int p = g_gen.voicedPending > 0 ? g_gen.voicedPending : g_gen.pending;
    g_gen.remainingTarget = o * p * 3 / 256;
  } else if (a == 0 && o == 0 && g_gen.voicedPending > 0) {
    g_gen.remainingTarget = g_gen.voicedPending;
  } else {
    g_gen.remainingTarget = a * 887 + ((o * 167) & 0xFFFF) / 16 + g_gen.pending;
  }
  const PitchTarget* t = g_gen.nextTarget >= 0 ? &Prosody().targets[g_gen.nextTarget] : nullptr;
  if (t != nullptr)
    g_gen.targetPeriod = t->period * 256;
}

void TakeTargets() {
  ProsodyState& ps = Prosody();
  for (;;) {
    if (g_gen.nextTarget < 0) {
      g_gen.ended = true;
      return;
    }
    g_gen.currentTarget = g_gen.nextTarget;
    const PitchTarget& cur = ps.targets[g_gen.currentTarget];
    g_gen.stepAccumulator += cur.steps;
    g_gen.timeOffset = cur.offset;
    if (cur.kind == 1) {
      g_gen.nextTarget = -1;
    } else if (g_gen.targetPos < ps.targetCount) {
      g_gen.nextTarget = g_gen.targetPos++;
    } else {
      g_gen.ended = true;
      return;
    }
    if (cur.kind == 1 || cur.steps != 0 || cur.offset != 0)
      break;
  }
  g_gen.period = ps.targets[g_gen.currentTarget].period * 256;
  g_gen.targetPeriod = g_gen.period;
  RecomputeTargetLength();
}

// Takes the next duration item's gains.
bool TakeItem() {
  ProsodyState& ps = Prosody();
  if (--g_gen.itemsToSpeak < 0)
    return false;
  while (g_gen.itemPos < ps.itemCount && ps.items[g_gen.itemPos].frames < 0) {
    if (!ExpandSegment())
      break;
  }
  if (g_gen.itemPos >= ps.itemCount)
    return false;
  const DurationItem& item = ps.items[g_gen.itemPos++];
  if (item.startGain != 127)
    g_gen.gain = item.startGain * 256;
  g_gen.gainSamples = item.frames > 0 ? item.frames : 0;
  int target = item.endGain;
  for (int k = g_gen.itemPos; target == 127 && k < ps.itemCount; ++k) {
    const DurationItem& next = ps.items[k];
    target = next.startGain;
    if (target == 127) {
      target = next.endGain;
      if (next.frames > 0)
        g_gen.gainSamples += next.frames;
    }
  }
  g_gen.gainTarget = target == 127 ? (g_gen.gain + 128) / 256 : target;
  return true;
}

bool TakeSpec() {
  if (g_gen.previousEndedItem && !TakeItem())
    return false;
  while (g_gen.ringCount == 0) {
    if (!ExpandSegment())
      return false;
  }
  FrameSpec& entry = g_gen.ring[g_gen.ringRead];
  g_gen.ringRead = (g_gen.ringRead + 1) % kSpecRingSize;
  --g_gen.ringCount;
  for (int i = 0; i < 8; ++i)
    g_gen.frameDescription[i] = entry.bytes[i];
  g_gen.remainingSpec += entry.length;
  g_gen.previousEndedItem = (g_gen.frameDescription[0] & 0x80) != 0;
  int type = SpecType(g_gen.frameDescription);
  g_gen.specType = type;
  if (type >= 2 && type <= 4) {
    while (g_gen.ringCount == 0) {
      if (!ExpandSegment())
        return false;
    }
    for (int i = 0; i < 8; ++i)
      g_gen.lookAhead[i] = g_gen.ring[g_gen.ringRead].bytes[i];
  }
  int* A = g_gen.targetA;
  int* B = g_gen.targetB;
  switch (type) {
    case 1: LoadSet(SetOf(g_gen.frameDescription), A); LoadSet(SetOf(g_gen.frameDescription), B); break;
    case 2: for (int i = 0; i < 10; ++i) A[i] = B[i]; LoadSet(SetOf(g_gen.lookAhead), B); break;
    case 3: LoadSet(SetOf(g_gen.frameDescription), A); LoadSet(SetOf(g_gen.lookAhead), B); break;
    case 4: for (int i = 0; i < 10; ++i) A[i] = B[i]; LoadSet(SetOf(g_gen.frameDescription), B); break;
    case 5: LoadSet(SetOf(g_gen.frameDescription), A); LoadSet(SecondSetOf(g_gen.frameDescription), B); break;
    default: break;
  }
  if (type != 0 && g_gen.rate < -80) {
    int d = 0;
    for (int i = 0; i < 10; ++i)
      d += Abs(A[i] - B[i]);
    int least = d / 4 + d / 8;
    if (g_gen.remainingSpec < least) {
      int extra = least - g_gen.remainingSpec;
      g_gen.remainingSpec += extra;
      g_gen.pending += extra;
      g_gen.voicedPending += extra;
      g_gen.remainingTarget += extra;
      g_gen.gainSamples += extra;
    }
  }
  g_gen.newTarget = true;
  return true;
}

}  // namespace

void CarryOutCommandSegment(const PhraseSegment& seg) {
  int letter = seg.code & 0xFF;
  int v = seg.frameSum;
  int w = seg.voiced;
  switch (letter) {
    case 'v': DrainFrameQueue(); return;
    case 'r':
      if (v == 0) {
        for (int i = 0; i < 16; ++i)
          g_gen.duration[i] = kBaseDuration[i];
      } else {
        g_gen.rate = v < -100 ? -100 : v;
        for (int i = 0; i < 16; ++i) {
          int e = kBaseDuration[i];
          if (e > 11) {
            e = e * (g_gen.rate + 100) / 100;
            if (e < 12)
              e = 12;
          }
          g_gen.duration[i] = e;
        }
      }
      return;
    case 'e': {
      int value = v & 0xFFF;
      if (value & 0x800)
        value -= 0x1000;
      int n = 16 * value;
      uint8_t control[6] = {255, kFramePulseShape, 0, 3, 0, 0};
      if (n < 1) {
        g_gen.defaultExcitation = 48;
        EmitControlFrame(control);
      } else if (n <= 32) {
        g_gen.defaultExcitation = n;
      } else {
        g_gen.defaultExcitation = n;
        control[3] = static_cast<uint8_t>(v & 0xFF);
        EmitControlFrame(control);
      }
      return;
    }
    case 'g': g_gen.gainOffset = v >= -70 && v <= 40 ? v + 16 : 16; return;
    case 'u': g_gen.unvoicedGainOffset = v >= -70 && v <= 40 ? v - 18 : -18; return;
    default: {
      uint8_t control[6] = {255, static_cast<uint8_t>(letter), static_cast<uint8_t>((v >> 8) & 0xFF),
                            static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((w >> 8) & 0xFF),
                            static_cast<uint8_t>(w & 0xFF)};
      EmitControlFrame(control);
      return;
    }
  }
}

namespace {

void MoveCoefficients(int e, int m) {
  int* c = g_gen.coefficients;
  if (g_gen.newTarget) {
    for (int i = 0; i < 10; ++i)
      c[i] = g_gen.targetA[i];
  } else if (e >= m) {
    for (int i = 0; i < 10; ++i)
      c[i] = g_gen.targetB[i];
  } else if (g_gen.specType != 1) {
    int l = Log(e) - Log((m + e - m / 4) / 32 + 1) - 128;
    for (int i = 0; i < 10; ++i) {
      int dist = g_gen.targetB[i] - c[i];
      if (dist == 0)
        continue;
      int d = (i < 3 ? (Abs(dist) + 1) / 2 : Abs(dist) / 2) % 256;
      int step = d == 0 ? 0 : Exp(Log(d) + l);
      if (step > Abs(dist))
        step = Abs(dist);
      c[i] += dist > 0 ? step : -step;
    }
  }
}

int8_t HalfRounded(int v) {
  int h = v >= 0 ? (v + 1) / 2 : -((-v + 1) / 2);
  return static_cast<int8_t>(h > 127 ? 127 : h < -128 ? -128 : h);
}

int8_t HalfShift(int v) {
  int h = v >> 1;
  return static_cast<int8_t>(h > 127 ? 127 : h < -128 ? -128 : h);
}

}  // namespace

FrameGeneratorState& FrameGenerator() { return g_gen; }

void ResetFrameGenerator() {
  g_gen = FrameGeneratorState{};
  g_gen.frame[0] = 209;
  g_gen.frame[3] = 255;
  g_gen.gainOffset = 16;
  g_gen.unvoicedGainOffset = -18;
  g_gen.defaultExcitation = 48;
  g_gen.excitation = 48;
  for (int i = 0; i < 16; ++i)
    g_gen.duration[i] = kBaseDuration[i];
  g_gen.currentTarget = g_gen.nextTarget = -1;
  g_gen.period = g_gen.targetPeriod = 62 * 256;
}

void EmitControlFrame(const uint8_t* bytes) {
  uint8_t saved[17];
  SaveFrame(saved);
  for (int i = 0; i < 17; ++i)
    g_gen.frame[i] = i < 6 ? bytes[i] : 0;
  EmitFrame();
  RestoreFrame(saved);
}

void CorrectFrameGain(uint8_t* f) {
  if ((f[0] & 0xC0) != 0xC0 || f[0] == 255 || f[2] == 0)
    return;
  int sum;
  if (f[1] & 0x80)
    sum = (kFilterGainTable[f[4]] + kFilterGainTable[(f[4] + 1) & 255]) / 2;
  else
    sum = kFilterGainTable[f[4]];
  for (int i = 5; i < 14; ++i)
    sum += kFilterGainTable[f[i]];
  sum = static_cast<int16_t>(sum + 16);
  int gain = f[2] - sum / 32;
  f[2] = static_cast<uint8_t>(gain < 0 ? 0 : gain > 255 ? 255 : gain);
  int excitation = (f[0] >> 4) & 3;
  if (excitation == 3) {
    f[0] = static_cast<uint8_t>((f[0] & 0xCF) | 0x20);
    return;
  }
  if (excitation != 2)
    return;
  int c = f[3];
  if (c == 104) {
    f[0] = 232; f[3] = 13;
  } else if (c > 160) {
    f[0] = 238; f[3] = static_cast<uint8_t>(c / 16);
  } else if (c > 80) {
    f[0] = 232; f[3] = static_cast<uint8_t>(c / 8);
  } else if (c > 40) {
    f[0] = 228; f[3] = static_cast<uint8_t>(c / 4);
  } else if (c > 20) {
    f[0] = 226; f[3] = static_cast<uint8_t>(c / 2);
  } else {
    f[0] = 225;
  }
  f[1] = 0;
}

void EmitFrame() {
  CorrectFrameGain(g_gen.frame);
  bool endMark = g_gen.frame[0] == 255 && g_gen.frame[1] == kFrameEndMark;
  if ((FrontState().options.output & 1) == 0 || endMark)
    QueueFrame(g_gen.frame);
}

int BuildNextFrame() {
  uint8_t* f = g_gen.frame;
  const uint8_t* s = g_gen.frameDescription;
  int type = g_gen.specType;
  if (type == 0) {
    int whole = g_gen.remainingSpec;
    int c = whole;
    for (int i = 0; i < 17; ++i)
      f[i] = 0;
    if (c > 103) {
      if (g_gen.previousVoiced) {
        EmitSilentFrame();
        c -= 62;
      }
      f[0] = 216;
      while (c > 2040) {
        f[3] = 255;
        EmitFrame();
        f[0] = 216;
        f[2] = 0;
        c -= 2040;
      }
      if (c > 103) {
        f[0] = 216;
        f[3] = static_cast<uint8_t>(c / 8);
      } else {
        f[0] = 209;
        f[3] = static_cast<uint8_t>(c < 62 ? 62 : c);
      }
    } else {
      f[0] = 209;
      f[3] = static_cast<uint8_t>(c < 62 ? 62 : c);
    }
    g_gen.previousVoiced = false;
    g_gen.newTarget = false;
    return whole > 0 ? whole : 1;
  }
  if (type == 1 || type == 3 || type == 5) {
    g_gen.klass = ClassOf(s);
    g_gen.excitation = (g_gen.klass == 0 || g_gen.klass == 4) ? g_gen.defaultExcitation
                                                               : kClassExcitation[g_gen.klass];
  }
  g_gen.voiced = kClassVoicing[g_gen.klass & 7] != 0;
  int e;
  if (g_gen.voiced) {
    if (!g_gen.previousVoiced)
      EmitSilentFrame();
    e = g_gen.period >> 8;
    e = e < 20 ? 20 : e > 255 ? 255 : e;
  } else {
    if (g_gen.previousVoiced)
      EmitSilentFrame();
    e = 104;
  }
  g_gen.previousVoiced = g_gen.voiced;
  for (int i = 0; i < 17; ++i)
    f[i] = 0;
  f[0] = g_gen.excitation == 32 ? 225 : 209;
  f[3] = static_cast<uint8_t>(e);
  f[1] = static_cast<uint8_t>((g_gen.period >> 4) & 15);
  MoveCoefficients(e, g_gen.remainingSpec);
  const int* c = g_gen.coefficients;
  f[4] = static_cast<uint8_t>(HalfShift(c[0]));
  f[1] = static_cast<uint8_t>(f[1] | ((c[0] & 1) << 7));
  f[5] = static_cast<uint8_t>(HalfRounded(c[1]));
  f[6] = static_cast<uint8_t>(HalfRounded(c[2]));
  for (int i = 3; i < 10; ++i)
    f[4 + i] = static_cast<uint8_t>(HalfShift(c[i]));
  int g = g_gen.gain;
  int u = g_gen.voiced ? 0 : g_gen.unvoicedGainOffset;
  f[2] = static_cast<uint8_t>((((u + (g + 128) / 256 + g_gen.gainOffset) & 255) * 2) & 255);
  if (!g_gen.newTarget) {
    int h = g_gen.gainTarget - (g + 128) / 256;
    if (h != 0) {
      int step = Exp(Log(Abs(h)) + Log(e) - Log((e + g_gen.gainSamples + 8) / 16)) * 16;
      if (step > Abs(h) * 256)
        step = Abs(h) * 256;
      g_gen.gain += h > 0 ? step : -step;
    }
  }
  int r = (g_gen.remainingTarget + e + 8) / 16;
  int factor = 32;
  if (r > 255) {
    r = (r + 8) / 16;
    factor = 2;
  }
  int E = (g_gen.targetPeriod + 16) / 32 - (g_gen.period + 16) / 32;
  if (E != 0) {
    int step = Exp(Log(Abs(E)) + Log(e) - Log(r + 1) - 128) * factor;
    int room = Abs(g_gen.targetPeriod - g_gen.period);
    if (step > room)
      step = room;
    g_gen.period += E > 0 ? step : -step;
  }
  g_gen.newTarget = false;
  return e;
}

void GenerateFrames() {
  ProsodyState& ps = Prosody();
  g_gen.ringRead = g_gen.ringCount = 0;
  g_gen.segmentPos = g_gen.expandPos = g_gen.itemExpandPos = g_gen.itemPos = 0;
  g_gen.itemsToSpeak = g_gen.segmentsTaken = 0;
  g_gen.targetPos = 0;
  g_gen.stepAccumulator = g_gen.timeOffset = 0;
  g_gen.remainingTarget = g_gen.pending = g_gen.voicedPending = g_gen.remainingSpec = 0;
  g_gen.gainSamples = 0;
  g_gen.period = g_gen.targetPeriod = 62 * 256;
  g_gen.previousEndedItem = true;
  g_gen.ended = false;
  BuildSegmentsAndDurations();
  BuildPitchTargets();
  if (ps.targetCount == 0)
    return;
  g_gen.currentTarget = -1;
  g_gen.nextTarget = 0;
  g_gen.targetPos = 1;
  for (;;) {
    while (g_gen.pending > 0 && !g_gen.ended) {
      if (g_gen.remainingTarget < 1 &&
          (g_gen.currentTarget < 0 || ps.targets[g_gen.currentTarget].kind != 1)) {
        TakeTargets();
        if (g_gen.ended)
          return;
      }
      if (g_gen.segmentsTaken > 0) {
        g_gen.stepAccumulator -= g_gen.segmentsTaken;
        if (g_gen.stepAccumulator < -1)
          g_gen.stepAccumulator = -1;
        g_gen.segmentsTaken = 0;
        RecomputeTargetLength();
      }
      if (g_gen.remainingTarget < 1)
        RecomputeTargetLength();
      if (g_gen.ended)
        return;
      while (g_gen.remainingSpec < 1) {
        if (!TakeSpec())
          return;
      }
      int e = BuildNextFrame();
      if (g_gen.remainingSpec < e) {
        int diff = e - g_gen.remainingSpec;
        g_gen.pending += diff;
        g_gen.remainingTarget += diff;
        g_gen.gainSamples += diff;
        g_gen.remainingSpec += diff;
        if (g_gen.voiced && g_gen.specType != 0)
          g_gen.voicedPending += diff;
      }
      g_gen.pending -= e;
      g_gen.remainingTarget -= e;
      g_gen.gainSamples -= e;
      g_gen.remainingSpec -= e;
      if (g_gen.voiced && g_gen.specType != 0) {
        g_gen.voicedPending -= e;
        if (g_gen.voicedPending < 0)
          g_gen.voicedPending = 0;
      }
      if (g_gen.remainingTarget < 1 && g_gen.remainingTarget == g_gen.voicedPending && g_gen.pending > 0)
        RecomputeTargetLength();
      EmitFrame();
    }
    if (g_gen.ended || g_gen.segmentPos >= ps.segmentCount)
      return;
    PhraseSegment& seg = ps.segments[g_gen.segmentPos];
    if ((seg.code & 0xF000) == 0xF000) {
      ++g_gen.segmentPos;
      if (g_gen.expandPos < g_gen.segmentPos)
        g_gen.expandPos = g_gen.segmentPos;
      CarryOutCommandSegment(seg);
      continue;
    }
    while (seg.frameSum < 0) {
      if (!ExpandSegment())
        return;
    }
    ++g_gen.segmentPos;
    const PitchTarget* cur = g_gen.currentTarget >= 0 ? &ps.targets[g_gen.currentTarget] : nullptr;
    if (cur != nullptr && cur->kind == 1 && g_gen.remainingTarget < 1 && g_gen.pending < 1 &&
        g_gen.remainingSpec < 1)
      return;
    g_gen.itemsToSpeak += seg.items;
    int voiced = g_gen.pending + seg.voiced;
    g_gen.voicedPending = voiced < 0 ? 0 : voiced;
    g_gen.pending += seg.frameSum;
    ++g_gen.segmentsTaken;
  }
}

}  // namespace speech
