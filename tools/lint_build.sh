#!/usr/bin/env bash
# make lint's clang-tidy over one build: each of the program's sources as that build compiles it,
# read from the build's compile_commands.json. Any finding fails.
set -euo pipefail
build=$(realpath "$1")
root=$(realpath "$(dirname "$0")/..")
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
commands=$build/compile_commands.json
# A cross-compiler's target, and its C++ library and C headers, which clang does not find by itself
# in Debian's MinGW-w64 (its folders are named 12-posix and 12-win32, not by a version alone).
compiler=$(sed -n 's|^ *"command": "\([^ ]*\) .*|\1|p' "$commands" | head -n 1)
extra=()
target=$("$compiler" -dumpmachine)
if [ "$target" != "$(c++ -dumpmachine)" ]; then
  extra+=(--extra-arg-before=--target="$target")
  while read -r folder; do
    case $folder in
      */c++* | */"$target"/include) extra+=(--extra-arg=-isystem"$(realpath "$folder")") ;;
    esac
  done < <("$compiler" -xc++ -E -v - < /dev/null 2>&1 | sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/p')
  # Emscripten's driver gives clang the sysroot that holds its C headers; its SDL 1 headers there
  # stay out of the way of SDL 2's. Its programs catch no exceptions (a throw aborts), and libc++
  # throws in its inline code where libstdc++ calls out: an exception escaping main is no finding.
  if sysroot=$("$compiler" --cflags 2>/dev/null | grep -o -- '--sysroot=[^ ]*'); then
    extra+=(--extra-arg="$sysroot" --extra-arg=-isystem"${sysroot#--sysroot=}/include/compat"
      --checks=-bugprone-exception-escape)
  fi
fi
sed -n "s|^ *\"file\": \"\\($root/src/[^\"]*\\)\",\\{0,1\\}\$|\\1|p" "$commands" | sort -u |
  xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet "${extra[@]}" 2>&1 |
  # clang-tidy counts what it leaves unsaid in system headers ("N warnings generated"): not ours.
  { grep -v ' warnings generated\.$' || true; }
