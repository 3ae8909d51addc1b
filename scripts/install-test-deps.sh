#!/usr/bin/env bash
# Installs everything the test command needs on Debian (run as root or with sudo): what the
# build needs (scripts/install-deps.sh) and the test tools: GoogleTest and Google Benchmark,
# clang and its tools, Xvfb and a window manager, the package tools and a chroot for the
# package check, the system daemons of the desktop-access tests, mingw-w64 and Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends \
  clang clang-format clang-tidy libgtest-dev libgmock-dev googletest libbenchmark-dev \
  bsdutils xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core e2fsprogs openbox \
  dpkg-dev file lintian desktop-file-utils appstream man-db debootstrap \
  dbus udev polkitd udisks2 \
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 python3-jsonschema >/dev/null
