#!/usr/bin/env bash
# make web: the libraries for the browser (built once, kept in a cache), then the program with
# Emscripten in build/web: the page, its script, its WebAssembly and the font, and their zip.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's Emscripten finds its JavaScript modules (acorn, for the minifier) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_BUILD_PARALLEL_LEVEL
ANIMACOES_WEB_PREFIX=$(bash tools/web_libraries.sh)
export ANIMACOES_WEB_PREFIX
cmake --preset web > /dev/null
cmake --build --preset web
ls -l build/web/index.html build/web/animacoes.js build/web/animacoes.wasm build/web/animacoes.data \
  build/web/animacoes-*-web.zip
