#!/usr/bin/env python3
"""Machine checks of how well the speech library's voices can be understood.

    check.py --work DIR --voice NAME=SAY,VOICEDATA.cpp [--voice ...] [--spectra-only]

SAY is a say host with the voice's Voice_Spa.dll beside it; VOICEDATA.cpp
the voice's generated tables (for the lengths its duration items give).
The first voice is the formant voice, the second the espeak-derived one.

1. Recognition: the 20 sentences of sentences.txt, each through the voice,
   at 16 kHz, decoded by pocketsphinx (en-us model) with a grammar of the
   20 sentences and a dictionary that spells the Spanish words in the
   model's phones by rule; espeak-ng's es-419 at full bandwidth and cut to
   5 kHz is measured beside them. Bar: no more than 2 below the cut
   espeak-ng.
2. Templates: MFCC and DTW of each sentence against espeak-ng's es-419
   renderings of all 20 cut to 5 kHz; the right one must be nearest (19 of
   20 and a mean nearest/second ratio of at most 0.6 for the derived
   voice, 16 of 20 for the formant voice).
3. Spectra: sustained a e i o u with F1 and F2 within 15 % of the voice's
   own targets (the formant table for the formant voice, espeak-ng's own
   vowels for the derived one); s and f unvoiced with most of their energy
   above 2.5 kHz; a question ending in a rise and a statement in a fall;
   each sentence within 20 % of the length its duration items give.

Prints the three tables; the exit status is 1 when a bar is missed.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import unicodedata
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FORMANT_TABLE = os.path.join(HERE, "..", "..", "..", "data", "voice", "formants.tsv")
HMM = "/usr/share/pocketsphinx/model/en-us/en-us"
BASE_DURATION = [92, 5, 10, 15, 20, 28, 37, 46, 55, 64, 74, 82, 92, 106, 118, 136]
VOWELS = [("a", 26), ("e", 25), ("i", 24), ("o", 27), ("u", 28)]


def sentences():
    with open(os.path.join(HERE, "sentences.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def plain_words(text):
    text = unicodedata.normalize("NFD", text.lower())
    text = "".join(ch for ch in text if unicodedata.category(ch) != "Mn" or ch == "\u0303")
    text = text.replace("n\u0303", "ny")
    return re.findall(r"[a-z]+", text)


# ---------------------------------------------------------------- sound files

def read_wav(path):
    with wave.open(path, "rb") as w:
        rate, n, width, channels = w.getframerate(), w.getnframes(), w.getsampwidth(), w.getnchannels()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64)
    if width != 2:
        raise SystemExit("%s: not 16-bit" % path)
    if channels > 1:
        data = data.reshape(-1, channels).mean(axis=1)
    return data, rate


def sox(src, dst, rate):
    # No dither: the same input gives the same file, run after run.
    subprocess.run(["sox", "-V1", "-D", src, "-r", str(rate), "-c", "1", "-b", "16", dst], check=True)


def say(host, text, path, trace=False):
    done = subprocess.run([host, "--wav", path] + (["--trace"] if trace else []), input=text.encode("utf-8"),
                          capture_output=True, check=True)
    return done.stdout.decode("utf-8", "replace")


def espeak(text, path, extra=()):
    subprocess.run(["espeak-ng", "-v", "es-419"] + list(extra) + ["-w", path, text], check=True,
                   capture_output=True)


# ------------------------------------------------------------- recognition

def spell(word):
    """A Spanish word in the en-us model's phones, by rule."""
    w, out, i = word, [], 0
    vowels = "aeiou"
    vowel_phone = {"a": "AA", "e": "EH", "i": "IY", "o": "OW", "u": "UW"}
    while i < len(w):
        c = w[i]
        nxt = w[i + 1] if i + 1 < len(w) else ""
        prev = w[i - 1] if i > 0 else ""
        if w.startswith("ch", i):
            out.append("CH"); i += 2; continue
        if w.startswith("ll", i):
            out.append("Y"); i += 2; continue
        if w.startswith("rr", i):
            out.append("R"); i += 2; continue
        if w.startswith("ny", i):
            out += ["N", "Y"]; i += 2; continue
        if w.startswith("qu", i):
            out.append("K"); i += 2; continue
        if w.startswith("gu", i) and i + 2 < len(w) and w[i + 2] in "ei":
            out.append("G"); i += 2; continue
        if c in vowels:
            if c == "i" and nxt in vowels and nxt:
                out.append("Y")
            elif c == "u" and nxt in vowels and nxt and prev not in "qg":
                out.append("W")
            elif c in "iu" and prev in vowels and prev and nxt not in vowels:
                out.append("Y" if c == "i" else "W")
            else:
                out.append(vowel_phone[c])
        elif c == "c":
            out.append("S" if nxt in ("e", "i") and nxt else "K")
        elif c == "g":
            out.append("HH" if nxt in ("e", "i") and nxt else "G")
        elif c == "h":
            pass
        elif c == "j":
            out.append("HH")
        elif c == "v":
            out.append("B")
        elif c == "y":
            out.append("IY" if not nxt else "Y")
        elif c == "z":
            out.append("S")
        elif c == "x":
            out += ["K", "S"]
        elif c in "bdfklmnprst":
            out.append(c.upper())
        i += 1
    return out


