#!/usr/bin/env bash
# Sets up, builds (Release) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
# Only the program and what it needs: the tests and benches are ./test.sh's.
cmake --build build/release --target quelvartiss
exec build/release/src/app/gui/quelvartiss "$@"
