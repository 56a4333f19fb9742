#!/usr/bin/env bash
# cpack makes a Debian package that holds the program (in /usr/games), the desktop entry, the
# icons, the metainfo, the man page, the changelog and the copyright; its dependencies are the
# library packages the program links (found by dpkg-shlibdeps); lintian finds nothing to say of
# it, not even at its pedantic and informational levels; unpacked, the program starts headless.
set -euo pipefail
build=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zandoro_*.deb)
echo "$deb"
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
cat "$work/contents"
for f in ./usr/games/zandoro ./usr/share/applications/org.example.zandoro.desktop \
         ./usr/share/doc/zandoro/changelog.gz ./usr/share/doc/zandoro/copyright \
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
program="$work/root/usr/games/zandoro"
# A sanitizer build is for finding faults, not for shipping: what a distribution checks of its
# packages is checked of the other builds only.
if grep -q '^ZANDORO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "a sanitizer build: lintian and the hardening checks are left to the other builds"
else
  status=0
  lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" > "$work/lintian" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian" > "$work/tags" || true
  [ "$status" -eq 0 ] && [ ! -s "$work/tags" ] || { cat "$work/lintian"; echo "lintian: status $status"; exit 1; }
  # Stripped, the compiler's notes too, and hardened: checked printf calls, bound at start,
  # read-only after relocation. (Each tool's output is read whole: grep -q leaving a pipe early
  # would fail the pipeline.)
  grep -q ', stripped' <<<"$(file "$program")"
  if grep -q '\.comment' <<<"$(readelf -S "$program")"; then echo "the compiler's notes are still in"; exit 1; fi
  grep -q 'BIND_NOW\|FLAGS.*NOW' <<<"$(readelf -d "$program")"
  grep -q GNU_RELRO <<<"$(readelf -l "$program")"
  grep -q ' U __[a-z]*printf_chk' <<<"$(nm -D "$program")"
fi
grep -q '^zandoro (.*) unstable' <<<"$(zcat "$work/root/usr/share/doc/zandoro/changelog.gz")"
version=$("$work/root/usr/games/zandoro" --version)
grep -q '^zandoro ' <<<"$version"
run=$("$work/root/usr/games/zandoro" --headless --autoplay --seconds 2 --seed 1 --data-dir "$work/data" 2>&1)
grep -q '^autoplay: runs=1' <<<"$run"
echo ok
