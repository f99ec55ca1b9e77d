#!/usr/bin/env bash
# Builds everything and runs the plug-in in the simulated editor on a photo:
# a sample picture of 1800 x 1200 pixels at 300 ppi, made from a seed by
# build/samples/kestrow_photo, framed with margins of 20 mm at the top and
# bottom and 10 mm at the left and right on white, saved as
# build/demo/framed.jpg. Arguments go to `kestrow play` (--json, --fill ...).
# A build without image support says so and runs on a blank 1000 x 500
# document instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTROW_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
kestrow=$build/cli/kestrow
photo_maker=$build/samples/kestrow_photo

images_built() {
    [ -x "$photo_maker" ] &&
        grep -q '^KESTROW_IMAGES:BOOL=ON' "$build/CMakeCache.txt" &&
        grep -q '^VIPS_FOUND:INTERNAL=1' "$build/CMakeCache.txt"
}

if ! images_built; then
    echo "demo: this build has no image support (libvips); running on a blank 1000 x 500 document instead"
    exec "$kestrow" play --doc 1000x500@72 Top=20 Left=int:10 RlrU=RlrU:RrPx "$@"
fi

demo=$build/demo
mkdir -p "$demo"
"$photo_maker" --size 1800x1200 --ppi 300 --seed 7 "$demo/photo.jpg"
"$kestrow" play --open "$demo/photo.jpg" --save "$demo/framed.jpg" --overwrite \
    top=20 left=10 bottom=20 right=10 units=mm "$@"
echo "demo: the photo is $demo/photo.jpg; framed, it is $demo/framed.jpg"
