#!/usr/bin/env bash
# Plays the built game: in a window when there is a display, else headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/desktop/cradlekin
data="${XDG_DATA_HOME:-$HOME/.local/share}/cradlekin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" --assets build/assets --data "$data" "$@"
fi
shots="$PWD/build/headless-shots"
mkdir -p "$shots"
echo "no display found: running headless for 30 s, screenshots in $shots"
exec "$bin" --headless --assets build/assets --data "$data" --seconds 30 --screenshots "$shots" "$@"
