#!/usr/bin/env bash
# SDL2, FreeType and SDL2_ttf for the browser, static libraries built with Debian's Emscripten from
# the running Debian's own source packages, into a prefix kept between runs (library_prefix.sh).
# Prints the prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${ANIMACOES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/animacoes/web}
. tools/library_prefix.sh
# Debian's emcc runs its JavaScript tools with node, which finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"

# Configures, builds and installs one CMake project into the prefix. The prefix is the only root
# packages are looked for under, so that find_package never picks Emscripten's downloading ports.
build() {
  local source=$1
  shift
  step emcmake cmake -S "$source" -B "$work/build-$(basename "$source")" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  step cmake --build "$work/build-$(basename "$source")" -j "$jobs"
  step cmake --install "$work/build-$(basename "$source")"
}

echo "Building SDL2, FreeType and SDL2_ttf for the browser from Debian $VERSION_CODENAME's sources into" \
  "$prefix (log: $log)" >&2
fetch_sources libsdl2 freetype libsdl2-ttf

# SDL's own CMake takes minutes to probe Emscripten; its sources are compiled directly instead, with
# the configuration header SDL keeps for Emscripten, which SDL_config.h chooses by itself.
sdl=$(echo "$work"/libsdl2-[0-9]*/)
sdl=${sdl%/}
config=$sdl/include/SDL_config_emscripten.h
# The subsystems' common sources; the browser's locale and URL opener, which the header has no switch
# for; and stand-ins for what the browser lacks: generic threads (no pthreads here), no haptics.
folders=(src src/atomic src/audio src/cpuinfo src/dynapi src/events src/file src/haptic src/haptic/dummy
  src/hidapi src/joystick src/libm src/locale src/locale/emscripten src/misc src/misc/emscripten src/power
  src/render src/render/software src/sensor src/stdlib src/thread src/thread/generic src/timer src/video
  src/video/yuv2rgb)
# Each driver the configuration header turns on, and its folder.
while read -r define folder; do
  if grep -q "^#define $define 1" "$config"; then
    folders+=("$folder")
  fi
done << 'EOF'
SDL_AUDIO_DRIVER_DISK src/audio/disk
SDL_AUDIO_DRIVER_DUMMY src/audio/dummy
SDL_AUDIO_DRIVER_EMSCRIPTEN src/audio/emscripten
SDL_FILESYSTEM_EMSCRIPTEN src/filesystem/emscripten
SDL_JOYSTICK_EMSCRIPTEN src/joystick/emscripten
SDL_LOADSO_DLOPEN src/loadso/dlopen
SDL_POWER_EMSCRIPTEN src/power/emscripten
SDL_SENSOR_DUMMY src/sensor/dummy
SDL_TIMER_UNIX src/timer/unix
SDL_VIDEO_DRIVER_EMSCRIPTEN src/video/emscripten
SDL_VIDEO_RENDER_OGL_ES2 src/render/opengles2
EOF
echo "SDL's folders: ${folders[*]}" >> "$log"
sources=()
for folder in "${folders[@]}"; do
  sources+=("$sdl/$folder"/*.c)
done
mkdir -p "$work/sdl-objects"
# Objects are named after their sources' paths: two folders may hold sources of one name.
(cd "$sdl" && printf '%s\n' "${sources[@]#"$sdl"/}" | step xargs -P "$jobs" -I '{}' sh -c \
  'emcc -O2 -DNDEBUG -Iinclude -Isrc -c "$1" -o "$2/$(echo "$1" | tr / _).o"' sh '{}' "$work/sdl-objects")
step emar rcs "$prefix/lib/libSDL2.a" "$work"/sdl-objects/*.o
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
rm "$prefix"/include/SDL2/SDL_test*.h
# What find_package(SDL2) needs of the library SDL's CMake would have installed: its static target.
version=$(sed -n 's/^#define SDL_\(MAJOR\|MINOR\|PATCHLEVEL\)\(_VERSION\)\? *\([0-9]*\)$/\3/p' \
  "$sdl/include/SDL_version.h" | paste -sd .)
cat > "$prefix/lib/cmake/SDL2/SDL2Config.cmake" << 'EOF'
# SDL2 for Emscripten, a static library alone.
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include/SDL2")
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
set(SDL2_INCLUDE_DIRS "${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2-static)
unset(_sdl2_prefix)
EOF
cat > "$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" << EOF
set(PACKAGE_VERSION $version)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
EOF

# FreeType inside the page, with none of its optional libraries: the font is a plain TrueType.
build "$work"/freetype-[0-9]*/ -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build "$work"/libsdl2-ttf-[0-9]*/ -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF

# Each library's licence, for the page to carry.
mkdir -p "$prefix/licences"
cp "$sdl/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "$work"/libsdl2-ttf-[0-9]*/LICENSE.txt "$prefix/licences/SDL2_ttf.txt"
cp "$work"/freetype-[0-9]*/docs/FTL.TXT "$prefix/licences/FreeType.txt"
finish_prefix
