#!/usr/bin/env bash
# The headless driver's benchmark on the large generated world (at war on
# its start date): the data load, a new game and game days per second with
# one worker thread and with one per core, and the ratio of the two; then
# the save and load parity check (scripts/parity-check.sh) on the same world
# for PARITY_DAYS days (30) with games saved at three hours, whose report is
# printed (a difference does not stop the benchmark).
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

# Saved in the first battles, halfway and on the last day.
parity_days=${PARITY_DAYS:-30}
echo "save and load parity, large world, $parity_days days, threads=$cores:"
parity=0
bash "$(dirname "$0")/parity-check.sh" --work "$work/parity" "$sim" "$work/data" "$parity_days" "$cores" \
    5 $((parity_days * 12)) $((parity_days * 24 - 6)) | sed 's/^/    /' || parity=$?
[[ $parity -eq 0 ]] || echo "    the parity check ended with $parity"
