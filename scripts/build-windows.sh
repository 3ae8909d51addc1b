#!/usr/bin/env bash
# Cross-builds both Windows programs and the unit tests with mingw-w64 into build-windows/ (or
# $BUILD_DIR). wxWidgets for Windows is not packaged for mingw, so wxMSW is built from Debian's
# own source package as a static library; it and GoogleTest (from Debian's source copy) are kept
# in ~/.cache/drevanta/ (or $DREVANTA_CACHE) and built only when the cache lacks them.
# The packages come from scripts/install-test-deps.sh.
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
wx_source_version=$(dpkg-query -W -f '${source:Version}' libwxgtk3.2-dev)
wx_version=${wx_source_version%%+*}
wx_prefix=$cache/wxmsw-$wx_version
if [ ! -x "$wx_prefix/bin/wx-config" ]; then
  started=$SECONDS
  src=$cache/src
  mkdir -p "$src"
  if [ ! -x "$src/wxwidgets3.2-$wx_version+dfsg/configure" ]; then
    # The source lists live in the cache, made from the machine's Debian lists, so the machine's
    # APT set-up stays as it was.
    apt_dir=$cache/apt-source
    apt_src=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
      -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
      -o APT::Sandbox::User=root) # the download user could not write into root's cache
    echo "Fetching wxWidgets $wx_source_version's source through source lists in $apt_dir"
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache"
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list 2>/dev/null >"$apt_dir/sources.list" || true
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: .*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >"$apt_dir/parts/debian.sources"
    fi
    apt-get "${apt_src[@]}" update -qq
    (cd "$src" && apt-get "${apt_src[@]}" source -qq "wxwidgets3.2=$wx_source_version" >/dev/null)
  fi
  wx_build=$cache/build-wxmsw-$wx_version
  rm -rf "$wx_build"
  mkdir -p "$wx_build"
  # Debian's copy leaves out the bundled image, XML and zlib libraries: zlib comes from
  # libz-mingw-w64-dev, the rest is not needed by the window. So are the network classes and the
  # larger controls (grid, data view, printing, documents, date pickers, books): leaving them
  # out shortens the build, which a fresh machine pays for once; precompiled headers make each
  # of the rest compile in a third of the time.
  (cd "$wx_build" && "$src/wxwidgets3.2-$wx_version+dfsg/configure" --host=$host --enable-pch \
    --build="$(gcc -dumpmachine)" --prefix="$wx_prefix" --with-msw --disable-shared \
    --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff --without-expat \
    --without-liblzma --without-libcurl --without-opengl --disable-xrc \
    --disable-html --disable-webview --disable-mediactrl --disable-stc --disable-richtext \
    --disable-aui --disable-propgrid --disable-ribbon --disable-webrequest --disable-svg \
    --disable-sound --disable-help --disable-mshtmlhelp --disable-debugreport \
    --disable-sockets --disable-protocols --disable-url --disable-fs_inet --disable-ipc \
    --disable-dialupman --disable-fswatcher --disable-joystick \
    --disable-grid --disable-dataviewctrl --disable-treelist --disable-printarch \
    --disable-postscript --disable-docview --disable-mdi --disable-mdidoc --disable-calendar \
    --disable-datepick --disable-timepick --disable-animatectrl --disable-wizarddlg \
    --disable-splash --disable-tipdlg --disable-treebook --disable-toolbook --disable-listbook \
    --disable-choicebook --disable-rearrangectrl --disable-addremovectrl \
    --disable-bannerwindow --disable-commandlinkbutton --disable-richtooltip \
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

# nlohmann-json is header only, but the cross build searches only its own prefixes, never /usr
# (whose system headers must not reach the Windows compiler): the Linux package's headers and
# CMake files get a prefix of their own.
json_version=$(dpkg-query -W -f '${Version}' nlohmann-json3-dev | sed 's/-[^-]*$//')
json_prefix=$cache/nlohmann-json-$json_version
if [ ! -f "$json_prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$json_prefix/include" "$json_prefix/share/cmake"
  cp -r /usr/include/nlohmann "$json_prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$json_prefix/share/cmake/"
fi

source scripts/ccache.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DDREVANTA_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_FIND_ROOT_PATH="$gtest_prefix;$wx_prefix;$json_prefix" \
  -DDREVANTA_GUI=ON -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
  -DwxWidgets_USE_STATIC=ON "$@" >/dev/null
cmake --build "$dir" -j "$jobs" --target drevanta drevanta-cli lmlib_tests engine_tests
