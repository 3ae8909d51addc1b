# Sourced by the build scripts: compiles through ccache when it is installed, with paths taken
# relative to the checkout, so a fresh clone elsewhere (as CI makes) reuses the cached objects.
# Sets `launcher` to the CMake arguments that name it.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
