#!/usr/bin/env bash
# Numbers that are not numbers, or out of range: a bad script line exits 1 with script:LINE:, a bad
# command line exits 2 with a message. None of them may hang (each run has a time limit here).
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# script line | what the message on line 2 must say
script_cases=(
  "wait nan|wait: not a number of seconds"
  "wait -nan|wait: not a number of seconds"
  "wait inf|wait: not a number of seconds"
  "wait infinity|wait: not a number of seconds"
  "wait -1|wait: not a number of seconds"
  "wait 1e10|wait: not a number of seconds"
  "wait-active StartScreen nan|wait-active: not a number of seconds"
  "wait-inactive StartScreen inf|wait-inactive: not a number of seconds"
  "tap nan nan|tap: X and Y must be numbers"
  "tap 1 inf|tap: X and Y must be numbers"
  "tap 1e39 0|is off the 320x180 screen"
  "tap -1 10|is off the 320x180 screen"
  "tap 320 10|is off the 320x180 screen"
  "tap 10 180|is off the 320x180 screen"
)
for row in "${script_cases[@]}"; do
  line=${row%%|*}; want=${row#*|}
  printf 'wait 0.1\n%s\nquit\n' "$line" > "$work/s.txt"
  timeout 20 "$zandoro" --headless --demo --width 320 --height 180 --data-dir "$work/d" --script "$work/s.txt" \
    > /dev/null 2> "$work/err"
  rc=$?
  [ $rc -eq 1 ] || { fail "'$line': exit $rc, not 1"; continue; }
  grep -q "^script:2: .*$want" "$work/err" || fail "'$line': message $(head -c 300 "$work/err")"
done

# The edges that are fine: a tap on the last pixel, a zero wait.
printf 'wait 0\ntap 319.5 179\ntap 0 0\nquit\n' > "$work/ok.txt"
timeout 20 "$zandoro" --headless --demo --width 320 --height 180 --data-dir "$work/d" --script "$work/ok.txt" \
  > /dev/null 2> "$work/err" || fail "taps on the screen's edge pixels: $(cat "$work/err")"

# command-line arguments | the option the message must name
command_cases=(
  "--seconds nan|--seconds"
  "--seconds -nan|--seconds"
  "--seconds inf|--seconds"
  "--seconds 0|--seconds"
  "--seconds 1e39|--seconds"
  "--seed -1|--seed"
  "--seed 18446744073709551616|--seed"
  "--seed 99999999999999999999999|--seed"
  "--seed=|--seed"
  "--seed 1.5|--seed"
  "--width nan --height 200|--width"
  "--data-dir=|--data-dir"
)
for row in "${command_cases[@]}"; do
  args=${row%%|*}; want=${row#*|}
  # shellcheck disable=SC2086  # the arguments are meant to split
  timeout 20 "$zandoro" --headless --demo $args > /dev/null 2> "$work/err"
  rc=$?
  [ $rc -eq 2 ] || { fail "'$args': exit $rc, not 2"; continue; }
  grep -q -- "$want" "$work/err" || fail "'$args': message $(head -c 300 "$work/err")"
done

# The largest seed is still a seed.
timeout 20 "$zandoro" --headless --demo --seconds 0.1 --seed 18446744073709551615 --data-dir "$work/d" \
  > /dev/null 2> "$work/err" || fail "the largest seed: $(cat "$work/err")"

[ $failures -eq 0 ] || exit 1
echo ok
