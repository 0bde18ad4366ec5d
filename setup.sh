#!/usr/bin/env bash
# Installs what is missing, builds, and runs the printer panel or its tests.
#   ./setup.sh run [TovraII options]   build and run TovraII on ./device
#   ./setup.sh test                    build with sanitizers and run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config ninja-build
          libfreetype-dev libpng-dev libzint-dev fonts-liberation2 fonts-dejavu-core
          libgtest-dev libbenchmark-dev libzxing-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # <build dir> <cmake options...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(nproc)"
}

mode=${1:-run}
[ $# -gt 0 ] && shift
case "$mode" in
  run)
    install_missing
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRA_TESTS=OFF -DTOVRA_BENCH=OFF
    exec build/release/bin/TovraII "$@"
    ;;
  test)
    install_missing
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DTOVRA_SANITIZE=ON -DTOVRA_WERROR=ON
    cd build/test
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: $0 [run [TovraII options] | test]" >&2
    exit 2
    ;;
esac
