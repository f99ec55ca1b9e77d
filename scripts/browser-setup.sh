#!/usr/bin/env bash
# Installs what the browser tests of the page need: Debian's Chromium, Node.js
# and npm with apt when missing, and the npm packages of tests/browser from its
# lock file (never Playwright's own browsers). Quiet when all is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

extra=(chromium)
# Node.js may come from elsewhere than Debian (with npm inside it): asked by
# its commands, so a working one is never replaced.
command -v node >/dev/null || extra+=(nodejs)
command -v npm >/dev/null || extra+=(npm)
"$root/scripts/setup.sh" "${extra[@]}"

cd "$root/tests/browser"
# npm ci again only when the lock file changed since the last install.
if ! cmp -s package-lock.json node_modules/.kestrow-lock 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json node_modules/.kestrow-lock
fi
