#!/usr/bin/env bash
# Smoke pass of the image benchmark's floor: two small photos of different
# sizes (PNG, so pixels compare exactly) and one missing file, lopsided
# margins. Each output must have the grown size, white corners, and the
# photo's own corner pixels at the margins' offsets; the missing file must
# fail the run without stopping the others.
#   floor-smoke.sh PHOTO_MAKER FLOOR WORK_DIR
set -euo pipefail
photo=$1 floor=$2 work=$3
rm -rf "$work"
mkdir -p "$work/in" "$work/out"
"$photo" --size 37x23 --seed 5 "$work/in/a.png"
"$photo" --size 20x41 --seed 9 "$work/in/b.png"

top=3 left=5 bottom=7 right=2
status=0
"$floor" --threads 2 --out "$work/out" --top $top --left $left --bottom $bottom --right $right \
    "$work/in/a.png" "$work/in/missing.png" "$work/in/b.png" >"$work/stdout" 2>"$work/stderr" || status=$?
fail() { echo "floor-smoke: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "a missing input should end the run with status 1, not $status"
grep -q "missing.png" "$work/stderr" || fail "the missing input is not named: $(cat "$work/stderr")"

point() { vips getpoint "$1" "$2" "$3" | tr -s ' ' | sed 's/ $//'; }
for name in a b; do
    in="$work/in/$name.png" out="$work/out/$name.png"
    [ -f "$out" ] || fail "$out was not written"
    w=$(vipsheader -f width "$in") h=$(vipsheader -f height "$in")
    W=$(vipsheader -f width "$out") H=$(vipsheader -f height "$out")
    [ "$W" -eq $((w + left + right)) ] && [ "$H" -eq $((h + top + bottom)) ] ||
        fail "$out is ${W}x${H}, expected $((w + left + right))x$((h + top + bottom))"
    for corner in "0 0" "$((W - 1)) 0" "0 $((H - 1))" "$((W - 1)) $((H - 1))"; do
        # shellcheck disable=SC2086
        [ "$(point "$out" $corner)" = "255 255 255" ] || fail "$out at ($corner) is $(point "$out" $corner), not white"
    done
    [ "$(point "$out" $left $top)" = "$(point "$in" 0 0)" ] || fail "$out: the photo's top left is not at ($left, $top)"
    [ "$(point "$out" $((left + w - 1)) $((top + h - 1)))" = "$(point "$in" $((w - 1)) $((h - 1)))" ] ||
        fail "$out: the photo's bottom right is not at ($((left + w - 1)), $((top + h - 1)))"
    [ "$(point "$out" $((left - 1)) $top)" = "255 255 255" ] || fail "$out: the left margin is not $left pixels"
done
echo "floor-smoke: both photos framed as expected, the missing one reported"
