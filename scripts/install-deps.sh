#!/usr/bin/env bash
# Installs every Debian package Kestrane needs to build, test and run.
# Idempotent: packages already present are left alone and apt is only
# consulted when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build clang libclang-rt-14-dev lld pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # save data
  protobuf-compiler libprotobuf-dev
  # compression, images, sound
  zlib1g-dev libpng-dev libjpeg-dev libopenjp2-7-dev libogg-dev libvorbis-dev
  # window, display, audio
  libsdl2-dev libgl-dev libopengl-dev libglx-dev libgl1-mesa-dri mesa-common-dev libxtst-dev xvfb xauth
  # network (the HTTP tests' TLS server uses OpenSSL), preference store, XML benchmark
  libcurl4-openssl-dev libssl-dev libsqlite3-dev libexpat1-dev
  # asset tools: fonts and drawn images
  libfreetype-dev libcairo2-dev fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
