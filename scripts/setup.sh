#!/usr/bin/env bash
# Installs what the Linux build and tests need, with apt, and the packages
# named as arguments too. Idempotent: prints nothing and changes nothing when
# every package is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libcairo2-dev libpng-dev
  libvips-dev libvips-tools            # documents with pixels (KESTROW_IMAGES)
  libcpp-httplib-dev                   # kestrow serve (KESTROW_SERVE)
  imagemagick time                     # the image benchmark's peer and its memory figures
  fonts-dejavu-core fonts-dejavu-extra  # the dialog font of rendered pictures
  binutils-mingw-w64-i686
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
