#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over every C++ source of src/, tests/, tools/ and bench/
# in a build's compilation database, JOBS at a time, and with a browser build's folder also over
# the sources that the desktop build does not compile (tools/other_sources_db.py); prints only the
# findings and fails on any. Usage: tools/tidy.sh BUILD_FOLDER JOBS [WEB_BUILD_FOLDER]
set -euo pipefail
build=${1:?usage: $0 BUILD_FOLDER JOBS}
jobs=${2:-2}
web_build=${3:-}
cd "$(dirname "$0")/.."
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json" >&2; exit 1; }
status=0
run-clang-tidy-14 -p "$build" -quiet -j "$jobs" "$PWD/(src|tests|tools|bench)/" >"$build/tidy.log" 2>&1 ||
  status=$?
if [ -n "$web_build" ]; then
  tools/other_sources_db.py "$build" "$web_build" "$build/tidy-other"
  run-clang-tidy-14 -p "$build/tidy-other" -quiet -j "$jobs" "$PWD/(src|tests|tools|bench)/" \
    >>"$build/tidy.log" 2>&1 || status=$?
fi
# Without the commands, the counts of warnings in system headers and the colours it always adds.
sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" |
  grep -v -e '^clang-tidy-14 ' -e ' warnings\? generated\.$' -e ' warnings\? treated as errors$' || true
if [ "$status" -ne 0 ]; then
  echo "tidy: clang-tidy found problems (checks and their reasons: .clang-tidy)" >&2
fi
exit "$status"
