#!/usr/bin/env bash
# Machine checks of how well Voice_Spa's voices can be understood
# (tests/speech/intelligibility/check.py): closed-set recognition,
# templates and spectra, for the formant voice and, when the build made it,
# the voice analysed from espeak-ng. Prints the three tables.
#   scripts/speech-check.sh [BUILD_DIR [--spectra-only]]   (default build/release)
# --spectra-only runs the third table alone (a CTest test, speech.VoiceSpectra).
# Needs espeak-ng, sox and pocketsphinx with its en-us model
# (scripts/install-deps.sh); skips with a message without them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
build="$(cd "$build" && pwd)"
spectra_only=0
for arg in "${@:2}"; do
  [ "$arg" = "--spectra-only" ] && spectra_only=1
done
missing=()
for tool in espeak-ng sox; do
  command -v "$tool" > /dev/null || missing+=("$tool")
done
if [ $spectra_only -eq 0 ]; then
  command -v pocketsphinx_continuous > /dev/null || missing+=("pocketsphinx")
  [ -d /usr/share/pocketsphinx/model/en-us/en-us ] || missing+=("pocketsphinx-en-us")
fi
python=python3
python3 -c "import numpy" 2> /dev/null || python=/usr/bin/python3
"$python" -c "import numpy" 2> /dev/null || missing+=("python3-numpy")
if [ ${#missing[@]} -gt 0 ]; then
  echo "speech checks skipped: ${missing[*]} not installed (scripts/install-deps.sh)"
  exit 0
fi
say="$build/tools/say/say"
if [ ! -x "$say" ] || [ ! -f "$build/tools/say/Voice_Spa.dll" ]; then
  echo "speech-check: build say and Voice_Spa first (cmake --build $build --target say Voice_Spa)" >&2
  exit 2
fi
work="$build/speech-check"
[ $spectra_only -eq 1 ] && work="$build/speech-check-spectra"
mkdir -p "$work"
voices=()
if [ -f "$build/tools/say/formant/Voice_Spa.dll" ]; then
  # The say host loads the library beside itself: the formant voice gets a
  # folder of its own.
  mkdir -p "$work/formant"
  cp "$say" "$build/tools/say/formant/Voice_Spa.dll" "$work/formant/"
  voices+=(--voice "formant=$work/formant/say,$build/speech/generated/VoiceData.cpp")
  voices+=(--voice "espeak=$say,$build/speech/generated/espeak/VoiceData.cpp")
else
  echo "(the build has no espeak voice: the formant voice alone)"
  voices+=(--voice "formant=$say,$build/speech/generated/VoiceData.cpp")
fi
exec "$python" -B "$root/tests/speech/intelligibility/check.py" --work "$work" "${voices[@]}" "${@:2}"
