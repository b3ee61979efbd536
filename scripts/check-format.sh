#!/usr/bin/env bash
# Checks that the C++ sources are formatted as the repository's .clang-format says: prints each
# file that is not, with clang-format's first complaints, and exits 1; 0 when every file is.
#   scripts/check-format.sh [FILE...]      default: every .cpp and .h the repository holds
#   scripts/check-format.sh --fix [FILE...] formats them in place instead
# Needs clang-format (scripts/install-deps.sh installs Debian's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fix=0
if [[ ${1:-} == --fix ]]; then fix=1; shift; fi
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }
files=("$@")
if ((${#files[@]} == 0)); then
  cd "$root"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
  else  # a copy of the sources without git: every source outside the build folders
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
  fi
fi
if ((fix)); then
  printf '%s\0' "${files[@]}" | xargs -0 clang-format -i --style=file
  exit 0
fi
# All at once on every core first; file by file, to name them, only when something is off.
if printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run -Werror --style=file >/dev/null 2>&1; then
  echo "check-format: ${#files[@]} files formatted as .clang-format says"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! out=$(clang-format --dry-run -Werror --style=file "$f" 2>&1); then
    echo "check-format: $f is not formatted (scripts/check-format.sh --fix $f):"
    head -6 <<<"$out" | sed 's/^/  /'
    bad=$((bad + 1))
  fi
done
if ((bad)); then
  echo "check-format: $bad of ${#files[@]} files are not formatted"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
