#!/usr/bin/env bash
# Translates the development set both ways with kvtranslate (unknown words
# bare, -u none) and prints, for its development part and its test part
# apart, the chrF of each direction (character 6-grams, beta 2, NLTK's
# corpus_chrf from Debian's python3-nltk) and the count of exact sentences;
# then the error classes of each part (chrF of the sentences that show a
# construction, and counts of faults found in the output); then the worst
# sentences of the development part side by side. The test part is never
# shown sentence by sentence: its figure is the honest one.
#   scripts/quality.sh [DEVSET_FOLDER]
# DEVSET_FOLDER holds UTF-8 files of "English<TAB>Spanish" lines ('#'
# starts a comment): its *.tsv are the development part, test/*.tsv the
# test part. It defaults to data/rules/devset. The translator is
# $KVTRANSLATE, else the host of the build folder $BUILD_DIR (build/release,
# as scripts/run.sh builds it). WORST sets how many sentences are shown per
# direction (10).
set -euo pipefail
cd "$(dirname "$0")/.."
devset=${1:-data/rules/devset}
build=${BUILD_DIR:-build/release}
translator=${KVTRANSLATE:-$build/kvtranslate}
worst=${WORST:-10}
python=/usr/bin/python3

if [ ! -x "$translator" ]; then
  echo "quality: no translator at $translator; build it first (scripts/run.sh) or set KVTRANSLATE" >&2
  exit 1
