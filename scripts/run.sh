#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game, generates its data and starts it.
# The game runs in ~/.local/share/kelvara, outside the build tree, so rebuilding or
# deleting the build never touches a player's progress. Extra arguments go to the game
# (for example -render gl, -windowed, -editor, -pseditor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
# Only the program and its data: the tests and benchmarks are scripts/test.sh's
# to build, in the same folder, so neither script rebuilds what the other made.
cmake --build --preset default -j "$(nproc)" --target kelvara kelvara_data

game_dir="${KELVARA_HOME:-$HOME/.local/share/kelvara}"
mkdir -p "$game_dir"
if [ -d build/default/Data ]; then
  # The generated files as this build made them; a file the player, the game or
  # a level designer wrote or changed stays as it is. While a copy of the game
  # runs in the folder nothing is copied and the run stops here, since the game
  # would be refused there all the same.
  bash scripts/refresh-data.sh build/default/Data "$game_dir"
fi
cd "$game_dir"
exec "$OLDPWD/build/default/apps/kelvara/kelvara" "$@"
