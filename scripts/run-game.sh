#!/usr/bin/env bash
# Runs the program built in the given build folder on the bundled sample world.
set -euo pipefail
build_dir=${1:-build/release}
exec "$build_dir/game/korvane" "${@:2}"