fi
if ! "$python" -c 'import nltk.translate.chrf_score' 2>/dev/null; then
  echo "quality: NLTK is missing; install the Debian package python3-nltk" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for part in dev test; do
  if [ $part = dev ]; then
    files=("$devset"/*.tsv)
  else
    files=("$devset"/test/*.tsv)
  fi
  cat "${files[@]}" | grep -v '^#' | grep -v '^[[:space:]]*$' > "$work/$part.pairs" || true
  cut -f1 "$work/$part.pairs" > "$work/$part.en"
  cut -f2 "$work/$part.pairs" > "$work/$part.es"
  "$translator" -d en-es -u none < "$work/$part.en" > "$work/$part.en-es" || status=$?
  "$translator" -d es-en -u none < "$work/$part.es" > "$work/$part.es-en" || status=$?
done
if [ "$status" -ne 0 ]; then
  echo "quality: the translator reported lines it could not translate (status $status)" >&2
fi

"$python" - "$work" "$worst" <<'PY'
import re
import sys
from nltk.translate.chrf_score import corpus_chrf, sentence_chrf

work, worst = sys.argv[1], int(sys.argv[2])
BETA = 2.0


def lines(name):
    with open(f"{work}/{name}", encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]


def words(text):
    return re.findall(r"[\w']+", text.lower())


def chrf(refs, hyps):
    # chrF over characters: NLTK splits a string into its characters.
    return corpus_chrf(refs, hyps, beta=BETA) * 100 if refs else 0.0


# Error classes: (direction, name, selector of the sentences that show the
# construction, on (source, reference)); each prints the chrF of those
# sentences and how many there are.
SUBSETS = [
    ("en-es", "part of speech: that/can/will/time, det+adj+noun",
     lambda s, r: re.search(r"\b(that|which|who|can|will|time|the \w+ \w+s)\b", s, re.I)),
    ("en-es", "non-finite verbs: to+verb, modals, going to, perfect, passive",
     lambda s, r: re.search(r"\b(to \w+|can|could|will|would|should|must|may|going to|"
                            r"(is|are|was|were|be|been|has|have|had) \w+(ed|en|n|t))\b|n't",
                            s, re.I)),
    ("en-es", "phrases and idioms: please, thank you, last/next week ...",
     lambda s, r: re.search(r"\b(please|thank you|thanks|on time|last (week|year|month|night)|"
                            r"next (week|year|month)|of course|good (morning|night|afternoon)|"
                            r"see you|at once|by heart)\b", s, re.I)),
    ("en-es", "possessive 's",
     lambda s, r: re.search(r"\w(s'|'s)\s", s + " ") and not re.search(
         r"\b(it|that|what|there|let|who|where|how|he|she)'s\b", s, re.I)),
    ("es-en", "verb forms: past, infinitive, participle, estaba",
     lambda s, r: re.search(r"\b(\w+ed|was|were|had|did|to \w+|been|would)\b", r, re.I)),
    ("es-en", "de: N de N, de + article, de + infinitive",
     lambda s, r: re.search(r"\b(de|del)\b", s, re.I)),
    ("es-en", "readings: para, como, sobre, bajo; subject pronouns",
     lambda s, r: re.search(r"\b(para|como|sobre|bajo|cara|yo|él|ella|nosotros|ellos|ellas|"
                            r"usted|ustedes)\b", s, re.I)),
    ("es-en", "gender pairs: god, king, emperor, prince, lord ...",
     lambda s, r: re.search(r"\b(god|king|kings|emperor|prince|lord|duke|husband|uncle|"
                            r"father|son|brother|grandfather|actor|waiter|hero|monk|heir|"
                            r"priest|priests|director|boy|man|men)\b", r, re.I)),
]

SPANISH_PRONOUNS = {"yo", "él", "ella", "nosotros", "nosotras", "ellos", "ellas", "usted",
                    "ustedes", "tú", "vosotros"}
FEMININE_FOR = {"goddess": "god", "queen": "king", "queens": "kings", "empress": "emperor",
                "princess": "prince", "lady": "lord", "duchess": "duke", "wife": "husband",
                "aunt": "uncle", "mother": "father", "daughter": "son", "sister": "brother",
                "grandmother": "grandfather", "actress": "actor", "waitress": "waiter",
                "heroine": "hero", "nun": "monk", "heiress": "heir", "priestess": "priest"}


def fault_counts(part, label, src, hyp, ref):
    """Counts of faults seen in the output words, against the reference."""
    out = {}
    if label == "en-es":
        out["'s left in the output"] = sum(h.count("'s") + h.count("s'") for h in hyp)
        out["ese/esa/eso for a relative or conjunction that"] = sum(
            1 for s, h, r in zip(src, hyp, ref)
            if re.search(r"\bthat\b", s, re.I) and re.search(r"\b(ese|esa|eso)\b", h)
            and not re.search(r"\b(ese|esa|eso)\b", r))
    else:
        plural = 0
        for s, h in zip(src, hyp):
            source_words = set(words(s))
            for w in words(h):
                stems = [w[:-1]] if w.endswith("s") else []
                if w.endswith("es"):
                    stems.append(w[:-2])
                plural += any(len(stem) >= 3 and stem in source_words and w not in source_words
                              for stem in stems)
        out["source word copied with an English plural"] = plural
        out["Spanish subject pronoun left in the output"] = sum(
            1 for h in hyp for w in words(h) if w in SPANISH_PRONOUNS)
        out["'from' where the reference has 'of'"] = sum(
            1 for h, r in zip(hyp, ref) if "from" in words(h) and "of" in words(r)
            and "from" not in words(r))
        swapped = 0
        for h, r in zip(hyp, ref):
            hw, rw = words(h), set(words(r))
            swapped += sum(1 for w in hw if w in FEMININE_FOR and FEMININE_FOR[w] in rw
                           and w not in rw)
        out["feminine partner for a masculine word"] = swapped
    return out


results = {}
for part in ("dev", "test"):
    for label, source, output, reference in (("en-es", "en", "en-es", "es"),
                                             ("es-en", "es", "es-en", "en")):
        src = lines(f"{part}.{source}")
        hyp = lines(f"{part}.{output}")
        ref = lines(f"{part}.{reference}")
        if len(hyp) != len(ref):
            print(f"{part} {label}: {len(hyp)} output lines for {len(ref)} sentences")
            hyp = (hyp + [""] * len(ref))[: len(ref)]
        results[part, label] = (src, hyp, ref)

print(f"chrF (beta {BETA:g}) and exact sentences")
for part in ("dev", "test"):
    for label in ("en-es", "es-en"):
        src, hyp, ref = results[part, label]
        exact = sum(h == r for h, r in zip(hyp, ref))
        print(f"  {part:4} {label}: chrF {chrf(ref, hyp):.1f} over {len(ref)} sentences, "
              f"{exact} exact")

print("error classes: chrF of the sentences that show the construction (count)")
for label, name, select in SUBSETS:
    row = []
    for part in ("dev", "test"):
        src, hyp, ref = results[part, label]
        chosen = [i for i in range(len(ref)) if select(src[i], ref[i])]
        score = chrf([ref[i] for i in chosen], [hyp[i] for i in chosen])
        row.append(f"{part} {score:5.1f} ({len(chosen)})")
    print(f"  {label} {name}: {'  '.join(row)}")
print("faults counted in the output")
for label in ("en-es", "es-en"):
    per_part = {part: fault_counts(part, label, *results[part, label]) for part in ("dev", "test")}
    for name in per_part["dev"]:
        print(f"  {label} {name}: dev {per_part['dev'][name]}  test {per_part['test'][name]}")

if worst:
    print("worst sentences of the development part")
for label in ("en-es", "es-en"):
    src, hyp, ref = results["dev", label]
    ranked = sorted(range(len(ref)),
                    key=lambda i: sentence_chrf(ref[i], hyp[i], beta=BETA) if hyp[i] else 0.0)
    for i in ranked[:worst]:
        s = sentence_chrf(ref[i], hyp[i], beta=BETA) if hyp[i] else 0.0
        print(f"  {label} {s * 100:5.1f}  {src[i]}\n         got:  {hyp[i]}\n         want: {ref[i]}")
PY
