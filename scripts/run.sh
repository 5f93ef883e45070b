#!/usr/bin/env bash
# Builds and starts the widget on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/velquist ]; then
  exec build/velquist "$@"
fi
exec build/velquist-invoke "$@"
