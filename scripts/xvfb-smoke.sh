#!/usr/bin/env bash
# Runs a program on an X display of its own and takes a screenshot:
#   scripts/xvfb-smoke.sh NAME [ARGS...]     e.g. scripts/xvfb-smoke.sh sample
# NAME is a program of tools/ (tools/NAME/kvNAME of the build tree,
# $BUILD_DIR or build/release, built when missing); "panes" is the pane
# host, tools/panehost/kvpanehost. Starts Xvfb on a free
# display (1024x768x24, no window manager), runs the program, waits for its
# first window, saves the whole screen as out/x11-NAME.png, prints the
# timings and stops everything it started.
#
# NAME wendrel runs the translator from the build's device tree instead:
# once its main window is up, xdotool types a sentence into the source
# pane, wintool posts the Translate command (651) to the main window, and
# the screen is saved after the translation.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/xvfb-smoke.sh NAME [ARGS...]}
shift
# NAME file: the translator run with a text file handed over by a second
# start (WENDREL_SHOW=file below).
if [ "$name" = file ]; then
  name=wendrel
  WENDREL_SHOW="${WENDREL_SHOW:-} file"
fi
build=${BUILD_DIR:-build/release}
folder=$name
target=kv$name
case $name in
  panes) folder=panehost target=kvpanehost ;;
esac
program=$build/tools/$folder/$target
if [ "$name" = wendrel ]; then
  program="$build/device/Program Files/Pembrolite Translator/mt_wendrel.exe"
  target=mt_wendrel
fi
if [ "$name" = wendrel ] || [ "$name" = grabber ]; then
  # Tip of the Day: off for this run (the ShowTips setting in the tree's registry).
  store="$build/device/registry.txt"
  touch "$store"
  awk -F'\t' '!($1 == "HKEY_CURRENT_USER" && tolower($2) == "software\\pembrolite\\mtenes" && tolower($3) == "showtips")' \
    "$store" >"$store.new" && mv "$store.new" "$store"
  printf 'HKEY_CURRENT_USER\tSoftware\\Pembrolite\\MTENES\tShowTips\tREG_DWORD\t0\n' >>"$store"
fi
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "xvfb-smoke: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
if [ ! -x "$program" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$build" ${BUILD_JOBS:+-j "$BUILD_JOBS"} --target "$target" wintool
fi
mkdir -p out
work=$(mktemp -d)
server=""
child=""
cleanup() {
  for pid in $child $server; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

t0=$(date +%s%N)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 1 500); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.01
done
display=":$(head -n1 "$work/display")"
echo "xvfb-smoke: Xvfb on $display after $(ms "$t0") ms"
export DISPLAY=$display

# The program joins a window session of its own, which wintool lists.
export KESTRELON_SESSION="smoke-$$"
start=$(date +%s%N)
KESTRELON_BACKEND=x11 KESTRELON_X11_TIMING=1 KESTRELON_START_NS=$start "$program" "$@" 2>"$work/program.log" &
child=$!
if ! timeout 10 xdotool search --sync --onlyvisible --pid "$child" >"$work/windows" 2>/dev/null; then
  echo "xvfb-smoke: no window of $name within 10 s" >&2
  cat "$work/program.log" >&2
  exit 1
fi
seen=$(ms "$start")
# The program paints right after mapping; its timer ticks every 100 ms.
sleep 0.5
if [ "$name" = wendrel ]; then
  # The splash goes after 1.5 s; then the main window has the source pane's focus.
  main=$(timeout 20 xdotool search --sync --onlyvisible --name "Translator Eng-Spa" | head -n1)
  sleep 0.5
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool type --delay 20 "The white houses are big. The flurbs sing."
  hwnd=$("$build/tools/wintool/wintool" --session "$KESTRELON_SESSION" list | awk '/MT_ENES/ {print $1; exit}')
  "$build/tools/wintool/wintool" --session "$KESTRELON_SESSION" post "$hwnd" 0x0111 651 0
  sleep 3
fi
import -window root "out/x11-$name.png"
grep -h "^x11:" "$work/program.log" | sed 's/^/xvfb-smoke: /' || true
echo "xvfb-smoke: xdotool found the window $seen ms after start (it polls; the line above is exact)"
for window in $(cat "$work/windows"); do
  echo "xvfb-smoke: window $window \"$(xdotool getwindowname "$window")\" class $(xprop -id "$window" WM_CLASS 2>/dev/null | sed 's/.*= //' || echo '?')"
done
wintool=$build/tools/wintool/wintool
# The keypad demo: its keys tapped with xdotool on the input panel's X
# window (the Spanish panel, 240 x 81 points, twice that on a large
# screen): ñ, a, ´ then e.
if [ "$name" = keypaddemo ]; then
  panel=$(xdotool search --all --onlyvisible --pid "$child" --class SipWndClass 2>/dev/null | head -n1 || true)
  if [ -n "$panel" ]; then
    width=$(xdotool getwindowgeometry "$panel" | awk '/Geometry/ { split($2, size, "x"); print size[1] }')
    scale=$(( (width + 1) / 240 ))
    for point in "198 40" "39 40" "214 40" "72 24"; do
      set -- $point
      xdotool mousemove --window "$panel" $(( $1 * scale )) $(( $2 * scale ))
      sleep 0.1
      xdotool mousedown 1
      sleep 0.1
      xdotool mouseup 1
      sleep 0.2
    done
    sleep 0.3
    import -window root "out/x11-$name-typed.png"
    main=$(xdotool search --all --onlyvisible --pid "$child" --class KvKeypadDemo 2>/dev/null | head -n1 || true)
    [ -n "$main" ] && echo "xvfb-smoke: typed \"$(xdotool getwindowname "$main")\" (out/x11-$name-typed.png)"
  else
    echo "xvfb-smoke: no input panel window" >&2
  fi
fi
if [ -x "$wintool" ]; then
  echo "xvfb-smoke: wintool list:"
  "$wintool" --session "$KESTRELON_SESSION" list | sed 's/^/  /' || true
fi
echo "xvfb-smoke: wrote out/x11-$name.png"
# The word grabber: NAME grabber runs kvgrabber, another program showing a
# selected line that it copies on Ctrl+C. Wendrel starts beside it from the
# device tree; when kvgrabber takes the focus back, Wendrel shows its word
# grabber, and xdotool taps the grabber's button: Wendrel types Ctrl+C into
# kvgrabber (XTest), reads the X clipboard and comes forward with the line
# in its source pane, translated. The screen after that is
# out/x11-grabber.png.
if [ "$name" = grabber ]; then
  wendrel="$build/device/Program Files/Pembrolite Translator/mt_wendrel.exe"
  [ -x "$wendrel" ] || cmake --build "$build" ${BUILD_JOBS:+-j "$BUILD_JOBS"} --target mt_wendrel wintool
  holder=$(head -n1 "$work/windows")
  KESTRELON_BACKEND=x11 "$wendrel" 2>"$work/wendrel.log" &
  translator=$!
  trap 'kill "$translator" 2>/dev/null || true; wait "$translator" 2>/dev/null || true; cleanup' EXIT
  main=$(timeout 20 xdotool search --sync --onlyvisible --name "Translator Eng-Spa" | head -n1)
  sleep 2
  echo "xvfb-smoke: Wendrel up; the focus back to the copy source"
  xdotool windowfocus --sync "$holder" 2>/dev/null || true
  popup=$(timeout 10 xdotool search --sync --onlyvisible --class RV_PopUpWnd | head -n1 || true)
  if [ -z "$popup" ]; then
    echo "xvfb-smoke: no word grabber shown" >&2
    cat "$work/wendrel.log" >&2
    exit 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  echo "xvfb-smoke: word grabber at $X,$Y (${WIDTH}x${HEIGHT}); tapping its button"
  import -window root "out/x11-grabber-shown.png"
  xdotool mousemove --window "$popup" $(( WIDTH / 2 + 5 )) $(( HEIGHT / 2 ))
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 3
  import -window root "out/x11-grabber.png"
  front=$(xdotool getwindowfocus getwindowname 2>/dev/null || echo '?')
  echo "xvfb-smoke: in front after the tap: \"$front\""
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] || { echo "xvfb-smoke: Wendrel did not come forward" >&2; exit 1; }
  echo "xvfb-smoke: wrote out/x11-grabber-shown.png and out/x11-grabber.png"
