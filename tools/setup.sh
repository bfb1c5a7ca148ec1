#!/usr/bin/env bash
# Installs the Debian packages the build, the assets and the tests need, then
# configures and builds everything (assets included) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache pkg-config python3 git
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libfreetype-dev fonts-dejavu-core
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libchipmunk-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev libhwy-dev libspng-dev liblz4-dev libexpat1-dev
  libssl-dev  # the https tests make their certificates with OpenSSL
  libpixman-1-dev  # the benchmarks' peer rasterizer, never linked into the game
  openjdk-17-jdk-headless
  librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame vorbis-tools
  xdg-utils clang-format desktop-file-utils dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
# The build talks on stdout only (CMake reports re-globbed folders on stderr),
# so the play command's stderr holds just what the game says.
cmake --build build -j "$jobs" 2>&1
