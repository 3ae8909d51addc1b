#!/usr/bin/env bash
# Installs everything Drevanta needs to build, test and run on Debian (run as root or with sudo).
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ clang clang-format clang-tidy cmake ninja-build pkg-config \
  libwxgtk3.2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
  bsdutils xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core e2fsprogs openbox \
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 >/dev/null
