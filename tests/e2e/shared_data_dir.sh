#!/usr/bin/env bash
# Four games at once in one data directory, two finished runs each: every run with points is in
# the table at the end (each game loaded the empty table at start; a save merges what the others stored).
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/two_deaths.txt" <<'SCRIPT'
wait-active StartScreen 5
autoplay on
wait 6
autoplay off
wait-active RestartScreen 120
print RestartScreen/Text
autoplay on
wait-inactive RestartScreen 30
wait 6
autoplay off
wait-active RestartScreen 120
print RestartScreen/Text
quit
SCRIPT
pids=()
for seed in 3 4 5 6; do
  "$zandoro" --headless --seed "$seed" --data-dir "$work/data" --script "$work/two_deaths.txt" \
    > "$work/out.$seed" 2> "$work/err.$seed" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "a game failed"; cat "$work"/err.*; exit 1; }; done
# Each game's own runs, as its game-over screen marked them: "<color=red>SCORE (LEVEL)</color>".
expected=$(sed -n 's/^RestartScreen\/Text active=1 text=Your score (level): <color=red>\([0-9]*\) (\([0-9]*\)).*/\1 \2/p' \
  "$work"/out.* | grep -v '^0 ' | sort -n)  # a run of no points never enters the table
# Without the merge only the last writer's two runs would be left.
[ "$(echo "$expected" | wc -l)" -ge 5 ] || { echo "too few runs with points to tell: $expected"; exit 1; }
stored=$("$zandoro" --print-scores --data-dir "$work/data" | awk 'NR > 1 { print $2, $3 }' | sort -n)
if [ "$stored" != "$expected" ]; then
  echo "runs were lost"; echo "finished:"; echo "$expected"; echo "stored:"; echo "$stored"; exit 1
fi
echo "ok: every run stored"