def write_grammar(work, texts):
    words = sorted({w for t in texts for w in plain_words(t)})
    with open(os.path.join(work, "sentences.dict"), "w", encoding="utf-8") as f:
        for w in words:
            f.write("%s %s\n" % (w, " ".join(spell(w))))
    with open(os.path.join(work, "sentences.jsgf"), "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar sentences;\npublic <s> = %s;\n"
                % " | ".join(" ".join(plain_words(t)) for t in texts))


def recognise(work, wav16):
    done = subprocess.run(["pocketsphinx_continuous", "-infile", wav16, "-hmm", HMM,
                           "-jsgf", os.path.join(work, "sentences.jsgf"),
                           "-dict", os.path.join(work, "sentences.dict"), "-logfn", os.devnull,
                           "-beam", "1e-80", "-pbeam", "1e-80", "-wbeam", "1e-60"],
                          capture_output=True, check=False)
    lines = [l.strip() for l in done.stdout.decode("utf-8", "replace").splitlines() if l.strip()]
    return " ".join(lines)


# ------------------------------------------------------------ MFCC and DTW

def mel_bank(rate, nfft, count=24, top=5000.0):
    def mel(f):
        return 2595 * np.log10(1 + f / 700.0)

    def hz(m):
        return 700 * (10 ** (m / 2595.0) - 1)
    points = hz(np.linspace(mel(100.0), mel(top), count + 2))
    bins = np.fft.rfftfreq(nfft, 1.0 / rate)
    bank = np.zeros((count, len(bins)))
    for j in range(count):
        lo, mid, hi = points[j], points[j + 1], points[j + 2]
        bank[j] = np.clip(np.minimum((bins - lo) / (mid - lo), (hi - bins) / (hi - mid)), 0, None)
    return bank


def trim(x, rate):
    frame = rate // 100
    energy = np.array([np.sum(x[i:i + frame] ** 2) for i in range(0, len(x) - frame, frame)])
    if not len(energy):
        return x
    loud = np.nonzero(energy > energy.max() * 1e-3)[0]
    return x[loud[0] * frame:(loud[-1] + 1) * frame]


def mfcc(x, rate=10000):
    x = trim(x, rate)
    x = np.append(x[0], x[1:] - 0.97 * x[:-1])
    n, hop = 256, 100
    bank = mel_bank(rate, n)
    window = np.hamming(250)
    frames = []
    for i in range(0, len(x) - 250, hop):
        spectrum = np.abs(np.fft.rfft(x[i:i + 250] * window, n)) ** 2
        frames.append(np.log(bank @ spectrum + 1e-3))
    if not frames:
        return np.zeros((1, 12))
    logs = np.array(frames)
    k = np.arange(logs.shape[1])
    dct = np.cos(np.pi / logs.shape[1] * (k[None, :] + 0.5) * np.arange(1, 13)[:, None])
    c = logs @ dct.T
    return c - c.mean(axis=0)


def dtw(a, b):
    """Mean frame distance along the best path; a's frames each meet one of b's, b may stretch by up to 2."""
    cost = np.sqrt(((a[:, None, :] - b[None, :, :]) ** 2).sum(axis=2))
    inf = np.inf
    d = np.full(len(b), inf)
    d[0] = cost[0, 0]
    for i in range(1, len(a)):
        stay = d
        one = np.concatenate(([inf], d[:-1]))
        two = np.concatenate(([inf, inf], d[:-2]))
        d = cost[i] + np.minimum(np.minimum(stay, one), two)
    return d[-1] / len(a)


# ----------------------------------------------------------------- spectra

