#!/bin/sh
# Figures of the real game under Xvfb, each beside its floor (bench/floors/sdl_floor.cpp) measured
# in the same run (not a timed test):
# - process start to first presented frame, against a bare SDL window that shows one frame: RUNS
#   pairs, the two taking turns to go first; medians; and in the same rounds the game started with a
#   pack of 10,000 questions (the built-in ones over and over), against the built-in game;
# - CPU in SECONDS while the title waits for a key, against the bare window blocked in its event
#   wait, the two side by side;
# - CPU a frame while questions type out (from the key that starts a question to the answer prompt,
#   QUESTIONS of them), against a program that shows a whole frame every 15 ms, measured in turns;
# - CPU in SECONDS while a question waits for an answer with the tune on, and peak resident memory.
# Usage: bench/sdl_figures.sh BUILD/traced/quelb [RUNS] [SECONDS] [QUESTIONS]: the game built to
# report its frames (tests/xvfb/traced_game.cpp); the floor is taken from BUILD/bench/ (QUELB_FLOOR
# overrides).
. "$(dirname "$0")/../tests/xvfb/common.sh"
RUNS=${2:-9}
SECONDS_MEASURED=${3:-30}
QUESTIONS=${4:-8}
FLOOR=${QUELB_FLOOR:-$(dirname "$QUELB")/../bench/quelb_sdl_floor}
[ -x "$FLOOR" ] || fail "no floor program at $FLOOR (build the target quelb_sdl_floor)"
FLOOR_PID=""
trap 'if [ -n "$FLOOR_PID" ]; then kill "$FLOOR_PID" 2>/dev/null; fi; cleanup' EXIT

