#!/bin/sh
# Figures of the real game under Xvfb (not a timed test): process start to first presented frame,
# CPU used while the title screen waits for a key for 10 s, and peak resident memory while the tune
# plays on the question screen. Usage: bench/sdl_figures.sh PATH/TO/quelb [RUNS]
. "$(dirname "$0")/../tests/xvfb/common.sh"
RUNS=${2:-5}

start_xvfb 1920x1080
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

run=0
while [ $run -lt "$RUNS" ]; do
  run=$((run + 1))
  before_us=$(($(date +%s%N) / 1000))
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null QUELB_REPORT_FIRST_FRAME=1 \
    "$QUELB" 2>"$WORK/stderr" &
  GAME_PID=$!
  i=0
  until grep -q "first frame presented" "$WORK/stderr"; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "no first frame reported"
    sleep 0.1
  done
  at_us=$(sed -n 's/.*presented at \([0-9]*\) us.*/\1/p' "$WORK/stderr")
  echo "run $run: process start to first frame $(((at_us - before_us) / 1000)) ms"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done

start_game
wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
sleep 1
a=$(cpu_ticks "$GAME_PID")
sleep 10
b=$(cpu_ticks "$GAME_PID")
echo "title screen waiting for a key: $((b - a)) ticks of CPU in 10 s" \
  "($(awk -v t=$((b - a)) -v hz="$ticks_per_second" 'BEGIN {printf "%.2f", t * 100 / hz / 10}')% of a core)"

key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
key shift+Escape
a=$(cpu_ticks "$GAME_PID")
sleep 10
b=$(cpu_ticks "$GAME_PID")
echo "question screen with the tune playing: $((b - a)) ticks of CPU in 10 s" \
  "($(awk -v t=$((b - a)) -v hz="$ticks_per_second" 'BEGIN {printf "%.2f", t * 100 / hz / 10}')% of a core)"
echo "peak resident memory while playing: $(awk '/VmHWM/ {print $2, $3}' "/proc/$GAME_PID/status")"
key ctrl+Escape
wait_for_exit 5 || fail "Ctrl+Esc did not end the game"
