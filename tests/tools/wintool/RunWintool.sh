#!/usr/bin/env bash
# RunWintool.sh WINTOOL PEER WORK: starts the peer's window in a session
# of its own and checks what wintool tells of it and does to it; stops
# the peer it started, by its pid, whatever happens.
set -u
wintool=$1
peer=$2
work=$3
session="wintool-$$"
mkdir -p "$work"
fail() {
  echo "wintool test: $*" >&2
  exit 1
}
"$peer" "$session" serve 2>"$work/peer.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
tool() { "$wintool" --session "$session" "$@"; }
line=""
# A loaded machine may take long to start the peer under the sanitizers.
for _ in $(seq 600); do
  line=$(tool list | grep KestrelonPeer) && break
  kill -0 "$pid" 2>/dev/null || fail "the peer ended before its window was listed: $(cat "$work/peer.log")"
  sleep 0.05
done
[ -n "$line" ] || fail "the peer's window is not listed (peer: $(cat "$work/peer.log"); list: $(tool list 2>&1))"
echo "$line"
hwnd=$(echo "$line" | awk '{print $1}')
[ "$(echo "$line" | awk '{print $2}')" = "$pid" ] || fail "the window is not listed with the peer's process"
[ "$(tool text "$hwnd")" = "Peer" ] || fail "text"
[ "$(tool send "$hwnd" WM_GETTEXTLENGTH 0 0)" = "4" ] || fail "send"
tool shot "$hwnd" "$work/peer.png" || fail "shot"
[ "$(head -c 8 "$work/peer.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the shot is no PNG"
if tool send "$hwnd" 0x46 0 5 2>/dev/null >/dev/null; then fail "a pointer message crossed"; fi
tool post "$hwnd" WM_CLOSE 0 0 || fail "post"
wait "$pid"
status=$?
trap - EXIT
[ "$status" = 0 ] || fail "the peer ended with $status"
echo "wintool test: passed"
