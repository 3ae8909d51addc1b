#!/usr/bin/env bash
# Builds the Debian package in build/ (or $BUILD_DIR) and checks it: lintian finds no error and
# no warning, the desktop entry and the AppStream metainfo validate, the package holds every file
# the desktop and Debian expect, and both manual pages render. Then, on a clean machine (a
# minimal Debian chroot unpacked afresh from a cached tarball), `apt install ./drevanta_*.deb`
# installs every one of those files, drevanta-cli runs from the PATH, and the package purges
# without leftovers.
# The chroot needs root; without it that part is skipped. DREVANTA_MIRROR names the Debian mirror (default deb.debian.org).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
suite=bookworm
mirror=${DREVANTA_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/drevanta
base=$cache/chroot-$suite-minbase.tar.gz
id=io.github.drevanta.Drevanta

cmake --build "$dir" --target package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")
deb=$(realpath "$dir/drevanta_${version}_$(dpkg --print-architecture).deb")

work=$(mktemp -d)
root=$work/root
cleanup() {
  # The chroot's mounts go first; --one-file-system keeps rm off anything still mounted.
  for m in var/cache/apt/archives sys proc dev; do
    if mountpoint -q "$root/$m" 2>/dev/null; then umount -l "$root/$m"; fi
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

echo "lintian $(basename "$deb"):"
lintian --display-info --fail-on error,warning "$deb"

expected=(
  /usr/bin/drevanta
  /usr/bin/drevanta-cli
  /usr/share/applications/$id.desktop
  /usr/share/icons/hicolor/scalable/apps/$id.svg
  /usr/share/metainfo/$id.metainfo.xml
  /usr/share/man/man1/drevanta.1.gz
  /usr/share/man/man1/drevanta-cli.1.gz
  /usr/share/doc/drevanta/copyright
  /usr/share/doc/drevanta/changelog.gz
  /usr/share/doc/drevanta/README.md
)
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -q " \.$f\$" <<<"$listing" || { echo "missing from the package: $f" >&2; exit 1; }
done

# The checks below read the files as the package holds them.
files=$work/files
dpkg-deb -x "$deb" "$files"
desktop-file-validate "$files/usr/share/applications/$id.desktop"
# --no-net: the screenshot's address is not fetched (this machine may have no internet).
appstreamcli validate --no-net "$files/usr/share/metainfo/$id.metainfo.xml"
for page in drevanta drevanta-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$files/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man $page: $warnings" >&2; exit 1; }
done
echo "package contents, desktop entry, metainfo and manual pages: OK"

if [ "$(id -u)" != 0 ]; then
  echo "SKIP install on a clean machine: the chroot needs root"
  exit 0
fi
if [ ! -f "$base" ]; then
  echo "building the clean $suite chroot (once; cached as $base)"
  mkdir -p "$cache"
  debootstrap --variant=minbase "$suite" "$work/bootstrap" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; exit 1; }
  tar -C "$work/bootstrap" -czf "$base.tmp" . && mv "$base.tmp" "$base"
  rm -rf --one-file-system "$work/bootstrap"
fi
mkdir "$root"
tar -C "$root" -xzf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The chroot is thrown away: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# No service starts inside the chroot (udisks2 and polkit come with the recommendations).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount --bind /dev "$root/dev"
# Downloaded packages are kept between runs; the installed system is new every time.
mkdir -p "$cache/apt-archives/partial"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
echo "deb $mirror $suite main" >"$root/etc/apt/sources.list"
in_root apt-get update -qq
in_root apt -o APT::Keep-Downloaded-Packages=true -qq -y install "./tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log" >&2; exit 1; }
for f in "${expected[@]}"; do
  [ -f "$root$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# Every library the programs link is installed by the package's dependencies.
if in_root ldd /usr/bin/drevanta /usr/bin/drevanta-cli | grep 'not found'; then exit 1; fi
in_root drevanta-cli /Help
in_root drevanta-cli /List
in_root apt -qq -y purge drevanta >"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log" >&2; exit 1; }
if in_root dpkg -s drevanta >/dev/null 2>&1; then echo "drevanta is still installed" >&2; exit 1; fi
for f in "${expected[@]}" /usr/share/doc/drevanta; do
  [ ! -e "$root$f" ] || { echo "left after purge: $f" >&2; exit 1; }
done
echo "package install, run from the PATH and purge in a clean $suite: OK"
