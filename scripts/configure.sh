#!/usr/bin/env bash
# Configures one build folder with Ninja: scripts/configure.sh DIR [cmake args...]
# Configuring again costs seconds, so it runs only when the folder has no
# cache or the arguments differ from the last ones; CMake itself configures
# again at build time when a CMake file or a globbed folder changed. A folder
# made by another generator is cleared first (its objects cannot be reused).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
args="$(printf '%s\n' -GNinja "$@")"
stamp="$dir/configure-args"
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  echo "[configure] $dir was made by another generator: configuring it afresh"
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
if [ -f "$dir/CMakeCache.txt" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$args" ]; then
  exit 0
fi
rm -f "$stamp"
mkdir -p "$dir"
cmake -S . -B "$dir" -GNinja "$@" >/dev/null
echo "$args" >"$stamp"
