#!/usr/bin/env bash
# Configures and builds the program and its tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWELL_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j"$(nproc)"
