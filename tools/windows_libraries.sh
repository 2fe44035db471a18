#!/usr/bin/env bash
# SDL2, FreeType and SDL2_ttf for 64-bit Windows, cross-built with MinGW-w64 from the running
# Debian's own source packages, into a prefix kept between runs (library_prefix.sh). Prints the
# prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${ANIMACOES_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/animacoes/windows}
. tools/library_prefix.sh
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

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
fetch_sources libsdl2 freetype libsdl2-ttf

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
finish_prefix
