#!/usr/bin/env bash
# The serve benchmark: how quickly `kestrow serve` answers its page, through
# its HTTP API on loopback (build/bench/kestrow_serve_bench starts the server
# on a free port itself and stops it):
#   - 1000 dialog steps, one character typed into a margin each, over a
#     kept connection as a browser does (and over a new connection a step):
#     min, median, p95, p99 and max, the goal p95 <= 20 ms;
#   - opening a 6000 x 4000 JPEG and getting the preview the page shows,
#     5 runs: median and worst, the goal under a second, with the preview's
#     pixel size and the bytes sent; beside it vipsthumbnail making the same
#     preview from the same file.
#
#   scripts/bench-serve.sh [--steps N] [--runs N] [--size WxH] [--box N]
#
#   --box N   the preview box the page asks for: the longer side of its view
#             in device pixels (default 1600, a full-HD window's view)
#
# The photos are made with kestrow_photo into build/bench-serve/
# ($KESTROW_BUILD_DIR/bench-serve/) and kept for the next run. Exit status:
# 0 when everything ran and every check held (goals missed are said, not
# failed), 1 otherwise, 2 for a bad command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROW_BUILD_DIR:-$root/build}

usage() { echo "usage: scripts/bench-serve.sh [--steps N] [--runs N] [--size WxH] [--box N]" >&2; exit 2; }
arguments=()
while [ $# -gt 0 ]; do
    case $1 in
    --steps | --runs | --size | --box)
        [ $# -ge 2 ] || usage
        arguments+=("$1" "$2")
        shift 2
        ;;
    *) usage ;;
    esac
done

"$root/scripts/build.sh"
bench=$build/bench/kestrow_serve_bench
[ -x "$bench" ] || { echo "bench-serve: $bench was not built (it needs kestrow serve: libvips and cpp-httplib)" >&2; exit 1; }
peer=()
if command -v vipsthumbnail >/dev/null; then
    peer=(--peer "$(command -v vipsthumbnail)")
else
    echo "bench-serve: vipsthumbnail is not installed: no peer figure" >&2
fi
echo "bench-serve: $(uptime)"
"$bench" --work "$build/bench-serve" "${peer[@]}" "${arguments[@]}"
