#!/usr/bin/env bash
# Fails when a file in src/ includes a layer that it must not see, or a header exposes a third-party library.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A may_include=([base]="" [engine]="base" [kernel]="base" [net]="base kernel")
above="base engine kernel"
for layer in foundation tables shell ui logic ads world screens; do
    may_include[$layer]=$above
    above+=" $layer"
done
may_include[app]="$above net"

faults=$(
    for layer in *; do
        [[ -d $layer ]] || continue
        [[ -v may_include[$layer] ]] || { echo "$layer: not a known layer"; continue; }
        allowed="$layer ${may_include[$layer]}"
        allowed=${allowed% }
        grep -rnE '^\s*#\s*include\s*"' "$layer" | grep -vE "include\s*\"(${allowed// /|})/" || true
    done
    grep -rnE --include='*.h' \
        '#\s*include\s*<(SDL|GLES|EGL|AL/|bt|Bullet|LinearMath|ft2build|freetype|zip|pugi|nlohmann|yaml|openssl|curl)' . || true
)
if [[ -n $faults ]]; then
    printf 'These includes break the layers (see docs/architecture.md):\n%s\n' "$faults" >&2
    exit 1
fi
