#!/bin/sh
# Started without its standard streams, the game still opens its window, plays and ends on
# Ctrl+Esc with status 0, every test trace on and no audio device: with descriptors 0 to 2 closed,
# with stdin and stdout closed (its messages still reach stderr), and with stderr a pipe whose
# reader has gone.
. "$(dirname "$0")/common.sh"

start_xvfb 1920x1080

# play_and_quit WHAT: the game just started goes on to the question screen, is typed to and
# ends on Ctrl+Esc.
play_and_quit() {
  await_window
  key Return
  wait_for_colour 10 aa5500 24 248 384 || fail "$1: no question screen after Enter"
  key a b BackSpace ctrl+Escape
}

export SDL_AUDIODRIVER=none-such

"$QUELB" <&- >&- 2>&- &
GAME_PID=$!
play_and_quit "descriptors 0 to 2 closed"
wait_for_exit 10
status=$?
[ $status -eq 0 ] || fail "descriptors 0 to 2 closed: status $status"
pass "descriptors 0 to 2 closed: the game ends on Ctrl+Esc with status 0"

"$QUELB" <&- >&- 2>"$WORK/stderr" &
GAME_PID=$!
play_and_quit "stdin and stdout closed"
wait_for_exit 10
status=$?
[ $status -eq 0 ] || fail "stdin and stdout closed: status $status"
grep -q '^quelb: no audio device' "$WORK/stderr" || fail "stdin and stdout closed: no audio notice"
[ "$(traced_keys | grep -c .)" -eq 5 ] || fail "stdin and stdout closed: $(traced_keys)"
pass "stdin and stdout closed: the messages and traces reach stderr, status 0"

# A reader that leaves at once: every trace line then meets a pipe with no reader.
mkfifo "$WORK/pipe"
head -c 0 <"$WORK/pipe" &
"$QUELB" 2>"$WORK/pipe" &
GAME_PID=$!
play_and_quit "stderr's reader gone"
wait_for_exit 10
status=$?
[ $status -eq 0 ] || fail "stderr's reader gone: status $status"
pass "stderr a pipe whose reader has gone: status 0"
