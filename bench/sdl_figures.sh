#!/bin/sh
# Figures of the real game under Xvfb (not a timed test): process start to first presented frame,
# CPU used in 30 s while the title screen waits for a key and in 30 s while the question screen waits
# for an answer with the tune on (measured once the question has finished typing out), and peak
# resident memory while the tune plays. Usage: bench/sdl_figures.sh PATH/TO/quelb [RUNS] [SECONDS]
. "$(dirname "$0")/../tests/xvfb/common.sh"
RUNS=${2:-5}
SECONDS_MEASURED=${3:-30}

start_xvfb 1920x1080
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU time in microseconds of the threads alive now (finer than the clock ticks above).
cpu_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{t += $1} END {printf "%d", t / 1000}'; }
# measure_cpu LABEL: the game's CPU over the next SECONDS_MEASURED seconds.
measure_cpu() {
  a=$(cpu_ticks "$GAME_PID")
  a_us=$(cpu_us "$GAME_PID")
  sleep "$SECONDS_MEASURED"
  b=$(cpu_ticks "$GAME_PID")
  b_us=$(cpu_us "$GAME_PID")
  echo "$1: $((b - a)) ticks, $(((b_us - a_us) / 1000)) ms of CPU in $SECONDS_MEASURED s" \
    "($(awk -v us=$((b_us - a_us)) -v s="$SECONDS_MEASURED" 'BEGIN {printf "%.3f", us / 1e4 / s}')% of a core)"
}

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
measure_cpu "title screen waiting for a key"

key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"
key shift+Escape
# The answer is awaited once the entry line or an option shows on row 15 (colour 1, blue).
wait_for_colour 20 0000aa 232 160 480 || fail "the question never finished typing out"
sleep 1
measure_cpu "question screen waiting for an answer, tune playing"
echo "peak resident memory while playing: $(awk '/VmHWM/ {print $2, $3}' "/proc/$GAME_PID/status")"
key ctrl+Escape
wait_for_exit 5 || fail "Ctrl+Esc did not end the game"
