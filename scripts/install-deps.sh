#!/usr/bin/env bash
# Installs what building and running both programs needs on Debian (run as root or with sudo):
# the compiler, CMake, wxWidgets, GLib and the JSON library. scripts/install-test-deps.sh adds the test tools.
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ cmake ninja-build pkg-config ccache libwxgtk3.2-dev libglib2.0-dev nlohmann-json3-dev >/dev/null
