#!/usr/bin/env bash
# Shoots the main window with a sample document on a virtual X server, for the
# README and for checking the look (icons, captions, toolbars) after changes.
# Usage: scripts/screenshot.sh [-l de|en] [FILE [OUTPUT.png]]
#   -l  the language the window shows: the program starts as a new user in a
#       German (de_DE) or English (en_US) locale would; the picture then goes to
#       docs/screenshot-LANG.png unless OUTPUT is given.
# Needs: xvfb-run (xvfb, xauth), xdotool, ImageMagick (import).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lang=""
if [ "${1:-}" = "-l" ]; then
  lang=${2:-}
  shift 2 || { echo "usage: $0 [-l de|en] [FILE [OUTPUT.png]]" >&2; exit 2; }
fi
case "$lang" in
  "") locale="" ; default_out="$here/docs/screenshot.png" ;;
  de) locale=de_DE.UTF-8 ; default_out="$here/docs/screenshot-de.png" ;;
  en) locale=en_US.UTF-8 ; default_out="$here/docs/screenshot-en.png" ;;
  *) echo "language must be de or en, not: $lang" >&2; exit 2 ;;
esac
file=$(realpath "${1:-$here/docs/sample.html}")
out=$(realpath -m "${2:-$default_out}")
brelto="$here/build/src/brelto"

if [ -z "${BRELTO_SHOT_INNER:-}" ]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb xauth xdotool imagemagick)" >&2; exit 2; }
  done
  [ -x "$brelto" ] || { echo "no program at $brelto: build it first (ninja -C build brelto)" >&2; exit 2; }
  export BRELTO_SHOT_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" ${lang:+-l "$lang"} "$file" "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy: opening a file leaves a backup beside it.
mkdir -p "$work/Documents"
cp "$file" "$work/Documents/"
# A fresh settings folder: the window comes up in the language of the locale.
locale_env=()
[ -n "$locale" ] && locale_env=(-u LANGUAGE -u LC_MESSAGES LANG="$locale" LC_ALL="$locale")
env "${locale_env[@]}" XDG_CONFIG_HOME="$work/config" "$brelto" "$work/Documents/$(basename "$file")" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Brelto$' | head -n 1)
sleep 1.5 # the document loads after the window appears
import -window "$window" "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "saved $out"
