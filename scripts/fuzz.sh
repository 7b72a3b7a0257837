#!/usr/bin/env bash
# fuzz.sh [SECONDS] [FUZZER...]: builds the fuzzers (the fuzz preset) and runs each for SECONDS (default 300), at most
# FUZZ_JOBS (default 4) at a time, every one from its seeds in fuzz/corpus plus what earlier runs kept in
# build/fuzz/corpus. FUZZ_FLAGS adds libFuzzer flags (say -use_value_profile=1). Inputs that break a reader land in
# build/fuzz/findings/<fuzzer>/; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
jobs=${FUZZ_JOBS:-4}
fuzzers=("$@")
((${#fuzzers[@]})) || fuzzers=(tables bundle_list bundle save_text save_load net_frames decompress)

scripts/install-packages.sh fuzz
cmake --preset fuzz --log-level=WARNING >/dev/null
cmake --build --preset fuzz -- -j"$jobs"

bin=build/fuzz/bin
work=build/fuzz/corpus
findings=build/fuzz/findings
logs=build/fuzz/logs
mkdir -p "$work" "$findings" "$logs"

run() {
    local name=$1
    mkdir -p "$work/$name" "$findings/$name"
    # The first folder is where new inputs are kept; the seeds are only read.
    "$bin/fuzz_$name" "$work/$name" "fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/$name/" ${FUZZ_FLAGS:-} >"$logs/$name.log" 2>&1
}

failed=()
running=0
declare -A pids
for name in "${fuzzers[@]}"; do
    if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
    fi
    echo "fuzzing $name for $seconds s"
    run "$name" &
    pids[$name]=$!
    running=$((running + 1))
done

for name in "${fuzzers[@]}"; do
    if wait "${pids[$name]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || echo "?")
        echo "$name: nothing found in $runs runs"
    else
        failed+=("$name")
        echo "$name: FOUND A FAULT, see $logs/$name.log and $findings/$name/" >&2
    fi
done
((${#failed[@]} == 0))
