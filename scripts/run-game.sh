#!/usr/bin/env bash
# Runs the program built in the given build folder on the sample world.
# The world is generated beside the program (the game's base folder is the
# folder of its executable) when it is missing or older than the generator.
#
#     run-game.sh [--world-only] [BUILD_DIR] [GAME ARGUMENTS...]
set -euo pipefail
world_only=0
if [[ "${1:-}" == "--world-only" ]]; then
    world_only=1
    shift
fi
build_dir=${1:-build/release}
generator="$build_dir/tools/korvane-worldgen"
data_dir="$build_dir/game"
# The generator writes map/default.map last, so its presence means a whole world.
world_stamp="$data_dir/map/default.map"

if [[ ! -x "$generator" ]]; then
    echo "run-game.sh: the world generator $generator is not built" >&2
    exit 1
fi
if [[ ! -f "$world_stamp" || "$generator" -nt "$world_stamp" ]]; then
    "$generator" --seed 1 --size default --out "$data_dir"
fi
if [[ $world_only -eq 1 ]]; then
    exit 0
fi
exec "$build_dir/game/korvane" "${@:2}"
