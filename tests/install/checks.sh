# What the install tests share: a scratch folder ($work, removed at the end), a line per check,
# and the verdict. Sourced by install_test.sh and package_test.sh.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
finish() {
  if ((failures > 0)); then echo "$failures failed"; exit 1; fi
  echo "all passed"
}
