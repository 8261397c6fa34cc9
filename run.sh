#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor with the given files.
set -euo pipefail

# Names are relative to the caller's folder, so expand them before leaving it.
files=()
for f in "$@"; do files+=("$(realpath -m -- "$f")"); done

cd "$(dirname "$0")"
source tools/setup.sh
install_missing
build build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop: run on a virtual display and leave a screenshot to look at.
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  sleep 1
  shot="$PWD/build/screenshot.png"
  rm -f "$shot"
  echo "No display found: running on virtual display $display."
  echo "A screenshot of the main window will be written to $shot; press Ctrl+C to stop."
  DISPLAY="$display" TARVEL_SCREENSHOT="$shot" ./build/bin/tarvel "${files[@]}"
else
  exec ./build/bin/tarvel "${files[@]}"
fi
