#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
install_missing
build build
# The fuzz targets are built (clang, core only) and each runs a few seconds,
# so they keep building and keep passing their corpus.
fuzz/run.sh all "${TARVEL_FUZZ_SECONDS:-5}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