def lpc_formants(x, rate=10000, order=12):
    # A light pre-emphasis: at 0.9 the first formant of i and u reads 10-15 %
    # high on the formant voice, whose coefficient sets are known.
    x = np.append(x[0], x[1:] - 0.5 * x[:-1]) * np.hamming(len(x))
    r = np.array([np.dot(x[:len(x) - i], x[i:]) for i in range(order + 1)])
    a = np.zeros(order + 1)
    a[0], err = 1.0, r[0]
    for i in range(1, order + 1):
        k = -(r[i] + np.dot(a[1:i], r[i - 1:0:-1])) / err
        a[1:i] = a[1:i] + k * a[i - 1:0:-1]
        a[i] = k
        err *= 1 - k * k
    roots = [z for z in np.roots(a) if z.imag > 0]
    found = []
    for z in roots:
        f = np.angle(z) * rate / (2 * np.pi)
        bw = -np.log(abs(z)) * rate / np.pi
        if f > 150 and bw < 500:
            found.append(f)
    return sorted(found)


def normalised_correlation(x):
    """Autocorrelation over the overlap, 1 at lag 0."""
    r = np.correlate(x, x, "full")[len(x) - 1:]
    if r[0] <= 0:
        return np.zeros(len(x))
    return r / r[0] * len(x) / (len(x) - np.arange(len(x)))


# The prosody's pitch stays within 80-200 Hz: lags of 50 to 125 samples.
LAGS = (50, 126)


def voicing(x, rate=10000):
    r = normalised_correlation(x)
    return float(r[LAGS[0]:LAGS[1]].max()) if len(r) > LAGS[1] else 0.0


def frames_of(x, size=200, hop=50):
    return [(i, x[i:i + size]) for i in range(0, len(x) - size, hop)]


def voiced_runs(x, rate=10000):
    runs, start = [], None
    peak = max((np.sqrt(np.mean(f * f)) for _, f in frames_of(x)), default=1.0)
    flags = [(i, voicing(f) > 0.5 and np.sqrt(np.mean(f * f)) > 0.05 * peak) for i, f in frames_of(x, 300, 50)]
    for i, v in flags + [(len(x), False)]:
        if v and start is None:
            start = i
        elif not v and start is not None:
            runs.append((start, i + 300))
            start = None
    return runs


def vowel_formants(x):
    runs = voiced_runs(x)
    if not runs:
        return None
    lo, hi = max(runs, key=lambda r: r[1] - r[0])
    mid = (lo + hi) // 2
    seg = x[max(lo, mid - 150):min(hi, mid + 150)]
    f = lpc_formants(seg)
    return f[:2] if len(f) >= 2 else None


def fricative(x, rate=10000):
    """The longest run of frames with most energy above 2.5 kHz: (ms, share, voicing)."""
    best, run = None, []
    for i, f in frames_of(x, 200, 50) + [(len(x), None)]:
        if f is not None:
            s = np.abs(np.fft.rfft(f * np.hamming(len(f)))) ** 2
            freqs = np.fft.rfftfreq(len(f), 1.0 / rate)
            share = s[freqs > 2500].sum() / max(s.sum(), 1e-9)
            if share > 0.5 and np.sqrt(np.mean(f * f)) > 30:
                run.append((share, voicing(f)))
                continue
        if run and (best is None or len(run) > len(best)):
            best = run
        run = []
    if not best:
        return 0.0, 0.0, 1.0
    return len(best) * 5.0, float(np.mean([s for s, _ in best])), float(np.median([v for _, v in best]))


def pitch_track(x, rate=10000):
    out = []
    for i, f in frames_of(x, 400, 100):
        if np.sqrt(np.mean(f * f)) < 100:
            continue
        r = normalised_correlation(f)
        lo, hi = LAGS
        lag = int(np.argmax(r[lo:hi])) + lo
        if r[lag] > 0.5:
            out.append((i / rate, rate / lag))
    return out


def final_movement(x):
    """Over the last 0.35 s of voicing (the last accent and what follows):
    the pitch at the end less that at the start, and the end less the peak (Hz)."""
    track = pitch_track(x)
    if len(track) < 4:
        return 0.0, 0.0
    end = track[-1][0]
    tail = [f for t, f in track if t >= end - 0.35]
    last = float(np.mean(tail[-2:]))
    return last - float(np.mean(tail[:2])), last - max(tail)


# ---------------------------------------------------------------- lengths

def read_voice_tables(path):
    text = open(path, encoding="utf-8").read()

    def array(name):
        m = re.search(r"%s\[[^\]]*\] = \{(.*?)\};" % name, text, re.S)
        return [int(v, 0) for v in re.findall(r"-?0x[0-9a-fA-F]+|-?\d+", m.group(1))]
    specs = array("kFrameSpecs")
    return array("kDiphoneIndex"), specs[:-1]


