#!/usr/bin/env bash
# `cmake --install` puts the program, the desktop entry, the icons, the metainfo and the man page
# where a distribution would, and the desktop validators accept them.
set -euo pipefail
build=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
DESTDIR="$work" cmake --install "$build" --prefix /usr >/dev/null
root="$work/usr"
(cd "$root" && find . -type f | sort) > "$work/files"
cat "$work/files"
expected=(
  ./games/zandoro
  ./share/doc/zandoro/changelog.gz
  ./share/doc/zandoro/copyright
  ./share/applications/org.example.zandoro.desktop
  ./share/metainfo/org.example.zandoro.metainfo.xml
  ./share/man/man6/zandoro.6.gz
)
for size in 16 24 32 48 64 128 256; do expected+=("./share/icons/hicolor/${size}x${size}/apps/zandoro.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" "$work/files" || { echo "missing: $f"; exit 1; }; done
[ "$(wc -l < "$work/files")" -eq "${#expected[@]}" ] || { echo "unexpected files in the install tree"; exit 1; }
[ -x "$root/games/zandoro" ]

# Each icon is a PNG of its nominal size with transparent corners (the rounded tile).
for size in 16 32 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/zandoro.png"
  [ "$(identify -format '%w %h' "$icon")" = "$size $size" ]
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a<0.05]' info:)" = 1 ]
  [ "$(convert "$icon" -format '%[fx:p{w/2,h/2}.a]' info:)" = 1 ]
done

desktop-file-validate "$root/share/applications/org.example.zandoro.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.example.zandoro.metainfo.xml"
appstream-util validate-relax --nonet "$root/share/metainfo/org.example.zandoro.metainfo.xml"
grep -qx 'Icon=zandoro' "$root/share/applications/org.example.zandoro.desktop"
# The launcher knows the running window by its class, the program's id.
grep -qx 'StartupWMClass=org.example.zandoro' "$root/share/applications/org.example.zandoro.desktop"
grep -q '<screenshot type="default">' "$root/share/metainfo/org.example.zandoro.metainfo.xml"
# The man page is in section 6 and names every option and key.
page=$(MANWIDTH=200 man -l "$root/share/man/man6/zandoro.6.gz" 2>/dev/null)
grep -q '^ZANDORO(6)' <<<"$page"
for word in --headless --script --autoplay --seed --seconds --width --height --fullscreen --data-dir \
            --print-scores --demo --version --help escape f11 Start D-pad Settings.xml \
            .config/zandoro 'SEE ALSO' AUTHOR zandoro@example.org; do
  grep -q -- "$word" <<<"$page" || { echo "the man page does not mention $word"; exit 1; }
done

# One release day: the metainfo's release entry, the changelog and the about screen name it.
release=$(sed -n 's:.*<release version="[^"]*" date="\([0-9-]*\)".*:\1:p' "$root/share/metainfo/org.example.zandoro.metainfo.xml")
[ -n "$release" ]
[ "$(zcat "$root/share/doc/zandoro/changelog.gz" | sed -n 's/^ -- .*>  //p' | xargs -I{} date -u -d {} +%F)" = "$release" ]
printf 'wait 0.2\nclick StartScreen/AboutButton\nwait 0.2\nprint AboutScreen/Text\nquit\n' > "$work/about.txt"
about=$(LC_ALL=C "$root/games/zandoro" --headless --data-dir "$work/data" --script "$work/about.txt")
grep -qF "built $(LC_ALL=C date -u -d "$release" +%x)" <<<"$about" || { echo "the about screen says: $about"; exit 1; }
echo ok
