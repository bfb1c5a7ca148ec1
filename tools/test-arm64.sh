#!/usr/bin/env bash
# The arm64 pass: the whole suite cross-built for 64-bit ARM into
# build-arm64/ (on the assets of build/) and run under qemu's user-mode
# emulator; the vector kernels held to the reference once more at several
# SVE vector lengths; then the autoplay played by the arm64 host, whose trace
# and screenshots must equal the x86 host's byte for byte. Needs build/ built
# (tools/test.sh builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-arm64.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build-arm64/build.ninja ]; then
  # The JNI side links the arm64 JDK; javac (and so the test classes) stays the machine's own.
  javac=$(readlink -f "$(command -v javac)")
  java=$(readlink -f "$(command -v java)")
  cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DCRADLEKIN_PREBUILT_ASSETS="$PWD/build/assets" \
    -DJAVA_HOME="$PWD/build-arm64-jdk/java-home" -DJava_JAVAC_EXECUTABLE="$javac" -DJava_JAVA_EXECUTABLE="$java" \
    "${launcher[@]}" >/dev/null
fi
cmake --build build-arm64 -j "$(nproc)"
(cd build-arm64 && ctest --output-on-failure -j "$(nproc)" --timeout 600)

# qemu's "max" CPU has SVE and SVE2; each vector length (in bytes) picks
# other targets (SVE2_128 at 16, SVE_256 at 32) and other tails.
for bytes in 16 32 64 256; do
  out=$(qemu-aarch64 -cpu "max,sve-default-vector-length=$bytes" build-arm64/tests/engine_tests \
    --gtest_filter='RasterizerKernels.EveryVectorTarget*') || {
    echo "$out"
    echo "test-arm64: the vector kernels differ from the reference at SVE vectors of $bytes bytes" >&2
    exit 1
  }
  echo "test-arm64: SVE vectors of $bytes bytes:$(grep -o 'held to the reference:.*' <<<"$out" | cut -d: -f2)"
done

# The autoplay on both machines, from folders of the same name so that the
# paths in the traces agree.
root=$PWD
runs=build-arm64/autoplay-compare
rm -rf "$runs" && mkdir -p "$runs/x86/run" "$runs/arm64/run"
play() {  # FOLDER HOST...
  local folder=$1
  shift
  (cd "$folder/run" && "$@" --headless --autoplay --data data --screenshots shots --trace trace.jsonl \
    --assets "$root/build/assets" >../output.txt 2>&1) || {
    cat "$folder/output.txt"
    echo "test-arm64: the autoplay failed in $folder" >&2
    exit 1
  }
}
play "$runs/x86" "$root/build/desktop/cradlekin"
play "$runs/arm64" qemu-aarch64 "$root/build-arm64/desktop/cradlekin"
shots=$(find "$runs/x86/run/shots" -name '*.png' | wc -l)
if [ "$shots" -lt 10 ] || ! diff -r "$runs/x86/run/shots" "$runs/arm64/run/shots" >/dev/null ||
  ! cmp -s "$runs/x86/run/trace.jsonl" "$runs/arm64/run/trace.jsonl"; then
  diff -r "$runs/x86/run" "$runs/arm64/run" | head -20 || true
  echo "test-arm64: the arm64 autoplay differs from the x86 one ($shots screenshots; see $runs)" >&2
  exit 1
fi
echo "test-arm64: the autoplay's trace ($(wc -l <"$runs/x86/run/trace.jsonl") events) and $shots screenshots are the same on arm64 as on x86"
