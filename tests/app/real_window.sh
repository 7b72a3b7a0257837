#!/usr/bin/env bash
# real_window.sh PROGRAM: plays the shipped program in a real window on the display that is set, by real mouse events
# (xdotool): a drag on the joystick, a click on the settings button, and one on its music switch. SIGTERM ends it; the
# next start must resume the saved game instead of making a new one, with the player where the drag took them and the
# music still off. Each run's log is printed when the check fails.
set -uo pipefail

program=$1
work=$(mktemp -d)
trap '[[ -n ${pid:-} ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data

fail() {
    echo "real_window: $*" >&2
    for log in "$work"/run*.log; do
        echo "== $log" >&2
        grep -v '^info' "$log" | tail -40 >&2
    done
    exit 1
}

# Waits up to $2 seconds for the pattern $1 in the log $3.
wait_for() {
    for _ in $(seq $(($2 * 10))); do
        grep -q -- "$1" "$3" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

start() {
    "$program" >"$work/run$1.log" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Timberyard$' | head -1)
    [[ -n $window ]] || fail "run $1: no window appeared"
    wait_for 'SceneLoad cost' 40 "$work/run$1.log" || fail "run $1: the yard did not load"
    # The loading screen closes with a fade.
    sleep 3
}

stop() {
    kill -TERM "$pid"
    local status=0
    timeout 20 tail --pid="$pid" -f /dev/null || fail "run $1: SIGTERM did not end the game"
    wait "$pid" || status=$?
    ((status == 0)) || fail "run $1: the game ended with status $status"
}

# Where the log of run $1 says the main player starts.
player_start() {
    grep -m1 -o 'the main player starts at ([^)]*)' "$work/run$1.log" | grep -o '(.*)'
}

# Window pixels for a 1280 x 720 window: the joystick lies in the lower left, the settings button at the top left.
start 1
grep -q 'Init game data.' "$work/run1.log" || fail "run 1: the first start made no new game"
xdotool mousemove --window "$window" 260 490 mousedown 1 sleep 0.2 \
    mousemove --window "$window" 330 430 sleep 2 mouseup 1
xdotool mousemove --window "$window" 80 72 click 1 sleep 1.5 mousemove --window "$window" 841 230 click 1
sleep 1
stop 1

start 2
! grep -q 'Init game data.' "$work/run2.log" || fail "run 2: the saved game was not resumed"
first=$(player_start 1)
second=$(player_start 2)
[[ -n $first && -n $second ]] || fail "a start did not say where the player stands"
[[ $first != "$second" ]] || fail "run 2: the player starts at $second again: the drag on the joystick did not move them, or the place was not kept"
grep -m1 'MusicVolume' "$work/run2.log" | grep -q 'MusicVolume = -' || fail "run 2: the music is on: the settings screen's switch was not reached, or not kept"
stop 2
if grep -E '^(error|fatal)' "$work"/run*.log; then
    fail "errors were logged"
fi
echo "real_window: the window took real input, the player moved, and the saved game was resumed where they stood"
