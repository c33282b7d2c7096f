#!/bin/bash
# Save and load parity of the headless driver: a game saved at any hour and
# loaded again (as a joining player receives it) must go on exactly as the
# game that kept running.
#
#     scripts/parity-check.sh [--no-ai] [--binary] [--country TAG] [--work DIR] SIM DATA DAYS THREADS HOUR...
#
# SIM is korvane-sim, DATA the data folder, DAYS the length of the game,
# THREADS the worker threads, each HOUR a save point (0 to DAYS x 24). The
# script runs the game straight for DAYS days with hourly state hashes, and
# again with a saved game written at every save point (the hashes and the
# final save must stay the same: writing a save does not change the game).
# Then for each save point, in a fresh process, it loads that save, saves
# it again at once (the bytes must be the same) and runs on to day DAYS:
# from the save point on, every hour's hash and the final save must be the
# straight run's. --no-ai runs without the computer players, --binary saves
# in the binary form, --country gives every run's player that country. The files stay in the work folder (a new temporary
# one unless --work names one).
#
# Prints a line per save point; on a difference, the first differing hour
# with both hash lines, and the first differing lines of the saved games at
# that hour and at the end, each change headed by the blocks it lies in.
# Exits 0 when every save point agrees, 1 when one does not, 2 on bad
# arguments or a run that fails.

set -u

usage() {
    echo "usage: $0 [--no-ai] [--binary] [--country TAG] [--work DIR] SIM DATA DAYS THREADS HOUR..." >&2
    exit 2
}

