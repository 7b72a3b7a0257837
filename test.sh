#!/usr/bin/env bash
# Installs what is missing, checks format and layers, then builds and runs every test: optimised, and under the
# sanitizers. `./test.sh release` runs only the presets named. Building and testing use every core unless
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL say otherwise.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh test
scripts/format.sh --check
scripts/check-layers.sh

presets=("$@")
((${#presets[@]})) || presets=(release sanitize thread)
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    ctest --preset "$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
done
