#!/bin/sh
# Key presses from the X server reach the game as a PC keyboard types them: characters, Enter,
# Backspace, F1, Shift+Esc, Ctrl+letter, and the keypad with Num Lock on and off.
. "$(dirname "$0")/common.sh"

start_xvfb 1920x1080
start_game
key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
key a shift+a BackSpace Return F1 shift+Escape shift+Escape ctrl+b Home Num_Lock KP_Up Num_Lock \
  KP_Up shift+F1
wait_for_traced_keys 10 . 13 || fail "fewer key presses reached the game than were pressed"
cat >"$WORK/expected" <<'KEYS'
scan 28 character 13 modifiers 0
scan 30 character 97 modifiers 0
scan 30 character 65 modifiers 2
scan 14 character 8 modifiers 0
scan 28 character 13 modifiers 0
scan 59 character 0 modifiers 0
scan 1 character 27 modifiers 2
scan 1 character 27 modifiers 2
scan 48 character 2 modifiers 4
scan 71 character 0 modifiers 0
scan 72 character 56 modifiers 32
scan 72 character 0 modifiers 0
scan 59 character 0 modifiers 2
KEYS
traced_keys >"$WORK/traced"
diff "$WORK/expected" "$WORK/traced" >&2 || fail "the game received other keys than were pressed"
pass "$(wc -l <"$WORK/traced") key presses arrived as a PC keyboard types them"

key ctrl+Escape
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "Ctrl+Esc: status $status"
