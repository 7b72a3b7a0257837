#!/usr/bin/env bash
# tidy.sh [FILE-REGEX]: runs clang-tidy with the checks of .clang-tidy over the game, its tools and its tests. It reads
# the compile commands of a build folder of its own, build/tidy, configured without precompiled headers (clang cannot
# read those of g++). Fails when it finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh tidy
if ! command -v run-clang-tidy >/dev/null; then
    echo "tidy: run-clang-tidy is missing, so nothing was checked" >&2
    exit 1
fi

# Configured on every run, so that files added since the last one are read too.
cmake -S . -B build/tidy -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
filter=${1:-'/(src|tools|tests|bench)/'}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p build/tidy -extra-arg=-Wno-unknown-warning-option -j "${TIDY_JOBS:-$(nproc)}" "$filter" >"$log" 2>/dev/null || true
if sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sort -u | grep -v '^/usr/' >"$log.found"; then
    cat "$log.found"
    echo "tidy: $(wc -l <"$log.found") findings" >&2
    rm -f "$log.found"
    exit 1
fi
rm -f "$log.found"
echo "tidy: clean"
