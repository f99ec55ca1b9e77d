#!/usr/bin/env bash
# Smoke pass of the serve benchmark: a few dialog steps, over a kept and over
# new connections, and two opens of a small photo with a small preview box.
# The benchmark's own checks (each step's typed text and changed new-height
# label, the preview fitted to the box) must hold; its times are printed,
# never judged here.
#   serve-smoke.sh SERVE_BENCH WORK_DIR
set -euo pipefail
bench=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "serve-smoke: $*" >&2; exit 1; }
status=0
"$bench" --work "$work" --steps 20 --size 600x400 --box 200 --runs 2 >"$work/stdout" 2>"$work/stderr" || status=$?
cat "$work/stdout"
[ "$status" -eq 0 ] || fail "the benchmark ended with status $status: $(cat "$work/stderr")"
grep -q "^Dialog steps: 20 characters typed" "$work/stdout" || fail "no dialog steps reported"
grep -q "^  keep-alive connection (as a browser): min .* p95 .* max .* ms" "$work/stdout" || fail "no keep-alive figures"
grep -q "^  a new connection a step: min .* max .* ms" "$work/stdout" || fail "no new-connection figures"
# 600 x 400 fitted into 200 x 200; a photo's preview as the page asks is a JPEG.
grep -Eq "^  preview: 200 x 13[34] image/jpeg \(the photo is 600 x 400\)" "$work/stdout" ||
    fail "no JPEG preview of 200 pixels reported"
grep -q "^  open + preview: median .* worst .* ms" "$work/stdout" || fail "no open figures"
grep -Eq "^  the same preview as PNG .*; 200 x 13[34], [0-9]+ bytes" "$work/stdout" || fail "no PNG preview of 200 pixels reported"
# A bad command line is said, with status 2.
status=0
"$bench" --work "$work" --size 600by400 >/dev/null 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] || fail "--size 600by400 ended with status $status, not 2"
echo "serve-smoke: the benchmark ran and its checks held"
