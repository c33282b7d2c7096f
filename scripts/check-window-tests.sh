#!/usr/bin/env bash
# Fails when a window test of a ctest run did not run through. A window test
# that cannot open its display skips, and ctest counts a skipped test as
# passed: a green run may have compared no frame at all. This reads the run's
# results (ctest --output-junit RESULTS) and fails, naming each one, when a
# test whose name holds "UnderXvfb" was skipped or not run, or when the run
# had no such test (no Xvfb where the tests were configured).
#
#     check-window-tests.sh RESULTS
#
# Exits 0 when every window test ran, 1 when one did not, 2 when RESULTS
# cannot be read.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 RESULTS" >&2
    exit 2
fi
results=$1
if [ ! -r "$results" ]; then
    echo "check-window-tests: no test results in $results" >&2
    exit 2
fi

# ctest writes one <testcase name="..." ... status="run|fail|notrun"> a test,
# with the test's output in <system-out>; a test skipped with GTEST_SKIP has
# the reason on the line after gtest's "<file>:<line>: Skipped".
awk '
function unescape(text) {
    gsub(/&quot;/, "\"", text); gsub(/&apos;/, "\047", text)
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
    return text
}
function attribute(line, key,    rest) {
    if (!match(line, " " key "=\"[^\"]*\""))
        return ""
    rest = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
    return unescape(rest)
}
/<testcase / {
    name = attribute($0, "name")
    window = name ~ /UnderXvfb/
    missed = 0
    if (window) {
        ++windows
        if (attribute($0, "status") != "run" && attribute($0, "status") != "fail") {
            missed = 1
            order[++misses] = name
            reason[name] = ""
        }
    }
    after_skipped = 0
    next
}
missed && /<skipped / && reason[name] == "" {
    skip_message = attribute($0, "message")
}
missed && after_skipped && reason[name] == "" {
    reason[name] = unescape($0)
}
missed {
    after_skipped = $0 ~ /: Skipped$/
}
/<\/testcase>/ {
    # The output ctest keeps of a test that passed or skipped is short: the
    # reason may be cut off.
    if (missed && reason[name] == "")
        reason[name] = skip_message == "SKIP_REGULAR_EXPRESSION_MATCHED" ? \
            "skipped (its output is in Testing/Temporary/LastTest.log of the build)" : skip_message
    missed = 0
    skip_message = ""
}
END {
    if (windows == 0) {
        print "check-window-tests: the run had no window test (*UnderXvfb*): was Xvfb found when the tests were configured?"
        exit 1
    }
    if (misses == 0) {
        printf "check-window-tests: all %d window tests ran\n", windows
        exit 0
    }
    printf "check-window-tests: %d of %d window tests did not run through (ctest counts a skip as passed):\n", misses, windows
    for (i = 1; i <= misses; ++i)
        printf "    %s: %s\n", order[i], reason[order[i]] == "" ? "not run" : reason[order[i]]
    exit 1
}
' "$results"
