#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each one over its committed seed
# corpus for a short fixed time: scripts/fuzz.sh [seconds per target, default 15].
# Fails on the first finding; the input that caused it is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
source_dir=$PWD
build=build-fuzz

if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVEN_BUILD_FUZZ=ON -DKORVEN_WERROR=ON -DKORVEN_BUILD_TESTS=OFF -DKORVEN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Qt's offscreen platform keeps font caches to the end: those are not our leaks.
export LSAN_OPTIONS="suppressions=$source_dir/tests/support/lsan.supp:print_suppressions=0"
findings="$build/findings"
mkdir -p "$findings"
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  work=$(mktemp -d)
  echo "== $target: ${seconds}s"
  if ! "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$work" "$seeds" >"$findings/$target.log" 2>&1; then
    tail -n 40 "$findings/$target.log"
    echo "fuzz: $target found a fault; its input is in $findings/" >&2
    rm -rf "$work"
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$findings/$target.log" || true
  rm -rf "$work"
done
