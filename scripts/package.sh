#!/usr/bin/env bash
# Makes the Debian package of the built program: build/velquist_<version>_<arch>.deb.
# Run scripts/build.sh first. Install it with: apt-get install ./build/velquist_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/velquist ]; then
  echo "build/velquist is missing: run scripts/build.sh first" >&2
  exit 1
fi
rm -f build/velquist_*.deb
(cd build && cpack -G DEB >/dev/null)
deb="$(ls build/velquist_*.deb)"
echo "[package] $deb ($(du -h "$deb" | cut -f1)), Depends: $(dpkg-deb -f "$deb" Depends)"