start_xvfb 1920x1080
# CPU time in microseconds of the threads alive now.
cpu_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{t += $1} END {printf "%d", t / 1000}'; }
percent() { awk -v us="$1" -v s="$2" 'BEGIN {printf "%.4f", us / 1e4 / s}'; }
median() { sort -n | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
frames_shown() { grep -c "frame shown" "$1"; }

# first_frame_ms LOG COMMAND...: starts COMMAND, prints its process start to first frame in ms and
# ends it.
first_frame_ms() {
  log=$1
  shift
  : >"$log"  # no line of the last run is taken for this one
  before_us=$(($(date +%s%N) / 1000))
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$@" >/dev/null 2>"$log" &
  pid=$!
  i=0
  until grep -q "first frame presented" "$log"; do
    i=$((i + 1))
    [ $i -gt 1000 ] && fail "no first frame reported by $*"
    sleep 0.01
  done
  at_us=$(sed -n 's/.*presented at \([0-9]*\) us.*/\1/p' "$log")
  kill "$pid"
  wait "$pid" 2>/dev/null
  awk -v us=$((at_us - before_us)) 'BEGIN {printf "%.1f", us / 1000}'
}

# The largest pack the game takes: the built-in questions' blocks over and over.
"$QUELB" --export-questions |
  awk 'BEGIN {RS = ""} !/^#/ {q[n++] = $0} END {for (i = 0; i < 10000; i++) print q[i % n] "\n"}' \
    >"$WORK/large_pack.txt"
"$QUELB" --check "$WORK/large_pack.txt" >/dev/null 2>&1 || fail "the large pack does not check"

: >"$WORK/first_frames"
run=0
while [ $run -lt "$RUNS" ]; do
  run=$((run + 1))
  if [ $((run % 2)) -eq 1 ]; then
    floor_ms=$(first_frame_ms "$WORK/floor.log" "$FLOOR" first-frame)
    game_ms=$(first_frame_ms "$WORK/stderr" "$QUELB")
    pack_ms=$(first_frame_ms "$WORK/stderr" "$QUELB" "$WORK/large_pack.txt")
  else
    pack_ms=$(first_frame_ms "$WORK/stderr" "$QUELB" "$WORK/large_pack.txt")
    game_ms=$(first_frame_ms "$WORK/stderr" "$QUELB")
    floor_ms=$(first_frame_ms "$WORK/floor.log" "$FLOOR" first-frame)
  fi
  echo "$floor_ms $game_ms $pack_ms" >>"$WORK/first_frames"
  echo "run $run: process start to first frame: game $game_ms ms, bare SDL window $floor_ms ms," \
    "game with 10,000 questions $pack_ms ms"
done
floor_median=$(awk '{print $1}' "$WORK/first_frames" | median)
game_median=$(awk '{print $2}' "$WORK/first_frames" | median)
pack_median=$(awk '{print $3}' "$WORK/first_frames" | median)
ratio_median=$(awk '{printf "%.4f\n", $2 / $1}' "$WORK/first_frames" | median)
pack_ratio_median=$(awk '{printf "%.4f\n", $3 / $2}' "$WORK/first_frames" | median)
echo "FIGURE start to first frame: game $game_median ms, bare SDL window $floor_median ms (medians of" \
  "$RUNS); median of the pairs' ratios ${ratio_median}x (goal <= 1.05x)"
echo "FIGURE start to first frame with a pack of 10,000 questions: $pack_median ms against the" \
  "built-in game's $game_median ms; median of the rounds' ratios ${pack_ratio_median}x (goal <= 1.1x)"

# The title waiting for a key, beside the bare window blocked in its event wait.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$FLOOR" first-frame 2>"$WORK/floor.log" &
FLOOR_PID=$!
start_game
wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
sleep 1
game_a=$(cpu_us "$GAME_PID")
floor_a=$(cpu_us "$FLOOR_PID")
sleep "$SECONDS_MEASURED"
game_us=$(($(cpu_us "$GAME_PID") - game_a))
floor_us=$(($(cpu_us "$FLOOR_PID") - floor_a))
echo "FIGURE title waiting for a key, $SECONDS_MEASURED s: game $game_us us of CPU" \
  "($(percent "$game_us" "$SECONDS_MEASURED")% of a core), bare window blocked in its event wait" \
  "$floor_us us ($(percent "$floor_us" "$SECONDS_MEASURED")% of a core) (goal <= 0.005%)"
kill "$FLOOR_PID"
wait "$FLOOR_PID" 2>/dev/null
FLOOR_PID=""
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

# Typing out: QUESTIONS questions, each after 2 s of the floor showing a whole frame every 15 ms.
# A question starts with Enter at the title and then with a key that closes the help (F1).
export QUELB_REPORT_FRAMES=1  # the floor's frames; the game reports its own
start_game
wait_for_colour 15 ff5555 376 0 639 || fail "the title screen never finished"
: >"$WORK/typing"
question=0
while [ $question -lt "$QUESTIONS" ]; do
  question=$((question + 1))
  "$FLOOR" frames 15 2>"$WORK/floor.log" &
  FLOOR_PID=$!
  sleep 0.5
  floor_a=$(cpu_us "$FLOOR_PID")
  floor_frames_a=$(frames_shown "$WORK/floor.log")
  sleep 2
  floor_us=$(($(cpu_us "$FLOOR_PID") - floor_a))
  floor_frames=$(($(frames_shown "$WORK/floor.log") - floor_frames_a))
  kill "$FLOOR_PID"
  wait "$FLOOR_PID" 2>/dev/null
  FLOOR_PID=""
  # The game's window shows again (its redraw is not counted) and takes the keys again.
  timeout 5 xdotool windowfocus --sync "$WINDOW" || fail "the game's window took no focus"
  sleep 0.5

  game_a=$(cpu_us "$GAME_PID")
  game_frames_a=$(frames_shown "$WORK/stderr")
  if [ $question -eq 1 ]; then key Return; else key space; fi
  wait_for_colour 20 0000aa 232 160 480 || fail "question $question never finished typing out"
  game_us=$(($(cpu_us "$GAME_PID") - game_a))
  game_frames=$(($(frames_shown "$WORK/stderr") - game_frames_a))
  echo "$floor_us $floor_frames $game_us $game_frames" >>"$WORK/typing"
  echo "question $question: typing out $game_frames frames, $(awk -v u="$game_us" -v f="$game_frames" \
    'BEGIN {printf "%.3f", u / f / 1000}') ms of CPU a frame; floor $floor_frames frames," \
    "$(awk -v u="$floor_us" -v f="$floor_frames" 'BEGIN {printf "%.3f", u / f / 1000}') ms a frame"
  # F1 calls up the help once the answer is awaited (options may still be coming).
  tries=0
  until key F1 && wait_for_colour 1 555555 200 208 400; do
    tries=$((tries + 1))
    [ $tries -gt 10 ] && fail "no help after F1"
  done
done
awk '{fu += $1; ff += $2; gu += $3; gf += $4; print $3 / $4 / ($1 / $2)}
  END {printf "FIGURE typing out: game %.3f ms of CPU a frame (%d frames), whole frame every 15 ms" \
    " %.3f ms a frame (%d frames): %.3fx", gu / gf / 1000, gf, fu / ff / 1000, ff, (gu / gf) / (fu / ff)}' \
  "$WORK/typing" >"$WORK/typing_ratios"
echo "$(tail -n 1 "$WORK/typing_ratios"); median of the questions' ratios" \
  "$(sed '$d' "$WORK/typing_ratios" | median)x (goal <= 1.05x)"
unset QUELB_REPORT_FRAMES

# The tune on, a question waiting for its answer.
key space
wait_for_colour 20 0000aa 232 160 480 || fail "the question never finished typing out"
key shift+Escape
sleep 1
a_us=$(cpu_us "$GAME_PID")
sleep "$SECONDS_MEASURED"
b_us=$(cpu_us "$GAME_PID")
echo "FIGURE question waiting for an answer, tune playing, $SECONDS_MEASURED s:" \
  "$((b_us - a_us)) us of CPU ($(percent $((b_us - a_us)) "$SECONDS_MEASURED")% of a core)"
echo "FIGURE peak resident memory while playing: $(awk '/VmHWM/ {print $2, $3}' "/proc/$GAME_PID/status")"
key ctrl+Escape
wait_for_exit 5 || fail "Ctrl+Esc did not end the game"
