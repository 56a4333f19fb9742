#!/usr/bin/env bash
# scripts/check-layers passes the real tree, and on small trees of its own, with their own
# library tables, fails exactly on the planted includes that the table does not allow and on
# a table whose dependencies go round.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
root=$1
check="$root/scripts/check-layers"
"$check" "$root/src"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# expect_refusals TREE EXPECTED: the check fails on TREE with exactly the EXPECTED lines.
expect_refusals() {
  local out actual
  if out=$("$check" "$1" 2>&1); then
    echo "check-layers passed $1, which has planted violations" >&2
    exit 1
  fi
  actual=$(echo "$out" | sort)
  if [ "$actual" != "$2" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$2" "$actual" >&2
    exit 1
  fi
}

# plant FILE LINE...: writes the lines into the tree's FILE.
plant() {
  local file="$tree/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" > "$file"
}

plant CMakeLists.txt \
  'zandoro_library(zandoro_rules DIRS rules)' \
  'zandoro_library(zandoro_engine_core DIRS engine/core engine/time)' \
  'zandoro_library(zandoro_engine_audio DIRS engine/audio DEPS zandoro_engine_core PkgConfig::SDL2)' \
  'zandoro_library(zandoro_engine_physics DIRS engine/physics' \
  '  DEPS zandoro_engine_core)  # not zandoro_engine_audio' \
  'if(EMSCRIPTEN)' \
  '  zandoro_library(zandoro_engine_web DIRS engine/web DEPS zandoro_engine_core)' \
  '  set(platform_deps zandoro_engine_web)' \
  'endif()' \
  'zandoro_library(zandoro_engine DIRS engine/app DEPS zandoro_engine_audio zandoro_engine_physics ${platform_deps})' \
  'zandoro_library(zandoro_orvane DIRS orvane orvane/text DEPS zandoro_engine)' \
  'zandoro_library(zandoro_twitter DIRS orvane/twitter DEPS zandoro_orvane)' \
  'zandoro_library(zandoro_persistence DIRS persistence DEPS zandoro_orvane)' \
  'zandoro_library(zandoro_world DIRS world DEPS zandoro_engine)' \
  'zandoro_library(zandoro_game DIRS game DEPS zandoro_rules zandoro_world zandoro_persistence)'

# Allowed: the library's own folders, what its dependencies reach (through several steps, and
# through a variable of one build), headers that are not ours, downward relative paths.
plant world/Wall.h '#include "engine/core/Vec2.h"' '#include <vector>' '#include "BuildSettings.h"' '#include <SDL.h>'
plant world/Wall.cpp '#include "Wall.h"' '// #include "game/Control.h" is only a comment'
plant game/Control.h '#include "world/Wall.h"' '#include "../world/Wall.h"' '#include "engine/core/Vec2.h"' \
  '#include "persistence/Scores.h"' '#include "rules/Run.h"'
plant engine/app/App.cpp '#include "engine/web/Page.h"' '#include "engine/audio/Clip.h"'
plant orvane/Dialogs.cpp '#include "text/Bytes.h"' '#include "engine/app/App.h"'
plant orvane/twitter/API.h '#include "orvane/text/Bytes.h"'
plant engine/web/Page.h '#include "engine/core/Vec2.h"'
plant engine/audio/Clip.h '#include <SDL.h>'
plant persistence/Scores.h '#include "orvane/Dialogs.h"'

# Refused: upward in a relative path, sideways to a library that is not a dependency (also
# inside the engine), into a folder of another library below one's own, in angle brackets.
plant world/Reach.cpp '#include "../game/Control.h"'
plant world/Saves.cpp '#include "persistence/Scores.h"'
plant engine/physics/Body.cpp '#include "engine/core/Vec2.h"' '#include "engine/audio/Clip.h"'
plant orvane/Share.cpp '#include "twitter/API.h"'
plant rules/Run.h '#include <optional>' '  #  include <engine/core/Vec2.h>'
plant engine/core/Up.h '#include "world/Wall.h"'
plant engine/web/Down.cpp '#include "engine/app/App.h"'
# Two folders of one library that include each other, and a folder in no library.
plant engine/core/A.h '#include "engine/time/B.h"'
plant engine/time/B.h '#include "engine/core/A.h"'
plant extras/Thing.h '#include "world/Wall.h"'

expect_refusals "$tree" 'src/engine/core/A.h:1: engine/core and engine/time include each other (also src/engine/time/B.h:1)
src/engine/core/Up.h:1: "world/Wall.h" is refused: zandoro_engine_core does not depend on zandoro_world
src/engine/physics/Body.cpp:2: "engine/audio/Clip.h" is refused: zandoro_engine_physics does not depend on zandoro_engine_audio
src/engine/web/Down.cpp:1: "engine/app/App.h" is refused: zandoro_engine_web does not depend on zandoro_engine
src/extras/Thing.h: its folder extras is in no library of src/CMakeLists.txt
src/orvane/Share.cpp:1: "twitter/API.h" (src/orvane/twitter/API.h) is refused: zandoro_orvane does not depend on zandoro_twitter
src/rules/Run.h:2: "engine/core/Vec2.h" is refused: zandoro_rules does not depend on zandoro_engine_core
src/world/Reach.cpp:1: "../game/Control.h" (src/game/Control.h) is refused: zandoro_world does not depend on zandoro_game
src/world/Saves.cpp:1: "persistence/Scores.h" is refused: zandoro_world does not depend on zandoro_persistence'

# A table that cannot be one way: a folder in two libraries, dependencies that go round.
rm -rf "${tree:?}"/*
plant CMakeLists.txt \
  'zandoro_library(zandoro_low DIRS low)' \
  'zandoro_library(zandoro_a DIRS a DEPS zandoro_low zandoro_b)' \
  'zandoro_library(zandoro_b DIRS b DEPS zandoro_a)' \
  'zandoro_library(zandoro_c DIRS a c)'
plant a/A.h '#include "low/L.h"'
expect_refusals "$tree" 'src/CMakeLists.txt:2: the dependencies go round: zandoro_a -> zandoro_b -> zandoro_a
src/CMakeLists.txt:4: a is in zandoro_a and in zandoro_c'
echo "layers: ok"
