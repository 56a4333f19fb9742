#!/usr/bin/env bash
# The game quits muted and starts muted the next time; a damaged settings file gives an unmuted
# game, a warning and no crash; a run that changes nothing writes nothing.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/mute.txt" <<'SCRIPT'
wait 0.2
click StartScreen/PlayButton
wait 0.3
key m
wait 0.1
quit
SCRIPT
cat > "$work/look.txt" <<'SCRIPT'
wait 0.2
click StartScreen/PlayButton
wait 0.3
print RunDisplay/UnmuteButton
print RunDisplay/MuteButton
SCRIPT
"$zandoro" --headless --data-dir "$work/untouched" --seconds 0.5 >/dev/null
[ ! -e "$work/untouched/Settings.xml" ]

"$zandoro" --headless --data-dir "$work/d" --script "$work/mute.txt"
[ "$(stat -c %a "$work/d/Settings.xml")" = 600 ]
out=$("$zandoro" --headless --data-dir "$work/d" --script "$work/look.txt")
echo "$out"
[ "$out" = $'RunDisplay/UnmuteButton active=1 text=\nRunDisplay/MuteButton active=0 text=' ]

head -c 40 "$work/d/Settings.xml" > "$work/cut" && mv "$work/cut" "$work/d/Settings.xml"
out=$("$zandoro" --headless --data-dir "$work/d" --script "$work/look.txt" 2>"$work/err")
[ "$out" = $'RunDisplay/UnmuteButton active=0 text=\nRunDisplay/MuteButton active=1 text=' ]
grep -q 'settings could not be read; using the defaults' "$work/err"
echo ok
