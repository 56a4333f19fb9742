#!/usr/bin/env bash
# A headless run saves a screenshot that decodes as a PNG of the requested size, and the same
# seed and script give the same picture twice.
set -euo pipefail
zandoro=$1; source_dir=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/shot.txt" <<SCRIPT
wait 1.5
screenshot $work/a.png
quit
SCRIPT
"$zandoro" --headless --demo --seed 7 --width 640 --height 360 --data-dir "$work/data" --script "$work/shot.txt"
python3 "$source_dir/tests/e2e/check_png.py" "$work/a.png" 640 360
cp "$work/a.png" "$work/first.png"
"$zandoro" --headless --demo --seed 7 --width 640 --height 360 --data-dir "$work/data" --script "$work/shot.txt"
cmp "$work/a.png" "$work/first.png"
echo "repeatable"
