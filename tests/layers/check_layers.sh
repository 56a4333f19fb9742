#!/usr/bin/env bash
# scripts/check-layers passes the real tree, and on a small tree of its own fails exactly on the
# includes that point up and on two folders that include each other.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
root=$1
check="$root/scripts/check-layers"
"$check" "$root/src"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{rules,engine/core,orvane/twitter,world,game,screens}
printf '#include "engine/core/Vec2.h"\n#include <vector>\n#include "BuildSettings.h"\n' > "$tree/world/Down.h"
printf '#include "world/Down.h"\n#include "game/Other.h"\n' > "$tree/game/Same.cpp"
printf '#include "game/Same.h"\n' > "$tree/screens/Up.cpp"
printf '#include "world/Down.h"\n' > "$tree/engine/core/Up.h"
printf '#include "orvane/twitter/API.h"\n' > "$tree/orvane/Up.cpp"
printf '#include "orvane/Dialogs.h"\n' > "$tree/orvane/twitter/Down.cpp"
printf '  #  include "screens/Up.h"\n' > "$tree/game/Up.cpp"
printf '#include <optional>\n#include "engine/core/Vec2.h"\n' > "$tree/rules/Up.h"
printf '#include "rules/Up.h"\n' > "$tree/world/Rules.cpp"
printf '#include <vector>\n#include <presentation/Up.h>\n' > "$tree/world/Angled.cpp"
# Two folders of one layer that include each other.
mkdir -p "$tree"/engine/{app,web}
printf '#include "engine/web/B.h"\n' > "$tree/engine/app/A.h"
printf '#include "engine/app/A.h"\n' > "$tree/engine/web/B.h"

if out=$("$check" "$tree" 2>&1); then
  echo "upward includes were let through" >&2
  exit 1
fi
expected="src/engine/app/A.h:1: engine/app and engine/web include each other (also src/engine/web/B.h:1)
src/engine/core/Up.h:1: engine may not include world/Down.h (world is above it)
src/game/Up.cpp:1: game may not include screens/Up.h (screens is above it)
src/orvane/Up.cpp:1: orvane may not include orvane/twitter/API.h (orvane/twitter is above it)
src/rules/Up.h:2: rules may not include engine/core/Vec2.h (engine is above it)
src/world/Angled.cpp:2: world may not include presentation/Up.h (presentation is above it)"
actual=$(echo "$out" | sort)
if [ "$actual" != "$expected" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$actual" >&2
  exit 1
fi
echo "layers: ok"
