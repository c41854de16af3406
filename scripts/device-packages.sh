#!/usr/bin/env bash
# Installs both installer packages into a fresh device root and uninstalls
# them again, with the device's start program running, and prints what the
# device held before, after installing and at the end:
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
# to stay), as the fonts stay.
kept='^> reg  HKEY_CLASSES_ROOT	(CLSID\\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1\}|txtfile(\\Shellex(\\ContextMenuHandlers(\\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1\})?)?)?)(	|$)'
rest=$(diff "$root.before" "$root.after" | grep '^[<>]' | grep -v -E '^> tree \./Windows/(sildunir|arial)\.ttf$' |
       grep -v -P "$kept" || true)
rm -f "$root.before" "$root.after"
if [[ -n $rest ]]; then
  echo "NOT back as before:"
  echo "$rest"
  exit 1
fi
echo "back as before but for the fonts (and the keys the file list's menu class keeps)"
