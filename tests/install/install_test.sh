#!/usr/bin/env bash
# The desktop install: `cmake --install BUILD --prefix P` into a fresh folder, then
#  - the files are there: the program, its assets under share/cloudacre/, the desktop entry, the
#    icons in the hicolor sizes (each PNG the size its folder says), the AppStream metainfo;
#  - desktop-file-validate and appstreamcli validate accept the desktop entry and the metainfo;
#  - the installed program, started from another folder, plays headless and saves into the XDG
#    data dir; it reads the installed level, not the source tree's: a copy of the prefix with a
#    broken or missing level stops naming the copy's file.
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.cloudacre.cloudacre
source "$(dirname "$0")/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; echo "FAIL cmake --install"; exit 1; }
ok "cmake --install $build --prefix $prefix"

for f in bin/cloudacre share/cloudacre/levels/farm.json share/cloudacre/fonts/DejaVuSans.ttf \
         share/cloudacre/fonts/DejaVuSans-Bold.ttf share/cloudacre/ItemsDemo/wood.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
  [[ -s $prefix/$f ]] || fail "$f is not installed"
done
[[ -x $prefix/bin/cloudacre ]] || fail "bin/cloudacre is not executable"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 48 64 96 128 192 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $icon ]]; then fail "no ${size}x${size} icon"; continue; fi
  got=$(png_size "$icon")
  [[ $got == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"
done
ok "installed: $(cd "$prefix" && find . -type f | wc -l) files"

if desktop-file-validate "$prefix/share/applications/$id.desktop"; then ok "desktop-file-validate"
else fail "desktop-file-validate rejects $id.desktop"; fi
if appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" 2>&1; then
  ok "appstreamcli validate: $(tr '\n' ' ' < "$work/appstream.log")"
else cat "$work/appstream.log"; fail "appstreamcli validate rejects $id.metainfo.xml"; fi
grep -q "^Exec=cloudacre$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start cloudacre"
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not name the icon $id"

# Played from another folder, with nothing pointing it at its assets.
run=$work/elsewhere
mkdir -p "$run"
unset CLOUDACRE_ASSETS
out=$(cd "$run" && XDG_DATA_HOME=$work/xdg "$prefix/bin/cloudacre" --headless --seconds 10 --skip-tutorial --autopilot 2> "$work/run.err") \
  || { cat "$work/run.err"; fail "the installed program does not play headless"; }
if [[ $out == *'"frames":600'* && $out == *'"bedsBought":'* ]]; then ok "the installed program plays headless from $run: ${out:0:120}..."
else fail "unexpected headless summary: $out"; fi
[[ -s $work/xdg/cloudacre/prefs.sqlite3 ]] && ok "it saved into \$XDG_DATA_HOME/cloudacre" || fail "no save in $work/xdg/cloudacre"
save=$(cd "$run" && XDG_DATA_HOME=$work/xdg "$prefix/bin/cloudacre" --print-save) || fail "--print-save"
[[ $save == *'"SessionCounter": 1'* ]] && ok "--print-save prints the saved game of that run" || fail "--print-save printed: ${save:0:200}"

# Its level is the installed one: a copy of the prefix with a broken level stops naming that file.
broken=$work/broken
cp -a "$prefix" "$broken"
# Starts the broken copy; it must stop (exit 2) with a message naming the copy's level file.
stops_naming_level() {
  local what=$1 msg code=0
  msg=$(cd "$run" && XDG_DATA_HOME=$work/xdg2 "$broken/bin/cloudacre" --headless --seconds 1 2>&1) || code=$?
  if [[ $code == 2 && $msg == *"$broken/share/cloudacre/levels/farm.json"* ]]; then ok "$what stops the start, naming it: ${msg:0:160}"
  else fail "$what: exit $code, $msg"; fi
}
echo '{ "config": ' > "$broken/share/cloudacre/levels/farm.json"
stops_naming_level "a broken installed level"
rm "$broken/share/cloudacre/levels/farm.json"
stops_naming_level "a missing installed level"

finish
