#!/usr/bin/env bash
# Builds everything and runs every test headless: once as released, once under the address
# and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Many tests wait on the emulated phone's line more than they compute: twice the cores keeps
# the machine busy.
jobs=$(( $(nproc) * 2 ))
ctest --preset default -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$jobs"

# The fuzz targets over their seed corpora, briefly: a finding fails the run.
bash scripts/fuzz.sh 15