def items_length(tables, durations):
    """Samples the duration items give: frame generation's rule over the voice's frame descriptions."""
    index, specs = tables
    total = 0
    for token in durations.split():
        if token.startswith("["):
            continue
        code, _, scales = token.partition(":")
        offset = index[int(code)] if int(code) < len(index) else len(specs)
        for scale in [int(s) for s in scales.split(",") if s]:
            while offset < len(specs):
                s = specs[offset]
                kind = (s >> 4) & 7
                product = (scale * BASE_DURATION[s & 15]) & 0xFFFF
                product -= 0x10000 if product >= 0x8000 else 0
                length = int(int(product / 64) * 53)
                length = (length & 0xFFFF) - (0x10000 if length & 0x8000 else 0)
                total += int(length / 4)
                offset += 5 if kind == 5 else 3 if kind in (1, 3, 4) else 1
                if s & 0x80:
                    break
    return total


# -------------------------------------------------------------------- main

def formant_targets():
    out = {}
    with open(FORMANT_TABLE, encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) == 16 and not line.startswith("#"):
                out[int(cols[0])] = (int(cols[4]), int(cols[5]))
    return {name: out[code] for name, code in VOWELS}


def within(value, target, share):
    return abs(value - target) <= share * target


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--work", required=True)
    parser.add_argument("--voice", action="append", required=True)
    parser.add_argument("--spectra-only", action="store_true")
    args = parser.parse_args()
    work = args.work
    os.makedirs(work, exist_ok=True)
    voices = []
    for given in args.voice:
        name, _, rest = given.partition("=")
        host, _, tables = rest.partition(",")
        voices.append((name, host, tables))
    texts = sentences()
    failed = []

    def path(*parts):
        return os.path.join(work, "-".join(parts) + ".wav")

    # espeak-ng's renderings: as spoken, cut to 5 kHz (10 kHz sampling), and
    # at another pitch and rate.
    refs = {}
    for i, t in enumerate(texts):
        espeak(t, path("espeak", str(i)))
        sox(path("espeak", str(i)), path("espeak10k", str(i)), 10000)
    if not args.spectra_only:
        write_grammar(work, texts)
        for i, t in enumerate(texts):
            sox(path("espeak", str(i)), path("espeak16k", str(i)), 16000)
            sox(path("espeak10k", str(i)), path("espeak5k16k", str(i)), 16000)
            espeak(t, path("espeakalt", str(i)), ["-p", "70", "-s", "140"])
            sox(path("espeakalt", str(i)), path("espeakalt10k", str(i)), 10000)
        refs = {i: mfcc(read_wav(path("espeak10k", str(i)))[0]) for i in range(len(texts))}

    # The say host plays at the sound's own pace even into a file: all the
    # renderings run at once.
    jobs = []
    for name, host, _ in voices:
        jobs += [(host, t, path(name, str(i)), (name, i)) for i, t in enumerate(texts)]
        jobs += [(host, v, path(name, "vowel", v), None) for v, _ in VOWELS]
        jobs += [(host, w, path(name, w), None) for w in ("asa", "afa")]
        jobs += [(host, t, path(name, k), None) for t, k in (("¿Está en casa?", "rising"), ("Está en casa.", "falling"))]
    rendered = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
        traces = list(pool.map(lambda j: say(j[0], j[1], j[2], trace=j[3] is not None), jobs))
    for job, trace in zip(jobs, traces):
        if job[3] is not None:
            rendered[job[3]] = trace
    if not args.spectra_only:
        for name, _, _ in voices:
            for i in range(len(texts)):
                sox(path(name, str(i)), path(name + "16k", str(i)), 16000)

    if not args.spectra_only:
        print("1. Closed-set recognition (pocketsphinx en-us, grammar of the %d sentences)" % len(texts))
        rows = [("espeak-ng es-419, full band", "espeak16k"), ("espeak-ng es-419, cut to 5 kHz", "espeak5k16k")]
        rows += [(name + " voice", name + "16k") for name, _, _ in voices]
        scores = {}
        for label, key in rows:
            right = sum(recognise(work, path(key, str(i))) == " ".join(plain_words(t)) for i, t in enumerate(texts))
            scores[key] = right
            print("   %-34s %2d/%d" % (label, right, len(texts)))
        bar = scores["espeak5k16k"] - 2
        for name, _, _ in voices[1:]:
            ok = scores[name + "16k"] >= bar
            print("   %s voice: bar %d (cut espeak-ng less 2): %s" % (name, bar, "pass" if ok else "FAIL"))
            if not ok:
                failed.append("recognition " + name)
        print()
        print("2. Templates (MFCC, DTW against espeak-ng es-419 cut to 5 kHz)")
        print("   %-34s %8s %12s" % ("", "nearest", "mean ratio"))
        rows = [("espeak-ng es-419, pitch 70 rate 140", "espeakalt10k", None)]
        rows += [(name + " voice", name, (16, None) if k == 0 else (19, 0.6)) for k, (name, _, _) in enumerate(voices)]
        for label, key, bar in rows:
            right, ratios = 0, []
            for i in range(len(texts)):
                feats = mfcc(read_wav(path(key, str(i)))[0])
                d = sorted((dtw(feats, refs[j]), j) for j in range(len(texts)))
                right += d[0][1] == i
                ratios.append(d[0][0] / d[1][0])
            ratio = float(np.mean(ratios))
            verdict = ""
            if bar is not None:
                ok = right >= bar[0] and (bar[1] is None or ratio <= bar[1])
                verdict = "pass" if ok else "FAIL"
                if not ok:
                    failed.append("templates " + key)
                verdict += " (bar %d/20%s)" % (bar[0], ", ratio 0.6" if bar[1] else "")
            print("   %-34s %5d/%d %12.2f  %s" % (label, right, len(texts), ratio, verdict))
        print()

    print("3. Spectra")
    espeak_vowels = {}
    for name, _ in VOWELS:
        espeak(name, path("espeakvowel", name))
        sox(path("espeakvowel", name), path("espeakvowel10k", name), 10000)
        espeak_vowels[name] = vowel_formants(read_wav(path("espeakvowel10k", name))[0])
    for k, (name, host, tables) in enumerate(voices):
        targets = formant_targets() if k == 0 else espeak_vowels
        print("   %s voice (targets: %s)" % (name, "the formant table" if k == 0 else "espeak-ng's own vowels"))
        for vowel, _ in VOWELS:
            got = vowel_formants(read_wav(path(name, "vowel", vowel))[0])
            want = targets[vowel]
            ok = got is not None and want is not None and within(got[0], want[0], 0.15) and within(got[1], want[1], 0.15)
            print("     %s  F1 %5s (%4s)  F2 %5s (%4s)  %s" % (
                vowel, "-" if got is None else int(got[0]), "-" if want is None else int(want[0]),
                "-" if got is None else int(got[1]), "-" if want is None else int(want[1]), "pass" if ok else "FAIL"))
            if not ok:
                failed.append("vowel %s %s" % (vowel, name))
        for word, sound in (("asa", "s"), ("afa", "f")):
            ms, share, voiced = fricative(read_wav(path(name, word))[0])
            ok = ms >= 30 and share > 0.5 and voiced < 0.5
            print("     %s  %3d ms above 2.5 kHz, share %.2f, voicing %.2f  %s" % (
                sound, ms, share, voiced, "pass" if ok else "FAIL"))
            if not ok:
                failed.append("fricative %s %s" % (sound, name))
        for text, rising in (("¿Está en casa?", True), ("Está en casa.", False)):
            rise, fall = final_movement(read_wav(path(name, "rising" if rising else "falling"))[0])
            ok = rise > 5 if rising else fall < -3
            print("     %-16s end - start %+4.0f Hz, end - peak %+4.0f Hz  %s" % (
                text, rise, fall, "pass" if ok else "FAIL"))
            if not ok:
                failed.append("intonation %s" % name)
        if tables:
            voice_tables = read_voice_tables(tables)
            worst, misses = 0.0, 0
            for i, t in enumerate(texts):
                durations = " ".join(l.split(":", 1)[1] for l in rendered[(name, i)].splitlines()
                                     if l.strip().startswith("durations:"))
                want = items_length(voice_tables, durations)
                got = len(read_wav(path(name, str(i)))[0])
                off = abs(got - want) / max(want, 1)
                worst = max(worst, off)
                misses += off > 0.2
            ok = misses == 0
            print("     lengths: %d of %d sentences beyond 20 %% of their items, worst %.0f %%  %s" % (
                misses, len(texts), worst * 100, "pass" if ok else "FAIL"))
            if not ok:
                failed.append("lengths %s" % name)
    if failed:
        print("\nmissed: %s" % ", ".join(failed))
        return 1
    print("\nall bars met")
    return 0


if __name__ == "__main__":
    if not all(shutil.which(t) for t in ("espeak-ng", "sox")):
        print("speech checks skipped: espeak-ng and sox are needed")
        sys.exit(0)
    sys.exit(main())
