#!/usr/bin/env bash
# The display of the window tests: one Xvfb server for a whole ctest run,
# started and stopped by the fixture tests WindowDisplay.<screen>.Start and
# .Stop (see tests/CMakeLists.txt), instead of a server per test.
#
#     window-display.sh start STATE SCREEN        a server of the screen (WxHxD) on a free
#                                               display number, once it takes connections
#     window-display.sh stop STATE                stops the server started in STATE
#     window-display.sh run STATE PROGRAM [ARG...]  the program on that server's display
#
# STATE is a folder of the build that holds the server's display number
# ("display"), its process id ("pid") and its output ("log"). A server whose
# ctest ends without stopping it (interrupted, killed) stops by itself within
# a few seconds.
set -euo pipefail

usage() {
    echo "usage: $0 start STATE WxHxD | stop STATE | run STATE PROGRAM [ARG...]" >&2
    exit 2
}

# The pid in STATE when it is still a server of ours.
server_pid() {
    local pid
    pid=$(cat "$1/pid" 2>/dev/null) || return 1
    [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && echo "$pid"
}

# Whether the process runs: an ended server stays a zombie until the process
# that adopted it reaps it, which can take seconds.
running() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]
}

stop_server() {
    local pid
    if pid=$(server_pid "$1"); then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            running "$pid" || break
            sleep 0.1
        done
        if running "$pid"; then
            kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$1/pid" "$1/display"
}

[ $# -ge 2 ] || usage
command=$1
state=$2
shift 2

case "$command" in
start)
    if [ $# -ne 1 ] || ! [[ "$1" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
        usage
    fi
    screen=$1
    mkdir -p "$state"
    # A server left behind by an earlier run of this build goes first.
    stop_server "$state"
    rm -f "$state/display.new"
    # -displayfd: the server takes the first free display number and writes
    # it once it accepts connections. Its output goes to the log, so that
    # ctest, reading this script's output, does not wait for the server.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$state/display.new" </dev/null >"$state/log" 2>&1 &
    server=$!
    echo "$server" >"$state/pid"
    # 30 s: a loaded machine starts a server slowly, a healthy one within a second.
    for _ in $(seq 300); do
        if grep -q '^[0-9][0-9]*$' "$state/display.new" 2>/dev/null; then
            break
        fi
        if ! running "$server"; then
            echo "Xvfb ended before it took connections:" >&2
            cat "$state/log" >&2
            rm -f "$state/pid"
            exit 1
        fi
        sleep 0.1
    done
    if ! grep -q '^[0-9][0-9]*$' "$state/display.new" 2>/dev/null; then
        echo "Xvfb took no connections within 30 s:" >&2
        cat "$state/log" >&2
        stop_server "$state"
        exit 1
    fi
    mv "$state/display.new" "$state/display"
    # The server lives as long as the ctest that started it (this script's
    # parent), unless the fixture's stop ends it first.
    owner=$PPID
    (
        while running "$owner" && running "$server"; do
            sleep 2
        done
        if running "$server" && [ "$(cat "/proc/$server/comm" 2>/dev/null)" = Xvfb ]; then
            kill "$server" 2>/dev/null || true
        fi
    ) </dev/null >/dev/null 2>&1 &
    echo "Xvfb $screen on display :$(cat "$state/display") (process $server)"
    ;;
stop)
    [ $# -eq 0 ] || usage
    stop_server "$state"
    ;;
run)
    [ $# -ge 1 ] || usage
    if ! display=$(cat "$state/display" 2>/dev/null); then
        echo "No window display was started in $state (the fixture test WindowDisplay.*.Start starts it)" >&2
        exit 1
    fi
    export DISPLAY=":$display"
    exec "$@"
    ;;
*)
    usage
    ;;
esac
