#!/usr/bin/env bash
# menuhost on a device tree of its own: the server registers itself, the
# file list's item starts the program with the direction and the file's
# path (blanks kept, no quotes), the browser's item with "MT_IE_LABEL",
# an unknown item is refused, and unregistering leaves no class behind.
#   RunMenuhost.sh MENUHOST PAGELINK_DLL WORK_FOLDER
set -euo pipefail
menuhost=$1
library=$2
work=$3
rm -rf "$work"
device="$work/device"
mkdir -p "$device/Windows" "$device/Program Files/Pembrolite Translator" "$work/my texts"
touch "$device/device.root"
cp "$library" "$device/Windows/pagelink_8.dll"
program="$device/Program Files/Pembrolite Translator/mt_wendrel.exe"
printf '#!/bin/sh\nprintf "%%s|" "$@" >> "%s/arguments"\necho >> "%s/arguments"\n' "$work" "$work" >"$program"
chmod +x "$program"
echo "The house." >"$work/my texts/a.txt"
export KESTRELON_DEVICE_ROOT="$device" KESTRELON_LAUNCH_LOG="$work/launch.log" KESTRELON_BACKEND=headless
unset DISPLAY KESTRELON_SESSION

fail() { echo "menuhost test: $*" >&2; exit 1; }

"$menuhost" register | grep -q "DllRegisterServer: 0x00000000" || fail "no registration"
grep -q "Menuvane.PExplHelper" "$device/registry.txt" || fail "no class in the registry"
path='\Program Files\Pembrolite Translator\mt_wendrel.exe'
for group in "Show Word translation" "Translate the text"; do
  printf 'HKEY_CURRENT_USER\tSoftware\\Tesvar\\Integrator\\Explorer\\%s\\Spanish-English\t\tREG_SZ\t%s_1\n' "$group" "$path"
  printf 'HKEY_CURRENT_USER\tSoftware\\Tesvar\\Integrator\\Explorer\\%s\\English-Spanish\t\tREG_SZ\t%s_0\n' "$group" "$path"
done >>"$device/registry.txt"

out=$("$menuhost" explorer "$work/my texts/a.txt" --item "Spanish->English")
echo "$out"
echo "$out" | grep -q "QueryContextMenu: 0x00000002" || fail "explorer: not two identifiers"
echo "$out" | grep -q "InvokeCommand: 0x00000000" || fail "explorer: not invoked"
out=$("$menuhost" browser --item "English->Spanish")
echo "$out"
echo "$out" | grep -q "^  ----$" || fail "browser: no separator"
if "$menuhost" browser --item "Nothing" >/dev/null 2>&1; then fail "an unknown item was chosen"; fi
for _ in $(seq 1 100); do
  [ "$(wc -l <"$work/arguments" 2>/dev/null || echo 0)" -ge 2 ] && break
  sleep 0.05
done
cat "$work/arguments"
expected_file="1|\\host${work//\//\\}\\my|texts\\a.txt|"
[ "$(sed -n 1p "$work/arguments")" = "$expected_file" ] || fail "explorer's words: $(sed -n 1p "$work/arguments")"
[ "$(sed -n 2p "$work/arguments")" = "0|MT_IE_LABEL|" ] || fail "browser's words: $(sed -n 2p "$work/arguments")"
[ "$(wc -l <"$work/launch.log")" -eq 2 ] || fail "not two starts logged"

"$menuhost" unregister | grep -q "DllUnregisterServer: 0x00000000" || fail "no unregistration"
if grep -E "Menuvane|Pagevane|InprocServer32|805175F7" "$device/registry.txt"; then fail "registration left behind"; fi
echo "menuhost test: passed"
