#!/usr/bin/env bash
# Sets up, builds and plays the game. Without a display it says so and runs
# headless, writing screenshots into a folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
exec tools/run-game.sh "$@"
