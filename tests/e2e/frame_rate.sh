#!/usr/bin/env bash
# --frame-rate sets the refresh rate of a headless run's simulated display: game time still runs
# at one second a second, and a bad rate is a bad command line (exit 2, a message naming it).
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for hz in 60 75 120 144; do
  "$zandoro" --headless --frame-rate "$hz" --autoplay --seconds 3 --seed 2 --data-dir "$work/d$hz" 2>"$work/err" \
    || fail "$hz Hz: exit $? $(cat "$work/err")"
  grep -Eq 'game-seconds=3(\.0[0-9]*)?$' "$work/err" || fail "$hz Hz: $(cat "$work/err")"
done

for bad in 0 10 23.9 1001 -60 nan inf -inf 1e400 abc 60x ""; do
  "$zandoro" --headless --frame-rate "$bad" --seconds 1 --data-dir "$work/d" 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "--frame-rate '$bad' exit $rc"
  grep -q -- '--frame-rate' "$work/err" || fail "--frame-rate '$bad': $(cat "$work/err")"
done
"$zandoro" --frame-rate 144 --seconds 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "a window's rate is its display's: exit $rc"
grep -q -- '--headless' "$work/err" || fail "message: $(cat "$work/err")"
echo "ok"
