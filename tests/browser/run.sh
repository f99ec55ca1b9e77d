#!/usr/bin/env bash
# Runs the browser tests of the page (ctest's entry): the command and module
# under test are the first two arguments, the folder for results the third,
# and a module that crashes when it plays the fourth.
# What the tests need is installed by scripts/browser-setup.sh; once it has run
# (or on CI) anything missing is a failure, before that a visible skip.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || { echo "usage: run.sh KESTROW_COMMAND MODULE RESULTS_DIR CRASHING_MODULE" >&2; exit 2; }
export KESTROW_COMMAND=$1 KESTROW_MODULE=$2 KESTROW_BROWSER_OUT=$3 KESTROW_CRASHING_MODULE=$4
export KESTROW_CHROMIUM=${KESTROW_CHROMIUM:-/usr/bin/chromium}
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

missing=()
command -v node >/dev/null || missing+=("node")
[ -x "$KESTROW_CHROMIUM" ] || missing+=("$KESTROW_CHROMIUM")
command -v vips >/dev/null || missing+=("vips (libvips-tools)")
[ -f "$here/node_modules/@playwright/test/package.json" ] || missing+=("tests/browser/node_modules (npm ci)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "browser tests: missing ${missing[*]}; scripts/browser-setup.sh installs them" >&2
  if [ -n "${CI:-}" ] || [ -f "$here/node_modules/.package-lock.json" ]; then exit 1; fi
  exit 77
fi
# KESTROW_SCREENSHOTS names a folder for the pictures of the README, from the
# repository's root when relative.
if [ -n "${KESTROW_SCREENSHOTS:-}" ] && [ "${KESTROW_SCREENSHOTS#/}" = "$KESTROW_SCREENSHOTS" ]; then
  export KESTROW_SCREENSHOTS="$here/../../$KESTROW_SCREENSHOTS"
fi
cd "$here"
exec node node_modules/@playwright/test/cli.js test --config playwright.config.js
