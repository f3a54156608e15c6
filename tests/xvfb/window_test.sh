#!/bin/sh
# The window as a player sees it: its title, its integer scale on a 1920x1080 desktop, its minimum
# size and icon, crisp pixels in the 64 colours of the screen, the question screen after a key, and
# the help overlay on F1.
. "$(dirname "$0")/common.sh"
HERE=$(dirname "$0")

start_xvfb 1920x1080
start_game
[ "$WIN_W" -eq 1280 ] && [ "$WIN_H" -eq 960 ] || fail "window is ${WIN_W}x${WIN_H}, not 1280x960"
pass "window titled THE QUELB TRIVIA, 1280x960 (scale 2)"

# Shrinking the window below the screen's own size would crop the picture.
xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "program specified minimum size: 640 by 480" ||
  fail "no minimum size of 640x480: $(xprop -id "$WINDOW" WM_NORMAL_HINTS | tr '\n\t' '  ')"
pass "the window asks for at least 640x480"

# The running window shows the desktop entry's icon, the left figure in red.
xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
  python3 "$HERE/icon_matches_png.py" "$HERE/../../data/quelb.png" ||
  fail "the window's icon is not the desktop entry's"
pass "the window's icon is the desktop entry's figure"

# The title screen ends with "Press a key to continue..." in light red.
wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
bad=""
py=0
while [ $py -lt 480 ]; do
  bad="$bad$(colours_at $py 0 639 | grep -Ev '^((00|55|aa|ff)){3}$')"
  py=$((py + 3))
done
[ -z "$bad" ] || fail "colours outside the screen's 64 (blurred scaling?): $(echo "$bad" | head -c 80)"
pass "title screen shows only the screen's own colours"
cp "$WORK/Xvfb_screen0" "$WORK/title.xwd"

key Return
# The question screen's title, row 2, in colour 6 (brown).
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
pass "Enter leaves the title screen"

# F1 is a hot key only while an answer is awaited: press it until the help overlay shows
# (row 13 in colour 8, dark grey).
i=0
until colours_at 200 208 408 | grep -qx 555555; do
  i=$((i + 1))
  [ $i -gt 30 ] && fail "F1 never showed the help overlay"
  key F1
  sleep 0.5
done
pass "F1 shows the help overlay"
cp "$WORK/Xvfb_screen0" "$WORK/help.xwd"

key ctrl+Escape
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "Ctrl+Esc over the help overlay: status $status"
pass "Ctrl+Esc over the help overlay exits with status 0"
