#!/usr/bin/env bash
# The headless driver's benchmark on the large generated world (at war on
# its start date), with the machine's load before and after:
# - days per second and the median and 99th percentile hour at 1, 2, 4 and
#   8 worker threads, as many of them as the processors the driver may run
#   on allow (korvane-sim --cpus), and each count's speed over one thread's;
# - at 1 thread and at the most threads, the milliseconds a day of each serial
#   phase of the hour and the day (korvane-sim --profile-phases), and the
#   unit step's commit rate: units stepped an hour, those whose step changed
#   what other units read, those passed by as quiet, the speeds taken from
#   the intent pass or redone;
# - the cost of the hourly state hash: the same days at the most threads
#   again with the hash written every hour, both day lengths and the share;
# - the last hour's game written and read as text and as binary;
# - the save and load parity check (scripts/parity-check.sh, without the AI) on the same
#   world for PARITY_DAYS days (10; 0 skips it) with games saved at three
#   hours, whose report is printed (a difference does not stop the run);
# - the tiny and default worlds' days per second at 1 thread and at the most
#   threads, best of SMALL_RUNS runs each (3; 0 skips it): a small world
#   runs no slower on many threads than on one;
# - the hourly hashes and the final save of every thread count against the
#   serial walk's (--no-unit-intents --no-prepared-paths --hash-in-tick, one
#   thread: every unit stepped, every speed and every command's path worked
#   out as it runs, every hour's hash taken in its tick) on the large world at
#   war for THREAD_CHECK_DAYS days (30; 0 skips it).
#
#     bench-sim.sh [BUILD_DIR] [DAYS]
set -euo pipefail
build_dir=${1:-build/bench}
days=${2:-${SIM_DAYS:-10}}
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
cpus=$("$sim" --cpus)
echo "machine load before (1, 5, 15 minutes): $(cut -d' ' -f1-3 /proc/loadavg); $cpus processors usable"

# The thread counts: 1, 2, 4 and 8 up to the usable processors, and those
# processors when they are fewer than 8 and no power of two.
counts=()
for threads in 1 2 4 8; do
    if ((threads <= cpus)); then
        counts+=("$threads")
    fi
