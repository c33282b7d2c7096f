#!/bin/bash
# Times CI as a small machine runs it: a clean clone of this repository at a
# revision, pinned to a few cores, first the sanitizer build (`make
# test-build`), then `.ci/run` itself (which finds the build done and runs
# every test).
#
#     scripts/ci-time.sh [--cores LIST] [--cold] [REV]
#
# --cores  the CPUs the run is pinned to, as taskset takes them (default 0,1)
# --cold   a compiler cache of its own, empty, as on a new machine; without it
#          the run uses this user's cache, as a machine that ran CI before
# REV      the revision to clone (default HEAD)
#
# Prints the machine's load before and after, and the minutes of the build,
# of the tests and of both. Exits with the status of the first step that
# fails. The clone and its build are removed at the end.

set -u

usage() {
    echo "usage: $0 [--cores LIST] [--cold] [REV]" >&2
    exit 2
}

cores=0,1
cold=0
rev=HEAD
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) [ $# -ge 2 ] || usage; cores=$2; shift 2 ;;
        --cold) cold=1; shift ;;
        -*) usage ;;
        *) rev=$1; shift ;;
    esac
done
[[ "$cores" =~ ^[0-9,-]+$ ]] || usage

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
commit=$(git -C "$repo" rev-parse --verify "$rev^{commit}") || usage
work=$(mktemp -d -t ci-time.XXXXXX)
trap 'rm -rf "$work"' EXIT

git clone -q --no-local "$repo" "$work/clone" && git -C "$work/clone" checkout -q "$commit" || exit 2
if [ "$cold" -eq 1 ]; then
    export CCACHE_DIR="$work/ccache"
fi

minutes() {
    awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'
}

load() {
    cut -d' ' -f1-3 /proc/loadavg
}

echo "ci-time: $(git -C "$repo" log -1 --format='%h %s' "$commit")"
echo "cores $cores ($(taskset -c "$cores" nproc) for the jobs), $( [ "$cold" -eq 1 ] && echo cold || echo warm ) compiler cache"
echo "load before: $(load)"

cd "$work/clone" || exit 2
start=$(date +%s)
taskset -c "$cores" make test-build > "$work/build.log" 2>&1
status=$?
built=$(date +%s)
if [ $status -ne 0 ]; then
    tail -20 "$work/build.log"
    echo "ci-time: the build failed after $(minutes $((built - start))) minutes"
    exit $status
fi
taskset -c "$cores" bash .ci/run > "$work/test.log" 2>&1
status=$?
tested=$(date +%s)
grep -E 'tests passed|tests failed' "$work/test.log"

echo "load after: $(load)"
echo "build $(minutes $((built - start))) min, tests $(minutes $((tested - built))) min," \
     "in all $(minutes $((tested - start))) min"
if [ $status -ne 0 ]; then
    tail -30 "$work/test.log"
    # The clone goes with the run; the log of a failed one stays for reading.
    kept=$(mktemp -t ci-time-failed.XXXXXX.log)
    cp "$work/test.log" "$kept" && echo "ci-time: the whole test log is kept in $kept"
fi
exit $status
