#!/usr/bin/env python3
"""Builds the speech library's voice from speech that espeak-ng says.

    voiceespeak.py PHONEMES.tsv DIPHONES.txt FORMANTS.tsv ESPEAKCORPUS WORK OUT.cpp REPORT.txt
                   [--notice NOTICE --copyright COPYRIGHT --package-version VERSION]

PHONEMES.tsv maps the library's 35 phoneme codes to espeak-ng's Spanish
phonemes; DIPHONES.txt lists the diphones the library asks for
(voicediphones). Every listed diphone p c is spoken by espeakcorpus in a
carrier ta'<p><c>a with the es-419 voice at a flat pitch; the samples are
resampled to 10 kHz and analysed at the points where frame generation
will need coefficients: the parts of p that follow its segment and the
parts of c before it, cut as the formant table proportions a phoneme's
parts, each part one to three frame descriptions long. Every analysis
point gets tenth-order LPC (autocorrelation over two pitch periods where
voiced, 20 ms elsewhere, after pre-emphasis) as reflection coefficients;
all of them are clustered in the log-area-ratio domain (k-means, fixed
seed) into at most 511 sets beside the silent set 0. Duration classes are
the nearest to the measured lengths at scale 100; voicing and silence come
from the analysis. Diphones that are not listed, or whose analysis is not
clean, are made of the halves of diphones of the same phoneme classes; the
report names them. The voice carries no gains: prosody gives them.

When espeak-ng is not the version the table was written for, or speaks
without phoneme events, the formant voice is written instead and the
report (and the standard output) says why. The output depends only on the
inputs. With --notice, the licence notice of the derived voice is written
there (the holders from the package's COPYRIGHT file), or removed when the
formant voice is written.
"""
import argparse
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import voicebuild as vb  # noqa: E402

RATE = 10000
SOURCE_RATE_DEFAULT = 22050
BASE_DURATION = [92, 5, 10, 15, 20, 28, 37, 46, 55, 64, 74, 82, 92, 106, 118, 136]
VOWEL = 26  # the carrier's vowel, a
SILENT = (34, 35)
MAX_SETS = 512
SEED = 20260

# Phoneme classes for the fallbacks: a diphone without its own analysis
# borrows each half from a diphone whose other phoneme is of the same class.
CLASSES = {
    "voiceless stop": (1, 2, 3), "voiced stop": (4, 6, 8), "approximant": (5, 7, 9),
    "nasal": (10, 11, 12, 13), "voiceless fricative": (14, 15, 17, 18), "voiced fricative": (16,),
    "liquid": (19, 20, 21), "glide": (22, 23), "vowel": (24, 25, 26, 27, 28),
    "diphthong": (29, 30, 31, 32, 33), "silence": (34, 35),
}
CLASS_OF = {code: name for name, codes in CLASSES.items() for code in codes}


def spec_length(dclass, scale=100):
    """Samples one frame description of the class lasts at the scale (frame generation's rule)."""
    product = (scale * BASE_DURATION[dclass]) & 0xFFFF
    if product >= 0x8000:
        product -= 0x10000
    return int(product / 64) * 53 // 4


CLASS_LENGTHS = [(spec_length(d), d) for d in range(1, 16)]


def nearest_class(samples):
    return min(CLASS_LENGTHS, key=lambda x: (abs(x[0] - samples), x[1]))[1]


def read_phonemes(path):
    table, version = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("%espeak"):
                version = line.split("\t")[1].strip()
                continue
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 4:
                raise SystemExit("%s: a row needs 4 fields: %r" % (path, line))
            table[int(cols[0])] = dict(name=cols[1], input=cols[2], event=cols[3])
    missing = [c for c in range(1, 36) if c not in table]
    if missing or version is None:
        raise SystemExit("%s: phonemes %s or the %%espeak line are missing" % (path, missing))
    return table, version


