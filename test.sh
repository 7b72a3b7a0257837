#!/usr/bin/env bash
# Installs what is missing, checks format and layers, then builds and runs every test: optimised, and under the
# sanitizers. `./test.sh release` runs only the presets named.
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
    cmake --build --preset "$preset" --parallel "$(nproc)"
    ctest --preset "$preset" --parallel "$(nproc)"
done
