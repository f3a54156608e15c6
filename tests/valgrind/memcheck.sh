#!/usr/bin/env bash
# Plays scripted headless games under valgrind's memcheck: an invalid read or write, a jump on an
# undefined value or a leak fails the run.
# Usage: memcheck.sh path/to/quelb_tests [gtest filter]
set -euo pipefail
binary=${1:?usage: memcheck.sh path/to/quelb_tests [gtest filter]}
filter=${2:-GameRun.TwoHundred*}
if ! command -v valgrind >/dev/null; then
  echo "memcheck.sh: valgrind is not installed" >&2
  exit 1
fi
exec valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --track-origins=yes \
  --quiet "$binary" --gtest_filter="$filter"
