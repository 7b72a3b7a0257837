#!/usr/bin/env bash
# kill-test.sh [KILLS] [PROGRAM]: kills the shipped program (default build/release/bin/timberyard) with SIGKILL KILLS
# times (default 200) at random moments: anywhere in its start, while it writes the save once the yard has loaded, and
# while it saves on its way out after a SIGTERM. Every launch that loads the save must resume it: no new game, nothing
# found damaged or kept aside, no leftovers of cut writes. KILL_SEED makes the moments repeatable. It runs on the
# display that is set, or on a virtual one of its own; a failure prints the logs of the last two launches.
set -uo pipefail

self=$(realpath "$0")
kills=${1:-200}
program=$(realpath "${2:-$(dirname "$self")/../build/release/bin/timberyard}")
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$self" "$kills" "$program"
fi
RANDOM=${KILL_SEED:-2026}

work=$(mktemp -d)
pid=
trap 'end; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data

fail() {
    echo "kill-test: $*" >&2
    for log in $(ls -t "$work"/run*.log | head -2); do
        echo "== $log" >&2
        grep -v '^info' "$log" | tail -30 >&2
    done
    exit 1
}

sleep_ms() {
    sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
}

# Waits up to $2 seconds for the pattern $1 in the log of the running launch.
wait_for() {
    for _ in $(seq $(($2 * 200))); do
        grep -q -- "$1" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.005
    done
    return 1
}

start() {
    log=$work/run$1.log
    "$program" >"$log" 2>&1 &
    pid=$!
}

# Never a kill without a launch: a pid of 0 would name the whole process group.
end() {
    [[ -n $pid ]] || return 0
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

save_files() {
    find "$XDG_DATA_HOME" -path '*/cache/*' -name "$1" 2>/dev/null
}

# A save is a pair with its digest, under the real names or, while a write moves the older pair aside, the backup
# names.
saved() {
    [[ -n $(save_files save.digest) || -n $(save_files save.digest.backup) ]]
}

# The launch that made the log loaded a save that existed before it: it must have resumed it.
check_resumed() {
    grep -q 'End\]LoadArchiveNode' "$log" || return 0
    loads=$((loads + 1))
    ! grep -q 'Init game data.' "$log" || fail "launch $1 started a new game over the saved one"
    ! grep -q -e '^error: \[SaveDataModule' "$log" || fail "launch $1 found the save damaged: $(grep -m1 '^error: \[SaveDataModule' "$log")"
}

# The first launch makes the save.
start 0
wait_for 'End\]SceneLoad' 60 || fail "the first launch did not load the yard"
end
saved || fail "the first launch wrote no save"

loads=0
modes=(0 0 0)
for ((kill = 1; kill <= kills; ++kill)); do
    mode=$((RANDOM % 3))
    modes[mode]=$((modes[mode] + 1))
    start "$kill"
    case $mode in
    0) sleep_ms $((RANDOM % 4000)) ;;
    1)
        wait_for 'Start\]ClearArchiveNode' 60 || fail "launch $kill did not reach the yard"
        sleep_ms $((RANDOM % 80))
        ;;
    2)
        wait_for 'End\]SceneLoad' 60 || fail "launch $kill did not load the yard"
        kill -TERM "$pid"
        sleep_ms $((RANDOM % 60))
        ;;
    esac
    end
    check_resumed "$kill"
    saved || fail "launch $kill left no whole save"
done

# A last launch plays on and closes as a player would.
start last
wait_for 'End\]SceneLoad' 60 || fail "the last launch did not load the yard"
check_resumed last
kill -TERM "$pid"
wait "$pid" || fail "the last launch did not end cleanly"
pid=
[[ -z $(save_files '*.tmp*') ]] || fail "leftovers of cut writes are still there: $(save_files '*.tmp*')"
[[ -z $(find "$XDG_DATA_HOME" -path '*/cache/kept-*') ]] ||
    fail "a save was set aside as damaged: $(find "$XDG_DATA_HOME" -path '*/cache/kept-*' | head -3)"

echo "kill-test: $kills kills (${modes[0]} during the start, ${modes[1]} while saving after the load," \
    "${modes[2]} while saving on the way out); all $loads launches that loaded resumed the saved game"
