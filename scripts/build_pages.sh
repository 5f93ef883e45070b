#!/usr/bin/env bash
# Builds the pages (web/dist), which the program embeds, when a file under
# web/ (outside node_modules, dist and test-artifacts) has changed since the
# last build into build/ (scripts/build.sh and scripts/run.sh call it).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f web/package.json ] || exit 0
mkdir -p build
stamp=build/web-inputs.sha256
inputs="$(find web \( -path web/node_modules -o -path web/dist -o -path web/test-artifacts \) -prune \
  -o -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)"
if [ -f web/dist/index.html ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ]; then
  echo "[build] pages unchanged since the last build"
else
  rm -f "$stamp"
  (cd web && npm run --silent build)
  echo "$inputs" >"$stamp"
fi
