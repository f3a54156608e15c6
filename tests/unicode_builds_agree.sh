#!/bin/sh
# The desktop's build and the page's decide Unicode alike: case mapping, NFC, kinds, glyph widths
# and right-to-left scripts sum up to the same digest. Skipped (77) when the page is not built.
# Usage: unicode_builds_agree.sh PATH/TO/unicode_digest PATH/TO/unicode_digest.js
set -u
desktop=${1:?usage: $0 UNICODE_DIGEST UNICODE_DIGEST_JS}
page=${2:?usage: $0 UNICODE_DIGEST UNICODE_DIGEST_JS}
if [ ! -f "$page" ] || ! command -v node >/dev/null; then
  echo "skipped: no page build ($page): make web"
  exit 77
fi
native=$("$desktop") || { echo "FAIL: $desktop failed"; exit 1; }
web=$(node "$page") || { echo "FAIL: $page failed under node"; exit 1; }
echo "desktop: $native"
echo "page:    $web"
[ "$native" = "$web" ] || { echo "FAIL: the builds decide Unicode differently"; exit 1; }
