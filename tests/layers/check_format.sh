#!/usr/bin/env bash
# scripts/check-format names exactly the files .clang-format would change, in a small tree of
# its own with the repository's .clang-format, and refuses a tree without one.
#   check_format.sh SOURCE_DIR
set -euo pipefail
root=$1
check="$root/scripts/check-format"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$root/.clang-format" "$tree/"
mkdir -p "$tree/src/game" "$tree/tests"
printf 'int Jump() { return 1; }\n' > "$tree/src/game/Tidy.cpp"
printf 'int  Jump( ){return 1;}\n' > "$tree/src/game/Untidy.cpp"
printf '#pragma once\nstruct Wall {int height;};\n' > "$tree/tests/Wall.h"
printf 'not C++ at all {\n' > "$tree/src/game/notes.txt"

if out=$("$check" "$tree" 2>&1); then
  echo "check-format passed a tree with two unformatted files" >&2
  exit 1
fi
expected="src/game/Untidy.cpp: not formatted as .clang-format says (clang-format -i src/game/Untidy.cpp)
tests/Wall.h: not formatted as .clang-format says (clang-format -i tests/Wall.h)"
if [ "$out" != "$expected" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out" >&2
  exit 1
fi

# Formatted by clang-format itself, the same tree passes.
clang-format -i "$tree/src/game/Untidy.cpp" "$tree/tests/Wall.h"
"$check" "$tree" >/dev/null

# Without the style file there is nothing to check against: a clear error, not a pass.
rm "$tree/.clang-format"
set +e
"$check" "$tree" >/dev/null 2>&1
status=$?
set -e
if [ "$status" != 2 ]; then
  echo "check-format without .clang-format exited $status, not 2" >&2
  exit 1
fi
