#!/usr/bin/env bash
# A headless run with a script ends when the script does, or at --seconds if that comes first.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'autoplay on\nwait 2\nprint RunDisplay\n' > "$work/short.txt"
# game_seconds SECONDS: the game time the run lasted, from the bot's summary line.
game_seconds() {
  "$zandoro" --headless --seed 1 --data-dir "$work/d" --script "$work/short.txt" --seconds "$1" \
    > "$work/out" 2> "$work/err"
  sed -n 's/.* game-seconds=\([0-9.]*\)$/\1/p' "$work/err"
}
long=$(game_seconds 30)
awk -v s="$long" 'BEGIN { exit !(s >= 2 && s < 2.5) }' || fail "the script ended at 2 s, the run at $long s"
grep -q '^RunDisplay active=1' "$work/out" || fail "the script did not run to its end"
short=$(game_seconds 1)
awk -v s="$short" 'BEGIN { exit !(s >= 1 && s < 1.5) }' || fail "--seconds 1 ended the run at $short s"
! grep -q RunDisplay "$work/out" || fail "the script went on past --seconds"
echo "script end: $long s; --seconds first: $short s"
