#!/usr/bin/env bash
# Builds the program and every test with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (any undefined behaviour stops the test) and runs the
# whole test suite headless. Installs clang and its sanitizer runtime when missing.
# Build directory: $BUILD_DIR or build-asan. Extra arguments go to ctest (e.g. -R Rdt).
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS="clang libclang-rt-14-dev g++ cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 fonts-dejavu-core fonts-wqy-microhei qt6-translations-l10n xvfb xauth"
. scripts/install-missing.sh
install_missing $PKGS

BUILD=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" \
  -DVELMO_BUILD_BENCH=OFF -DVELMO_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"

# Leaks are reported at exit; Qt's own one-time allocations are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 1800 "$@"
