#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` on the build, then
#  - its control fields: the package's name, and dependencies on the libraries the program links
#    (found by dpkg-shlibdeps) and on EGL;
#  - its files: the program under /usr/bin, the assets under /usr/share/cloudacre, the desktop
#    entry, the icons and the metainfo;
#  - unpacked into a folder of its own, the program plays headless from there.
#   tests/install/package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.cloudacre.cloudacre
source "$(dirname "$0")/checks.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL cpack -G DEB"; exit 1; }
debs=("$work"/out/*.deb)
[[ -f ${debs[0]} ]] || { cat "$work/cpack.log"; echo "FAIL cpack made no .deb"; exit 1; }
deb=${debs[0]}
ok "cpack -G DEB made $(basename "$deb") ($(stat -c %s "$deb") bytes)"

[[ $(dpkg-deb -f "$deb" Package) == cloudacre ]] || fail "the package is not named cloudacre"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libglfw3 libgles2 libegl1 libopenal1 libsqlite3-0; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done
ok "Depends: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/bin/cloudacre ./usr/share/cloudacre/levels/farm.json ./usr/share/cloudacre/fonts/DejaVuSans.ttf \
         ./usr/share/cloudacre/fonts/DejaVuSans-Bold.ttf ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/$id.png \
         ./usr/share/icons/hicolor/512x512/apps/$id.png; do
  grep -qx -- "$f" <<< "$contents" || fail "the package lacks $f"
done
ok "the package holds $(grep -vc '/$' <<< "$contents") files"

dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/elsewhere"
unset CLOUDACRE_ASSETS
out=$(cd "$work/elsewhere" && XDG_DATA_HOME=$work/xdg "$work/root/usr/bin/cloudacre" --headless --seconds 5 --skip-tutorial --autopilot 2>&1) \
  || fail "the unpacked program does not play: $out"
[[ $out == *'"frames":300'* ]] && ok "the unpacked program plays headless: ${out:0:100}..." || fail "unexpected summary: $out"

finish
