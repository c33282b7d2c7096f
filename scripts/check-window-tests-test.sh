#!/usr/bin/env bash
# The window test check (check-window-tests.sh) on two small ctest runs of
# their own: a real window test on a display that no server has, which skips
# (and ctest passes), beside a window test that runs; and the running one
# alone. The check must fail on the first, naming the skipped test and why,
# and pass the second.
#
#     check-window-tests-test.sh CHECK DISPLAY_SCRIPT CTEST WORK PROGRAM [ARG...]
#
# WORK is a folder made afresh; PROGRAM [ARG...] is the window test.
set -euo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 CHECK DISPLAY_SCRIPT CTEST WORK PROGRAM [ARG...]" >&2
    exit 2
fi
check=$1
display_script=$2
ctest=$3
work=$4
shift 4

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/display"
# A display number no server has: neither its socket nor its lock file is there.
number=64000
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
echo "$number" >"$work/display/display"

quote() {
    local quoted=""
    for word in "$@"; do
        quoted+=" [==[$word]==]"
    done
    echo "$quoted"
}
cat >"$work/CTestTestfile.cmake" <<EOF
add_test(Broken.UnderXvfb $(quote bash "$display_script" run "$work/display" "$@"))
set_tests_properties(Broken.UnderXvfb PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
add_test(Drawn.UnderXvfb $(quote bash -c 'echo "[  PASSED  ] 1 test."'))
EOF

# The skip passes ctest: that is what the check is for.
"$ctest" --test-dir "$work" --output-on-failure --output-junit "$work/broken.xml" >"$work/broken.ctest" 2>&1 ||
    { cat "$work/broken.ctest"; fail "ctest failed on a skipped test"; }
grep -q "Broken.UnderXvfb (Skipped)" "$work/broken.ctest" || { cat "$work/broken.ctest"; fail "the window test did not skip"; }

status=0
bash "$check" "$work/broken.xml" >"$work/broken.check" 2>&1 || status=$?
cat "$work/broken.check"
[ "$status" -eq 1 ] || fail "the check exited $status on a skipped window test, not 1"
grep -q "^    Broken.UnderXvfb: .*Cannot open the display \":$number\"" "$work/broken.check" ||
    fail "the check does not name the skipped test and its reason"
if grep -q "Drawn.UnderXvfb" "$work/broken.check"; then
    fail "the check names a window test that ran"
fi

"$ctest" --test-dir "$work" -R '^Drawn\.' --output-junit "$work/drawn.xml" >"$work/drawn.ctest" 2>&1 ||
    { cat "$work/drawn.ctest"; fail "ctest failed on the running test"; }
bash "$check" "$work/drawn.xml" || fail "the check fails a run whose window tests all ran"
echo "The check fails on the skipped window test and passes the run without one."
