#!/usr/bin/env bash
# Sets up, builds and runs every test; builds the Debian package and plays the
# program it installs (tools/test-package.sh); then builds the suite again
# under AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer in
# build-asan/, on the assets of build/, and runs it once more; then the race
# pass over the tests that run threads (tools/test-tsan.sh); last, the arm64
# pass under emulation (tools/test-arm64.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
tools/test-package.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build-asan/build.ninja ]; then
  # -O1 keeps the instrumented build and run quick; the sanitizers need no more.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCRADLEKIN_SANITIZE=ON \
    -DCRADLEKIN_PREBUILT_ASSETS="$PWD/build/assets" "${launcher[@]}" >/dev/null
fi
cmake --build build-asan -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure -j "$(nproc)" --timeout 600

cd ..
tools/test-tsan.sh
tools/test-arm64.sh
