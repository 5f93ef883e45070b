#!/usr/bin/env bash
# Fails when a file is not laid out as its formatter lays it out: the pages by
# Prettier (web/), the C++ by clang-format 14 (.clang-format).
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
(cd web && npm run --silent format:check) || status=1
git ls-files -z '*.cpp' '*.hpp' '*.c' '*.h' ':!web/' | xargs -0 clang-format-14 --dry-run --Werror || status=1
[ $status = 0 ] && echo "C++: every file as clang-format lays it out"
exit $status
