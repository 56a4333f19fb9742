#!/usr/bin/env bash
# A run the player leaves is entered into the table as a finished run would be: quitting in mid-run,
# a SIGTERM in mid-run, and quitting in the seconds between the death and the game-over screen.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The score the run's display showed last, from the script's print lines.
shown_score() { sed -n 's/^RunDisplay\/ScoreText active=1 text=Score: \([0-9]*\)$/\1/p' "$1" | tail -n 1; }
# The table's scores, one a line.
stored_scores() { "$zandoro" --print-scores --data-dir "$1" | awk 'NR > 1 { print $2 }'; }

check() {  # check NAME DATA OUT [at-least]: the table holds the one run, with the score shown last
  local score stored; score=$(shown_score "$3"); stored=$(stored_scores "$2")
  [ -n "$score" ] && [ "$score" -gt 0 ] || fail "$1: no score shown: $(cat "$3")"
  if [ "${4:-}" = at-least ]; then
    # The run went on scoring after the print, up to the signal.
    [[ "$stored" =~ ^[0-9]+$ ]] && [ "$stored" -ge "$score" ] || fail "$1: the table holds '$stored', the run showed $score"
  else
    [ "$stored" = "$score" ] || fail "$1: the table holds '$stored', the run showed $score"
  fi
  echo "$1: $stored entered"
}

cat > "$work/quit.txt" <<'SCRIPT'
wait-active StartScreen 5
autoplay on
wait 20
print RunDisplay/ScoreText
quit
SCRIPT
"$zandoro" --headless --seed 3 --data-dir "$work/quit" --script "$work/quit.txt" > "$work/quit.out" 2> /dev/null
check "quit in mid-run" "$work/quit" "$work/quit.out"

cat > "$work/dying.txt" <<'SCRIPT'
wait-active StartScreen 5
autoplay on
wait 8
autoplay off
wait-active Dust 60
print RunDisplay/ScoreText
print RestartScreen
quit
SCRIPT
"$zandoro" --headless --seed 4 --data-dir "$work/dying" --script "$work/dying.txt" > "$work/dying.out" 2> /dev/null
grep -q '^RestartScreen active=0' "$work/dying.out" || fail "the game-over screen came before the quit"
check "quit after the death" "$work/dying" "$work/dying.out"

cat > "$work/term.txt" <<'SCRIPT'
wait-active StartScreen 5
autoplay on
wait 20
print RunDisplay/ScoreText
wait 100000
SCRIPT
"$zandoro" --headless --seed 5 --data-dir "$work/term" --script "$work/term.txt" > "$work/term.out" 2> /dev/null &
pid=$!
for ((i = 0; i < 600; i++)); do
  grep -q ScoreText "$work/term.out" && break
  sleep 0.1
done
kill -TERM "$pid"
status=0; wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM: exit status $status"
check "SIGTERM in mid-run" "$work/term" "$work/term.out" at-least
