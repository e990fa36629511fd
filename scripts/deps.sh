#!/usr/bin/env bash
# Installs Debian packages when they are missing: the ones named, or without arguments the ones
# Shelf Crew needs to build, test, fuzz and run on the desktop (clang-14 with libclang-rt-14-dev
# gives libFuzzer and its sanitizers; llvm-14 symbolises their reports; SDL's X11 message box
# needs the core X fonts of xfonts-base; the window tests find it with x11-utils' xwininfo;
# python3-fonttools checks the browser build's cut font).
set -euo pipefail

packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
  packages=(
    cmake ninja-build g++ pkg-config python3
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    libsdl2-dev libfreetype-dev libstb-dev libepoxy-dev python3-fonttools
    libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri mesa-utils fonts-dejavu-core
    xvfb xauth xdotool x11-utils xfonts-base
    clang-14 libclang-rt-14-dev llvm-14
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
