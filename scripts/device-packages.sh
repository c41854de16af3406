#!/usr/bin/env bash
# Installs both installer packages into a fresh device root and uninstalls
# them again, with the device's start program running; between the two the
# installed translator is started on a text file through the context-menu
# server, as a file manager would. Prints what the device held before,
# after installing and at the end, and the file's translation:
#   scripts/device-packages.sh [BUILD_DIR]        (default build/release)
# The build must hold the packages (target setup_packages). The device root
# is a temporary folder with device.root, \Windows\ and \Windows\unload.exe;
# every question of the hooks takes its first button. Exit status 0 when
# the registry and the tree are back as before but for the fonts.
set -euo pipefail
build=${1:-build/release}
for program in tools/devinstall/devinstall tools/devicestart/devicestart device/Windows/unload.exe; do
  [[ -x $build/$program ]] || { echo "missing $build/$program (build the target setup_packages)" >&2; exit 2; }
done
root=$(mktemp -d "${TMPDIR:-/tmp}/kdevice.XXXXXX")
export KESTRELON_SESSION="device-packages-$$"
unset DISPLAY KESTRELON_DEVICE_ROOT KESTRELON_INSTALLER_ANSWERS
starter=
cleanup() {
  [[ -n $starter ]] && kill "$starter" 2>/dev/null && wait "$starter" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/Windows"
touch "$root/device.root"
cp "$build/device/Windows/unload.exe" "$root/Windows/unload.exe"

listing() {  # the tree, then the registry, sorted
  (cd "$root" && find . -mindepth 1 ! -name 'registry.txt*' ! -name 'devicestart.log' | sort | sed 's/^/tree /')
  grep -v '^#' "$root/registry.txt" | sort | sed 's/^/reg  /'
}
# Waits until devicestart has printed the line $1 times, for up to $2 s.
wait_for() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    (($(grep -c -- "$1" "$root/devicestart.log" || true) >= $3)) && return 0
    sleep 0.1
  done
  echo "devicestart did not print \"$1\" $3 times in $2 s" >&2
  cat "$root/devicestart.log" >&2
  return 1
}

"$build/tools/devicestart/devicestart" --root "$root" --seed-only
"$build/tools/devicestart/devicestart" --root "$root" > "$root/devicestart.log" 2>&1 &
starter=$!
wait_for "devicestart: started" 10 1
listing > "$root.before"
echo "== the fresh device"
cat "$root.before"

echo "== devinstall packages/translator"
"$build/tools/devinstall/devinstall" --root "$root" "$build/packages/translator"
echo "== devinstall packages/keypad_es (its restart through devicestart)"
"$build/tools/devinstall/devinstall" --root "$root" --answer yes "$build/packages/keypad_es"
wait_for "restarting the device" 10 1
wait_for "reported started" 20 2
echo "== installed"
listing | diff "$root.before" - | grep '^[<>]' || true

# The installed translator reached from a file manager: the context-menu
# server gets a text file of the machine (through \host\) as a dropped file
# and starts the translator on it with its English->Spanish item; the
# translation is read from the translator's session log. The program is
# then ended, its log removed; the settings it wrote stay, as on a device.
menuhost="$build/tools/menuhost/menuhost"
program="$root/Program Files/Pembrolite Translator"
if [[ -x $menuhost && -e "$root/Windows/pagelink_8.dll" ]]; then
  texts=$(mktemp -d "${TMPDIR:-/tmp}/ktexts.XXXXXX")
  printf 'The white houses are big.\r\n' >"$texts/a.txt"
  echo "== menuhost explorer $texts/a.txt --item English->Spanish"
  # Into a file: the translator it starts inherits the output.
  KESTRELON_DEVICE_ROOT="$root" KESTRELON_BACKEND=headless KESTRELON_LAUNCH_LOG="$root.launch" \
    "$menuhost" explorer "$texts/a.txt" --item "English->Spanish" >"$root.menuhost" 2>&1
  cat "$root.menuhost"
  log="$program/mt_wendrel.log"
  translated=
  for ((i = 0; i < 600; i++)); do
    if [[ -f $log ]]; then
      translated=$(iconv -f UTF-16 -t UTF-8 "$log" 2>/dev/null | tr -d '\r' | sed -n '/>>Translating complete:/{n;p;}' | head -n1)
      [[ -n $translated ]] && break
    fi
    sleep 0.1
  done
  pkill -f "$program/mt_wendrel.exe" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do pgrep -f "$program/mt_wendrel.exe" >/dev/null || break; sleep 0.1; done
  echo "started: $(cut -f2- "$root.launch" 2>/dev/null | head -n1)"
  echo "translated: $translated"
  rm -rf "$texts" "$root.menuhost" "$root.launch" "$log"
  [[ -n $translated ]] || { echo "the translator did not translate the file" >&2; exit 1; }
else
  echo "== (no context-menu server in this build: the file manager's road is left out)"
fi

echo "== devinstall --uninstall \"Pembrolite Translator\" (it starts the keyboard's uninstallation)"
"$build/tools/devinstall/devinstall" --root "$root" --uninstall "Pembrolite Translator"
for ((i = 0; i < 300; i++)); do
  [[ ! -e "$root/Windows/AppMgr" ]] && break
  sleep 0.1
done
sleep 0.5
echo "== devicestart's log"
cat "$root/devicestart.log"
echo "== the device now, against the fresh one"
listing > "$root.after"
diff "$root.before" "$root.after" | grep '^[<>]' || true
# The file list's context-menu class keeps its class key and its handler
# key under txtfile when it is unregistered (its registry script marks them
# to stay), as the fonts stay; the translator's own settings stay too.
own='^> reg  HKEY_CURRENT_USER\tSoftware\\Pembrolite(\\MTENES)?(\t|$)'
kept='^> reg  HKEY_CLASSES_ROOT	(CLSID\\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1\}|txtfile(\\Shellex(\\ContextMenuHandlers(\\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1\})?)?)?)(	|$)'
rest=$(diff "$root.before" "$root.after" | grep '^[<>]' | grep -v -E '^> tree \./Windows/(sildunir|arial)\.ttf$' |
       grep -v -P "$kept" | grep -v -P "$own" || true)
rm -f "$root.before" "$root.after"
if [[ -n $rest ]]; then
  echo "NOT back as before:"
  echo "$rest"
  exit 1
fi
echo "back as before but for the fonts (and the keys the file list's menu class keeps)"