done
if ((cpus < 8 && counts[${#counts[@]} - 1] != cpus)); then
    counts+=("$cpus")
fi
most=${counts[${#counts[@]} - 1]}

# figure FILE NAME: the value of the driver's "NAME: value" line.
figure() {
    sed -n "s/^$2: //p" "$1"
}

# One run, NAME.out keeping its output and NAME.err its log; the arguments
# after the thread count go to the driver.
run() {
    local name=$1 threads=$2
    shift 2
    if ! "$sim" --data "$work/data" --userdir "$work/user" --days "$days" --threads "$threads" "$@" \
        >"$work/$name.out" 2>"$work/$name.err"; then
        echo "bench-sim.sh: korvane-sim failed:" >&2
        tail -n 5 "$work/$name.err" >&2
        exit 1
    fi
}

echo "korvane-sim, large world, $days days:"
run first "$most"
echo "    load seconds $(figure "$work/first.out" "load seconds"), new game seconds $(figure "$work/first.out" "start seconds") (map caches built)"
for threads in "${counts[@]}"; do
    run "threads_$threads" "$threads" --profile-phases
done
one=$(figure "$work/threads_1.out" "days per second")
for threads in "${counts[@]}"; do
    out="$work/threads_$threads.out"
    awk -v t="$threads" -v rate="$(figure "$out" "days per second")" -v one="$one" \
        -v median="$(figure "$out" "hour milliseconds median")" -v p99="$(figure "$out" "hour milliseconds p99")" \
        'BEGIN { printf "    threads %d: %s days per second (%.2f times 1 thread), day %.1f ms, hour median %s ms, p99 %s ms\n",
                 t, rate, (one > 0 ? rate / one : 0), (rate > 0 ? 1000 / rate : 0), median, p99 }'
done

# The phase table of 1 thread and of the most threads, side by side.
echo "phases, milliseconds a day (share), threads 1 and $most:"
paste <(sed -n '/^phase milliseconds/,/^  day /p' "$work/threads_1.out" | tail -n +2) \
    <(sed -n '/^phase milliseconds/,/^  day /p' "$work/threads_$most.out" | tail -n +2 | cut -c16-) |
    sed 's/^/  /'

echo "unit step, threads $most (the same at every count):"
sed -n '/^unit step units/,/^unit intents redone/p' "$work/threads_$most.out" | sed 's/^/    /'

echo "hourly state hash, threads $most:"
run hashed "$most" --hash-every-hour "$work/hashes" --time-saves
plain=$(figure "$work/threads_$most.out" "run seconds")
hashed=$(figure "$work/hashed.out" "run seconds")
awk -v plain="$plain" -v hashed="$hashed" -v days="$days" -v hour="$(figure "$work/hashed.out" "hash milliseconds per hour")" \
    'BEGIN { printf "    day %.1f ms without the hash, %.1f ms hashing every hour (%+.1f%%); the hash %s ms an hour, %.1f%% of the day\n",
             1000 * plain / days, 1000 * hashed / days, (plain > 0 ? 100 * (hashed - plain) / plain : 0), hour,
             (plain > 0 ? 100 * 24 * hour / (1000 * plain / days) : 0) }'

echo "saved game of the last hour, threads $most:"
for form in text binary; do
    echo "    $form: $(figure "$work/hashed.out" "save bytes $form") bytes, written in" \
        "$(figure "$work/hashed.out" "save write seconds $form") s, read in $(figure "$work/hashed.out" "save read seconds $form") s"
done
awk -v text="$(figure "$work/hashed.out" "save read seconds text")" \
    -v binary="$(figure "$work/hashed.out" "save read seconds binary")" \
    'BEGIN { if (binary > 0) printf "    binary read %.2f times as fast as text\n", text / binary }'

# The same war at every thread count: the hourly hashes and the final save
# of 1, 2, 4 and 8 threads (as many as usable) against one thread's whose
# unit step works every speed out itself and whose commands search their
# paths as they run (the serial walk).
check_days=${THREAD_CHECK_DAYS:-30}
if ((check_days > 0)); then
    echo "thread counts against the serial walk, large world, $check_days days:"
    check() {
        local name=$1 threads=$2
        shift 2
        if ! "$sim" --data "$work/data" --userdir "$work/user" --days "$check_days" --threads "$threads" \
            --hash-every-hour "$work/$name.hashes" --save "$work/$name.sav" "$@" >/dev/null 2>"$work/$name.err"; then
            echo "bench-sim.sh: korvane-sim failed:" >&2
            tail -n 5 "$work/$name.err" >&2
            exit 1
        fi
    }
    check serial 1 --no-unit-intents --no-prepared-paths --hash-in-tick
    differ=0
    for threads in "${counts[@]}"; do
        check "check_$threads" "$threads"
        if cmp -s "$work/serial.hashes" "$work/check_$threads.hashes" && cmp -s "$work/serial.sav" "$work/check_$threads.sav"; then
            echo "    threads $threads: hashes of $(wc -l <"$work/check_$threads.hashes") hours and the save identical"
        else
            echo "    threads $threads: DIFFERS from the serial walk"
            differ=1
        fi
    done
    ((differ == 0)) || echo "    the thread check found a difference"
fi

# Small worlds: their passes stay on the calling thread below a grain, so
# that the workers cost them nothing. The best of a few runs, as one run of
# a tiny world's milliseconds shows the machine's noise more than the game.
small_runs=${SMALL_RUNS:-3}
if ((small_runs > 0)); then
    echo "small worlds, days per second at threads 1 and $most (best of $small_runs):"
    for size in tiny default; do
        small_days=$([[ $size == tiny ]] && echo 60 || echo 20)
        "$generator" --seed 1 --size "$size" --out "$work/$size" >/dev/null
        best=()
        for threads in 1 "$most"; do
            top=0
            for ((i = 0; i < small_runs; ++i)); do
                if ! "$sim" --data "$work/$size" --userdir "$work/user_$size" --days "$small_days" --threads "$threads" \
                    >"$work/$size.out" 2>"$work/$size.err"; then
                    echo "bench-sim.sh: korvane-sim failed:" >&2
                    tail -n 5 "$work/$size.err" >&2
                    exit 1
                fi
                top=$(awk -v a="$top" -v b="$(figure "$work/$size.out" "days per second")" 'BEGIN { print (b > a ? b : a) }')
            done
            best+=("$top")
        done
        awk -v size="$size" -v days="$small_days" -v one="${best[0]}" -v many="${best[1]}" -v t="$most" \
            'BEGIN { printf "    %s, %d days: %s at 1 thread, %s at %d (%.2f times)\n", size, days, one, many, t, (one > 0 ? many / one : 0) }'
    done
fi

parity_days=${PARITY_DAYS:-10}
if ((parity_days > 0)); then
    # Saved in the first battles, halfway and on the last day.
    echo "save and load parity, large world, $parity_days days, threads=$most:"
    parity=0
    bash "$(dirname "$0")/parity-check.sh" --no-ai --work "$work/parity" "$sim" "$work/data" "$parity_days" "$most" \
        5 $((parity_days * 12)) $((parity_days * 24 - 6)) | sed 's/^/    /' || parity=$?
    [[ $parity -eq 0 ]] || echo "    the parity check ended with $parity"
fi
echo "machine load after (1, 5, 15 minutes): $(cut -d' ' -f1-3 /proc/loadavg)"
