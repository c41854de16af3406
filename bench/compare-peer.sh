#!/usr/bin/env bash
# Translation speed beside Apertium (Debian's apertium with apertium-eng-spa),
# both pinned to one core, on the same text: the licence texts every Debian
# machine has (about 10,000 words), and for Spanish to English their Spanish
# made once by the peer. Prints words a second of both and their ratio
# (three runs each, interleaved; medians), the start-up time for one short
# line, and the peak resident memory of both.
#
#   bench/compare-peer.sh [--against REV] [--cpu N]
#
# --against REV also builds kvtranslate of REV (a worktree under
# build/compare-peer/) and checks that the outputs on the development set
# and on the licence texts are byte-identical to ours; the check fails the
# script (exit 1) when any differs. Default REV: none (speed only).
# The translator is build/release/kvtranslate (scripts/run.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
ours=$build/kvtranslate
against=""
cpu=${CPU:-2}
while [ $# -gt 0 ]; do
  case "$1" in
    --against) against=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    *) echo "usage: bench/compare-peer.sh [--against REV] [--cpu N]" >&2; exit 2 ;;
  esac
done

if [ ! -x "$ours" ]; then
  echo "compare-peer: no translator at $ours; build it first (scripts/run.sh)" >&2
  exit 1
fi
work=build/compare-peer
mkdir -p "$work"
licences=/usr/share/common-licenses
cat "$licences/GPL-3" "$licences/GPL-2" "$licences/Apache-2.0" | tr -s ' ' > "$work/en.txt"
words_en=$(wc -w < "$work/en.txt")

peer=no
if command -v apertium >/dev/null && apertium -l 2>/dev/null | tr -d ' ' | grep -qx 'eng-spa'; then
  peer=yes
fi
if [ ! -s "$work/es.txt" ]; then
  if [ $peer = yes ]; then
    apertium -u eng-spa < "$work/en.txt" > "$work/es.txt"
  else
    "$ours" -d en-es -u none < "$work/en.txt" > "$work/es.txt" || true
  fi
fi
words_es=$(wc -w < "$work/es.txt")

# Median of the numbers on stdin.
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# Seconds (wall), peak resident KiB and CPU seconds (user + system, the
# peer's whole pipeline included) of one run: "SECONDS KIB CPU". On a busy
# machine the wall time counts the waits for the core; the CPU time does not.
run() {
  local input=$1
  shift
  /usr/bin/time -f '%e %M %U %S' -o "$work/time.txt" taskset -c "$cpu" "$@" < "$input" > /dev/null 2>&1 || true
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time.txt"
}

report() {
  local label=$1 input=$2 words=$3 ourcmd=$4 peercmd=$5
  local ours_t=() peer_t=() ours_m=() peer_m=() ours_c=() peer_c=()
  for i in 1 2 3; do
    read -r t m c < <(run "$input" $ourcmd)
    ours_t+=("$t"); ours_m+=("$m"); ours_c+=("$c")
    if [ $peer = yes ]; then
      read -r t m c < <(run "$input" $peercmd)
      peer_t+=("$t"); peer_m+=("$m"); peer_c+=("$c")
    fi
  done
  local ot om
  ot=$(printf '%s\n' "${ours_t[@]}" | median)
  om=$(printf '%s\n' "${ours_m[@]}" | sort -g | tail -1)
  if [ $peer = yes ]; then
    local pt pm oc pc
    pt=$(printf '%s\n' "${peer_t[@]}" | median)
    pm=$(printf '%s\n' "${peer_m[@]}" | sort -g | tail -1)
    oc=$(printf '%s\n' "${ours_c[@]}" | median)
    pc=$(printf '%s\n' "${peer_c[@]}" | median)
    awk -v l="$label" -v w="$words" -v ot="$ot" -v pt="$pt" -v om="$om" -v pm="$pm" 'BEGIN {
      ow = ot > 0 ? w / ot : 0; pw = pt > 0 ? w / pt : 0;
      printf "%-6s %6d words  ours %8.0f w/s (%.2f s)  peer %8.0f w/s (%.2f s)  ratio %.2f  peak RSS ours %.1f MB, peer %.1f MB\n",
             l, w, ow, ot, pw, pt, (pw > 0 ? ow / pw : 0), om / 1024, pm / 1024 }'
    awk -v l="$label" -v w="$words" -v oc="$oc" -v pc="$pc" 'BEGIN {
      ow = oc > 0 ? w / oc : 0; pw = pc > 0 ? w / pc : 0;
      printf "%-6s %6s        CPU  %8.0f w/s (%.2f s)  peer %8.0f w/s (%.2f s)  ratio %.2f\n",
             l, "", ow, oc, pw, pc, (pw > 0 ? ow / pw : 0) }'
  else
    awk -v l="$label" -v w="$words" -v ot="$ot" -v om="$om" 'BEGIN {
      printf "%-6s %6d words  ours %8.0f w/s (%.2f s)  peak RSS ours %.1f MB (no peer installed)\n",
             l, w, (ot > 0 ? w / ot : 0), ot, om / 1024 }'
  fi
}

echo "one core (cpu $cpu), three runs each, interleaved; medians of wall and of CPU time"
[ $peer = yes ] || echo "compare-peer: apertium with apertium-eng-spa is not installed; ours alone"
report en-es "$work/en.txt" "$words_en" "$ours -d en-es -u none" "apertium -u eng-spa"
report es-en "$work/es.txt" "$words_es" "$ours -d es-en -u none" "apertium -u spa-eng"
echo "The house is big." > "$work/short.txt"
report start "$work/short.txt" 4 "$ours -d en-es -u none" "apertium -u eng-spa"

if [ -n "$against" ]; then
  rev=$(git rev-parse --short "$against")
  tree=$work/rev-$rev
  if [ ! -x "$tree/build/kvtranslate" ]; then
    rm -rf "$tree"
    git worktree add --detach -f "$tree" "$rev" >/dev/null 2>&1
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRELON_TESTS=OFF "${launcher[@]}" >/dev/null
    cmake --build "$tree/build" >/dev/null
  fi
  theirs=$tree/build/kvtranslate
  grep -hv '^#' data/rules/devset/*.tsv data/rules/devset/*/*.tsv 2>/dev/null | grep -v '^[[:space:]]*$' > "$work/dev.tsv" || true
  cut -f1 "$work/dev.tsv" > "$work/dev-en.txt"
  cut -f2 "$work/dev.tsv" > "$work/dev-es.txt"
  differs=0
  for pair in "en-es dev-en.txt" "es-en dev-es.txt" "en-es en.txt" "es-en es.txt"; do
    set -- $pair
    "$ours" -d "$1" -u none < "$work/$2" > "$work/ours.out" 2>/dev/null || true
    "$theirs" -d "$1" -u none < "$work/$2" > "$work/theirs.out" 2>/dev/null || true
    if cmp -s "$work/ours.out" "$work/theirs.out"; then
      echo "same output as $rev: $1 $2 ($(wc -l < "$work/ours.out") lines)"
    else
      echo "OUTPUT DIFFERS from $rev: $1 $2"
      diff "$work/theirs.out" "$work/ours.out" | head -10
      differs=1
    fi
  done
  exit $differs
fi
