#!/usr/bin/env bash
# monkey.sh [SECONDS] [SEEDS] [PRESET]: plays the monkey (random taps, double taps, swipes, joystick pushes, trips to the
# background and restarts) for SECONDS of game time (default 600) on seeds 1 to SEEDS (default 20; FIRST-LAST works
# too), each from an early save (a new game that the bot has played through its first tasks) and from a late one (the
# whole yard built, with money), in the build of PRESET (default sanitize; thread and release work too). The saves are
# made afresh by that build. MONKEY_JOBS runs (default 3, at most 3 on a shared machine) go at once; MONKEY_SAVES=early
# limits the saves. A run fails on any breach that the monkey sees (a negative balance, an error or exception logged, a
# screen that cannot be left), on a sanitizer report, or when the program ends badly. Logs stay in build/PRESET/monkey/.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

seconds=${1:-600}
seeds=${2:-20}
first=1
if [[ $seeds == *-* ]]; then
    first=${seeds%-*}
    seeds=${seeds#*-}
fi
preset=${3:-sanitize}
jobs=${MONKEY_JOBS:-3}
((jobs > 3)) && jobs=3
read -r -a saves <<<"${MONKEY_SAVES:-early late}"

cmake --preset "$preset" --log-level=WARNING >/dev/null || exit 1
# The packer draws pictures with the software renderer, whose own threads race inside the graphics driver under the
# thread sanitizer: it draws on one thread here.
LP_NUM_THREADS=0 cmake --build --preset "$preset" --target playtest package_assets -- -j3 >/dev/null || {
    echo "monkey: the $preset build failed" >&2
    exit 1
}
bin=build/$preset/bin
work=build/$preset/monkey
rm -rf "$work"
mkdir -p "$work"
echo "monkey $seconds" >"$work/script"

# Sanitizer reports end the program and leave their mark in its log; the thread sanitizer's only at the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:exitcode=66}
reports='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer|ERROR: ThreadSanitizer'

for save in "${saves[@]}"; do
    if ! "$bin/playtest" --data "$work/$save" --make "$save" >"$work/make-$save.log" 2>&1; then
        echo "monkey: the $save save could not be made:" >&2
        grep -v '^info' "$work/make-$save.log" | tail -20 >&2
        exit 1
    fi
done

# One run: a copy of the save, the monkey on it, and a line that says how it went.
run() {
    local save=$1 seed=$2
    local name=$save-$seed
    local log=$work/$name.log
    cp -r "$work/$save" "$work/$name"
    local start=$SECONDS
    "$bin/playtest" --data "$work/$name" --seed "$seed" "$work/script" >"$work/$name.out" 2>"$log"
    local status=$? wall=$((SECONDS - start))
    local report
    report=$(grep -m1 -E "$reports" "$log")
    if ((status == 0)) && [[ -z $report ]]; then
        echo "$save save, seed $seed: passed ($wall s wall; $(grep -m1 -o 'monkey: .*' "$work/$name.out" | cut -c9-))"
        rm -rf "${work:?}/$name"
        return 0
    fi
    local reason=${report:-$(grep -m1 -E '^(error|exception)' "$log")}
    echo "$save save, seed $seed: FAILED after $wall s (exit $status): ${reason:-see $log}"
    return 1
}

begin=$SECONDS
failed=0
running=0
for seed in $(seq "$first" "$seeds"); do
    for save in "${saves[@]}"; do
        if ((running >= jobs)); then
            wait -n || failed=$((failed + 1))
            running=$((running - 1))
        fi
        run "$save" "$seed" &
        running=$((running + 1))
    done
done
while ((running > 0)); do
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
done

total=$(((seeds - first + 1) * ${#saves[@]}))
echo "monkey: $((total - failed)) of $total runs of $seconds game s passed in the $preset build ($((SECONDS - begin)) s wall)"
((failed == 0))
