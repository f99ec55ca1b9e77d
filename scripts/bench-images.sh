#!/usr/bin/env bash
# The image benchmark. On the same photo-like JPEGs, side by side in one run,
# each round taking its turn:
#   - the floor: libvips alone, open, embed and save in one process
#     (build/bench/kestrow_embed_floor), one file per job;
#   - kestrow batch with a recorded action (where the build has no batch
#     command: kestrow play --action on each file, JOBS at a time);
#   - `vips embed`, one process per file, JOBS at a time;
#   - ImageMagick's convert with -splice, the same way;
# margins top 20, left 10, bottom 20 and right 20 pixels on white, saved as
# JPEG quality 90. It prints each one's images per second (the best of the
# rounds) and kestrow's ratios to the others, after checking that every
# output has the grown size and that the pixels agree with the floor's
# (and, exactly, with vips embed's in a PNG side check). Then, through
# kestrow: four margins against one on a 10000 x 10000 photo, the peak
# resident memory of four margins on a 20000 x 20000 PNG and JPEG, and the
# editor's and the plug-in's own time per photo (all but decoding and
# encoding, from build/bench/kestrow_bench) as a share of the batch's.
#
#   scripts/bench-images.sh [--count N] [--rounds N] [--jobs N] [--no-big]
#
#   --count N   photos of 2400 x 1600 (default 40)
#   --rounds N  timed rounds of each tool (default 3)
#   --jobs N    files processed side by side (default: the cores, nproc)
#   --no-big    only the throughputs and the editor's share
#
# Work files are in build/bench-images/ ($KESTROW_BUILD_DIR/bench-images/):
# the photos are kept for the next run, the big pictures deleted as soon as
# they are measured. Exit status: 0 when everything ran and every check of
# the outputs held (goals missed are said, not failed), 1 otherwise, 2 for
# a bad command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROW_BUILD_DIR:-$root/build}

count=40 rounds=3 jobs=$(nproc) big=1
usage() { echo "usage: scripts/bench-images.sh [--count N] [--rounds N] [--jobs N] [--no-big]" >&2; exit 2; }
number() { [[ $2 =~ ^[1-9][0-9]{0,3}$ ]] || { echo "bench-images: $1 takes a whole number from 1 to 9999, not '$2'" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
    case $1 in
    --count | --rounds | --jobs)
        [ $# -ge 2 ] || usage
        number "$1" "$2"
        case $1 in --count) count=$2 ;; --rounds) rounds=$2 ;; --jobs) jobs=$2 ;; esac
        shift 2
        ;;
    --no-big) big=0; shift ;;
    *) usage ;;
    esac
done

"$root/scripts/build.sh"
kestrow=$build/cli/kestrow
photo_maker=$build/samples/kestrow_photo
floor=$build/bench/kestrow_embed_floor
run_bench=$build/bench/kestrow_bench
for tool in "$kestrow" "$photo_maker" "$floor" "$run_bench"; do
    [ -x "$tool" ] || { echo "bench-images: $tool was not built (the benchmark needs libvips and Google Benchmark)" >&2; exit 1; }
done
# ImageMagick 7 is `magick`, 6 `convert`; the versioned name first, since
# `convert` on the PATH may be something else.
magick=$(command -v magick || command -v convert-im6.q16 || command -v convert || true)
[ -n "$magick" ] || { echo "bench-images: ImageMagick is not installed (scripts/setup.sh installs it)" >&2; exit 1; }

work=$build/bench-images
photos=$work/photos
out=$work/out
mkdir -p "$photos" "$out"
failed=0
problem() { echo "bench-images: $*" >&2; failed=1; }
# awk does the arithmetic: calc 'EXPRESSION' [NAME=VALUE ...]
calc() { local expression=$1; shift; awk "$@" "BEGIN { printf \"%s\", ($expression) }"; }

