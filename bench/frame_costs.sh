#!/usr/bin/env bash
# Instructions of one idle frame and of one tap, counted by valgrind's callgrind (repeatable, unlike
# time): on the fullest shipped level, and on generated boards of 1x, 2x, 4x and 8x the pieces, to
# show the cost growing with the board. Each figure is the difference of two headless runs that
# differ by that one frame. Usage: bench/frame_costs.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/app/shelfcrew"
command -v valgrind >/dev/null || { echo "frame_costs: valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
[ -x "$program" ] || { echo "frame_costs: no $program; build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every lesson seen, so no tutorial panel covers the board.
lessons=""
for t in tutChainedShelf tutHiddenShelf tutHiddenStickman tutIcedStickman tutChainedStickman \
         tutBlue tutYellow tutPurple tutPink tutBrown; do lessons+="set $t true"$'\n'; done

instructions() {  # SCRIPT [--level-file FILE]: instructions of one headless run
    rm -rf "$work/data"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" --headless --script "$1" \
        --data-dir "$work/data" --assets "$root/assets" "${@:2}" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Prints "idle tap" for a level: the board at rest, then one more idle frame or a tap on (X, 0).
costs() {  # X SETUP [--level-file FILE]
    local x="$1" setup="$2"; shift 2
    printf 'set privacyPolicyAccepted true\n%s%srun 1\nstate\nrun 0.0166667\n' "$lessons" "$setup" > "$work/a.txt"
    printf 'set privacyPolicyAccepted true\n%s%srun 1\nstate\nrun 0.0333333\n' "$lessons" "$setup" > "$work/b.txt"
    printf 'set privacyPolicyAccepted true\n%s%srun 1\nstate\ntap %s 0\n' "$lessons" "$setup" "$x" > "$work/c.txt"
    local a b c
    a=$(instructions "$work/a.txt" "$@"); b=$(instructions "$work/b.txt" "$@"); c=$(instructions "$work/c.txt" "$@")
    echo "$((b - a)) $((c - a))"
}

# A board k times the size of the base one: 4 columns, 2k rows of stickmen and of shelves of three
# items, each shelf of the colour of the stickman at its cell.
board() {  # K FILE
    local k="$1" rows=$((2 * $1)) colours=(RED ORANGE GREEN BLUE) items=(Apple Orange Pear "Water Bottle")
    local top="" bottom=""
    for ((y = 0; y < rows; ++y)); do
        for ((x = 0; x < 4; ++x)); do
            local c=$(((x + y) % 4))
            top+="${top:+,}{\"coor\":{\"x\":$x,\"y\":$y},\"items\":[\"${items[c]}\",\"${items[c]}\",\"${items[c]}\"]}"
            bottom+="${bottom:+,}{\"coor\":{\"x\":$x,\"y\":$y},\"color\":\"${colours[c]}\"}"
        done
    done
    printf '{"stages":[{"topWidth":4,"bottomWidth":4,"topList":[%s],"bottomList":[%s]}]}\n' "$top" "$bottom" > "$2"
}

# The fullest shipped level: the most stickmen, shelves, items and obstacles (each piece has a
# "coor", each item is a name in an "items" list); tapped where its winning script taps first.
fullest=0 pieces=-1
for file in "$root"/assets/Levels/Level\ *.json; do
    n="${file##*Level }"; n="${n%.json}"
    cells=$(grep -o '"coor"' "$file" | wc -l)
    items=$(( $(grep -o '"items": *\[[^]]*\]' "$file" | tr -cd '"' | wc -c) / 2 - $(grep -o '"items"' "$file" | wc -l) ))
    # an obstacle is drawn as parts of its own (chains, ice, covers): one piece more
    obstacles=$( (grep -oE '"(hidden|ice|chain)": *(true|"LEFT"|"RIGHT")' "$file" || true) | wc -l)
    # of several as full, the first by number (the glob sorts "Level 100" before "Level 20")
    count=$((cells + items + obstacles))
    if (( count > pieces || (count == pieces && n < fullest) )); then pieces=$count; fullest=$n; fi
done
first=$(grep -m1 '^tap ' "$root/tests/levels/level_$fullest.txt" | awk '{print $2, $3}')
level_setup=$(grep '^set ' "$root/tests/levels/level_$fullest.txt" | grep -v privacyPolicyAccepted)$'\n'

printf '%-44s %12s %12s\n' "board" "idle frame" "tap"
read -r idle tap < <(costs "${first% *}" "$level_setup")
printf '%-44s %12s %12s\n' "Level $fullest, the fullest shipped ($pieces pieces)" "$idle" "$tap"
printf '%-44s %12s %12s\n' "  limits" "5000" "200000"
for k in 1 2 4 8; do
    board "$k" "$work/board_$k.json"
    pieces=$((4 * 2 * k * 5))  # per cell: a stickman, a shelf and its three items
    read -r idle tap < <(costs 0 $'set level 35\n' --level-file "$work/board_$k.json")
    printf '%-44s %12s %12s   per piece: %d / %d\n' "${k}x board ($pieces pieces)" "$idle" "$tap" \
        $((idle / pieces)) $((tap / pieces))
done
