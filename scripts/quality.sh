#!/usr/bin/env bash
# Translates the development set both ways with kvtranslate (unknown words
# bare, -u none) and prints the chrF of each direction (NLTK's corpus_chrf, Debian's python3-nltk),
# then the worst sentences side by side.
#   scripts/quality.sh [DEVSET]
# DEVSET is a UTF-8 file of "English<TAB>Spanish" lines ('#' starts a
# comment); it defaults to data/rules/devset/everyday.tsv. The translator is
# $KVTRANSLATE, else the host of the build folder $BUILD_DIR (build/release,
# as scripts/run.sh builds it). WORST sets how many sentences are shown per
# direction (10).
set -euo pipefail
cd "$(dirname "$0")/.."
devset=${1:-data/rules/devset/everyday.tsv}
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
grep -v '^#' "$devset" | grep -v '^[[:space:]]*$' > "$work/pairs"
cut -f1 "$work/pairs" > "$work/en"
cut -f2 "$work/pairs" > "$work/es"

status=0
"$translator" -d en-es -u none < "$work/en" > "$work/en-es" || status=$?
"$translator" -d es-en -u none < "$work/es" > "$work/es-en" || status=$?
if [ "$status" -ne 0 ]; then
  echo "quality: the translator reported lines it could not translate (status $status)" >&2
fi

"$python" - "$work" "$worst" <<'PY'
import sys
from nltk.translate.chrf_score import corpus_chrf, sentence_chrf

work, worst = sys.argv[1], int(sys.argv[2])

def lines(name):
    with open(f"{work}/{name}", encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f]

for label, source, output, reference in (("en-es", "en", "en-es", "es"),
                                         ("es-en", "es", "es-en", "en")):
    src, hyp, ref = lines(source), lines(output), lines(reference)
    if len(hyp) != len(ref):
        print(f"{label}: {len(hyp)} output lines for {len(ref)} sentences")
        hyp = (hyp + [""] * len(ref))[: len(ref)]
    # chrF over characters: NLTK splits a string into its characters.
    score = corpus_chrf(ref, hyp)
    exact = sum(h == r for h, r in zip(hyp, ref))
    print(f"{label}: chrF {score * 100:.1f} over {len(ref)} sentences, {exact} exact")
    ranked = sorted(range(len(ref)),
                    key=lambda i: sentence_chrf(ref[i], hyp[i]) if hyp[i] else 0.0)
    for i in ranked[:worst]:
        s = sentence_chrf(ref[i], hyp[i]) if hyp[i] else 0.0
        print(f"  {s * 100:5.1f}  {src[i]}\n         got:  {hyp[i]}\n         want: {ref[i]}")
PY
