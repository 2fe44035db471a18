#!/usr/bin/env bash
# make lint's clang-tidy over one build: each of the program's sources as that build compiles it,
# read from the build's compile_commands.json. Any finding fails.
set -euo pipefail
build=$(realpath "$1")
root=$(realpath "$(dirname "$0")/..")
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
sed -n "s|^ *\"file\": \"\\($root/src/[^\"]*\\)\",\\{0,1\\}\$|\\1|p" "$build/compile_commands.json" | sort -u |
  xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
  # clang-tidy counts what it leaves unsaid in system headers ("N warnings generated"): not ours.
  { grep -v ' warnings generated\.$' || true; }
