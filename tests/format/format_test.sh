#!/usr/bin/env bash
# The sources are formatted as the repository's .clang-format says (scripts/check-format.sh), and
# the check itself tells a formatted file from one that is not.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check-format.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$root/.clang-format" "$tmp/"
printf 'int  Twice( int x ){return 2*x;}\n' >"$tmp/unformatted.cpp"
printf 'int Twice(int x) { return 2 * x; }\n' >"$tmp/formatted.cpp"
failed=0
if (cd "$tmp" && "$check" unformatted.cpp >/dev/null); then
  echo "FAIL the check passes a file that is not formatted"; failed=1
fi
if ! out=$(cd "$tmp" && "$check" formatted.cpp); then
  echo "FAIL the check refuses a formatted file: $out"; failed=1
fi
"$check" || failed=1
exit $failed
