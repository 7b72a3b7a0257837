#!/usr/bin/env bash
# Start-up time of the shipped game on the software renderer, in a virtual display of 1280x720: from the start of the
# process to the frame on which the yard becomes playable, less the wait that the loading screen makes on purpose
# before it closes (the game logs how long that took). Each run starts from the data folder given as the first
# argument (copied), or from a new game. STARTUP_PROGRAM names another build of the program to time (with its package
# beside it), so that two builds can be run in turn.
#
# Each run also gives the processor time that the game's main thread has used when the loading screen's wait begins
# (from /proc/PID/task/PID/schedstat, read as the game logs the wait's start), which a loaded machine moves far less
# than the wall clock.
#
#   bench/startup/startup.sh [SAVE_FOLDER] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."

save=${1:-}
runs=${2:-5}
program=${STARTUP_PROGRAM:-build/release/bin/timberyard}
[[ -x $program && -f $(dirname "$program")/assets.zip ]] || {
    echo "build the targets timberyard and package_assets first" >&2
    exit 1
}

if [[ -z ${STARTUP_IN_DISPLAY:-} ]]; then
    STARTUP_IN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$save" "$runs"
fi

# The last step of the scene switch, which makes the yard playable and opens the HUD.
ReadyLine='WorkNode::Start\]EndNode'
WaitLine='WorkNode::Start\]CloseLoadingNode'
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((run = 1; run <= runs; ++run)); do
    export XDG_DATA_HOME=$work/data-$run
    mkdir -p "$XDG_DATA_HOME/Timberyard"
    [[ -n $save ]] && cp -r "$save"/. "$XDG_DATA_HOME/Timberyard/"
    log=$work/log-$run
    start=$EPOCHREALTIME
    "$program" 2> >(while IFS= read -r line; do
        printf '%s %s\n' "$EPOCHREALTIME" "$line"
        if [[ $line =~ $WaitLine && -s $work/pid-$run ]]; then
            read -r pid <"$work/pid-$run"
            read -r on_processor _ <"/proc/$pid/task/$pid/schedstat" && echo "$on_processor" >"$work/processor-$run"
        fi
    done >"$log") &
    game=$!
    echo "$game" >"$work/pid-$run"
    for ((tick = 0; tick < 600; ++tick)); do
        grep -q "$ReadyLine" "$log" 2>/dev/null && break
        sleep 0.05
    done
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    sleep 0.2
    ready=$( (grep -m1 "$ReadyLine" "$log" || true) | cut -d' ' -f1)
    wait_cost=$( (grep -m1 'WorkNode::End\]CloseLoadingNode cost:' "$log" || true) | sed 's/.*cost://')
    if [[ -z $ready || -z $wait_cost ]]; then
        echo "run $run: the game did not become playable" >&2
        continue
    fi
    processor=$(cat "$work/processor-$run" 2>/dev/null || echo -1)
    awk -v start="$start" -v ready="$ready" -v wait="$wait_cost" -v run="$run" -v processor="$processor" 'BEGIN {
        printf "run %d: %.3f s to the first playable frame, %.3f s of it the loading screen'"'"'s wait, %.3f s beyond",
            run, ready - start, wait, ready - start - wait
        if (processor >= 0) printf "; main thread %.3f s of processor time before the wait", processor / 1e9
        printf "\n" }'
done