fi
# --- The translator's Tools menu and About dialog ---
# WENDREL_SHOW="toolsmenu about file" with NAME wendrel: after the
# translation, a tap on the menu bar's Tools button opens the owner-drawn
# menu (out/x11-wendrel-toolsmenu.png), Escape leaves it, the About command
# (45001) opens the dialog (out/x11-wendrel-about.png), and a second start
# hands a text file over (out/x11-wendrel-file.png).
if [ "$name" = wendrel ] && [ -n "${WENDREL_SHOW:-}" ]; then
  for show in $WENDREL_SHOW; do
    case $show in
      toolsmenu)
        bar=$("$wintool" --session "$KESTRELON_SESSION" list | awk '/KestrelonMenuBar/ {print $1; exit}')
        # WM_LBUTTONUP 10 points into the bar: its first button, Tools.
        "$wintool" --session "$KESTRELON_SESSION" post "$bar" 0x0202 0 0x000A000A
        sleep 1
        import -window root "out/x11-wendrel-toolsmenu.png"
        xdotool key Escape
        sleep 0.5
        ;;
      about)
        "$wintool" --session "$KESTRELON_SESSION" post "$hwnd" 0x0111 45001 0
        sleep 1
        import -window root "out/x11-wendrel-about.png"
        ;;
      file)
        # A second start with a text file on its command line hands it to
        # the running translator (its own process then ends), which opens
        # and translates the file.
        # Another program is in front first (kvgrabber, a small X client of
        # ours), as when a file manager starts the translator.
        mkdir -p "$build/device/My Documents"
        printf 'Where is the station? The dog sings in the garden.\r\n' >"$build/device/My Documents/smoke.txt"
        [ -x "$build/tools/grabber/kvgrabber" ] || cmake --build "$build" --target kvgrabber
        "$build/tools/grabber/kvgrabber" >"$work/kvgrabber.log" 2>&1 &
        other=$!
        front=$(timeout 10 xdotool search --sync --onlyvisible --pid "$other" | head -n1)
        xdotool windowfocus --sync "$front" 2>/dev/null || true
        KESTRELON_BACKEND=x11 timeout 20 "$program" 0 '\My Documents\smoke.txt' 2>>"$work/program.log" ||
          echo "xvfb-smoke: the second start did not end by itself" >&2
        sleep 3
        import -window root "out/x11-wendrel-file.png"
        echo "xvfb-smoke: in front after the second start: \"$(xdotool getwindowfocus getwindowname 2>/dev/null || echo '?')\""
        kill "$other" 2>/dev/null || true
        rm -f "$build/device/My Documents/smoke.txt"
        ;;
      *) echo "xvfb-smoke: nothing to show as $show" >&2; continue ;;
    esac
    echo "xvfb-smoke: wrote out/x11-wendrel-$show.png"
  done
fi
