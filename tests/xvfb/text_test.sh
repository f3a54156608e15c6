#!/bin/sh
# Text in another script through the desktop's text input: xdotool types Greek as a layout or an
# input method would hand it over, the keys reach a Greek pack's game as the characters typed
# (the code page's own as their codes, the others as themselves), and the answer is judged right.
. "$(dirname "$0")/common.sh"

cat >"$WORK/greek.txt" <<'PACK'
# Greek capitals

What is the capital of Greece, in Greek?
= ΑΘΗΝΑ
PACK

start_xvfb 1280x1024
: >"$WORK/stderr"
SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$WORK/state" "$QUELB" "$WORK/greek.txt" \
  >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
# The window opens hidden while the pack is read, and shows once the pack is good.
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --classname '^quelb$' | head -n 1)
[ -n "$WINDOW" ] || fail "no window of the game"
timeout 5 xdotool windowfocus --sync "$WINDOW" || fail "the window took no focus"
eval "$(xwininfo -id "$WINDOW" | awk '
  /Absolute upper-left X/ {print "WIN_X=" $NF} /Absolute upper-left Y/ {print "WIN_Y=" $NF}
  /Width:/ {print "WIN_W=" $NF}')"
SCALE=$((WIN_W / 640))

wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
sleep 2 # the question is typed out
xdotool type --delay 80 'αθηνα'
wait_for_traced_keys 10 'U\+03BD' 1 || fail "the Greek letters never reached the game"
key Return
sleep 1
cat >"$WORK/expected" <<'KEYS'
character 224
unicode U+03B8
unicode U+03B7
unicode U+03BD
character 224
KEYS
traced_keys | sed -n '2,6p' |
  sed 's/.* \(unicode U+[0-9A-F]*\)$/\1/; s/^scan [0-9]* \(character [0-9]*\) .*/\1/' >"$WORK/traced"
diff "$WORK/expected" "$WORK/traced" >&2 || fail "the game received other characters than typed"
pass "Greek typed through the text input arrives as its characters"

key ctrl+Escape
wait_for_exit 5 || fail "Ctrl+Esc: status $?"
line=$(cat "$WORK/stdout")
[ "$line" = "Number correct: 1 out of 1 (100 %)" ] || fail "the Greek answer was not right: \"$line\""
pass "the Greek answer is judged right: $line"
