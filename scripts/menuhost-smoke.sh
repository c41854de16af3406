#!/usr/bin/env bash
# The file list's road to the translator on an X display of its own:
#   scripts/menuhost-smoke.sh [ITEM]          ITEM by default English->Spanish
# Copies the build's device tree ($BUILD_DIR, by default build/release;
# built when missing) to a fresh folder, registers pagelink_8.dll there
# with `menuhost register`, writes the translator's Integrator entries into
# that device's registry, writes a text file in a folder whose name holds
# a blank, and runs `menuhost explorer FILE --item ITEM` on Xvfb. The
# server starts the translator with the direction and the file's path;
# once its window is up and the translation is in, the screen is saved as
# out/x11-menuhost.png. Prints menuhost's output, the launch log and the
# menu entries, then closes the translator and stops everything it started.
set -euo pipefail
cd "$(dirname "$0")/.."
item=${1:-English->Spanish}
build=${BUILD_DIR:-build/release}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "menuhost-smoke: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
translator="$build/device/Program Files/Pembrolite Translator/mt_wendrel.exe"
if [ ! -x "$translator" ] || [ ! -x "$build/tools/menuhost/menuhost" ] || [ ! -f "$build/device/Windows/pagelink_8.dll" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$build" ${BUILD_JOBS:+-j "$BUILD_JOBS"} --target mt_wendrel pagelink_8 menuhost wintool
fi
mkdir -p out
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "${KESTRELON_SESSION:-}" ] && [ -x "$build/tools/wintool/wintool" ]; then
    for hwnd in $("$build/tools/wintool/wintool" --session "$KESTRELON_SESSION" list 2>/dev/null | awk '/MT_ENES/ {print $1}'); do
      "$build/tools/wintool/wintool" --session "$KESTRELON_SESSION" post "$hwnd" WM_CLOSE 0 0 >/dev/null 2>&1 || true
    done
    sleep 1
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh device: the build's tree copied (its links to the engine and the
# data stay links), with a registry of its own.
cp -a "$build/device" "$work/device"
rm -f "$work/device/registry.txt"
export KESTRELON_DEVICE_ROOT="$work/device"
export KESTRELON_LAUNCH_LOG="$work/launch.log"
menuhost="$build/tools/menuhost/menuhost"
KESTRELON_BACKEND=headless "$menuhost" register
program='\Program Files\Pembrolite Translator\mt_wendrel.exe'
entries='Software\Tesvar\Integrator\Explorer'
{
  for group in "Show Word translation" "Translate the text"; do
    printf 'HKEY_CURRENT_USER\t%s\\%s\\Spanish-English\t\tREG_SZ\t%s_1\n' "$entries" "$group" "$program"
    printf 'HKEY_CURRENT_USER\t%s\\%s\\English-Spanish\t\tREG_SZ\t%s_0\n' "$entries" "$group" "$program"
  done
  # Tip of the Day stays off, so the screen shows the translation.
  printf 'HKEY_CURRENT_USER\tSoftware\\Pembrolite\\MTENES\tShowTips\tREG_DWORD\t0\n'
} >>"$work/device/registry.txt"
mkdir -p "$work/my texts"
printf 'The white houses are big.\r\nThe dog sings in the garden.\r\n' >"$work/my texts/a.txt"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 1 500); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.01
done
export DISPLAY=":$(head -n1 "$work/display")"
export KESTRELON_SESSION="menuhost-$$"
export KESTRELON_BACKEND=x11
echo "menuhost-smoke: menuhost explorer \"$work/my texts/a.txt\" --item \"$item\""
# Into a file: the translator it starts inherits the output and keeps it open.
"$menuhost" explorer "$work/my texts/a.txt" --item "$item" >"$work/menuhost.out" 2>&1
sed 's/^/  /' "$work/menuhost.out"
if ! main=$(timeout 20 xdotool search --sync --onlyvisible --name "Translator Eng-Spa" 2>/dev/null | head -n1); then
  echo "menuhost-smoke: no translator window within 20 s" >&2
  exit 1
fi
# The splash goes after 1.5 s; then the file is read and translated.
sleep 5
import -window root out/x11-menuhost.png
echo "menuhost-smoke: launch log:"
sed 's/^/  /' "$work/launch.log"
echo "menuhost-smoke: $(grep -cE 'Menuvane|Pagevane|805175F7|1E5C56FE|0D9772B1' "$work/device/registry.txt") registry lines of the server's registration; its menu entries:"
grep -F 'Integrator' "$work/device/registry.txt" | cut -f2,5 | sed 's/^/  /'
echo "menuhost-smoke: wrote out/x11-menuhost.png"
