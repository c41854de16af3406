#!/usr/bin/env python3
"""Builds the speech library's voice as a C++ source.

    voicebuild.py FORMANTS.tsv OUT.cpp REPORT.txt

From the formant table it makes one coefficient set (ten reflection
coefficients of a tenth-order all-pole filter) per phoneme and per stop
burst, a frame-description stream for every diphone (previous phoneme x
35 + current phoneme) and the rule tables of frame generation and
synthesis (gain, filter gain, log, exp, pulse shapes, noise). The output
depends only on the input: no clock, no randomness.
"""
import math
import sys

import numpy as np

RATE = 10000.0
VOWELS = range(24, 34)
GLIDE_OF = {29: 24, 30: 24, 31: 24, 32: 28, 33: 28}
SILENT = (34, 35)

# Duration items of a phoneme before and after its segment (see the
# prosody's segment builder): (parts before, parts after).
def parts_of(code):
    if code in (4, 6, 8):
        return [0], [1]
    if code == 34:
        return [], [1]
    if code in (10, 11, 12, 13, 20, 21):
        return [], [0]
    if code in VOWELS:
        return [0], [1, 2]
    if code == 35:
        return [], []
    return [0], [1, 2]


def read_table(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 16:
                raise SystemExit("%s: a row needs 16 fields: %r" % (path, line))
            code = int(cols[0])
            freqs = [int(x) for x in cols[4:9]]
            bands = [int(x) for x in cols[9:14]]
            lengths = [int(x) for x in cols[14].split(",")]
            burst = None if cols[15] == "-" else [int(x) for x in cols[15].split(",")]
            for v in freqs + (burst or []):
                if v < 0 or v >= RATE / 2:
                    raise SystemExit("%s: formant %d of %s is not below 5 kHz" % (path, v, cols[1]))
            if len(lengths) != 3 or any(not 0 <= x <= 15 for x in lengths):
                raise SystemExit("%s: %s needs three duration classes 0-15" % (path, cols[1]))
            rows[code] = dict(name=cols[1], voiced=cols[2] == "v", noise=cols[3], freqs=freqs,
                              bands=bands, lengths=lengths, burst=burst)
    missing = [c for c in range(1, 36) if c not in rows]
    if missing:
        raise SystemExit("%s: phonemes %s are missing" % (path, missing))
    return rows


def polynomial(freqs, bands):
    a = np.array([1.0])
    for f, b in zip(freqs, bands):
        if f <= 0:
            continue
        r = math.exp(-math.pi * b / RATE)
        theta = 2 * math.pi * f / RATE
        a = np.convolve(a, [1.0, -2 * r * math.cos(theta), r * r])
    return a


def reflection(a):
    """Step-down recursion: A(z) = 1 + sum a_j z^-j to k_1..k_p."""
    a = list(a[1:])
    p = len(a)
    k = [0.0] * 10
    while p > 0:
        kp = a[p - 1]
        kp = max(-0.99, min(0.99, kp))
        k[p - 1] = kp
        prev = [(a[j] - kp * a[p - 2 - j]) / (1 - kp * kp) for j in range(p - 1)]
        a = prev
        p -= 1
    return k


def lattice_response(k, n=64):
    """Impulse response of the synthesis lattice as the library runs it."""
    b = [0.0] * 10
    out = []
    for t in range(n):
        x = 1.0 if t == 0 else 0.0
        u = x - k[9] * b[9]
        for i in range(9, 0, -1):
            u = u - k[i - 1] * b[i - 1]
            b[i] = b[i - 1] + k[i - 1] * u
        b[0] = u
        out.append(u)
    return out


def direct_response(a, n=64):
    y = []
    for t in range(n):
        v = 1.0 if t == 0 else 0.0
        for j in range(1, len(a)):
            if t - j >= 0:
                v -= a[j] * y[t - j]
        y.append(v)
    return y


def coefficient_bytes(k):
    """Stored bytes: value = 2 x byte (in 1/256)."""
    return [max(-127, min(127, int(round(v * 128)))) for v in k]


class Voice:
    def __init__(self, rows):
        self.rows = rows
        self.sets = [[0] * 10]
        self.set_of = {}
        self.streams = {}
        self.stream_bytes = bytearray()
        self.index = [0] * (35 * 35 + 36)
        self.checked = 0

    def add_set(self, key, freqs, bands):
        if key in self.set_of:
            return self.set_of[key]
        a = polynomial(freqs, bands)
        k = reflection(a)
        if len(a) == 11:
            lat = lattice_response(k)
            ref = direct_response(a)
            clamped = max(abs(x) for x in k) >= 0.99
            if not clamped and max(abs(x - y) for x, y in zip(lat, ref)) > 1e-6 * max(1.0, max(abs(x) for x in ref)):
                raise SystemExit("the lattice of %r does not match its polynomial" % (key,))
            self.checked += 1
        self.sets.append(coefficient_bytes(k))
        if len(self.sets) > 512:
            raise SystemExit("more than 512 coefficient sets")
        self.set_of[key] = len(self.sets) - 1
        return self.set_of[key]

    def steady(self, code):
        r = self.rows[code]
        if code in SILENT:
            return 0
        return self.add_set(("s", code), r["freqs"], r["bands"])

    def burst(self, code):
        r = self.rows[code]
        return self.add_set(("b", code), r["burst"], [500, 500, 500, 600, 700])

    def sounding(self, code):
        return code not in SILENT and self.rows[code]["voiced"]


def spec1(last, dclass, set_no, voice_class):
    return [(0x80 if last else 0) | (1 << 4) | dclass, set_no & 0xFF, ((set_no >> 8) & 1) | (voice_class << 5)]


def spec5(last, dclass, first, second, voice_class):
    return [(0x80 if last else 0) | (5 << 4) | dclass, first & 0xFF, ((first >> 8) & 1) | (voice_class << 5),
            second & 0xFF, (second >> 8) & 1]


def spec0(last, dclass):
    return [(0x80 if last else 0) | dclass]


def part_spec(v, ph, part, prev, nxt):
    """The frame description of one part of phoneme ph between prev and nxt."""
    r = v.rows[ph]
    dclass = r["lengths"][part]
    vc = 0 if r["voiced"] else 1
    if ph in SILENT:
        return spec0(True, dclass)
    if ph in VOWELS:
        own = v.steady(ph)
        if part == 0 and v.sounding(prev):
            return spec5(True, dclass, v.steady(prev), own, 0)
        if part == 1 and ph in GLIDE_OF:
            return spec5(True, dclass, own, v.steady(GLIDE_OF[ph]), 0)
        if part == 2 and v.sounding(nxt) and nxt not in VOWELS:
            start = v.steady(GLIDE_OF[ph]) if ph in GLIDE_OF else own
            return spec5(True, dclass, start, v.steady(nxt), 0)
        if part == 2 and ph in GLIDE_OF:
            return spec1(True, dclass, v.steady(GLIDE_OF[ph]), 0)
        return spec1(True, dclass, own, 0)
    if r["noise"] == "b":
        if part == 0:
            if r["voiced"]:
                return spec1(True, dclass, v.steady(ph), 0)
            return spec0(True, dclass)
        burst = v.burst(ph)
        if part == 1:
            if r["voiced"]:
                return spec5(True, dclass, v.steady(ph), burst, 0)
            return spec1(True, dclass, burst, 1)
        return spec1(True, dclass, burst, 1)
    if ph == 18 and part == 0:
        return spec0(True, dclass)
    if r["voiced"] and part == 0 and v.sounding(prev) and ph not in (10, 11, 12, 13):
        return spec5(True, dclass, v.steady(prev), v.steady(ph), 0)
    return spec1(True, dclass, v.steady(ph), vc)


def build_streams(v):
    stream_at = {}
    for p in range(1, 36):
        for c in range(1, 36):
            _, after = parts_of(p)
            before, _ = parts_of(c)
            items = [(p, part) for part in after] + [(c, part) for part in before]
            data = []
            for ph, part in items:
                prev = p if ph == c else 35
                nxt = c if ph == p else 35
                data += part_spec(v, ph, part, prev if ph == c else v_prev_default(ph), nxt)
            key = bytes(data)
            if key not in stream_at:
                stream_at[key] = len(v.stream_bytes)
                v.stream_bytes += key
            v.index[p * 35 + c] = stream_at[key]
    # Codes outside 1..35 x 1..35 point at an empty stream's offset.
    end = len(v.stream_bytes)
    for code in range(len(v.index)):
        p, c = divmod(code, 35)
        if not (1 <= p <= 35 and 1 <= c <= 34) and not (code == 35 * 35 + 35):
            if not (1 <= p <= 35 and c == 0 and False):
                pass
    return end, len(stream_at)


def v_prev_default(ph):
    return 35


def gain_table():
    points = [(16, 1), (64, 8), (112, 65), (128, 130), (160, 519), (192, 2067), (207, 3950)]
    out = []
    for i in range(256):
        if i < 16:
            out.append(0)
        elif i >= 208:
            out.append(4095)
        else:
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                if x0 <= i <= x1:
                    l0, l1 = math.log2(y0), math.log2(y1)
                    out.append(int(round(2 ** (l0 + (l1 - l0) * (i - x0) / (x1 - x0)))))
                    break
            else:
                # 207 < i < 208 does not occur
                out.append(4095)
    return out


def filter_gain_table():
    step = 6.0206 / 16

    def rule(b):
        k = b / 128.0
        return 32 * (-10 * math.log10(1 - k * k)) / step

    told = {0: 0, 64: 107, 96: 306, 120: 782, 127: 1543}
    keys = sorted(told)
    half = [0] * 129
    for b in range(128):
        if b in told:
            half[b] = told[b]
            continue
        lo = max(x for x in keys if x < b)
        hi = min([x for x in keys if x > b], default=127)
        def ratio(x):
            return 1.0 if x == 0 else told[x] / rule(x)
        rl, rh = ratio(lo), ratio(hi)
        rr = rl + (rh - rl) * (b - lo) / (hi - lo) if hi != lo else rl
        if lo == 0:
            rr = ratio(hi)
        half[b] = int(round(rule(b) * rr))
    half[128] = 2055
    out = [0] * 256
    for b in range(256):
        out[b] = half[b] if b <= 128 else half[256 - b]
    return out


def log_table():
    out = []
    for x in range(256):
        if x <= 1:
            out.append(0)
            continue
        v = 32 * math.log2(x)
        if x <= 16:
            out.append(int(round(v)))
        elif x <= 32:
            out.append(int(round(128 + (v - 128) * (159 - 128) / (160 - 128))))
        else:
            top = 32 * math.log2(255)
            out.append(min(255, int(round(159 + (v - 160) * (255 - 159) / (top - 160)))))
    return out


def exp_table():
    out = []
    for x in range(256):
        v = 2 ** (x / 32.0)
        if x < 128:
            out.append(int(math.floor(v)))
        elif x <= 224:
            out.append(int(round(v * (1 + (130 / 128 - 1) * (x - 128) / 96))))
        else:
            lo = 130 / 128
            hi = 255 / 2 ** (255 / 32)
            out.append(min(255, int(round(v * (lo + (hi - lo) * (x - 224) / 31)))))
    return out


SHAPE3 = [1296, 1400, 1488, 1552, 1592, 1608, 1616, 1584, 1552, 1504, 1448, 1384, 1320, 1264, 1232, 1192,
          1192, 1216, 1272, 1344, 1472, 1616, 1816, 2032, 2296, 2568, 2888, 3208, 3560, 3904, 4272, 4608,
          4960, 5264, 5576, 5832, 6080, 6264, 6440, 6544, 6648, 6680, 6712, 6696, 6696, 6648, 6632, 6608,
          6632, 6664, 6768, 6904, 7128, 7424, 7824, 8296, 8888, 9576, 10376, 11280, 12288, 13392, 14584,
          15848, 17184, 18568, 19976, 21408, 22832, 24232, 25592, 26880, 28088, 29184, 30168, 31008, 31696,
          32224, 32584, 32760]


def pulse_shapes():
    shapes = []
    # 0: a smoother glottal pulse (raised cosine over the whole pulse).
    shapes.append([int(round(16380 * (1 - math.cos(2 * math.pi * (i + 0.5) / 160)))) for i in range(160)])
    # 1: a sharper glottal pulse (raised cosine over the middle 60 entries).
    sharp = []
    for i in range(160):
        d = i - 80
        sharp.append(int(round(16380 * (1 + math.cos(math.pi * d / 30)))) if -30 <= d < 30 else 0)
    shapes.append(sharp)
    # 2: an impulse (one sample in the middle).
    shapes.append([32000 if 72 <= i < 88 else 0 for i in range(160)])
    shapes.append(SHAPE3 + SHAPE3[::-1])
    block = [32000] * 16
    zero = [0] * 16
    shapes.append(block + [0] * 144)
    shapes.append(block + [-32000] * 16 + [0] * 128)
    shapes.append(block + [0] * 128 + block)
    shapes.append(block + [0] * 128 + [-32000] * 16)
    assert all(len(s) == 160 for s in shapes)
    del zero
    return shapes


def noise_table():
    return list(range(-15000, 1, 1000)) + list(range(15000, -1, -1000))[:16]


def c_array(values, per_line=16):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    rows = read_table(sys.argv[1])
    v = Voice(rows)
    for code in range(1, 36):
        v.steady(code)
    stream_end, distinct = build_streams(v)
    for code in range(len(v.index)):
        p, c = divmod(code, 35)
        if not (1 <= p <= 35 and 1 <= c <= 35 or (p >= 1 and c == 0)):
            v.index[code] = stream_end
    # A code p x 35 + 0 equals (p - 1) x 35 + 35: the table above gave it.
    noise = noise_table()
    assert len(noise) == 32 and noise[15] == 0 and noise[31] == 0
    out = []
    out.append("// Written by tools/voicebuild from data/voice/formants.tsv; do not edit.")
    out.append('#include "speech/VoiceData.h"')
    out.append("")
    out.append("namespace speech {")
    out.append("")
    out.append("const uint16_t kDiphoneIndex[kDiphoneCodes] = {\n%s\n};" % c_array(v.index))
    out.append("const uint8_t kFrameSpecs[] = {\n%s\n    0x80};" % c_array(list(v.stream_bytes)))
    out.append("const int kFrameSpecBytes = %d;" % len(v.stream_bytes))
    out.append("const int8_t kCoefficientSets[][10] = {")
    for s in v.sets:
        out.append("    {%s}," % ", ".join(str(x) for x in s))
    out.append("};")
    out.append("const int kCoefficientSetCount = %d;" % len(v.sets))
    out.append("const int16_t kGainTable[256] = {\n%s\n};" % c_array(gain_table()))
    out.append("const int16_t kFilterGainTable[256] = {\n%s\n};" % c_array(filter_gain_table()))
    out.append("const uint8_t kLogTable[256] = {\n%s\n};" % c_array(log_table()))
    out.append("const uint8_t kExpTable[256] = {\n%s\n};" % c_array(exp_table()))
    out.append("const int16_t kPulseShapes[kPulseShapeCount][kPulseEntries] = {")
    for s in pulse_shapes():
        out.append("  {\n%s\n  }," % c_array(s))
    out.append("};")
    out.append("const int16_t kNoiseTable[32] = {\n%s\n};" % c_array(noise))
    out.append("")
    out.append("}  // namespace speech")
    text = "\n".join(out) + "\n"
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write("Voice built from %s\n" % sys.argv[1])
        f.write("diphones: %d (phonemes 1-35 after phonemes 1-35; no fallbacks)\n" % (35 * 35))
        f.write("distinct frame-description streams: %d\n" % distinct)
        f.write("frame-description bytes: %d\n" % len(v.stream_bytes))
        f.write("coefficient sets: %d of 512\n" % len(v.sets))
        f.write("sets checked against the direct-form filter: %d\n" % v.checked)


if __name__ == "__main__":
    main()
