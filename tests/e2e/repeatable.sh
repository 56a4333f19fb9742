#!/usr/bin/env bash
# The same seed and script give the same game: labels, bot figures and the picture.
set -euo pipefail
zandoro=$1; source_dir=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/run.txt" <<SCRIPT
autoplay on
wait 45
print RunDisplay/ScoreText
print RunDisplay/LevelText
screenshot $work/shot.png
quit
SCRIPT
for i in 1 2; do
  "$zandoro" --headless --seed 11 --data-dir "$work/data$i" --script "$work/run.txt" >"$work/out$i" 2>"$work/err$i"
  mv "$work/shot.png" "$work/shot$i.png"
done
cat "$work/out1" "$work/err1"
cmp "$work/out1" "$work/out2"
cmp "$work/err1" "$work/err2"
cmp "$work/shot1.png" "$work/shot2.png"
python3 "$source_dir/tests/e2e/check_png.py" "$work/shot1.png" 1280 720
echo repeatable
