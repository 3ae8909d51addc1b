#!/usr/bin/env bash
# Installs everything Drevanta needs to build, test and run on Debian (run as root or with sudo).
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# wxMSW is built from Debian's source package (scripts/build-windows.sh): apt needs the source
# lists too.
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/drevanta-src.list >/dev/null
  fi
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ clang clang-format clang-tidy cmake ninja-build pkg-config ccache \
  libwxgtk3.2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
  bsdutils xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core e2fsprogs openbox \
  dpkg-dev file lintian desktop-file-utils appstream man-db debootstrap \
  libglib2.0-dev dbus udev polkitd udisks2 \
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 >/dev/null
