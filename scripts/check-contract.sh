#!/usr/bin/env bash
# The command contract between the pages and the host: every command the page
# facades call that the host has registered must take the same argument keys.
# Commands the host has not registered yet are listed as pending, not failed.
#   VELQUIST_INVOKE  the host runner (default build/velquist-invoke)
set -euo pipefail
cd "$(dirname "$0")/.."
invoke="${VELQUIST_INVOKE:-build/velquist-invoke}"
if [ ! -x "$invoke" ]; then
  echo "check-contract: $invoke is missing: build the program first" >&2
  exit 1
fi
host="$(mktemp)"
pages="$(mktemp)"
trap 'rm -f "$host" "$pages"' EXIT
"$invoke" --commands >"$host"
(cd web && npm run --silent contract) >"$pages"

node - "$host" "$pages" <<'JS'
const { readFileSync } = require('node:fs');
const [hostFile, pagesFile] = process.argv.slice(2);
const host = JSON.parse(readFileSync(hostFile, 'utf8'));
const pages = JSON.parse(readFileSync(pagesFile, 'utf8'));
const sorted = (keys) => [...keys].sort().join(', ');
const mismatched = [];
const pending = [];
let matched = 0;
for (const [name, keys] of Object.entries(pages).sort()) {
  if (!(name in host)) {
    pending.push(name);
    continue;
  }
  if (sorted(keys) !== sorted(host[name])) mismatched.push(`${name}: pages send [${sorted(keys)}], host reads [${sorted(host[name])}]`);
  else matched += 1;
}
const unused = Object.keys(host).filter((name) => !(name in pages)).sort();
console.log(`contract: ${matched} commands agree, ${mismatched.length} disagree, ${pending.length} pending on the host`);
if (pending.length) console.log(`pending: ${pending.join(' ')}`);
if (unused.length) console.log(`host commands no facade calls: ${unused.join(' ')}`);
for (const line of mismatched) console.log(`MISMATCH ${line}`);
process.exit(mismatched.length ? 1 : 0);
JS
