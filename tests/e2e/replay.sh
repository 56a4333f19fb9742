#!/usr/bin/env bash
# A recorded run plays back headless to its own result (exit 0); one whose result was changed
# comes out differently (exit 1, saying where); a damaged, truncated, foreign, newer or
# overlong file is refused with a message (exit 2), never a crash or a hang.
set -euo pipefail
zandoro=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
"$zandoro" --headless --autoplay novice --seed 3 --seconds 120 --data-dir "$work/data" --record "$work/run.zrp" 2>"$work/bot"
last=$(grep '^autoplay-run:' "$work/bot" | tail -1)
score=$(sed -E 's/.* score=([0-9]+) .*/\1/' <<<"$last")
out=$("$zandoro" --headless --replay "$work/run.zrp")
echo "$out"
[[ $out == "replay: score=$score level="*" seconds="*" walls="* ]] || { echo "unexpected: $out (bot: $last)"; exit 1; }

# Copies of the file, each spoiled one way (sealed again where the check behind the seal is meant).
python3 - "$work" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
good = bytearray(open(f"{work}/run.zrp", "rb").read())
def seal(b):
    struct.pack_into("<I", b, 8, len(b))
    struct.pack_into("<I", b, 12, zlib.crc32(bytes(b[16:])) & 0xffffffff)
    return b
name_len = good[16 + 8 + 4 + 4 + 1]
frames_at = 16 + 8 + 4 + 4 + 1 + 1 + name_len
score_at = frames_at + 4
def write(name, b): open(f"{work}/{name}", "wb").write(bytes(b))
b = bytearray(good); struct.pack_into("<i", b, score_at, struct.unpack_from("<i", b, score_at)[0] + 100); write("boast.zrp", seal(b))
b = bytearray(good); b[len(b) // 2] ^= 0x10; write("damaged.zrp", b)
write("truncated.zrp", good[: len(good) - 7])
b = bytearray(good); struct.pack_into("<H", b, 4, 9); write("newer.zrp", b)
b = bytearray(good); struct.pack_into("<I", b, frames_at, 10**9); write("huge.zrp", seal(b))
write("foreign.zrp", b"\x89PNG\r\n\x1a\n" + bytes(200))
write("empty.zrp", b"")
PY

set +e
"$zandoro" --headless --replay "$work/boast.zrp" >"$work/out" 2>"$work/err"; status=$?
set -e
cat "$work/out" "$work/err"
[ "$status" -eq 1 ] || { echo "a changed result gave exit $status"; exit 1; }
grep -q "came out differently: .*score=$((score + 100))" "$work/err"

check_refused() {  # FILE WORDS: exit 2 and a message with WORDS
  local status=0
  timeout 20 "$zandoro" --headless --replay "$1" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || { echo "$1: exit $status"; cat "$work/err"; exit 1; }
  grep -q "$2" "$work/err" || { echo "$1: no \"$2\" in:"; cat "$work/err"; exit 1; }
  [ ! -s "$work/out" ] || { echo "$1: printed a result"; exit 1; }
  echo "refused $(basename "$1"): $(cat "$work/err")"
}
check_refused "$work/damaged.zrp" "damaged"
check_refused "$work/truncated.zrp" "truncated"
check_refused "$work/newer.zrp" "newer than this build"
check_refused "$work/huge.zrp" "1000000000 frames"
check_refused "$work/foreign.zrp" "not a replay"
check_refused "$work/empty.zrp" "not a replay"
check_refused "$work/missing.zrp" "no such file"
check_refused "$work" "not a regular file"
echo replays checked

# The runs that entered the table left their replays beside it, one a row, each replaying to its
# row's score. The run that --seconds cut short is entered too (a score is never lost by
# leaving), and its replay ends with the leave: it checks to the row it made, as a left run.
rows=$("$zandoro" --print-scores --data-dir "$work/data" | grep -cE '^ *[0-9]+ ')
kept=$(ls "$work/data/Replays" | grep -c '\.zrp$')
[ "$kept" -ge 1 ] && [ "$kept" -eq "$rows" ] || { echo "$rows rows, $kept replays kept"; exit 1; }
left=0
for file in "$work/data/Replays"/*.zrp; do
  row_score=$(basename "$file" | cut -d- -f1)
  "$zandoro" --headless --replay "$file" >"$work/out" || { echo "$file does not check"; cat "$work/out"; exit 1; }
  grep -q "^replay: score=$row_score " "$work/out" || { echo "$file does not replay to $row_score"; exit 1; }
  if grep -q "end=left" "$work/out"; then left=$((left + 1)); fi
done
[ "$left" -eq 1 ] || { echo "$left replays of left runs, not 1"; exit 1; }
echo "$kept replays kept beside the table, one of the run left under way"
