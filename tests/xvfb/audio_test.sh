#!/bin/sh
# What the speaker plays, captured by SDL's disk audio driver: Shift+Esc starts the tune, whose
# first notes are four C of octave 2 (264 Hz) of 127 music units sounding and 18 silent, a rest
# that makes the silence after the fourth 600 units, then C, D#, C#, E of octave 1. A music unit is
# 2048/1193182 s, so 127 units are 218.0 ms, 18 are 30.9 ms and 600 are 1029.8 ms.
. "$(dirname "$0")/common.sh"

start_xvfb 1920x1080
start_game
key Return
wait_for_colour 10 aa5500 24 248 384 || fail "no question screen after Enter"

# notes LIMIT: the first LIMIT notes captured so far. Sounding stretches (runs broken by at least
# 1 ms of exact silence): frequency from the span of the rising zero crossings, length, and the
# silence before each; the last one may still be sounding.
notes() {
  od -An -v -td2 -w2 "$WORK/audio.raw" 2>/dev/null | awk -v rate=48000 -v limit="$1" '
  function finish() {
    if (length_samples > 0 && notes < limit) {
      notes++
      span = last_rise - first_rise
      frequency = 0
      if (span > 0) frequency = (rises - 1) * rate / span
      printf "%.1f %.1f %.1f\n", frequency, length_samples * 1000 / rate, gap_before * 1000 / rate
    }
    length_samples = 0; rises = 0
  }
  {
    v = $1 + 0
    if (v == 0) { zeros++; if (zeros == 48) { finish(); gap = 48 } else if (zeros > 48) gap++; next }
    if (zeros >= 48) gap_before = gap
    if (zeros > 0 && zeros < 48) length_samples += zeros
    zeros = 0; gap = 0
    length_samples++
    if (v > 0 && last < 0) { if (rises == 0) first_rise = NR; last_rise = NR; rises++ }
    last = v
  }
  END { finish() }'
}

key shift+Escape
# Until the ninth note has begun, which ends the eighth; at most 20 s.
i=0
until [ "$(notes 9 | wc -l)" -ge 9 ]; do
  i=$((i + 1))
  [ $i -gt 100 ] && fail "fewer than nine notes were played in 20 s"
  sleep 0.2
done
key ctrl+Escape
wait_for_exit 5
status=$?
[ $status -eq 0 ] || fail "Ctrl+Esc: status $status"
[ -s "$WORK/audio.raw" ] || fail "nothing was captured from the speaker"

notes 8 >"$WORK/notes"
sed 's/^/  note: /' "$WORK/notes"

# expected: frequency (Hz), sounding length (ms), silence before (ms; 0 = not checked)
cat >"$WORK/expected" <<'NOTES'
264.0 218.0 0
264.0 218.0 30.9
264.0 218.0 30.9
264.0 218.0 30.9
132.0 218.0 1029.8
156.8 218.0 30.9
140.2 218.0 30.9
165.0 218.0 30.9
NOTES
[ "$(wc -l <"$WORK/notes")" -eq 8 ] || fail "fewer than eight notes were played"
paste -d' ' "$WORK/expected" "$WORK/notes" | awk '
  function off(a, b, tolerance) { return (a - b > tolerance || b - a > tolerance) }
  {
    if (off($1, $4, $1 * 0.01)) { print "note " NR ": " $4 " Hz, not " $1; bad = 1 }
    if (off($2, $5, 1.5)) { print "note " NR ": " $5 " ms long, not " $2; bad = 1 }
    if ($3 > 0 && off($3, $6, 1.5)) { print "note " NR ": " $6 " ms of silence before, not " $3; bad = 1 }
  }
  END { exit bad }' >&2 || fail "the tune did not sound as written"
pass "the tune's first eight notes have their pitches and lengths"
