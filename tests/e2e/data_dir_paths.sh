#!/usr/bin/env bash
# How the data directory is named: with or without a trailing slash the game's own directory is
# made 0700; --print-scores only reads and creates nothing; an empty --data-dir is an error.
set -uo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for dir in "$work/plain/zandoro" "$work/slash/zandoro/" "$work/slashes/zandoro//"; do
  "$zandoro" --headless --seconds 0.1 --data-dir "$dir" > /dev/null 2> "$work/err" || fail "$dir: $(cat "$work/err")"
  mode=$(stat -c %a "$dir")
  [ "$mode" = 700 ] || fail "$dir was made with mode $mode"
done

out=$("$zandoro" --print-scores --data-dir "$work/missing/zandoro/") || fail "--print-scores of a missing directory failed"
[ "$out" = "No scores yet." ] || fail "--print-scores printed: $out"
[ ! -e "$work/missing" ] || fail "--print-scores created the data directory"

"$zandoro" --print-scores --data-dir "" > /dev/null 2> "$work/err"; rc=$?
[ $rc -eq 2 ] || fail "--data-dir \"\" exit $rc"
grep -q -- '--data-dir' "$work/err" || fail "--data-dir \"\" message: $(cat "$work/err")"
echo ok
