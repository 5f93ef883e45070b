#!/usr/bin/env bash
# The contract between the pages and the host.
# 1. web/src/bridge/contract.gen.ts, generated from what the built host says
#    about itself (`velquist-invoke --commands`), must be committed as
#    generated: a host change without its regenerated module fails here.
# 2. Every command the page facades call that the host has must be sent with
#    the keys the host reads. Commands the host does not have yet are listed
#    as pending, not failed.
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
generated="$(mktemp)"
trap 'rm -f "$host" "$pages" "$generated"' EXIT
"$invoke" --commands >"$host"
node web/scripts/contract-gen.mjs --json "$host" >"$generated"
(cd web && npm run --silent contract) >"$pages"

status=0
if ! cmp -s "$generated" web/src/bridge/contract.gen.ts; then
  echo "check-contract: web/src/bridge/contract.gen.ts is stale; regenerate it from the built host:"
  echo "  (cd web && npm run contract:gen)"
  diff -u web/src/bridge/contract.gen.ts "$generated" | head -40 || true
  status=1
fi

node - "$host" "$pages" <<'JS' || status=1
const { readFileSync } = require('node:fs');
const [hostFile, pagesFile] = process.argv.slice(2);
const host = Object.fromEntries(
  JSON.parse(readFileSync(hostFile, 'utf8')).commands.map((c) => [c.name, c.args.map((a) => a.key)]),
);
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
exit $status
