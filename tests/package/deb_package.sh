#!/usr/bin/env bash
# cpack makes a Debian package that holds the program, the desktop entry, the icons, the
# metainfo and the man page; its dependencies are the library packages the program links (found
# by dpkg-shlibdeps); unpacked, the program starts headless.
set -euo pipefail
build=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zandoro_*.deb)
echo "$deb"
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
cat "$work/contents"
for f in ./usr/bin/zandoro ./usr/share/applications/org.example.zandoro.desktop \
         ./usr/share/metainfo/org.example.zandoro.metainfo.xml ./usr/share/man/man6/zandoro.6.gz \
         ./usr/share/icons/hicolor/16x16/apps/zandoro.png ./usr/share/icons/hicolor/256x256/apps/zandoro.png; do
  grep -qxF "$f" "$work/contents" || { echo "missing from the package: $f"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d libcurl4 \
         libssl3 zlib1g libpugixml libstdc++6 libc6 fonts-dejavu-core; do
  grep -q "$p" <<<"$depends" || { echo "not a dependency: $p"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = games ]
# Runtime libraries only, never their development packages.
grep -q -- '-dev' <<<"$depends" && { echo "a development package among the dependencies"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
version=$("$work/root/usr/bin/zandoro" --version)
grep -q '^zandoro ' <<<"$version"
run=$("$work/root/usr/bin/zandoro" --headless --autoplay --seconds 2 --seed 1 --data-dir "$work/data" 2>&1)
grep -q '^autoplay: runs=1' <<<"$run"
echo ok
