#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a while on its seeds and its own growing corpus.
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
# Targets: fuzz_rdt fuzz_open fuzz_csv fuzz_image (default: all). Build directory:
# $BUILD_DIR or build-fuzz; the corpus grows in <build>/corpus/<kind>, findings land in
# <build>/findings. Installs clang and its sanitizer runtime when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_rdt fuzz_open fuzz_csv fuzz_image)

. scripts/install-missing.sh
install_missing clang libclang-rt-14-dev cmake ninja-build qt6-base-dev libsqlite3-dev

BUILD=${BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_FUZZ_BUILD=ON \
  -DVELMO_BUILD_APP=OFF -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

mkdir -p "$BUILD/findings"
for t in "${targets[@]}"; do
  kind=${t#fuzz_}
  mkdir -p "$BUILD/corpus/$kind"
  echo "== $t for $seconds s"
  "$BUILD/$t" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$kind-" "$BUILD/corpus/$kind" "fuzz/seeds/$kind"
done
