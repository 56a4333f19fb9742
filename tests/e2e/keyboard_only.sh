#!/usr/bin/env bash
# A whole game with the keyboard alone, through the script's keys: tab and the arrows move the
# focus, return presses, the start screen plays on space, a paused run says so and goes on with
# return, and the game-over screen plays again on return.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/keys.txt" <<SCRIPT
wait-active StartScreen 5
key down
key left
key return
wait 0.2
print HelpScreen
key return
wait 0.2
print StartScreen
key space
wait 1
print StartScreen
key escape
wait 0.2
print RunDisplay/PausedOverlay/Title
screenshot $work/paused.png
key return
wait 0.2
print RunDisplay/PausedOverlay
wait-active RestartScreen 60
key return
wait 0.5
print RestartScreen
print RunDisplay/ScoreText
quit
SCRIPT
out=$("$zandoro" --headless --seed 2 --data-dir "$work/data" --script "$work/keys.txt" 2>"$work/err") || { cat "$work/err"; exit 1; }
echo "$out"
line() { echo "$out" | sed -n "$1p" | cut -d' ' -f1-2; }
[ "$(line 1)" = "HelpScreen active=1" ]        # down and left to Help, return pressed it
[ "$(line 2)" = "StartScreen active=1" ]       # return on Help: Done
[ "$(line 3)" = "StartScreen active=0" ]       # space: Play
[ "$(echo "$out" | sed -n 4p)" = "RunDisplay/PausedOverlay/Title active=1 text=Paused" ]
[ "$(line 5)" = "RunDisplay/PausedOverlay active=0" ]  # return: going on
[ "$(line 6)" = "RestartScreen active=0" ]     # return on game over: Play again
[ "$(echo "$out" | sed -n 7p)" = "RunDisplay/ScoreText active=1 text=Score: 0" ]
[ -s "$work/paused.png" ]
echo ok
