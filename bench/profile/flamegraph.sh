#!/usr/bin/env bash
# flamegraph.sh OUT.svg ROOT-REGEX TITLE PROGRAM [ARGUMENT...]: runs the program under `perf record` (processor-time
# samples with the callers unwound from the stack, so it needs no hardware counter) and draws the stacks that pass
# through a frame matching ROOT-REGEX as a flame graph (bench/profile/flamegraph.py). PERF_FREQUENCY sets the samples
# a second (499 by default). Needs the packages marked "profile" in scripts/packages.txt.
set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 OUT.svg ROOT-REGEX TITLE PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
out=$1 root=$2 title=$3
shift 3

data=$(mktemp --suffix=.perf.data)
trap 'rm -f "$data"' EXIT
perf record --quiet -e cpu-clock -F "${PERF_FREQUENCY:-499}" --call-graph dwarf,16384 -o "$data" -- "$@" >/dev/null
perf script -i "$data" 2>/dev/null | "$(dirname "$0")/flamegraph.py" --root "$root" --title "$title" >"$out"
echo "wrote $out"
