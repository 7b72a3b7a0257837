#!/usr/bin/env bash
# Installs what is missing, builds the game, packs its content and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
cmake --preset release --log-level=WARNING >/dev/null
cmake --build --preset release --target timberyard package_assets
exec build/release/bin/timberyard
