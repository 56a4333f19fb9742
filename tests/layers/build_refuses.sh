#!/usr/bin/env bash
# The build itself refuses an include that a library's dependencies do not allow: compiled with
# the library's include directories, the header is not found; one that they allow is.
#   build_refuses.sh COMPILER SOURCE_DIR DIRS_FOLDER LIBRARY:HEADER:found|refused...
# DIRS_FOLDER holds LIBRARY.dirs, the include directories of each library, one a line.
set -euo pipefail
compiler=$1 src=$2/src dirs=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for case in "$@"; do
  IFS=: read -r library header expected <<< "$case"
  # A header that is gone would be refused for the wrong reason.
  [ -f "$src/$header" ] || { echo "$case: src/$header does not exist" >&2; status=1; continue; }
  flags=()
  while IFS= read -r dir; do [ -n "$dir" ] && flags+=("-I$dir"); done < "$dirs/$library.dirs"
  printf '#include "%s"\n' "$header" > "$work/probe.cpp"
  if "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$work/probe.cpp" 2> "$work/errors"; then
    actual=found
  elif grep -Eq "$header: No such file|'$header' file not found" "$work/errors"; then
    actual=refused
  else
    echo "$case: failed for another reason:" >&2
    cat "$work/errors" >&2
    status=1
    continue
  fi
  if [ "$actual" != "$expected" ]; then
    echo "$library including $header: $actual, expected $expected" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "build refuses: ok"
exit $status
