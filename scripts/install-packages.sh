#!/usr/bin/env bash
# install-packages.sh [GROUP]: installs what is missing of scripts/packages.txt, with the packages marked GROUP (test,
# fuzz, tidy or profile) if asked.
set -euo pipefail

mapfile -t wanted < <(awk -v extra="${1:-}" '/^[a-z]/ && ($2 == "" || $2 == extra) { print $1 }' \
    "$(dirname "$0")/packages.txt")

if ! command -v apt-get >/dev/null; then
    echo "There is no apt here. Make sure you have your system's equivalents of: ${wanted[*]}" >&2
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "There is no sudo here. As root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
