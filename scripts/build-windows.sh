#!/usr/bin/env bash
# Cross-builds both Windows programs and the unit tests with mingw-w64 into build-windows/ (or
# $BUILD_DIR). wxWidgets for Windows is not packaged for mingw, so wxMSW is built from Debian's
# own source package as a static library; it and GoogleTest (from Debian's source copy) are kept
# in ~/.cache/drevanta/ (or $DREVANTA_CACHE) and built only when the cache lacks them.
# The packages come from scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${BUILD_DIR:-build-windows}
cache=${DREVANTA_CACHE:-$HOME/.cache/drevanta}
host=x86_64-w64-mingw32
# The posix flavour of the compiler: its libstdc++ has std::thread.
export CC=$host-gcc-posix CXX=$host-g++-posix
# The cached builds are long and the machine is shared: they run at a lower priority.
jobs=${JOBS:-2}
mkdir -p "$cache"

# wxMSW from the source package of the wxWidgets that the Linux build uses.
wx_version=$(apt-cache showsrc wxwidgets3.2 | sed -n 's/^Version: \([0-9.]*\).*/\1/p' | sort -V | tail -1)
wx_prefix=$cache/wxmsw-$wx_version
if [ ! -x "$wx_prefix/bin/wx-config" ]; then
  started=$SECONDS
  src=$cache/src
  mkdir -p "$src"
  if [ ! -x "$src/wxwidgets3.2-$wx_version+dfsg/configure" ]; then
    (cd "$src" && apt-get source -qq "wxwidgets3.2=$wx_version+dfsg-*" >/dev/null 2>&1 ||
      apt-get source -qq wxwidgets3.2 >/dev/null)
  fi
  wx_build=$cache/build-wxmsw-$wx_version
  rm -rf "$wx_build"
  mkdir -p "$wx_build"
  # Debian's copy leaves out the bundled image, XML and zlib libraries: zlib comes from
  # libz-mingw-w64-dev, the rest is not needed by the window.
  (cd "$wx_build" && "$src/wxwidgets3.2-$wx_version+dfsg/configure" --host=$host \
    --build="$(gcc -dumpmachine)" --prefix="$wx_prefix" --with-msw --disable-shared \
    --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff --without-expat \
    --without-liblzma --without-libcurl --without-opengl --disable-xrc \
    --disable-html --disable-webview --disable-mediactrl --disable-stc --disable-richtext \
    --disable-aui --disable-propgrid --disable-ribbon --disable-webrequest --disable-svg \
    --disable-sound --disable-help --disable-mshtmlhelp --disable-debugreport \
    >configure.log)
  (cd "$wx_build" && nice -n 10 make -j"$jobs" >make.log && make install >install.log)
  rm -rf "$wx_build"
  echo "wxMSW $wx_version built into $wx_prefix in $((SECONDS - started)) s"
fi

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

source scripts/ccache.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DDREVANTA_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_FIND_ROOT_PATH="$gtest_prefix;$wx_prefix" \
  -DDREVANTA_GUI=ON -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
  -DwxWidgets_USE_STATIC=ON "$@" >/dev/null
cmake --build "$dir" -j "$jobs" --target drevanta drevanta-cli lmlib_tests engine_tests
