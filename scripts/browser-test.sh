#!/usr/bin/env bash
# The page in Debian's headless chromium (tests/e2e/web/page-test.cjs): menu, a scripted tap on
# the start button, the battle, prefs across a reload, the offline copy, a clean console.
#   scripts/browser-test.sh SITE_FOLDER
# Exit 77 (skipped) when the page, chromium or puppeteer-core is absent: ./run.sh test makes
# the page and installs puppeteer-core into build/browser-test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build/web/site}
modules=$root/build/browser-test/node_modules
for need in "$site/lastwall.wasm" "$modules/puppeteer-core/package.json"; do
    if [ ! -f "$need" ]; then
        echo "browser-test: $need is missing (./run.sh test makes it); skipped"
        exit 77
    fi
done
if ! command -v chromium >/dev/null || ! command -v node >/dev/null; then
    echo "browser-test: chromium or node is not installed (scripts/web-packages.txt); skipped"
    exit 77
fi
exec node "$root/tests/e2e/web/page-test.cjs" "$site" "$root/build/browser-test/shots" "$modules"
