#!/usr/bin/env bash
# Shoots the main window with a sample document on a virtual X server, for the
# README and for checking the look (icons, captions, toolbars) after changes.
# Usage: scripts/screenshot.sh [FILE [OUTPUT.png]]
# Needs: xvfb-run (xvfb, xauth), xdotool, ImageMagick (import).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
file=$(realpath "${1:-$here/docs/sample.html}")
out=$(realpath -m "${2:-$here/docs/screenshot.png}")
brelto="$here/build/src/brelto"

if [ -z "${BRELTO_SHOT_INNER:-}" ]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb xauth xdotool imagemagick)" >&2; exit 2; }
  done
  [ -x "$brelto" ] || { echo "no program at $brelto: build it first (ninja -C build brelto)" >&2; exit 2; }
  export BRELTO_SHOT_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$file" "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy: opening a file leaves a backup beside it.
mkdir -p "$work/Documents"
cp "$file" "$work/Documents/"
XDG_CONFIG_HOME="$work/config" "$brelto" "$work/Documents/$(basename "$file")" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Brelto$' | head -n 1)
sleep 1.5 # the document loads after the window appears
import -window "$window" "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "saved $out"
