#!/usr/bin/env bash
# Starts the built program. Without a display server it runs on Qt's offscreen
# platform (the program says so); with one, the window appears.
set -euo pipefail
BUILD=${1:-build}
exec "$BUILD/TAVRIX.app/Contents/MacOS/TAVRIX"
