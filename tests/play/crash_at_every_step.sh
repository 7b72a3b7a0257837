#!/usr/bin/env bash
# crash_at_every_step.sh PLAYTEST [JOBS]: ends a run at every step that saving takes. The run loads the fully built
# yard, plays 130 game seconds and closes; a first run that is not ended counts its calls (N, from "save calls: N"),
# then for every K from 1 to N a run from the same save is ended right before its K-th call (playtest --crash-at K),
# and the next launch must resume the built yard from a whole pair: no new game, no error, nothing set aside, the
# same open buildings, and no leftovers of cut writes once it has closed. JOBS runs go at once (default 3).
set -uo pipefail

playtest=$1
jobs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "crash_at_every_step: $*" >&2
    exit 1
}

printf 'wait 130\n' >"$work/play.txt"
printf 'wait 1\nstate\n' >"$work/check.txt"

"$playtest" --data "$work/yard" --make late 2>"$work/make.log" || { tail -20 "$work/make.log" >&2; fail "no built yard"; }

# The open buildings of a launch's state line.
open_buildings() {
    grep -o '"state":2,"uid":[0-9]*' "$1" | sort | tr '\n' ' '
}

cp -r "$work/yard" "$work/whole"
"$playtest" --data "$work/whole" "$work/play.txt" >"$work/whole.out" 2>"$work/whole.log" ||
    { tail -20 "$work/whole.log" >&2; fail "the run that is not ended failed"; }
calls=$(sed -n 's/^save calls: \([0-9]*\)$/\1/p' "$work/whole.out")
[[ -n $calls && $calls -gt 0 ]] || fail "the run that is not ended counted no save calls"
"$playtest" --data "$work/whole" "$work/check.txt" >"$work/whole-check.out" 2>"$work/whole-check.log" ||
    fail "the save of the run that is not ended does not load"
expected=$(open_buildings "$work/whole-check.out")
[[ -n $expected ]] || fail "the built yard has no open buildings"

# Crashes the run at call $1 and checks the next launch; prints one line, "ok K" or what went wrong.
crash_at() {
    local call=$1 data=$work/run$1
    cp -r "$work/yard" "$data"
    "$playtest" --data "$data" --crash-at "$call" "$work/play.txt" >"$data.out" 2>"$data.log"
    local status=$?
    if [[ $status -ne 137 ]]; then
        echo "call $call: the run was not ended there (exit $status)"
        return
    fi
    "$playtest" --data "$data" "$work/check.txt" >"$data.check.out" 2>"$data.check.log"
    status=$?
    local errors
    errors=$(grep -E '^(error|exception):' "$data.check.log" | head -3 | tr '\n' ' ')
    if grep -q 'Init game data.' "$data.check.log"; then
        echo "call $call: the next launch started a new game"
    elif [[ $status -ne 0 || -n $errors ]]; then
        echo "call $call: the next launch failed (exit $status): $errors"
    elif [[ $(open_buildings "$data.check.out") != "$expected" ]]; then
        echo "call $call: the next launch resumed another yard: $(open_buildings "$data.check.out")"
    elif [[ -n $(find "$data/cache" -mindepth 1 -name 'kept-*') ]]; then
        echo "call $call: the next launch set files aside"
    elif [[ -n $(find "$data" -name '*.tmp??????') ]]; then
        echo "call $call: leftovers of cut writes stay: $(find "$data" -name '*.tmp??????' | tr '\n' ' ')"
    else
        echo "ok $call"
        rm -rf "$data" "$data".*
    fi
}
export -f crash_at open_buildings
export work playtest expected

seq 1 "$calls" | xargs -P "$jobs" -I{} bash -c 'crash_at {} 2>/dev/null' >"$work/results.txt"
passed=$(grep -c '^ok ' "$work/results.txt")
if [[ $passed -ne $calls ]]; then
    grep -v '^ok ' "$work/results.txt" | sort -t' ' -k2 -n | head -20 >&2
    fail "$((calls - passed)) of $calls crash points lost or damaged the save"
fi
echo "crash_at_every_step: the run was ended before each of its $calls save calls, and every next launch resumed the built yard"