# --- the photos and the action -------------------------------------------
width=2400 height=1600 top=20 left=10 bottom=20 right=20
framed_width=$((width + left + right)) framed_height=$((height + top + bottom))
names=()
for ((i = 0; i < count; ++i)); do names+=("$(printf 'photo-%03d.jpg' "$i")"); done
missing=()
for name in "${names[@]}"; do [ -f "$photos/$name" ] || missing+=("$photos/$name"); done
if [ ${#missing[@]} -gt 0 ]; then
    echo "bench-images: making ${#missing[@]} photos of ${width} x ${height} in $photos"
    # The seed comes from the name, so a photo is the same whichever run made it.
    for path in "${missing[@]}"; do
        seed=$((10#$(basename "$path" .jpg | tr -dc 0-9) + 1))
        "$photo_maker" --size "${width}x${height}" --quality 90 --seed "$seed" "$path"
    done
fi
inputs=()
for name in "${names[@]}"; do inputs+=("$photos/$name"); done

action=$work/frame.json
"$kestrow" play --doc "${width}x${height}" --record "$action" \
    top=$top left=$left bottom=$bottom right=$right units=pixels >/dev/null

if "$kestrow" batch --help >/dev/null 2>&1; then
    kestrow_name="kestrow batch"
    run_kestrow() { "$kestrow" batch --action "$action" --out "$1" --jobs "$jobs" --quality 90 "${inputs[@]}" >/dev/null 2>"$work/batch.log"; }
else
    kestrow_name="kestrow play, $jobs at a time (no batch in this build)"
    run_kestrow() {
        (cd "$photos" && printf '%s\n' "${names[@]}" |
            xargs -P"$jobs" -I{} "$kestrow" play --open {} --save "$1/{}" --quality 90 --action "$action" >/dev/null)
    }
fi
run_floor() {
    "$floor" --threads "$jobs" --out "$1" --top $top --left $left --bottom $bottom --right $right --quality 90 \
        "${inputs[@]}" >/dev/null
}
run_vips() {
    (cd "$photos" && printf '%s\n' "${names[@]}" |
        xargs -P"$jobs" -I{} vips embed {} "$1/{}[Q=90]" $left $top $framed_width $framed_height \
            --extend background --background 255)
}
run_magick() {
    (cd "$photos" && printf '%s\n' "${names[@]}" |
        xargs -P"$jobs" -I{} "$magick" {} -background white -splice ${left}x${top} \
            -gravity southeast -splice ${right}x${bottom} -quality 90 "$1/{}")
}

# --- throughput, side by side ---------------------------------------------
tools=(floor kestrow vips magick)
declare -A label=([floor]="floor: libvips alone (kestrow_embed_floor)" [kestrow]="$kestrow_name"
    [vips]="vips embed, $jobs at a time" [magick]="ImageMagick convert -splice, $jobs at a time")
declare -A rates=() best=()
cat "${inputs[@]}" >/dev/null  # every tool starts with the photos in the page cache
echo "bench-images: $count photos, $rounds rounds, $jobs jobs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; ++round)); do
    for tool in "${tools[@]}"; do
        rm -rf "${out:?}/$tool"
        mkdir -p "$out/$tool"
        start=$EPOCHREALTIME
        if ! "run_$tool" "$out/$tool"; then
            problem "${label[$tool]} failed in round $round"
            continue
        fi
        rate=$(calc 'n / (b - a)' -v n="$count" -v a="$start" -v b="$EPOCHREALTIME")
        rates[$tool]+=" $(printf '%.1f' "$rate")"
        if [ -z "${best[$tool]:-}" ] || [ "$(calc 'r > b' -v r="$rate" -v b="${best[$tool]}")" = 1 ]; then
            best[$tool]=$rate
        fi
    done
done

# --- the same results -----------------------------------------------------
# Every output has the framed size...
for tool in "${tools[@]}"; do
    right_size=0
    for name in "${names[@]}"; do
        [ -f "$out/$tool/$name" ] &&
            [ "$(vipsheader -f width "$out/$tool/$name")x$(vipsheader -f height "$out/$tool/$name")" = \
                "${framed_width}x${framed_height}" ] && right_size=$((right_size + 1))
    done
    [ "$right_size" -eq "$count" ] ||
        problem "${label[$tool]}: $right_size of $count outputs are ${framed_width} x ${framed_height}"
done
# ...and decodes to the floor's pixels within what JPEG's rounding allows:
# "max mean" of the absolute differences of two images.
difference() {
    vips subtract "$1" "$2" "$work/difference.v" && vips abs "$work/difference.v" "$work/absolute.v" &&
        echo "$(vips max "$work/absolute.v") $(vips avg "$work/absolute.v")"
    rm -f "$work/difference.v" "$work/absolute.v"
}
declare -A agreement=()
sample=("${names[@]:0:3}")
for tool in kestrow vips magick; do
    worst_max=0 worst_mean=0
    for name in "${sample[@]}"; do
        [ -f "$out/$tool/$name" ] && [ -f "$out/floor/$name" ] || continue
        read -r max mean < <(difference "$out/$tool/$name" "$out/floor/$name")
        worst_max=$(calc 'm > w ? m : w' -v m="$max" -v w="$worst_max")
        worst_mean=$(calc 'm > w ? m : w' -v m="$mean" -v w="$worst_mean")
    done
    agreement[$tool]="largest difference $(printf '%.0f' "$worst_max"), mean $(printf '%.3f' "$worst_mean")"
    # Different encoders round differently; a wrong offset or fill differs by far more.
    [ "$(calc 'm <= 1.0' -v m="$worst_mean")" = 1 ] ||
        problem "${label[$tool]}: the pixels differ from the floor's by $worst_mean on average"
done
# Exactly, without JPEG in between: kestrow's PNG against vips embed's.
side=$work/side-check
rm -rf "$side" && mkdir -p "$side"
exact="no"
if "$kestrow" play --open "${inputs[0]}" --save "$side/kestrow.png" --action "$action" >/dev/null &&
    vips embed "${inputs[0]}" "$side/vips.png" $left $top $framed_width $framed_height --extend background --background 255; then
    read -r max mean < <(difference "$side/kestrow.png" "$side/vips.png")
    [ "$(calc 'm == 0' -v m="$max")" = 1 ] && exact="yes"
fi
[ "$exact" = yes ] || problem "kestrow's PNG does not decode to the pixels of vips embed's"

# --- the editor's own time per photo ---------------------------------------
share_csv=$("$run_bench" --benchmark_filter='^Photo' --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null)
cpu_microseconds() { echo "$share_csv" | awk -F, -v name="\"$1\"" '$1 == name { print $4 }'; }
editor_us=$(cpu_microseconds PhotoRun)
open_us=$(cpu_microseconds PhotoOpenAndRun)

# --- big pictures ----------------------------------------------------------
# A photo tiled to WxH (deleted afterwards by the caller).
make_big() {
    local w=$1 h=$2 target=$3 tiles=$work/tiles.v
    vips replicate "${inputs[0]}" "$tiles" $(((w + width - 1) / width)) $(((h + height - 1) / height)) &&
        vips crop "$tiles" "$target" 0 0 "$w" "$h"
    local status=$?
    rm -f "$tiles"
    return $status
}
# Seconds of the best of `rounds` kestrow runs with the action file $1 on $2.
best_seconds() {
    local action_file=$1 input=$2 output=$3 best_time="" start took
    for ((round = 1; round <= rounds; ++round)); do
        start=$EPOCHREALTIME
        "$kestrow" play --open "$input" --save "$output" --overwrite --quality 90 --action "$action_file" >/dev/null || return 1
        took=$(calc 'b - a' -v a="$start" -v b="$EPOCHREALTIME")
        if [ -z "$best_time" ] || [ "$(calc 't < b' -v t="$took" -v b="$best_time")" = 1 ]; then best_time=$took; fi
    done
    echo "$best_time"
}
four_vs_one="" peak_png="" peak_jpeg=""
if [ "$big" = 1 ]; then
    free_gib=$(df -B1G --output=avail "$work" | tail -1 | tr -d ' ')
    if [ "$free_gib" -lt 8 ]; then
        problem "only $free_gib GiB free on $work; the big pictures need 8"
    else
        big_dir=$work/big
        rm -rf "$big_dir" && mkdir -p "$big_dir"
        one=$big_dir/one.json
        "$kestrow" play --doc 100x100 --record "$one" top=$top units=pixels >/dev/null
        if make_big 10000 10000 "$big_dir/10000.jpg[Q=90]" &&
            one_s=$(best_seconds "$one" "$big_dir/10000.jpg" "$big_dir/out.jpg") &&
            four_s=$(best_seconds "$action" "$big_dir/10000.jpg" "$big_dir/out.jpg"); then
            four_vs_one="one margin $(printf '%.2f' "$one_s") s, four $(printf '%.2f' "$four_s") s"
            four_ratio=$(calc 'f / o' -v f="$four_s" -v o="$one_s")
        else
            problem "four margins against one on 10000 x 10000 did not run"
        fi
        rm -f "$big_dir"/10000.jpg "$big_dir"/out.jpg
        # Peak resident memory in MiB of four margins on $1, saved as $2.
        peak() {
            /usr/bin/time -f '%M' -o "$big_dir/rss" \
                "$kestrow" play --open "$1" --save "$2" --overwrite --quality 90 --action "$action" >/dev/null &&
                calc 'k / 1024' -v k="$(tail -1 "$big_dir/rss")"
        }
        if make_big 20000 20000 "$big_dir/20000.png[compression=1]"; then
            peak_png=$(peak "$big_dir/20000.png" "$big_dir/out.png") || problem "four margins on a 20000 x 20000 PNG failed"
        else
            problem "the 20000 x 20000 PNG could not be made"
        fi
        rm -f "$big_dir"/20000.png "$big_dir"/out.png
        if make_big 20000 20000 "$big_dir/20000.jpg[Q=90]"; then
            peak_jpeg=$(peak "$big_dir/20000.jpg" "$big_dir/out.jpg") || problem "four margins on a 20000 x 20000 JPEG failed"
        else
            problem "the 20000 x 20000 JPEG could not be made"
        fi
        rm -rf "$big_dir"
    fi
fi

# --- the figures -----------------------------------------------------------
goal() { [ "$(calc "$1" -v x="$2")" = 1 ] && echo "met" || echo "NOT met"; }
echo
echo "Adding margins (top $top, left $left, bottom $bottom, right $right px) to $count JPEGs of ${width} x ${height}, saved at quality 90"
echo "images per second, best of $rounds rounds (each round's figure in brackets):"
for tool in "${tools[@]}"; do
    printf '  %-52s %6s   [%s ]\n' "${label[$tool]}" "$(printf '%.1f' "${best[$tool]:-0}")" "${rates[$tool]:-}"
done
if [ -n "${best[kestrow]:-}" ]; then
    for peer in floor vips magick; do
        [ -n "${best[$peer]:-}" ] || continue
        ratio=$(calc 'k / p' -v k="${best[kestrow]}" -v p="${best[$peer]}")
        case $peer in
        floor) note="  (goal >= 0.85: $(goal 'x >= 0.85' "$ratio"))" ;;
        *) note="" ;;
        esac
        printf '  kestrow / %-7s %.2f%s\n' "$peer" "$ratio" "$note"
    done
fi
echo "outputs: every one ${framed_width} x ${framed_height}$( [ "$failed" = 0 ] && echo "" || echo " (see the problems above)")"
for tool in kestrow vips magick; do
    printf '  %-52s against the floor (%d files): %s\n' "${label[$tool]}" "${#sample[@]}" "${agreement[$tool]}"
done
echo "  kestrow's PNG and vips embed's decode to the same pixels: $exact"
if [ -n "$editor_us" ] && [ -n "${best[kestrow]:-}" ]; then
    per_photo_ms=$(calc '1000 / r' -v r="${best[kestrow]}")
    share=$(calc '100 * u / 1000 / m' -v u="$editor_us" -v m="$per_photo_ms")
    open_share=$(calc '100 * u / 1000 / m' -v u="$open_us" -v m="$per_photo_ms")
    printf "editor's and plug-in's own time per photo: %.3f ms, %.2f %% of kestrow's %.1f ms a photo (goal < 1 %%: %s);\n" \
        "$(calc 'u / 1000' -v u="$editor_us")" "$share" "$per_photo_ms" "$(goal 'x < 1' "$share")"
    printf "  with reading the file's header: %.3f ms, %.2f %%\n" "$(calc 'u / 1000' -v u="$open_us")" "$open_share"
fi
if [ "$big" = 1 ]; then
    [ -n "$four_vs_one" ] &&
        printf 'four margins against one on 10000 x 10000 (best of %d): %s, ratio %.2f (goal <= 1.15: %s)\n' \
            "$rounds" "$four_vs_one" "$four_ratio" "$(goal 'x <= 1.15' "$four_ratio")"
    [ -n "$peak_png" ] &&
        printf 'peak resident memory, four margins on a 20000 x 20000 PNG: %.0f MiB (goal < 300 MiB: %s)\n' \
            "$peak_png" "$(goal 'x < 300' "$peak_png")"
    [ -n "$peak_jpeg" ] &&
        printf 'peak resident memory, four margins on a 20000 x 20000 JPEG: %.0f MiB (goal < 300 MiB: %s)\n' \
            "$peak_jpeg" "$(goal 'x < 300' "$peak_jpeg")"
fi
exit "$failed"
