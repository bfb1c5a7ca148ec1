#!/usr/bin/env bash
# Installs what the arm64 pass (tools/test-arm64.sh) needs on a Debian 12
# machine: Debian's cross compilers, qemu's user-mode emulator, the arm64
# development packages beside the machine's own (multiarch, from the same
# mirror), and an arm64 JDK for the JNI tests, unpacked from its packages
# into build-arm64-jdk/ (installing it would run its scripts on this machine,
# and its version must then equal the machine's own JDK's).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libfreetype-dev:arm64 libasound2-dev:arm64
  # SDL2_mixer's development package wants a JACK one; these two fit beside the machine's.
  libjack0:arm64 libjack-dev:arm64
  libcurl4-openssl-dev:arm64 libpugixml-dev:arm64 libchipmunk-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 libcpp-httplib-dev:arm64
  libhwy-dev:arm64 libspng-dev:arm64 liblz4-dev:arm64 libexpat1-dev:arm64 zlib1g:arm64
  libpixman-1-dev:arm64 libssl-dev:arm64
)
jdk_packages=(openjdk-17-jre-headless:arm64 openjdk-17-jdk-headless:arm64)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=
apt_update() {
  [ -n "$updated" ] || "${sudo_cmd[@]}" apt-get update -qq
  updated=1
}

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "setup-arm64: adding the arm64 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  apt_update
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup-arm64: installing ${missing[*]}"
  apt_update
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jdk=build-arm64-jdk
if [ ! -x "$jdk/java-home/bin/java" ]; then
  echo "setup-arm64: unpacking an arm64 JDK into $jdk/"
  apt_update
  rm -rf "$jdk" && mkdir -p "$jdk/debs" "$jdk/root"
  # As root apt warns that it downloads unsandboxed; nothing else goes unsaid.
  (cd "$jdk/debs" && apt-get download -qq "${jdk_packages[@]}" 2>&1 | grep -v "unsandboxed" >&2 || true)
  if [ "$(find "$jdk/debs" -name '*.deb' | wc -l)" -ne "${#jdk_packages[@]}" ]; then
    echo "setup-arm64: could not download ${jdk_packages[*]}" >&2
    exit 1
  fi
  for deb in "$jdk"/debs/*.deb; do dpkg-deb -x "$deb" "$jdk/root"; done
  rm -rf "$jdk/debs"
  ln -s "root/usr/lib/jvm/$(cd "$jdk/root/usr/lib/jvm" && find . -maxdepth 1 -type d -name "java-*-arm64" -printf "%f\n" | head -1)" "$jdk/java-home"
fi