def read_diphones(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            p, c, n = (int(x) for x in line.split())
            if 1 <= p <= 35 and 1 <= c <= 35:
                out[(p, c)] = n
    return out


def parts_used(code):
    before, after = vb.parts_of(code)
    return before + after


def part_fractions(rows, code):
    """The share of each part in the phoneme's length, from the formant table's classes."""
    used = parts_used(code)
    lengths = {part: max(1, spec_length(rows[code]["lengths"][part])) for part in used}
    total = sum(lengths.values())
    out, at = {}, 0.0
    for part in used:
        out[part] = (at, at + lengths[part] / total)
        at += lengths[part] / total
    return out


VOICED_STOPS = (4, 6, 8)
CLOSURE_STOPS = (1, 2, 3, 18)
# Phonemes that may have silent parts (a stop's closure); the others are
# never taken for silence, however quietly espeak-ng says them (its f).
SILENCE_ALLOWED = (1, 2, 3, 4, 6, 8, 18)
MIN_SOUNDING_CLASS = 2
# Phonemes whose every part must show voicing for a clean analysis.
ALWAYS_VOICED = (10, 11, 12, 13, 19, 22, 23) + tuple(range(24, 34))


def carrier(table, p, c):
    """The carrier of diphone p c and the events it should give before p's."""
    ep, ec, ev = table[p]["input"], table[c]["input"], table[VOWEL]["input"]
    if p in SILENT:
        return "[[_:'%s%s]]" % (ec, ev), []
    if p in VOICED_STOPS:
        # Between vowels espeak-ng says b d g as approximants; after a pause it keeps the stop.
        return "[[_:'%s%s%s]]" % (ep, ec, ev), []
    if c in SILENT:
        return "[[ta'%s_:]]" % ep, ["t", table[VOWEL]["event"]]
    return "[[ta'%s%s%s]]" % (ep, ec, ev), ["t", table[VOWEL]["event"]]


def read_corpus(idx_path, raw_path):
    raw = np.fromfile(raw_path, dtype="<i2").astype(np.float64)
    utterances, rate, version = {}, SOURCE_RATE_DEFAULT, ""
    current = None
    with open(idx_path, encoding="utf-8") as f:
        for line in f:
            cols = line.split()
            if cols[0] == "R":
                rate, version = int(cols[1]), cols[2]
            elif cols[0] == "U":
                start, count = int(cols[2]), int(cols[3])
                current = dict(samples=raw[start:start + count], events=[])
                utterances[cols[1]] = current
            elif cols[0] == "P":
                current["events"].append((cols[1], int(cols[2])))
    return utterances, rate, version


def resample(x, rate):
    """To 10 kHz through the spectrum, tapered from 4.5 kHz so that nothing folds."""
    n = len(x)
    m = int(round(n * RATE / rate))
    spectrum = np.fft.rfft(x)
    keep = m // 2 + 1
    freqs = np.arange(keep) * rate / n
    taper = np.clip((5000.0 - freqs) / 500.0, 0.0, 1.0)
    taper = 0.5 - 0.5 * np.cos(np.pi * taper)
    return np.fft.irfft(spectrum[:keep] * taper, m) * (m / n)


def flat_period(signal):
    """The carrier's pitch period in samples (espeak-ng speaks at one pitch here),
    looked for between 50 and 200 Hz."""
    best, lag = 0.0, 100
    for start in range(0, len(signal) - 600, 300):
        w = signal[start:start + 600]
        r = np.correlate(w, w, "full")[599:]
        if r[0] <= 0:
            continue
        r = r / r[0]
        r = r * 600 / (600 - np.arange(len(r)))
        seg = r[50:200]
        k = int(np.argmax(seg)) + 50
        if seg[k - 50] > best:
            best, lag = seg[k - 50], k
    return lag


def levinson(r, order=10):
    a = np.zeros(order + 1)
    a[0] = 1.0
    k = np.zeros(order)
    err = r[0]
    for i in range(1, order + 1):
        acc = r[i] + np.dot(a[1:i], r[i - 1:0:-1])
        ki = -acc / err
        ki = max(-0.985, min(0.985, ki))
        k[i - 1] = ki
        a[1:i] = a[1:i] + ki * a[i - 1:0:-1]
        a[i] = ki
        err *= 1.0 - ki * ki
    return k


LAG_WINDOW = np.exp(-0.5 * (2 * np.pi * 60.0 * np.arange(11) / RATE) ** 2)


class Analysis:
    def __init__(self, signal, period):
        self.x = signal
        self.pre = np.append(signal[0], signal[1:] - 0.9 * signal[:-1])
        self.period = period
        frame = 200
        energies = [np.sqrt(np.mean(signal[i:i + frame] ** 2)) for i in range(0, max(1, len(signal) - frame), 50)]
        self.peak = max(energies) if energies else 1.0

    def window(self, t, length):
        half = length // 2
        lo, hi = max(0, t - half), min(len(self.x), t + half)
        return lo, hi

    def voiced(self, t):
        lo, hi = self.window(t, 3 * self.period + 40)
        w = self.x[lo:hi]
        if len(w) < 2 * self.period or np.sum(w * w) <= 0:
            return False
        r = np.correlate(w, w, "full")[len(w) - 1:]
        r = r / r[0]
        lo_lag, hi_lag = int(self.period * 0.8), min(len(r) - 1, int(self.period * 1.2) + 1)
        crossings = np.count_nonzero(np.diff(np.signbit(w))) / len(w)
        return r[lo_lag:hi_lag].max() > 0.35 and crossings < 0.4

    def quiet(self, t):
        """Closure level: a 50-sample window below a tenth of the carrier's peak."""
        w = self.x[max(0, t - 25):t + 25]
        return len(w) > 0 and np.sqrt(np.mean(w * w)) < 0.1 * self.peak

    def silent(self, t, length=200):
        lo, hi = self.window(t, length)
        w = self.x[lo:hi]
        return len(w) == 0 or np.sqrt(np.mean(w * w)) < 0.03 * self.peak

    def lpc(self, t, voiced):
        length = 2 * self.period if voiced else 200
        lo, hi = self.window(t, max(length, 120))
        w = self.pre[lo:hi] * np.hamming(hi - lo)
        r = np.array([np.dot(w[:len(w) - i], w[i:]) for i in range(11)])
        if r[0] <= 0:
            return None
        r = r * LAG_WINDOW
        r[0] *= 1.0001
        return levinson(r)


def analyse_diphone(rows, table, utt, rate, p, c):
    """The items of diphone p c as lists of (class, voiced or None for silence, start k, end k);
    None and a reason when the carrier gives no clean analysis."""
    # Markers without sound (";" after i) and a leading pause are no phonemes here.
    events = [e for e in utt["events"] if e[0] != ";"]
    if events and events[0][0] == "_:" and p not in SILENT:
        events = events[1:]
    if p in SILENT and events and events[0][0] == "_:":
        events = events[1:]
    names = [e[0] for e in events]
    _, prefix = carrier(table, p, c)
    want = list(prefix)
    if p not in SILENT:
        want.append(table[p]["event"])
    want.append(table[c]["event"] if c not in SILENT else "_:")
    if c not in SILENT:
        want.append(table[VOWEL]["event"])
    if len(names) < len(want) or any(n not in w.split(",") for n, w in zip(names, want)):
        return None, "espeak-ng said %s" % " ".join(names)
    at = len(prefix)
    p_span = None if p in SILENT else (events[at][1], events[at + 1][1])
    if p not in SILENT:
        at += 1
    c_span = None if c in SILENT else (events[at][1], events[at + 1][1])
    signal = resample(utt["samples"], rate)
    scale = RATE / rate
    an = Analysis(signal, utt["period"])
    # espeak-ng's event of a voiceless stop comes at its burst: its closure
    # ends the phoneme before. The closure is the stop's part 0.
    closure = {}
    for code, span, floor in ((p, p_span, 25), (c, c_span, None)):
        if code in CLOSURE_STOPS and span is not None:
            event = int(round(span[0] * scale))
            if floor is None:
                floor = int(round(p_span[0] * scale)) + 60 if p_span is not None else 25
                if p in closure:
                    floor = max(floor, int(round(closure[p][1] * scale)) + 60)
            start = event
            while start > event - 1500 and start > floor and an.quiet(start - 25):
                start -= 10
            end = event
            if start == event:
                # Some events mark the closure's start instead: the burst ends it.
                limit = int(round(span[1] * scale)) - 40
                while end < limit and an.quiet(end + 25):
                    end += 10
            if end - start >= 40:
                closure[code] = (start / scale, end / scale)
    if c in closure and p_span is not None:
        p_span = (p_span[0], closure[c][0])
    if p in closure:
        p_span = (closure[p][0], p_span[1])
    if c in closure:
        c_span = (closure[c][0], c_span[1])
    before_c, _ = vb.parts_of(c)
    _, after_p = vb.parts_of(p)
    items = []
    for code, span, parts in ((p, p_span, after_p), (c, c_span, before_c)):
        if not parts:
            continue
        fractions = part_fractions(rows, code)
        if code in closure and span[1] > span[0]:
            cut = min(0.9, (closure[code][1] - span[0]) / (span[1] - span[0]))
            rest = {part: fractions[part][1] - fractions[part][0] for part in (1, 2)}
            fractions = {0: (0.0, cut), 1: (cut, cut + (1 - cut) * rest[1] / (rest[1] + rest[2])),
                         2: (cut + (1 - cut) * rest[1] / (rest[1] + rest[2]), 1.0)}
        for part in parts:
            if code in SILENT:
                items.append([(rows[code]["lengths"][part], None, None, None)])
                continue
            t0 = span[0] * scale
            t1 = span[1] * scale
            f0, f1 = fractions[part]
            a, b = int(round(t0 + (t1 - t0) * f0)), int(round(t0 + (t1 - t0) * f1))
            length = b - a
            if length < 10:
                return None, "%s part %d is %d samples long" % (rows[code]["name"], part, length)
            n = 1 if length < 800 else 2 if length < 2000 else 3
            specs = []
            for i in range(n):
                s0 = a + length * i // n
                s1 = a + length * (i + 1) // n
                mid = (s0 + s1) // 2
                dclass = nearest_class(s1 - s0)
                if not (code in SILENCE_ALLOWED and an.silent(mid)):
                    # At the usual scale of one half a shorter description
                    # lasts less than a pitch period, and frame generation
                    # would stretch it to one.
                    dclass = max(dclass, MIN_SOUNDING_CLASS)
                if code in SILENCE_ALLOWED and an.silent(mid):
                    specs.append((dclass, None, None, None))
                    continue
                # A voiceless phoneme stays voiceless, whatever voicing of
                # its neighbours reaches into the window.
                voiced = rows[code]["voiced"] and an.voiced(mid)
                if voiced:
                    k0, k1 = an.lpc(s0, True), an.lpc(s1, True)
                else:
                    # Noise holds one spectrum: moving from a vowel's would
                    # put the fricative's energy low.
                    k0 = k1 = an.lpc(mid, False)
                if k0 is None or k1 is None:
                    return None, "%s part %d has no signal" % (rows[code]["name"], part)
                specs.append((dclass, voiced, k0, k1))
            if code in ALWAYS_VOICED and not any(s[1] for s in specs):
                return None, "%s part %d has no voicing" % (rows[code]["name"], part)
            items.append(specs)
    return items, None


def lar(k):
    k = np.clip(k, -0.985, 0.985)
    return np.log((1 + k) / (1 - k))


def kmeans(points, count, seed):
    rng = np.random.default_rng(seed)
    n = len(points)
    if n <= count:
        return points.copy(), np.arange(n)
    centres = [points[rng.integers(n)]]
    dist = np.sum((points - centres[0]) ** 2, axis=1)
    for _ in range(1, count):
        total = dist.sum()
        if total <= 0:
            break
        pick = int(np.searchsorted(np.cumsum(dist), rng.random() * total))
        pick = min(pick, n - 1)
        centres.append(points[pick])
        dist = np.minimum(dist, np.sum((points - points[pick]) ** 2, axis=1))
    centres = np.array(centres)
    labels = np.zeros(n, dtype=int)
    for _ in range(30):
        d = (np.sum(points ** 2, axis=1)[:, None] - 2 * points @ centres.T + np.sum(centres ** 2, axis=1)[None, :])
        new = np.argmin(d, axis=1)
        if np.array_equal(new, labels) and _ > 0:
            break
        labels = new
        for j in range(len(centres)):
            members = points[labels == j]
            if len(members):
                centres[j] = members.mean(axis=0)
    return centres, labels


def write_voice(out_path, index, stream_bytes, sets, source):
    noise = vb.noise_table()
    out = []
    out.append("// Written by tools/voicebuild from %s; do not edit." % source)
    out.append('#include "speech/VoiceData.h"')
    out.append("")
    out.append("namespace speech {")
    out.append("")
    out.append("const uint16_t kDiphoneIndex[kDiphoneCodes] = {\n%s\n};" % vb.c_array(index))
    out.append("const uint8_t kFrameSpecs[] = {\n%s\n    0x80};" % vb.c_array(list(stream_bytes)))
    out.append("const int kFrameSpecBytes = %d;" % len(stream_bytes))
    out.append("const int8_t kCoefficientSets[][10] = {")
    for s in sets:
        out.append("    {%s}," % ", ".join(str(x) for x in s))
    out.append("};")
    out.append("const int kCoefficientSetCount = %d;" % len(sets))
    out.append("const int16_t kGainTable[256] = {\n%s\n};" % vb.c_array(vb.gain_table()))
    out.append("const int16_t kFilterGainTable[256] = {\n%s\n};" % vb.c_array(vb.filter_gain_table()))
    out.append("const uint8_t kLogTable[256] = {\n%s\n};" % vb.c_array(vb.log_table()))
    out.append("const uint8_t kExpTable[256] = {\n%s\n};" % vb.c_array(vb.exp_table()))
    out.append("const int16_t kPulseShapes[kPulseShapeCount][kPulseEntries] = {")
    for s in vb.pulse_shapes():
        out.append("  {\n%s\n  }," % vb.c_array(s))
    out.append("};")
    out.append("const int16_t kNoiseTable[32] = {\n%s\n};" % vb.c_array(noise))
    out.append("")
    out.append("}  // namespace speech")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def copyright_holders(path):
    """The "Copyright Holders:" block of a Debian copyright file."""
    holders, inside = [], False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("Copyright Holders:"):
                inside = True
                line = line[len("Copyright Holders:"):]
            elif inside and (not line.strip() or not line[0].isspace()):
                break
            if inside and line.strip():
                holders.append(" ".join(line.split()))
    return holders


def write_notice(path, copyright_path, version):
    holders = copyright_holders(copyright_path)
    text = [
        "Voice_Spa.dll: the voice",
        "",
        "The voice tables in this library (its diphone index, frame descriptions and",
        "coefficient sets) were derived at build time, by analysis, from speech that",
        "espeak-ng synthesised from its Spanish data (voice es-419), Debian package",
        "espeak-ng-data %s." % version,
        "",
        "espeak-ng and its data are free software, licensed under the GNU General",
        "Public License, version 3 or (at your option) any later version",
        "(GPL-3.0-or-later); see /usr/share/common-licenses/GPL-3 and",
        "%s." % copyright_path,
        "",
        "Copyright holders named by the package:",
    ]
    text += ["  " + h for h in holders]
    text += ["", "The derived tables are distributed under the same licence."]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


def formant_fallback(formants, out_path, report_path, why, notice=None):
    """The formant voice, as voicebuild.py writes it, when espeak-ng cannot be used."""
    print("voicebuild: %s; building the formant voice" % why)
    if notice and os.path.exists(notice):
        os.remove(notice)
    sys.argv = [sys.argv[0], formants, out_path, report_path]
    vb.main()
    with open(report_path, "a", encoding="utf-8") as f:
        f.write("espeak voice not built: %s\n" % why)


def fallback_order(code, fixed_first, available):
    """Diphones to borrow one half from: the same phoneme, the other of the same class first."""
    other_class = CLASS_OF[code[1] if fixed_first else code[0]]
    def key(d):
        other = d[1] if fixed_first else d[0]
        return (CLASS_OF[other] != other_class, -available[d][1], d)
    same = [d for d in available if (d[0] == code[0] if fixed_first else d[1] == code[1])]
    return sorted(same, key=key)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    for name in ("phonemes", "diphones", "formants", "corpus_tool", "work", "out", "report"):
        parser.add_argument(name)
    parser.add_argument("--notice")
    parser.add_argument("--copyright")
    parser.add_argument("--package-version", default="")
    args = parser.parse_args()
    phonemes_path, diphones_path, formants = args.phonemes, args.diphones, args.formants
    corpus_tool, work, out_path, report_path = args.corpus_tool, args.work, args.out, args.report
    notice = args.notice
    rows = vb.read_table(formants)
    table, want_version = read_phonemes(phonemes_path)
    listed = read_diphones(diphones_path)
    os.makedirs(work, exist_ok=True)
    # The corpus: the listed diphones, and every phoneme before and after a.
    wanted = dict(listed)
    for code in range(1, 36):
        for d in ((code, VOWEL), (VOWEL, code)):
            if d not in wanted and not (d[0] in SILENT and d[1] in SILENT):
                wanted[d] = 0
    wanted = {d: n for d, n in wanted.items() if not (d[0] in SILENT and d[1] in SILENT)}
    carriers = os.path.join(work, "carriers.txt")
    with open(carriers, "w", encoding="utf-8") as f:
        for p, c in sorted(wanted):
            f.write("%d_%d\t%s\n" % (p, c, carrier(table, p, c)[0]))
    idx, raw = os.path.join(work, "corpus.idx"), os.path.join(work, "corpus.raw")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([corpus_tool, "es-419", carriers, idx, raw], env=env)
    if done.returncode == 2:
        return formant_fallback(formants, out_path, report_path, "espeak-ng speaks without phoneme events", notice)
    if done.returncode != 0:
        return formant_fallback(formants, out_path, report_path, "espeakcorpus failed (%d)" % done.returncode, notice)
    utterances, rate, version = read_corpus(idx, raw)
    if version.split("-")[0] != want_version:
        return formant_fallback(formants, out_path, report_path,
                                "espeak-ng is %s, the phoneme table is for %s" % (version, want_version), notice)

    # Analysis of every carrier.
    analysed, failed = {}, {}
    periods = [flat_period(resample(utterances["%d_%d" % d]["samples"], rate)) for d in sorted(wanted)]
    period = int(np.median(periods))
    for (p, c), n in sorted(wanted.items()):
        utt = utterances["%d_%d" % (p, c)]
        utt["period"] = period
        items, why = analyse_diphone(rows, table, utt, rate, p, c)
        if items is None:
            failed[(p, c)] = why
        else:
            analysed[(p, c)] = (items, n)

    # The coefficient sets.
    points = []
    for items, _ in analysed.values():
        for specs in items:
            for dclass, voiced, k0, k1 in specs:
                if voiced is not None:
                    points.append(lar(k0))
                    points.append(lar(k1))
    points = np.array(points)
    centres, labels = kmeans(points, MAX_SETS - 1, SEED)
    sets = [[0] * 10]
    for centre in centres:
        k = np.tanh(centre / 2)
        sets.append([max(-127, min(127, int(round(v * 128)))) for v in k])
    at = 0
    set_items = {}
    for d in sorted(analysed):
        items, _ = analysed[d]
        out = []
        for specs in items:
            row = []
            for dclass, voiced, k0, k1 in specs:
                if voiced is None:
                    row.append((dclass, None, 0, 0))
                    continue
                row.append((dclass, voiced, int(labels[at]) + 1, int(labels[at + 1]) + 1))
                at += 2
            out.append(row)
        set_items[d] = out

    def half_items(d, first):
        """The items of phoneme d[0]'s after parts (first) or d[1]'s before parts."""
        items = set_items[d]
        n_after = len(vb.parts_of(d[0])[1])
        return items[:n_after] if first else items[n_after:]

    def stream_bytes(items):
        data = []
        for specs in items:
            for i, (dclass, voiced, s0, s1) in enumerate(specs):
                last = i == len(specs) - 1
                if voiced is None:
                    data += vb.spec0(last, dclass)
                else:
                    data += vb.spec5(last, dclass, s0, s1, 0 if voiced else 1)
        return data

    fallbacks = []
    stream_at, streams = {}, bytearray()
    index = [0] * (35 * 35 + 36)
    available = {d: (None, listed.get(d, 0)) for d in set_items}
    for p in range(1, 36):
        for c in range(1, 36):
            if (p, c) in set_items:
                items = set_items[(p, c)]
            else:
                items, whence = [], []
                for first in (True, False):
                    need = len(vb.parts_of(p)[1]) if first else len(vb.parts_of(c)[0])
                    if need == 0:
                        continue
                    order = fallback_order((p, c), first, available)
                    if order:
                        items += half_items(order[0], first)
                        whence.append("%s-%s" % (rows[order[0][0]]["name"], rows[order[0][1]]["name"]))
                    else:
                        code = p if first else c
                        parts = vb.parts_of(code)[1] if first else vb.parts_of(code)[0]
                        items += [[(rows[code]["lengths"][part], None, 0, 0)] for part in parts]
                        whence.append("silence")
                if (p, c) in listed or (p, c) in failed:
                    fallbacks.append(((p, c), whence))
            key = bytes(stream_bytes(items))
            if key not in stream_at:
                stream_at[key] = len(streams)
                streams += key
            index[p * 35 + c] = stream_at[key]
    stream_end = len(streams)
    for code in range(len(index)):
        p, c = divmod(code, 35)
        if not (1 <= p <= 35 and 1 <= c <= 35 or (p >= 1 and c == 0)):
            index[code] = stream_end
    write_voice(out_path, index, streams, sets, "espeak-ng %s (es-419)" % version)
    if notice:
        write_notice(notice, args.copyright, args.package_version or version)
    with open(report_path, "w", encoding="utf-8") as f:
        f.write("Voice built from espeak-ng %s (es-419, flat pitch) through %s\n" % (version, phonemes_path))
        f.write("diphones listed by the front end: %d; carriers spoken: %d; analysed: %d\n"
                % (len(listed), len(wanted), len(analysed)))
        f.write("analysis points: %d; coefficient sets: %d of %d\n" % (len(points), len(sets), MAX_SETS))
        f.write("espeak-ng's flat pitch: %d samples at 10 kHz\n" % period)
        f.write("frame-description bytes: %d; distinct streams: %d\n" % (len(streams), len(stream_at)))
        f.write("diphones without a clean analysis (%d):\n" % len(failed))
        for d, why in sorted(failed.items()):
            f.write("  %s-%s: %s\n" % (rows[d[0]]["name"], rows[d[1]]["name"], why))
        f.write("listed diphones made of the halves of others (%d):\n" % len(fallbacks))
        for d, whence in fallbacks:
            f.write("  %s-%s from %s\n" % (rows[d[0]]["name"], rows[d[1]]["name"], " + ".join(whence)))
        f.write("the other %d diphones are made of halves by phoneme class (%s)\n"
                % (35 * 35 - len(analysed) - len(fallbacks), ", ".join(sorted(CLASSES))))


if __name__ == "__main__":
    main()
