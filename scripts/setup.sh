#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root).
# Idempotent: skips apt when every package is present and npm when
# node_modules matches the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libssl-dev libcurl4-openssl-dev libzip-dev zip libbrotli-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpng-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libkeybinder-3.0-dev libayatana-appindicator3-dev libpulse-dev
  chromium
  xvfb openbox xcompmgr xfwm4 xfce4-panel xdotool xclip openssl x11-utils imagemagick dbus dbus-x11 procps desktop-file-utils appstream
  fonts-noto-cjk fonts-noto-color-emoji
  clang-14 libclang-rt-14-dev clang-format-14
)

# One query for the whole list: a query per package takes seconds.
declare -A installed=()
while read -r name want ok state; do
  if [ "$ok $state" = "ok installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${APT_PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${APT_PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# The machines come with Node.js 20 and its npm; Debian's own only when it is absent.
command -v node >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "[setup] installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -f web/package-lock.json ]; then
  if ! cmp -s web/package-lock.json web/node_modules/.velquist-lock 2>/dev/null; then
    echo "[setup] npm ci"
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    cp web/package-lock.json web/node_modules/.velquist-lock
  fi
fi
