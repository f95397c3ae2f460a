#!/usr/bin/env bash
# Installs what is missing, builds, then starts the program (run) or runs every test (test).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

PKGS="g++ cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 fonts-dejavu-core fonts-wqy-microhei qt6-translations-l10n xvfb xauth"
. scripts/install-missing.sh
install_missing $PKGS

BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

case "$mode" in
  run)  exec "$BUILD/velmo" ;;
  test) cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600 ;;
  *)    echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
