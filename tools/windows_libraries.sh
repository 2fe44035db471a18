#!/usr/bin/env bash
# SDL2, FreeType and SDL2_ttf for 64-bit Windows, cross-built with MinGW-w64 from the running
# Debian's own source packages, into a prefix kept between runs. Prints the prefix.
# The machine's apt configuration is left alone: the sources are fetched through a sources list and
# a lists folder of their own, and apt checks them against the archive's signed indexes.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${ANIMACOES_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/animacoes/windows}
mirror=${ANIMACOES_DEBIAN_MIRROR:-http://deb.debian.org/debian}
. /etc/os-release
prefix=$cache/$VERSION_CODENAME
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc 2>/dev/null || echo 2)

mkdir -p "$cache"
# One build at a time: a second, from another checkout, would remove the first one's folders under it.
exec 9> "$cache/lock-$VERSION_CODENAME"
flock 9
if [ -e "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$VERSION_CODENAME
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$prefix"
log=$work/build.log
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $VERSION_CODENAME main" \
  > "$work/sources.list"
apt=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
# As root, apt's downloads would otherwise drop to _apt, who cannot write the cache's folder.
if [ "$(id -u)" = 0 ]; then
  apt+=(-o APT::Sandbox::User=root)
fi

# Runs a step with its output in the log, shown only when it fails.
step() {
  if ! "$@" >> "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "windows_libraries.sh: failed: $*" >&2
    exit 1
  fi
}

# Configures, builds and installs one CMake project into the prefix.
build() {
  local source=$1
  shift
  step cmake -S "$source" -B "$work/build-$(basename "$source")" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  step cmake --build "$work/build-$(basename "$source")" -j "$jobs"
  step cmake --install "$work/build-$(basename "$source")"
}

echo "Building SDL2, FreeType and SDL2_ttf for Windows from Debian $VERSION_CODENAME's sources into $prefix" \
  "(log: $log)" >&2
step apt-get "${apt[@]}" update
(cd "$work" && step apt-get "${apt[@]}" source --only-source libsdl2 freetype libsdl2-ttf)

build "$work"/libsdl2-[0-9]*/ -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# FreeType inside SDL2_ttf's DLL, with none of its optional libraries: the font is a plain TrueType.
build "$work"/freetype-[0-9]*/ -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build "$work"/libsdl2-ttf-[0-9]*/ -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF

# Each library's licence, for the packages to carry.
mkdir -p "$prefix/licences"
cp "$work"/libsdl2-[0-9]*/LICENSE.txt "$prefix/licences/SDL2.txt"
cp "$work"/libsdl2-ttf-[0-9]*/LICENSE.txt "$prefix/licences/SDL2_ttf.txt"
cp "$work"/freetype-[0-9]*/docs/FTL.TXT "$prefix/licences/FreeType.txt"
rm -rf "$work"
touch "$prefix/complete"
echo "$prefix"
