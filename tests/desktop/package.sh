#!/usr/bin/env bash
# Installed like a desktop application. First `cmake --install` into a scratch
# prefix: the files land in their standard places and pass
# desktop-file-validate and appstreamcli. Then, as root, the Debian package
# (build/velquist_*.deb, made by scripts/package.sh): apt installs it, the
# installed program starts on a fresh home under Xvfb, its widget appears, it
# quits from the tray, and apt removes the package again.
set -uo pipefail
name=package
export VQ_PROGRAM_INSTALLED_BY_TEST=1 VELQUIST_TEST_SHELL=/usr/bin/velquist
source "$(dirname "$0")/lib.sh"

app_id=com.velquist.widget
build="$repo/build"

# 1. The installed layout.
stage="$work/stage"
install_to_stage() { cmake --install "$build" --prefix "$stage" >"$work/install.log" 2>&1 || { tail -n 5 "$work/install.log"; false; }; }
check "cmake --install puts the files under a prefix" install_to_stage
expected=(bin/velquist libexec/velquist/velquist-fetch share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg)
for size in 16 24 32 48 64 128 256 512; do expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
missing=()
for f in "${expected[@]}"; do [ -f "$stage/$f" ] || missing+=("$f"); done
check "every installed file is in its place (missing: ${missing[*]:-none})" test ${#missing[@]} -eq 0
icon_size_is() { [ "$(identify -format '%wx%h' "$stage/share/icons/hicolor/$1/apps/$app_id.png" 2>/dev/null)" = "$1" ]; }
wrong_sizes=()
for size in 16 24 32 48 64 128 256 512; do icon_size_is "${size}x${size}" || wrong_sizes+=("$size"); done
check "each hicolor icon has its folder's size (wrong: ${wrong_sizes[*]:-none})" test ${#wrong_sizes[@]} -eq 0
check "the desktop entry passes desktop-file-validate" \
  desktop-file-validate "$stage/share/applications/$app_id.desktop"
check "the metainfo passes appstreamcli validate" \
  appstreamcli validate --no-net --explain "$stage/share/metainfo/$app_id.metainfo.xml"
check "metainfo, desktop entry and icon agree (appstreamcli validate-tree)" \
  appstreamcli validate-tree --no-net --explain "$stage"
check "the metainfo names this version" \
  grep -q "<release version=\"$(sed -nE 's/^project\(velquist VERSION ([0-9.]+).*/\1/p' "$repo/CMakeLists.txt")\"" \
  "$stage/share/metainfo/$app_id.metainfo.xml"

# 2. The package on this machine, which is left as it was found.
if [ "$(id -u)" -ne 0 ]; then
  echo "# skipped: installing the Debian package needs root (apt-get install); run as root to test it"
  finish
fi
debs=("$build"/velquist_*.deb)
deb="${debs[-1]}"
if [ ! -f "$deb" ]; then
  check "the package is built: run scripts/package.sh" false
  finish
fi
if dpkg-query -W -f='${Status}' velquist 2>/dev/null | grep -q 'ok installed'; then
  echo "# skipped: a velquist package is installed on this machine already; it is left alone"
  finish
fi
depends="$(dpkg-deb -f "$deb" Depends)"
echo "# Depends: $depends"
for lib in libgtk-3-0 libwebkit2gtk-4.1-0 libsqlite3-0 libcurl4 libzip4; do
  check "the package depends on $lib" grep -qE "(^|, )$lib( |,|$)" <<<"$depends"
done

# One installing test at a time on a machine: other worktrees run this too.
exec 9>/tmp/velquist-package-test.lock
flock -w 1800 9
installed=0
remove_package() {  # remove_package [log]
  [ "$installed" -eq 1 ] && DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=600 velquist \
    >"${1:-/dev/null}" 2>&1
}
# The program is ended before its package goes.
trap 'cleanup; remove_package' EXIT

export DEBIAN_FRONTEND=noninteractive
if apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >"$work/apt-install.log" 2>&1; then installed=1; fi
check "apt installs the package $(basename "$deb") $( ((installed)) || tail -n 5 "$work/apt-install.log")" \
  test "$installed" -eq 1
check "the program is installed as $shell_bin" test -x "$shell_bin"
# The program starts its fetch helper from ../libexec/velquist for every
# fetch: installed, it runs with the package's libraries and refuses loopback.
helper_refuses_loopback() {
  /usr/libexec/velquist/velquist-fetch http://127.0.0.1:9/ 16 2000 0 | grep -qF '(127.0.0.1)'
}
check "the installed fetch helper answers, refusing a loopback address" helper_refuses_loopback

check "a StatusNotifier host is on the session bus" start_tray_host
# From the desktop entry's Exec, found on PATH as a launcher would.
exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")"
(cd "$HOME" && exec $exec_line) >"$work/stdout.log" 2>"$work/stderr.log" &
app=$!
pids+=($app)
win="$(wait_for_window '^Velquist$')"
check "the installed program's widget appears" test -n "$win"
if [ -n "$win" ]; then
  wm_class="$(xprop -id "$win" WM_CLASS)"
  wm_class_name="$(sed -nE 's/.*= "([^"]*)", "([^"]*)"$/\2/p' <<<"$wm_class")"
  check "the widget's window class is the desktop entry's StartupWMClass ($wm_class)" \
    grep -qxF "StartupWMClass=$wm_class_name" "/usr/share/applications/$app_id.desktop"
fi
check "its data file is made in the fresh data home" wait_until 10 test -f "$data_dir/data.db"
check "its tray icon registers with the host" find_tray_menu
check "quit from the tray menu is clicked" tray_click 退出 Quit
wait_for_exit 15
check "the installed program quits with code 0 (got ${code:-still running})" test "$code" = "0"
cp "$work/stderr.log" "$artifacts/package-stderr.log" 2>/dev/null

removed=0
if remove_package "$work/apt-remove.log"; then installed=0 removed=1; fi
check "apt removes the package again" test "$removed" -eq 1
check "nothing of it is left in /usr" test ! -e "$shell_bin" -a ! -e "/usr/share/applications/$app_id.desktop"
finish
