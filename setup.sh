#!/usr/bin/env bash
# Installs what is missing, builds, and runs the printer panel or its tests.
#   ./setup.sh run [TovraII options]   build and run TovraII on ./device
#   ./setup.sh test                    build with sanitizers and run every test
#   ./setup.sh fuzz [fuzz/run.sh options]
#                                      build the fuzz targets with clang and run
#                                      each for a while (fuzz/run.sh --help)
#   ./setup.sh fuzz --build-only       only build them
#   ./setup.sh install                 install what every mode needs, and nothing more
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config ninja-build
          libfreetype-dev libpng-dev libzint-dev nettle-dev libxxhash-dev fonts-liberation2 fonts-dejavu-core
          libgtest-dev libbenchmark-dev libzxing-dev
          # A real exFAT card for the upgrade's and the fonts' tests, mounted again between a cut and a start.
          exfatprogs exfat-fuse)
# The sanitized builds' compiler (the tests' and the fuzz targets'), its
# libFuzzer and sanitizer runtimes, and the linker they link with.
CLANG_PACKAGES=(clang libclang-rt-dev lld)
# Their options. Line tables are all a sanitizer report needs, at three
# quarters of the compile time of full debug information.
CLANG_DEBUG=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

install_missing() {  # [extra packages...]
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # On a machine just booted the system's own updates may hold the package
  # manager's lock for a while: wait for it rather than fail at once.
  local wait=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${wait[@]}" update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # <build dir> <cmake options...> [-- <build target>]
  local dir=$1; shift
  local options=() target=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 1 ] && target=(--target "$2")
  # A build folder keeps the compiler it was first configured with, and CMake
  # forgets every option given when it is asked for another: a folder made
  # with another compiler (the test build was once gcc's) is configured anew.
  local option compiler=""
  for option in "${options[@]}"; do
    case "$option" in -DCMAKE_CXX_COMPILER=*) compiler=${option#*=} ;; esac
  done
  if [ -n "$compiler" ] && [ -f "$dir/CMakeCache.txt" ] &&
     ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$compiler\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja "${options[@]}"
  cmake --build "$dir" -j "$(nproc)" "${target[@]}"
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
    install_missing "${CLANG_PACKAGES[@]}"
    # One clang build compiles the tree once for the tests and the fuzz
    # targets (fuzz/run.sh -b build/test): its libraries carry libFuzzer's
    # coverage counters, and the tests run with them.
    configure_and_build build/test "${CLANG_DEBUG[@]}" -DTOVRA_SANITIZE=ON -DTOVRA_FUZZ=ON -DTOVRA_WERROR=ON
    cd build/test
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  fuzz)
    install_missing "${CLANG_PACKAGES[@]}"
    configure_and_build build/fuzz "${CLANG_DEBUG[@]}" -DTOVRA_FUZZ=ON -DTOVRA_TESTS=OFF -DTOVRA_BENCH=OFF \
      -- fuzz_targets
    [ "${1:-}" = --build-only ] && exit 0
    exec fuzz/run.sh -b build/fuzz "$@"
    ;;
  install)
    install_missing "${CLANG_PACKAGES[@]}"
    ;;
  *)
    echo "usage: $0 [run [TovraII options] | test | fuzz [--build-only | fuzz/run.sh options] | install]" >&2
    exit 2
    ;;
esac
