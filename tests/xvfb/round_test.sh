#!/bin/sh
# Rounds and the final score: "--round 2" over a pack ends on the end screen, the window's title
# names the pack, the best score reaches its file, and the final score line is written when the
# game ends by Ctrl+Esc, the close button, SIGTERM or SIGHUP; a full disk is reported.
. "$(dirname "$0")/common.sh"
CLOSE_WINDOW=${2:?usage: $0 PATH/TO/quelb PATH/TO/xvfb_close_window}

cat >"$WORK/two.txt" <<'PACK'
# Two sums: a pack for the round test

What is one and one?
= TWO

What is three less one?
= TWO
PACK

# start_round_game OUT [ARGS...]: the game with standard output to OUT and its state in $WORK.
start_round_game() {
  out=$1
  shift
  : >"$WORK/stderr"
  XDG_STATE_HOME="$WORK/state" SDL_AUDIODRIVER=dummy "$QUELB" "$@" >"$out" 2>"$WORK/stderr" &
  GAME_PID=$!
}

start_xvfb 1280x1024

start_round_game "$WORK/stdout" --round 2 "$WORK/two.txt"
# The window opens hidden while the pack is read, and shows with its title once the pack is good.
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --classname '^quelb$' | head -n 1)
[ -n "$WINDOW" ] || fail "no window of the game"
title=$(xprop -id "$WINDOW" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "THE QUELB TRIVIA — Two sums"' ] ||
  fail "the window's title: $title"
timeout 5 xdotool windowfocus --sync "$WINDOW" || fail "the window took no focus"
eval "$(xwininfo -id "$WINDOW" | awk '
  /Absolute upper-left X/ {print "WIN_X=" $NF} /Absolute upper-left Y/ {print "WIN_Y=" $NF}
  /Width:/ {print "WIN_W=" $NF}')"
SCALE=$((WIN_W / 640))
pass "the window's title names the pack"

wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
# Each question is typed out, then answered; the flash and pause after it take under 3 seconds.
sleep 2
key t w o Return
sleep 4
key t w o Return
wait_for_colour 20 ff5555 376 0 639 || fail "no end screen (its prompt on row 24) after 2 questions"
pass "--round 2 ends on the end screen"
grep -q '^2 ' "$WORK/state/quelb/best-scores" || fail "no best score kept: $(cat "$WORK/state/quelb/best-scores" 2>&1)"
pass "the best score is kept in \$XDG_STATE_HOME/quelb/best-scores"
key ctrl+Escape
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "Ctrl+Esc: status $status"
line=$(cat "$WORK/stdout")
[ "$line" = "Number correct: 2 out of 2 (100 %)" ] || fail "Ctrl+Esc wrote \"$line\""
grep -qx '2 2 2 [0-9a-f]* Two sums' "$WORK/state/quelb/best-scores" ||
  fail "the best score's line: $(cat "$WORK/state/quelb/best-scores")"
pass "Ctrl+Esc writes the final score: $line"

# The close button, SIGTERM and SIGHUP during the title: no answer yet.
start_round_game "$WORK/stdout"
await_window
"$CLOSE_WINDOW" "$WINDOW" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit 5 || fail "close button: status $?"
[ "$(cat "$WORK/stdout")" = "Number correct: 0 out of 0" ] || fail "close button wrote \"$(cat "$WORK/stdout")\""
pass "the close button writes the final score"
for signal in TERM HUP; do
  start_round_game "$WORK/stdout"
  await_window
  kill -s "$signal" "$GAME_PID"
  wait_for_exit 5 || fail "SIG$signal: status $?"
  [ "$(cat "$WORK/stdout")" = "Number correct: 0 out of 0" ] ||
    fail "SIG$signal wrote \"$(cat "$WORK/stdout")\""
  pass "SIG$signal writes the final score"
done

# A full disk: reported on standard error, status 1.
start_round_game /dev/full
await_window
"$CLOSE_WINDOW" "$WINDOW" || fail "could not send WM_DELETE_WINDOW"
wait_for_exit 5
status=$?
[ $status -eq 1 ] || fail "standard output on /dev/full: status $status"
grep -q "quelb: cannot write to standard output: No space left on device" "$WORK/stderr" ||
  fail "standard output on /dev/full: $(cat "$WORK/stderr")"
pass "a full disk is reported: $(grep 'cannot write' "$WORK/stderr")"
