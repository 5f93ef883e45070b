#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DVELQUIST_WERROR=ON

status=0
run() {
  echo "==> $*"
  "$@" || status=1
}

run ctest --test-dir build --output-on-failure -j"$(nproc)"
# At least 100 SIGKILLs of the command layer amid writes; prints its figures.
run build/velquist_durability --kills 100
# Every reader of outside data under libFuzzer with the sanitizers, 25 s each.
run bash scripts/fuzz.sh --all 25
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
run bash scripts/sanitize.sh
run bash scripts/package.sh
if [ -f web/package.json ]; then
  run bash -c "cd web && npm run --silent lint"
  run bash -c "cd web && npm run --silent format:check"
  run bash -c "cd web && npm run --silent test"
  if grep -q '"e2e"' web/package.json; then run bash -c "cd web && npm run --silent e2e"; fi
fi
if [ -x scripts/check-contract.sh ]; then run bash scripts/check-contract.sh; fi
for suite in run widget_pages editing planner reminders damaged_data notes desktop_services skins idea_windows idea_pages whiteboard data_folder package; do
  run bash "tests/desktop/$suite.sh"
done
exit $status
