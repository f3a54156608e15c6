#!/bin/sh
# Ways out: no display (status 1, one line), Ctrl+Esc, the close button, SIGTERM and SIGHUP
# (status 0), and Ctrl+Esc with Caps Lock or Num Lock on, which is not the hot key.
. "$(dirname "$0")/common.sh"
CLOSE_WINDOW=${2:?usage: $0 PATH/TO/quelb PATH/TO/xvfb_close_window}

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$QUELB" >"$WORK/out" 2>"$WORK/err" || status=$?
[ $status -eq 1 ] || fail "without a display: status $status"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "without a display: $(cat "$WORK/err")"
grep -q "no window could be opened" "$WORK/err" || fail "without a display: $(cat "$WORK/err")"
pass "no display: status 1 and one line: $(cat "$WORK/err")"

start_xvfb 1920x1080

# The close button during the title sequence (SDL queues it until the game fetches events).
start_game
"$CLOSE_WINDOW" "$WINDOW" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "close button: status $status"
pass "the close button exits with status 0"

# SIGTERM, and SIGHUP (the terminal closed) like it, during the title sequence.
for signal in TERM HUP; do
  start_game
  kill -s "$signal" "$GAME_PID"
  wait_for_exit 5
  status=$?
  [ $status -eq 0 ] || fail "SIG$signal: status $status"
  pass "SIG$signal exits with status 0"
done

start_game
key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
key Caps_Lock ctrl+Escape
wait_for_traced_keys 10 '^scan 1 character 27 modifiers 68$' 1 ||
  fail "no Ctrl+Esc with Caps Lock traced"
handled_keys_and_runs || fail "Ctrl+Esc with Caps Lock on ended the game"
pass "Ctrl+Esc with Caps Lock on does not exit"
key Caps_Lock Num_Lock ctrl+Escape
wait_for_traced_keys 10 '^scan 1 character 27 modifiers 36$' 1 ||
  fail "no Ctrl+Esc with Num Lock traced"
handled_keys_and_runs || fail "Ctrl+Esc with Num Lock on ended the game"
pass "Ctrl+Esc with Num Lock on does not exit"
key Num_Lock ctrl+Escape
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "Ctrl+Esc: status $status"
pass "Ctrl+Esc exits with status 0"
