#!/usr/bin/env bash
# Sets up, builds (Release) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release
app=build/release/src/app/gui/quelvartiss
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built everything in build/release; the desktop window is not part of this build yet."
echo "The developer probe is build/release/tools/tissprobe/tissprobe."
