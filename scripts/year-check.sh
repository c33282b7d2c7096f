#!/bin/bash
# The year of the computer's war: korvane-sim on the large generated world
# (at war on its start date), every country computer-run, for a game year at
# one worker thread and at eight. Every hour's state hash and the final saved
# game must be the same in both, and the runs must leave no error line in
# their logs. Prints each run's summary (the computer's figures among them:
# the commands that ran by kind, wars started and ended, battles, province
# controller changes and invasions landed, in all and by quarter), then the
# verdict. Run by hand: a year takes many minutes, and it is no part of
# `make test`.
#
#     scripts/year-check.sh [--days N] [--parallel] [--no-ai-too] [--work DIR] [BUILD_DIR]
#
# BUILD_DIR holds the built tools (build/bench). --days shortens or lengthens
# the run (365). --parallel runs the two at once (sooner done, their timings
# less telling). --no-ai-too also runs the same days at eight threads without
# the computer and prints its days per second beside the computer's. The
# files stay in the work folder (a new temporary one unless --work names
# one). Exits 0 when both runs agree with no error line, 1 when they do not,
# 2 on bad arguments or a run that fails.

set -u

usage() {
    echo "usage: $0 [--days N] [--parallel] [--no-ai-too] [--work DIR] [BUILD_DIR]" >&2
    exit 2
}

# One run of the driver with its own copy of the seed user folder (which
# holds the map's caches); its summary goes to NAME.out, its log lines to
# NAME.err, its hashes to NAME.hashes and its final save to NAME.sav. A
# failed run ends the check.
run() {
    local name="$1" threads="$2"
    shift 2
    rm -rf "$work/user_$name"
    cp -r "$seed" "$work/user_$name"
    echo "year: run $name, $days days at $threads threads (started $(date -u +%H:%M:%S))"
    if ! "$sim" --data "$work/data" --threads "$threads" --userdir "$work/user_$name" --days "$days" \
        --hash-every-hour "$work/$name.hashes" --save "$work/$name.sav" "$@" > "$work/$name.out" 2> "$work/$name.err"; then
        echo "year: the run $name failed:" >&2
        tail -n 5 "$work/$name.err" >&2
        exit 2
    fi
}

# The lines of a run's error logs.
error_lines() {
    local log
    for log in "$work/user_$1/logs/error.log" "$work/user_$1/logs/system_error.log"; do
        [ -f "$log" ] && cat "$log"
    done
}

# figure NAME KEY: the value of the run's "KEY: value" line.
figure() {
    sed -n "s/^$2: //p" "$work/$1.out"
}

main() {
    days=365
    work=""
    local no_ai=0 parallel=0 build_dir=build/bench
    while [ $# -gt 0 ]; do
        case "$1" in
            --days) [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage; days="$2"; shift ;;
            --no-ai-too) no_ai=1 ;;
            --parallel) parallel=1 ;;
            --work) [ $# -ge 2 ] || usage; work="$2"; shift ;;
            -h|--help) usage ;;
            -*) usage ;;
            *) build_dir="$1" ;;
        esac
        shift
    done
    local generator="$build_dir/tools/korvane-worldgen"
    sim="$build_dir/tools/korvane-sim"
    local program
    for program in "$generator" "$sim"; do
        [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
    done
    if [ -z "$work" ]; then
        work=$(mktemp -d "${TMPDIR:-/tmp}/year_XXXXXX") || exit 2
    else
        mkdir -p "$work" || exit 2
    fi
    echo "year: large world at war, $days days, threads 1 and 8, work folder $work"
    echo "year: machine load (1, 5, 15 minutes): $(cut -d' ' -f1-3 /proc/loadavg); $("$sim" --cpus) processors usable"
    rm -rf "$work/data"
    if ! "$generator" --seed 1 --size large --out "$work/data" > "$work/worldgen.out" 2>&1; then
        echo "year: the world generator failed:" >&2
        tail -n 5 "$work/worldgen.out" >&2
        exit 2
    fi
    seed="$work/user_seed"
    rm -rf "$seed"
    if ! "$sim" --data "$work/data" --hours 0 --userdir "$seed" > "$work/seed.out" 2>&1; then
        echo "year: the data folder does not start:" >&2
        tail -n 5 "$work/seed.out" >&2
        exit 2
    fi
    rm -rf "$seed/logs"

    if [ $parallel -eq 1 ]; then
        local one eight
        run threads_1 1 & one=$!
        run threads_8 8 & eight=$!
        wait $one || exit 2
        wait $eight || exit 2
    else
        run threads_1 1
        run threads_8 8
    fi
    [ $no_ai -eq 1 ] && run no_ai_8 8 --no-ai

    local name
    for name in threads_1 threads_8; do
        echo
        echo "summary of $name:"
        sed 's/^/    /' "$work/$name.out"
    done
    echo

    local failed=0 line
    line=$(cmp "$work/threads_1.hashes" "$work/threads_8.hashes" 2>&1 | head -n 1)
    if [ -n "$line" ]; then
        failed=1
        local first
        first=$(diff "$work/threads_1.hashes" "$work/threads_8.hashes" | head -n 1 | sed 's/^\([0-9]*\).*/\1/')
        echo "year: the hourly hashes DIFFER from hour $first:"
        echo "    threads 1: $(sed -n "${first}p" "$work/threads_1.hashes")"
        echo "    threads 8: $(sed -n "${first}p" "$work/threads_8.hashes")"
    else
        echo "year: the $(wc -l < "$work/threads_1.hashes") hourly hashes are the same at 1 and 8 threads"
    fi
    if cmp -s "$work/threads_1.sav" "$work/threads_8.sav"; then
        echo "year: the final saves are the same byte for byte ($(wc -c < "$work/threads_1.sav") bytes)"
    else
        failed=1
        echo "year: the final saves DIFFER: $(cmp "$work/threads_1.sav" "$work/threads_8.sav" 2>&1 | head -n 1)"
    fi
    for name in threads_1 threads_8; do
        local errors
        errors=$(error_lines "$name")
        if [ -n "$errors" ]; then
            failed=1
            echo "year: $name logged $(printf '%s\n' "$errors" | wc -l) error lines, the first:"
            printf '%s\n' "$errors" | head -n 5 | sed 's/^/    /'
        fi
    done
    [ $failed -eq 0 ] && echo "year: no error line in either run's logs"
    if [ $no_ai -eq 1 ]; then
        awk -v with_ai="$(figure threads_8 "days per second")" -v without="$(figure no_ai_8 "days per second")" \
            'BEGIN { printf "year: days per second at 8 threads: %s with the computer, %s without (%.0f%%)\n",
                     with_ai, without, (without > 0 ? 100 * with_ai / without : 0) }'
    fi
    if [ $failed -eq 0 ]; then
        echo "year: deterministic at 1 and 8 threads"
    else
        echo "year: FAILED"
    fi
    return $failed
}

# Read whole before it runs, so that editing the script never changes a
# check under way.
main "$@"; exit $?
