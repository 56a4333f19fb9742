#!/usr/bin/env bash
# A script clicks a button through the event system and prints a label; a hidden object's
# click fails with script:LINE:.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/click.txt" <<'SCRIPT'
wait 0.2
print Demo/Title
click Demo/DropButton
wait 0.1
click Demo/DropButton
wait 0.1
print Demo/Title
print Demo/DropButton
quit
SCRIPT
out=$("$zandoro" --headless --demo --data-dir "$work/d" --script "$work/click.txt")
echo "$out"
[ "$(echo "$out" | sed -n 1p)" = "Demo/Title active=1 text=Zandoro engine demo: <color=#ffdd33>0</color> boxes dropped" ]
[ "$(echo "$out" | sed -n 2p)" = "Demo/Title active=1 text=Zandoro engine demo: <color=#ffdd33>2</color> boxes dropped" ]
[ "$(echo "$out" | sed -n 3p)" = "Demo/DropButton active=1 text=Drop a box" ]
printf 'click Demo/Title\n' > "$work/bad.txt"
if "$zandoro" --headless --demo --data-dir "$work/d" --script "$work/bad.txt" 2>"$work/err"; then exit 1; fi
grep -q '^script:1: Demo/Title is not a button' "$work/err"
echo ok
