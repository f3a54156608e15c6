#!/bin/sh
# The snapshot tool, told to write its icon to a full disk, still writes the other pictures, names
# the file it could not write and why, and ends with a non-zero exit status.
# Usage: snapshots_full_disk_test.sh QUELB_SNAPSHOTS
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if "$tool" "$dir" /dev/full 2>"$dir/stderr"; then
  echo "FAIL: the snapshot tool reported success"
  exit 1
fi
if ! grep -qx "quelb_snapshots: cannot write /dev/full: No space left on device" "$dir/stderr"; then
  echo "FAIL: no clear message; the tool said:"
  cat "$dir/stderr"
  exit 1
fi
for picture in title question-typed question-choice; do
  [ -s "$dir/$picture.png" ] || { echo "FAIL: $picture.png not written"; exit 1; }
done
