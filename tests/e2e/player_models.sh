#!/usr/bin/env bash
# The bot plays as a player model from the command line and from a script: a seeded run repeats,
# another seed plays another game, each finished run prints its figures, and a model the game
# does not know is refused.
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$zandoro" --headless --autoplay sloppy 2>"$work/err"; [ $? -eq 2 ] || fail "unknown model should exit 2"
grep -q "sloppy" "$work/err" || fail "message: $(cat "$work/err")"
printf 'autoplay sloppy\n' > "$work/bad.txt"
"$zandoro" --headless --data-dir "$work/d" --script "$work/bad.txt" 2>"$work/err"; [ $? -eq 1 ] || fail "bad script exit"
grep -q "^script:1: autoplay: .*sloppy" "$work/err" || fail "message: $(cat "$work/err")"

for seed in 3 3 4; do
  "$zandoro" --headless --autoplay novice --seed $seed --seconds 90 --data-dir "$work/d$seed" 2>>"$work/runs$seed" \
    || fail "novice run, seed $seed"
done
cat "$work/runs3"
grep -q '^autoplay-run: seconds=[0-9.]* level=[0-9]* score=[0-9]* items=[0-9]* taco-times=[0-9]* walls=' "$work/runs3" \
  || fail "no finished run in 90 s of a novice"
half=$(($(wc -l <"$work/runs3") / 2))
[ "$(head -n $half "$work/runs3")" = "$(tail -n $half "$work/runs3")" ] || fail "seed 3 did not repeat"
[ "$(head -n $half "$work/runs3")" != "$(cat "$work/runs4")" ] || fail "seeds 3 and 4 played the same game"

printf 'autoplay casual\nwait-active RestartScreen 600\nprint RestartScreen\nquit\n' > "$work/casual.txt"
"$zandoro" --headless --seed 5 --data-dir "$work/d5" --script "$work/casual.txt" >"$work/out" 2>"$work/err" \
  || fail "casual script: $(cat "$work/err")"
grep -q "^RestartScreen active=1" "$work/out" || fail "no game over: $(cat "$work/out")"
[ "$(grep -c '^autoplay-run:' "$work/err")" -eq 1 ] || fail "one finished run: $(cat "$work/err")"
echo ok
