#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time, some at once, and
# reports the executions of each and any finding (a crash, a leak, a timeout
# or running out of memory, kept as an artifact). Exits 1 on any finding.
#
#     fuzz.sh BUILD_DIR SECONDS [JOBS]
#
# Each target grows its own corpus in BUILD_DIR/fuzz_run/corpus/<target>
# from the committed seeds; logs and artifacts are in BUILD_DIR/fuzz_run.
set -uo pipefail
build_dir=${1:?build folder}
seconds=${2:?seconds per target}
jobs=${3:-1}
list="$build_dir/fuzz_targets.txt"
run_dir="$build_dir/fuzz_run"

if [[ ! -f "$list" ]]; then
    echo "fuzz.sh: $list is missing; build the fuzz targets first" >&2
    exit 2
fi
rm -rf "$run_dir/artifacts" "$run_dir/logs"
mkdir -p "$run_dir/artifacts" "$run_dir/logs" "$run_dir/corpus"

run_target() {
    local name=$1 executable=$2 seeds=$3 max_len=$4
    mkdir -p "$run_dir/corpus/$name"
    "$executable" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run_dir/artifacts/$name-" \
        "$run_dir/corpus/$name" "$seeds" >"$run_dir/logs/$name.log" 2>&1
    echo $? >"$run_dir/logs/$name.status"
}
export -f run_target
export run_dir seconds
# Leaks inside the mesh importer's own reader are left out (see the file).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/assimp_leaks.supp"

echo "Fuzzing $(wc -l <"$list") targets for $seconds s each, $jobs at a time"
xargs -P "$jobs" -L 1 bash -c 'run_target "$@"' _ <"$list"

findings=0
printf '%-16s %12s %8s  %s\n' target executions corpus finding
while read -r name executable seeds max_len; do
    log="$run_dir/logs/$name.log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(find "$run_dir/corpus/$name" -type f | wc -l)
    status=$(cat "$run_dir/logs/$name.status" 2>/dev/null || echo "?")
    artifacts=$(find "$run_dir/artifacts" -name "$name-*" -type f | sort | tr '\n' ' ')
    finding="none"
    if [[ -n "$artifacts" || "$status" != 0 ]]; then
        finding="exit $status ${artifacts:-(no artifact; see $log)}"
        findings=$((findings + 1))
    fi
    printf '%-16s %12s %8s  %s\n' "$name" "${executions:-?}" "$corpus" "$finding"
done <"$list"

if [[ $findings -ne 0 ]]; then
    echo "$findings target(s) with findings; logs in $run_dir/logs"
    exit 1
fi
echo "No findings."
