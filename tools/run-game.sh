#!/usr/bin/env bash
# Plays the built game in a window. Without a display the game says so in one
# line and runs headless, writing screenshots into the folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
data="${XDG_DATA_HOME:-$HOME/.local/share}/cradlekin"
exec build/desktop/cradlekin --assets build/assets --data "$data" "$@"
