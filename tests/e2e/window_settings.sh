#!/usr/bin/env bash
# A window run remembers fullscreen and the window's size and place: the next start without
# --width/--height opens as the last one ended. A remembered place that is on no screen now is
# given up for a centred window. (SDL's dummy video: one 1024 x 768 screen, real windows.)
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
size() { identify -format '%w %h' "$1"; }
field() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$work/d/Settings.xml"; }
cat > "$work/toggle.txt" <<SCRIPT
wait 0.3
screenshot $work/before.png
key f11
wait 0.3
screenshot $work/after.png
quit
SCRIPT
"$zandoro" --data-dir "$work/d" --width 800 --height 500 --script "$work/toggle.txt" 2>/dev/null
[ "$(size "$work/before.png")" = "800 500" ]
[ "$(size "$work/after.png")" = "1024 768" ]
[ "$(field Fullscreen)" = true ] && [ "$(field WindowWidth)" = 800 ] && [ "$(field WindowHeight)" = 500 ]
[ "$(stat -c %a "$work/d/Settings.xml")" = 600 ]

# Starts fullscreen, and leaving fullscreen gives back the 800 x 500 window.
"$zandoro" --data-dir "$work/d" --script "$work/toggle.txt" 2>/dev/null
[ "$(size "$work/before.png")" = "1024 768" ]
[ "$(size "$work/after.png")" = "800 500" ]
[ "$(field Fullscreen)" = false ]

# The command line's size wins for this start.
printf 'wait 0.3\nscreenshot %s\nquit\n' "$work/given.png" > "$work/look.txt"
"$zandoro" --data-dir "$work/d" --width 640 --height 400 --script "$work/look.txt" 2>/dev/null
[ "$(size "$work/given.png")" = "640 400" ]

# A place on the screen is kept; one far off it is replaced by the centre.
sed -i 's:<WindowWidth>[0-9]*<:<WindowWidth>800<:; s:<WindowHeight>[0-9]*<:<WindowHeight>500<:' "$work/d/Settings.xml"
sed -i 's:<WindowX>[-0-9]*<:<WindowX>40<:; s:<WindowY>[-0-9]*<:<WindowY>30<:' "$work/d/Settings.xml"
"$zandoro" --data-dir "$work/d" --script "$work/look.txt" 2>/dev/null
[ "$(field WindowX)" = 40 ] && [ "$(field WindowY)" = 30 ]
sed -i 's:<WindowX>40<:<WindowX>9000<:' "$work/d/Settings.xml"
"$zandoro" --data-dir "$work/d" --script "$work/look.txt" 2>/dev/null
[ "$(field WindowX)" = 112 ] && [ "$(field WindowY)" = 134 ]
echo ok
