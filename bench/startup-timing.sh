#!/usr/bin/env bash
# Times the editor's start from the outside, on a virtual X server:
#   1. start with a small file until the main window is on the screen;
#   2. start with a generated 10 MB document until the window is on the screen and
#      the program has gone idle (no CPU time used for IDLE_MS), then its memory.
# The program is not told it is being measured: the window is found with xdotool,
# idleness and memory are read from /proc.
#
# Usage: bench/startup-timing.sh [path/to/brelto]   (default: build/src/brelto)
# Needs: xvfb-run (xvfb, xauth), xdotool.  apt-get install xvfb xauth xdotool
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
brelto=$(realpath "${1:-$here/build/src/brelto}")
IDLE_MS=${IDLE_MS:-500}
RUNS=${RUNS:-3}

if [ -z "${BRELTO_BENCH_INNER:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb xauth xdotool)" >&2; exit 2; }
  done
  [ -x "$brelto" ] || { echo "no program at $brelto: build it first (ninja -C build brelto)" >&2; exit 2; }
  export BRELTO_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$brelto"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" # a data folder of its own, not the user's

small="$work/sample.html" # a copy: opening a file leaves a backup beside it
cp "$here/docs/sample.html" "$small"
big="$work/big.html"
python3 - "$big" <<'EOF'
import sys
row = ('<tr><td class="c">Cell {0}</td><td><a href="page{0}.html">Link {0}</a></td>'
       '<td><b>bold</b> &amp; <i>italic</i></td></tr>\n')
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("<html>\n<head><title>Big</title></head>\n<body>\n<table>\n")
    size, i = 0, 0
    while size < 10 * 1024 * 1024:
        line = row.format(i)
        f.write(line)
        size += len(line)
        i += 1
    f.write("</table>\n</body>\n</html>\n")
EOF

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo -1; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Starts the program on $1; prints "window_ms idle_ms rss_kb".
measure() {
  local file=$1 start pid window_ms idle_ms last ticks quiet_since t
  start=$(now_ms)
  "$brelto" "$file" >/dev/null 2>&1 &
  pid=$!
  # Poll ourselves: xdotool's own --sync sleeps half a second between looks.
  until xdotool search --onlyvisible --pid "$pid" --name '^Brelto$' >/dev/null 2>&1; do
    sleep 0.005
  done
  window_ms=$(( $(now_ms) - start ))
  last=$(cpu_ticks "$pid")
  quiet_since=$(now_ms)
  idle_ms=$window_ms
  while :; do
    sleep 0.02
    ticks=$(cpu_ticks "$pid")
    t=$(now_ms)
    if [ "$ticks" != "$last" ]; then
      last=$ticks
      quiet_since=$t
      idle_ms=$(( t - start ))
    elif [ $(( t - quiet_since )) -ge "$IDLE_MS" ]; then
      break
    fi
  done
  echo "$window_ms $idle_ms $(rss_kb "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

printf '%-22s %10s %10s %10s\n' "document" "window ms" "idle ms" "RSS MiB"
for run in $(seq "$RUNS"); do
  for doc in small big; do
    file=$small
    [ "$doc" = big ] && file=$big
    read -r w i r < <(measure "$file")
    printf '%-22s %10s %10s %10.1f\n' "$doc ($(du -h "$file" | cut -f1)) #$run" "$w" "$i" "$(awk -v r="$r" 'BEGIN { print r / 1024 }')"
  done
done
