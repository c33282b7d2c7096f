#!/usr/bin/env bash
# The headless driver's benchmark on the large generated world: the data
# load, a new game and game days per second with one worker thread and with
# one per core, and the ratio of the two.
#
#     bench-sim.sh [BUILD_DIR] [DAYS]
set -euo pipefail
build_dir=${1:-build/bench}
days=${2:-${SIM_DAYS:-30}}
generator="$build_dir/tools/korvane-worldgen"
sim="$build_dir/tools/korvane-sim"
for program in "$generator" "$sim"; do
    if [[ ! -x "$program" ]]; then
        echo "bench-sim.sh: $program is not built" >&2
        exit 1
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane_bench_sim_XXXXXX")
trap 'rm -rf "$work"' EXIT
"$generator" --seed 1 --size large --out "$work/data" >/dev/null
cores=$(nproc)

# One run: its output kept, the figures printed under the label.
run() {
    local label=$1 threads=$2
    "$sim" --data "$work/data" --userdir "$work/user_$threads" --days "$days" --threads "$threads" \
        >"$work/out_$threads"
    echo "korvane-sim, large world, $days days, $label:"
    sed 's/^/    /' "$work/out_$threads"
}
run "threads=1" 1
run "threads=$cores" "$cores"
one=$(sed -n 's/^days per second: //p' "$work/out_1")
all=$(sed -n 's/^days per second: //p' "$work/out_$cores")
awk -v one="$one" -v all="$all" -v cores="$cores" \
    'BEGIN { if (one > 0) printf "days per second at %d threads / at 1 thread: %.2f\n", cores, all / one }'
