#!/usr/bin/env bash
# The bot plays a run; left alone the character dies at a wall, the game-over screen shows the
# run, and a restart begins a fresh run without the start screen.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/run.txt" <<'SCRIPT'
wait-active StartScreen 5
click StartScreen/PlayButton
autoplay on
wait 40
print RunDisplay/LevelText
autoplay off
wait-active RestartScreen 60
print RunDisplay/ScoreText
print RestartScreen
click RestartScreen/RestartButton
wait 0.5
print StartScreen
print RestartScreen
print RunDisplay/ScoreText
print RunDisplay/LevelText
print RunDisplay/HighScoreText
quit
SCRIPT
out=$("$zandoro" --headless --seed 4 --data-dir "$work/data" --script "$work/run.txt" 2>"$work/err") || { cat "$work/err"; exit 1; }
echo "$out"
line() { echo "$out" | sed -n "$1p"; }
[ "$(line 1)" = "RunDisplay/LevelText active=1 text=Taco Lvl: 2" ]
score=$(line 2 | sed -n 's/.*text=Score: \([0-9]*\)$/\1/p')
[ -n "$score" ] && [ "$score" -gt 0 ]
line 3 | grep -q "^RestartScreen active=1 text=Your score (level): <color=red>$score (2)</color>"
[ "$(line 4)" = "StartScreen active=0 text=Zandoro!" ] || [ "$(echo "$(line 4)" | cut -d' ' -f1-2)" = "StartScreen active=0" ]
[ "$(echo "$(line 5)" | cut -d' ' -f1-2)" = "RestartScreen active=0" ]
[ "$(line 6)" = "RunDisplay/ScoreText active=1 text=Score: 0" ]
[ "$(line 7)" = "RunDisplay/LevelText active=1 text=Taco Lvl: 1" ]
[ "$(line 8)" = "RunDisplay/HighScoreText active=1 text=High Score: $score" ]
# The finished run is in the stored table.
"$zandoro" --print-scores --data-dir "$work/data" | grep -q "$score"
echo ok
