#!/usr/bin/env bash
# The race pass: the test programs that run threads, built under
# ThreadSanitizer in build-tsan/ (on the assets of build/ when they are
# there) and run with every report fatal. tools/test.sh runs it last.
set -euo pipefail
cd "$(dirname "$0")/.."

# What runs threads, one line each: the test program, then the GoogleTest
# filter of its tests that do (each line is one process: a device test must
# have one of its own). A new thread test joins this list.
tsan_runs=(
  "engine_tests  TextureCacheTest.Prefetch*:PictureBombTest.*:PngWriter.*"
  "backend_tests HttpClientTest.*:CurlBackendTest.*:AtomicFile.*"
  "device_tests  DeviceSessionTest.TouchesKeysAndSettingsFromASecondThreadArriveInOrderWhileTheGameThreadTicks"
  "device_tests  DeviceSessionTest.ASetIsSeenAtOnceByAGetAndByTheGameAtTheNextStep"
)

programs=()
for run in "${tsan_runs[@]}"; do
  read -r program _ <<<"$run"
  [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
assets=()
[ -d build/assets ] && assets=(-DCRADLEKIN_PREBUILT_ASSETS="$PWD/build/assets")
if [ ! -f build-tsan/build.ninja ]; then
  # -O1 keeps the instrumented build and run quick; the sanitizer needs no more.
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCRADLEKIN_SANITIZE_THREAD=ON \
    "${assets[@]}" "${launcher[@]}" >/dev/null
fi
jobs="${CRADLEKIN_JOBS:-$(nproc)}"
cmake --build build-tsan -j "$jobs" --target "${programs[@]}" settings_writer

# No suppressions: a report from a library outside the project would need
# one here, with the reason beside it.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0"
for run in "${tsan_runs[@]}"; do
  read -r program filter <<<"$run"
  echo "== ThreadSanitizer: $program $filter"
  build-tsan/tests/"$program" --gtest_filter="$filter" --gtest_brief=1
done
