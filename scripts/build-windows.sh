#!/usr/bin/env bash
# Cross-builds the console program and the unit tests with mingw-w64 into build-windows/ (or
# $BUILD_DIR). GoogleTest is built from Debian's source copy with the same compiler, kept in
# ~/.cache/drevanta/ (or $DREVANTA_CACHE) and built only when the cache lacks it.
# The packages come from scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${BUILD_DIR:-build-windows}
cache=${DREVANTA_CACHE:-$HOME/.cache/drevanta}
host=x86_64-w64-mingw32
# The posix flavour of the compiler: its libstdc++ has std::thread.
export CC=$host-gcc-posix CXX=$host-g++-posix
jobs=${JOBS:-2}
mkdir -p "$cache"

# GoogleTest from Debian's source copy, built with the same compiler.
gtest_version=$(dpkg-query -W -f '${Version}' googletest | sed 's/-[^-]*$//')
gtest_prefix=$cache/googletest-mingw-$gtest_version
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  gtest_build=$cache/build-googletest-$gtest_version
  rm -rf "$gtest_build"
  cmake -S /usr/src/googletest -B "$gtest_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  nice -n 10 cmake --build "$gtest_build" -j "$jobs" >/dev/null
  cmake --install "$gtest_build" >/dev/null
  rm -rf "$gtest_build"
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DDREVANTA_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" -DDREVANTA_GUI=OFF "$@" >/dev/null
cmake --build "$dir" -j "$jobs" --target drevanta-cli lmlib_tests engine_tests
