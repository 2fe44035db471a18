#!/usr/bin/env bash
# make windows: the libraries for Windows (built once, kept in a cache), then the program with
# MinGW-w64 in build/windows and its zip and its installer there, by the windows workflow preset;
# or in the folder given, by the same presets' steps.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows}")
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_BUILD_PARALLEL_LEVEL
ANIMACOES_WINDOWS_PREFIX=$(bash tools/windows_libraries.sh)
export ANIMACOES_WINDOWS_PREFIX
# The same packages from one commit: the linker's and strip's time stamps in the executables and
# the DLLs, and the files' times in the zip, are the commit's; the zip's times are written in UTC.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && commit_time=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$commit_time
fi
export TZ=UTC
rm -f "$build"/animacoes-*-windows-x64.zip "$build"/animacoes-*-setup.exe
if [ $# -eq 0 ]; then
  cmake --workflow --preset windows
else
  cmake --preset windows -B "$build" > /dev/null
  cmake --build "$build"
  cpack --preset windows -B "$build" --config "$build/CPackConfig.cmake" > "$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log"; exit 1; }
fi
ls -l "$build"/animacoes-*-windows-x64.zip "$build"/animacoes-*-setup.exe
