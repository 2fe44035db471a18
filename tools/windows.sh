#!/usr/bin/env bash
# make windows: the libraries for Windows (built once, kept in a cache), then the program with
# MinGW-w64 in build/windows, then its zip and its installer there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
ANIMACOES_WINDOWS_PREFIX=$(bash tools/windows_libraries.sh)
export ANIMACOES_WINDOWS_PREFIX
cmake --preset windows > /dev/null
cmake --build --preset windows -j "$jobs"
cd build/windows
rm -f animacoes-*-windows-x64.zip animacoes-*-setup.exe
cpack -C Release > cpack.log 2>&1 || { cat cpack.log; exit 1; }
ls -l animacoes-*-windows-x64.zip animacoes-*-setup.exe
