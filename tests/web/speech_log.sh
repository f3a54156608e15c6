#!/bin/sh
# The speech synthesiser of the screen-reader test: speech-dispatcher's generic module runs it
# once for each utterance, with the text on standard input. It writes a line to the speech log
# the moment it starts ("S", the time in seconds, its pid, the text) and another when the
# utterance would have been said to the end ("E", time, pid), taking 0.3 s a word as a voice
# at the default rate does, so speech that queues up shows in the times. Stopped speech (a
# key press) kills it, and its end line never comes.
log=${QUELB_SPEECH_LOG:?}
text=$(tr '\n\t' '  ')
printf 'S\t%s\t%s\t%s\n' "$(date +%s.%N)" "$$" "$text" >>"$log"
words=$(printf '%s\n' "$text" | wc -w)
sleep "$(awk -v n="$words" 'BEGIN { printf "%.2f", (n < 1 ? 1 : n) * 0.3 }')"
printf 'E\t%s\t%s\n' "$(date +%s.%N)" "$$" >>"$log"
