#!/usr/bin/env bash
# make windows: the libraries for Windows (built once, kept in a cache), then the program with
# MinGW-w64 in build/windows (or the folder given), then its zip and its installer there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows}")
jobs=$(nproc 2>/dev/null || echo 2)
ANIMACOES_WINDOWS_PREFIX=$(bash tools/windows_libraries.sh)
export ANIMACOES_WINDOWS_PREFIX
# The same packages from one commit: the linker's and strip's time stamps in the executables and
# the DLLs, and the files' times in the zip, are the commit's; the zip's times are written in UTC.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && commit_time=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$commit_time
fi
export TZ=UTC
cmake --preset windows -B "$build" > /dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
rm -f animacoes-*-windows-x64.zip animacoes-*-setup.exe
cpack -C Release > cpack.log 2>&1 || { cat cpack.log; exit 1; }
ls -l animacoes-*-windows-x64.zip animacoes-*-setup.exe
