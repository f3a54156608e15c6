# Shared by the Xvfb checks: a private X server whose screen is dumped to a file, the game on it
# with its speaker going to a file, key presses through xdotool and bounded waits. Sourced by the
# check scripts, which take as their first argument the game built to report its key presses and
# frames on stderr (BUILD/traced/quelb, tests/xvfb/traced_game.cpp).
set -u

QUELB=${1:?usage: $0 BUILD/traced/quelb}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quelb-xvfb.XXXXXX")
GAME_PID=""
XVFB_PID=""
WINDOW=""
KEEP=${QUELB_XVFB_KEEP:-}  # set to a folder to keep the screen dumps and the sound there

cleanup() {
  if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; fi
  if [ -n "$KEEP" ]; then mkdir -p "$KEEP" && cp -r "$WORK"/. "$KEEP"/ 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WORK/stderr" ]; then sed 's/^/  game: /' "$WORK/stderr" >&2; fi
  exit 1
}
pass() { echo "ok: $*"; }

# start_xvfb [WIDTHxHEIGHT]: a new X server on a free display; its screen is kept in $WORK.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -fbdir "$WORK" -nolisten tcp \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  i=0
  while [ ! -s "$WORK/display" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "Xvfb did not start"
    sleep 0.1
  done
  DISPLAY=":$(cat "$WORK/display")"
  export DISPLAY
}

# start_game: the game with the disk audio driver and its key trace; waits for its window.
start_game() {
  : >"$WORK/stderr"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
    "$QUELB" 2>"$WORK/stderr" &
  GAME_PID=$!
  await_window
}

# await_window: waits for the window of the game just started, focuses it and takes its place.
await_window() {
  WINDOW=$(timeout 10 xdotool search --sync --name '^THE QUELB TRIVIA$' | head -n 1)
  [ -n "$WINDOW" ] || fail "no window titled THE QUELB TRIVIA appeared"
  timeout 5 xdotool windowfocus --sync "$WINDOW" || fail "the window took no focus"
  eval "$(xwininfo -id "$WINDOW" | awk '
    /Absolute upper-left X/ {print "WIN_X=" $NF} /Absolute upper-left Y/ {print "WIN_Y=" $NF}
    /Width:/ {print "WIN_W=" $NF} /Height:/ {print "WIN_H=" $NF}')"
  SCALE=$((WIN_W / 640))
}

key() { xdotool key --delay 60 "$@"; }

# wait_for_exit SECONDS: the game's exit status, or 124 if it is still running then.
wait_for_exit() {
  i=0
  while kill -0 "$GAME_PID" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt $(($1 * 10)) ] && return 124
    sleep 0.1
  done
  wait "$GAME_PID"
  status=$?
  GAME_PID=""
  return $status
}

# The screen dump: Xvfb keeps it up to date in $WORK/Xvfb_screen0 (XWD, 32 bits a pixel).
xwd_field() { od -An -tu4 --endian=big -j $(($1 * 4)) -N 4 "$WORK/Xvfb_screen0" | tr -d ' '; }

# colours_at PY PX1 PX2: the distinct RRGGBB colours the window shows on screen row PY from screen
# column PX1 to PX2 (in the game's 640x480 pixels, at the middle of each scaled pixel).
colours_at() {
  header=$(xwd_field 0)
  ncolours=$(xwd_field 19)
  line_bytes=$(xwd_field 12)
  y=$((WIN_Y + $1 * SCALE + SCALE / 2))
  x=$((WIN_X + $2 * SCALE))
  width=$((($3 - $2 + 1) * SCALE))
  od -An -v -tx1 -w4 -j $((header + ncolours * 12 + y * line_bytes + x * 4)) -N $((width * 4)) \
    "$WORK/Xvfb_screen0" | awk '{print $3 $2 $1}' | sort -u
}

# wait_for_colour SECONDS RRGGBB PY PX1 PX2: waits until that colour shows on that stretch.
wait_for_colour() {
  i=0
  until colours_at "$3" "$4" "$5" | grep -qx "$2"; do
    i=$((i + 1))
    [ $i -gt $(($1 * 10)) ] && return 1
    sleep 0.1
  done
}

# The key presses the game received, one "scan S character C modifiers M" a line.
traced_keys() { sed -n 's/^quelb: key //p' "$WORK/stderr"; }

# wait_for_traced_keys SECONDS PATTERN COUNT: waits until COUNT traced key presses match PATTERN
# (grep -E).
wait_for_traced_keys() {
  i=0
  until [ "$(traced_keys | grep -Ec "$2")" -ge "$3" ]; do
    i=$((i + 1))
    [ $i -gt $(($1 * 10)) ] && return 1
    sleep 0.1
  done
}

# handled_keys_and_runs: presses F2, which the game ignores, and waits until it reaches the game.
# Keys are fetched only between rounds of hot key handlers, so by then the game has handled every
# key pressed before it: still running, none of them ended it.
handled_keys_and_runs() {
  before=$(traced_keys | grep -c '^scan 60 ')
  key F2
  wait_for_traced_keys 10 '^scan 60 ' $((before + 1)) && kill -0 "$GAME_PID" 2>/dev/null
}
