# What the command-line tests share: a scratch folder ($work, removed at the end), the checks
# (check NAME COMMAND...: counts as passed when the command succeeds, else says FAILED: NAME) and
# the verdict (finish, the test's last line: the counts, and its exit status). Sourced by each.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0 fail=0
check() {
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAILED: $name"; fi
}
finish() {
  echo "$pass passed, $fail failed"
  [ "$fail" -eq 0 ]
}
