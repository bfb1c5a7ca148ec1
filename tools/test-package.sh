#!/usr/bin/env bash
# Builds the Debian package of build/ (cpack) and checks what a family would
# get from it: the program, its assets, the menu entry and its icon; then
# unpacks it away from the build (dpkg-deb -x) and plays the unpacked program
# with no option, as the menu entry starts it, headless as there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
built=$(cd build && cpack -G DEB 2>&1) || {
  echo "$built" >&2
  echo "test-package: cpack failed" >&2
  exit 1
}
deb=$(ls -t build/cradlekin_*.deb | head -n 1)
echo "test-package: built $deb ($(du -h "$deb" | cut -f1))"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/cradlekin-package-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
dpkg-deb -x "$deb" "$root"

fail() {
  echo "test-package: $*" >&2
  exit 1
}
entry="$root/usr/share/applications/cradlekin.desktop"
for f in usr/bin/cradlekin usr/share/applications/cradlekin.desktop \
  usr/share/icons/hicolor/256x256/apps/cradlekin.png usr/share/cradlekin/scenes/MainScene.csb \
  usr/share/cradlekin/fonts/DejaVuSans.ttf; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "the menu entry is not valid"; fi
grep -qx 'Exec=cradlekin' "$entry" || fail "the menu entry does not start cradlekin"
grep -qx 'Icon=cradlekin' "$entry" || fail "the menu entry does not name the icon cradlekin"
stray=$(find "$root/usr/share/cradlekin" -name CMakeFiles -o -name '*.cmake' -o -name '.assetgen-manifest.json' \
  -o -name .stamp -o -name asset-sources.txt)
[ -z "$stray" ] || fail "build files in the package: $stray"

# No option at all: the assets beside the program must serve (the build's are
# put out of reach), the data go to the home folder, and without a display the
# game plays itself through every activity, saying so in one line.
home="$tmp/home"
mkdir -p "$home"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" CRADLEKIN_ASSETS="$tmp/no-assets-here" \
  "$root/usr/bin/cradlekin" >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -eq 0 ] || fail "the unpacked program ended with status $status: $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "the unpacked program said more than its one line: $(cat "$tmp/err")"
shots="$home/.local/share/cradlekin/screenshots"
for shot in checkup-popup.png eating-popup.png dressup-4-menu.png; do
  [ -s "$shots/$shot" ] || fail "the unpacked program's autoplay wrote no $shot"
done
[ -f "$home/.local/share/cradlekin/cradlekin-settings.xml" ] || fail "the unpacked program saved no settings in the home folder"
echo "test-package: the unpacked program played every activity ($(ls "$shots" | wc -l) pictures)"
