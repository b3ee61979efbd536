#!/usr/bin/env bash
# Writes the site's service worker (site/sw.js, from web/sw.js) for the build the site holds: the
# page's files with a digest of each, and the build's name, made from those digests. A site whose
# files change gets another sw.js, which is how browsers that keep the page learn of a new build.
#   scripts/stamp-web-site.sh SITE_DIR [TARGET]   TARGET: the program index.html loads (cloudacre)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:?usage: stamp-web-site.sh SITE_DIR [TARGET]}
target=${2:-cloudacre}
cd "$site"
files=(index.html manifest.webmanifest)
for f in icons/*.png "$target.js" "$target.wasm" "$target.data"; do
  [[ -f $f ]] && files+=("$f")
done
for f in "${files[@]}"; do
  [[ -f $f ]] || { echo "stamp-web-site: $site/$f is missing" >&2; exit 1; }
done
sums=$(sha256sum "${files[@]}")
build=$(printf '%s\n' "$sums" | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$sums" | awk '{ printf "%s\"%s\": \"%s\"", (NR > 1 ? ", " : ""), $2, substr($1, 1, 16) }')
# (Without its comment lines and indentation: it is part of a first visit's download.)
sed -e "s|{{BUILD}}|$build|" -e "s|{{FILES}}|{ $list }|" -e '/^[[:space:]]*\/\//d' -e 's/^[[:space:]]*//' \
  "$root/web/sw.js" > sw.js.tmp
mv sw.js.tmp sw.js
echo "$build"
