#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting, builds both presets and runs every test
# in both, then runs the fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps
tools/check-format
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz --no-tests=ignore