is_count() {
    [[ "$1" =~ ^[0-9]+$ ]] && [ ${#1} -le 7 ]
}

# One run of the driver with its own copy of the seed user folder (which
# holds the map's caches), so that no run sees what another left; its
# output goes to NAME.out. A failed run ends the check.
run() {
    local name="$1"
    shift
    rm -rf "$work/user_$name"
    cp -r "$seed" "$work/user_$name"
    if ! "$sim" --data "$data" --threads "$threads" --userdir "$work/user_$name" "${options[@]}" "$@" \
        > "$work/$name.out" 2>&1; then
        echo "parity: the run $name failed:" >&2
        tail -n 5 "$work/$name.out" >&2
        exit 2
    fi
}

# The keys of the blocks around lines of a text save, one "LINE PATH" line
# for each line asked for, in ascending order ("2425 GER > ENG"): a block's
# "{" stands on the line after its key.
block_paths() {
    local file="$1"
    shift
    printf '%s\n' "$@" | sort -n -u | awk '
        NR == FNR { wanted[$1] = 1; next }
        FNR in wanted {
            path = ""
            for (i = 0; i < depth; ++i)
                path = path (i > 0 ? " > " : "") key[i]
            print FNR " " path
        }
        {
            line = $0
            sub(/^[ \t]+/, "", line)
            if (match(line, /^[^={}" \t]+=/))
                last = substr(line, 1, RLENGTH - 1)
            opens = gsub(/\{/, "{", line)
            closes = gsub(/\}/, "}", line)
            for (i = 0; i < opens; ++i)
                key[depth++] = last
            depth -= closes
        }' - "$file"
}

# The difference of two text saves: the blocks of its first changes, then
# its first lines, each change headed by the blocks it lies in.
show_difference() {
    local differences="$work/difference.txt" lines=() line number path
    diff "$1" "$2" > "$differences"
    while IFS= read -r line; do
        [[ "$line" =~ ^([0-9]+) ]] && lines+=("${BASH_REMATCH[1]}")
    done < <(grep '^[0-9]' "$differences" | head -n 200)
    declare -A paths=()
    local blocks=""
    while read -r number path; do
        paths[$number]="$path"
        [[ ", $blocks, " == *", $path, "* ]] || blocks+="${blocks:+, }$path"
    done < <(block_paths "$1" "${lines[@]}")
    echo "  $(grep -c '^[0-9]' "$differences") changes, in: $blocks"
    head -n 20 "$differences" | while IFS= read -r line; do
        if [[ "$line" =~ ^([0-9]+) ]]; then
            echo "  $line (in ${paths[${BASH_REMATCH[1]}]:-})"
        else
            echo "  $line"
        fi
    done
}

# The first line (counted from 1) where two hash files differ; nothing when
# they are the same. diff's first change names it: "NcM" and "NdM" at line
# N, "NaM" after it.
first_difference() {
    diff "$1" "$2" | head -n 1 | sed -n 's/^\([0-9]*\)\(,[0-9]*\)\{0,1\}\([acd]\).*/\1 \3/p' |
        awk '{ print $2 == "a" ? $1 + 1 : $1 }'
}

# The save at the save point loaded, saved again at once and run to the end,
# compared with the straight run. Prints the point's line and records what
# differs for the report: resaved[H] and ended[H] are 1 when the save again
# and the final save differ, diverged[H] the first differing hour (0: none).
check_point() {
    local hour="$1"
    local point="$work/point_$hour.sav"
    local date="the start"
    [ "$hour" -gt 0 ] && date=$(sed -n "${hour}p" "$work/straight.hashes" | cut -d' ' -f1)
    run "loaded_$hour" --load "$point" --save-at "0:$work/resaved_$hour.sav" --hours $((total - hour)) \
        --hash-every-hour "$work/loaded_$hour.hashes" --save "$work/loaded_$hour.sav"
    tail -n +$((hour + 1)) "$work/straight.hashes" > "$work/straight_from_$hour.hashes"
    local line summary
    resaved[$hour]=0
    diverged[$hour]=0
    ended[$hour]=0
    cmp -s "$point" "$work/resaved_$hour.sav" || resaved[$hour]=1
    line=$(first_difference "$work/straight_from_$hour.hashes" "$work/loaded_$hour.hashes")
    [ -n "$line" ] && diverged[$hour]=$((hour + line))
    cmp -s "$work/straight.sav" "$work/loaded_$hour.sav" || ended[$hour]=1
    summary="save point $hour ($date): saved again"
    [ ${resaved[$hour]} -eq 0 ] && summary+=" same" || summary+=" DIFFERS"
    [ ${diverged[$hour]} -eq 0 ] && summary+=", hours same" || summary+=", hours differ from hour ${diverged[$hour]}"
    [ ${ended[$hour]} -eq 0 ] && summary+=", final save same" || summary+=", final save DIFFERS"
    echo "$summary"
    [ ${resaved[$hour]} -eq 0 ] && [ ${diverged[$hour]} -eq 0 ] && [ ${ended[$hour]} -eq 0 ]
}

# The text save of the straight game at an hour (the end for $total), from
# the run of the report, or the straight run's own in the text form.
straight_text() {
    if [ $binary -eq 0 ] && [ "$1" -eq $total ]; then
        echo "$work/straight.sav"
    elif [ $binary -eq 0 ] && [ "$1" -gt 0 ] && [ -n "${point_hours[$1]:-}" ]; then
        echo "$work/point_$1.sav"
    else
        echo "$work/text_straight_$1.sav"
    fi
}

# The differences of the save points that do not agree, in the text form:
# one straight run saves the games the report needs, and each such point's
# loaded game runs again to save its own at the same hours (a binary game
# runs again in text, so that the saves are read, not loaded: a load could
# hide what differs).
report_differences() {
    local hour at needed=() loaded=()
    for hour in "${checked[@]}"; do
        at=${diverged[$hour]}
        [ $binary -eq 1 ] && [ ${resaved[$hour]} -eq 1 ] && needed+=("$hour")
        [ "$at" -gt 0 ] && needed+=("$at")
        [ $binary -eq 1 ] && [ ${ended[$hour]} -eq 1 ] && needed+=("$total")
    done
    local straight=() longest=0
    for at in $(printf '%s\n' "${needed[@]}" | sort -n -u); do
        [ -e "$(straight_text "$at")" ] && continue
        straight+=(--save-at "$at:$work/text_straight_$at.sav")
        longest=$at
    done
    [ $longest -gt 0 ] && text_run text_straight --hours $longest "${straight[@]}"
    [ ${#straight[@]} -gt 0 ] && [ $longest -eq 0 ] && text_run text_straight --hours 0 "${straight[@]}"
    for hour in "${checked[@]}"; do
        [ ${resaved[$hour]} -eq 0 ] && [ ${diverged[$hour]} -eq 0 ] && [ ${ended[$hour]} -eq 0 ] && continue
        echo "save point $hour:"
        at=${diverged[$hour]}
        loaded=(--save-at "0:$work/text_loaded_${hour}_0.sav")
        [ "$at" -gt 0 ] && loaded+=(--save-at "$((at - hour)):$work/text_loaded_${hour}_$((at - hour)).sav")
        local length=0
        [ "$at" -gt 0 ] && length=$((at - hour))
        [ $binary -eq 1 ] && [ ${ended[$hour]} -eq 1 ] && length=$((total - hour))
        if [ $binary -eq 1 ] || [ "$at" -gt 0 ]; then
            text_run "text_loaded_$hour" --load "$work/point_$hour.sav" --hours $length "${loaded[@]}" \
                --save "$work/text_loaded_${hour}_$length.sav"
        fi
        if [ ${resaved[$hour]} -eq 1 ]; then
            echo " the save loaded and saved again differs from the save:"
            if [ $binary -eq 1 ]; then
                echo "  $(cmp "$work/point_$hour.sav" "$work/resaved_$hour.sav" 2>&1 | head -n 1); in text:"
                show_difference "$(straight_text "$hour")" "$work/text_loaded_${hour}_0.sav"
            else
                show_difference "$work/point_$hour.sav" "$work/resaved_$hour.sav"
            fi
        fi
        if [ "$at" -gt 0 ]; then
            echo " hour $at:"
            echo "  straight: $(sed -n "${at}p" "$work/straight.hashes")"
            echo "  loaded:   $(sed -n "$((at - hour))p" "$work/loaded_$hour.hashes")"
            if cmp -s "$(straight_text "$at")" "$work/text_loaded_${hour}_$((at - hour)).sav"; then
                echo " the saves at hour $at are the same: the hash covers state that the save does not hold"
            else
                echo " the saves at hour $at differ:"
                show_difference "$(straight_text "$at")" "$work/text_loaded_${hour}_$((at - hour)).sav"
            fi
        fi
        if [ ${ended[$hour]} -eq 1 ]; then
            echo " the final saves differ:"
            if [ $binary -eq 1 ]; then
                show_difference "$(straight_text $total)" "$work/text_loaded_${hour}_$((total - hour)).sav"
            else
                show_difference "$work/straight.sav" "$work/loaded_$hour.sav"
            fi
        fi
    done
}

# A run of the report, saving in the text form.
text_run() {
    local saved=("${options[@]}")
    options=()
    local option
    for option in "${saved[@]}"; do
        [ "$option" != --binary ] && options+=("$option")
    done
    run "$@"
    options=("${saved[@]}")
}

main() {
    options=()
    binary=0
    work=""
    local positional=() hour line
    resaved=()
    diverged=()
    ended=()
    point_hours=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --no-ai) options+=(--no-ai) ;;
            --binary) options+=(--binary); binary=1 ;;
            --country) [ $# -ge 2 ] || usage; options+=(--country "$2"); shift ;;
            --work) [ $# -ge 2 ] || usage; work="$2"; shift ;;
            -h|--help) usage ;;
            *) positional+=("$1") ;;
        esac
        shift
    done
    [ ${#positional[@]} -ge 5 ] || usage
    sim="${positional[0]}"
    data="${positional[1]}"
    days="${positional[2]}"
    threads="${positional[3]}"
    local points=("${positional[@]:4}")
    is_count "$days" && is_count "$threads" || usage
    total=$((10#$days * 24))
    for hour in "${points[@]}"; do
        if ! is_count "$hour" || [ $((10#$hour)) -gt $total ]; then
            echo "$0: save point $hour lies outside 0 to $total" >&2
            exit 2
        fi
    done
    [ -x "$sim" ] || { echo "$0: $sim is no program" >&2; exit 2; }
    [ -d "$data" ] || { echo "$0: the data folder $data does not exist" >&2; exit 2; }
    if [ -z "$work" ]; then
        work=$(mktemp -d "${TMPDIR:-/tmp}/parity_XXXXXX") || exit 2
    else
        mkdir -p "$work" || exit 2
    fi
    local form=text
    [ $binary -eq 1 ] && form=binary
    echo "parity: $days days, $threads threads, $form saves${options[*]:+, ${options[*]}}, work folder $work"

    seed="$work/user_seed"
    rm -rf "$seed"
    if ! "$sim" --data "$data" --hours 0 --userdir "$seed" > "$work/seed.out" 2>&1; then
        echo "parity: the data folder does not start:" >&2
        tail -n 5 "$work/seed.out" >&2
        exit 2
    fi

    run straight --days "$days" --hash-every-hour "$work/straight.hashes" --save "$work/straight.sav"
    local save_points=()
    for hour in "${points[@]}"; do
        save_points+=(--save-at "$((10#$hour)):$work/point_$((10#$hour)).sav")
    done
    run saving --days "$days" --hash-every-hour "$work/saving.hashes" "${save_points[@]}" --save "$work/saving.sav"

    local failed=0
    line=$(first_difference "$work/straight.hashes" "$work/saving.hashes")
    if [ -n "$line" ] || ! cmp -s "$work/straight.sav" "$work/saving.sav"; then
        failed=1
        echo "writing saved games changed the game${line:+ from hour $line}:"
        if [ -n "$line" ]; then
            echo "  straight: $(sed -n "${line}p" "$work/straight.hashes")"
            echo "  saving:   $(sed -n "${line}p" "$work/saving.hashes")"
        fi
        if [ $binary -eq 1 ]; then
            echo "  $(cmp "$work/straight.sav" "$work/saving.sav" 2>&1 | head -n 1)"
        else
            show_difference "$work/straight.sav" "$work/saving.sav"
        fi
    fi
    checked=()
    local agreed=1
    for hour in "${points[@]}"; do
        hour=$((10#$hour))
        point_hours[$hour]=1
        checked+=("$hour")
        check_point "$hour" || agreed=0
    done
    if [ $agreed -eq 0 ]; then
        failed=1
        report_differences
    fi
    if [ $failed -eq 0 ]; then
        echo "parity: every save point goes on as the straight run"
    else
        echo "parity: FAILED"
    fi
    return $failed
}

# Read whole before it runs (the functions, then this one line), so that
# editing the script never changes a check under way.
main "$@"; exit $?
