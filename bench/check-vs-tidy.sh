#!/usr/bin/env bash
# Times "brelto-cli check" and HTML Tidy on the same generated legacy pages of 100 KB,
# 1 MB and 10 MB and prints the ratios, by wall-clock time and by processor time (user
# plus system, which a busy machine disturbs less). Tidy's warnings go to a pipe one
# byte at a time, so they are switched off to keep them out of its time.
#
# bench/check-vs-tidy.sh [BUILD_DIR]   (default: build; needs brelto-cli and check_pagegen)
# RUNS=N: the best of N runs (default 3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cli=$build/src/brelto-cli
gen=$build/bench/check_pagegen
runs=${RUNS:-3}

for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (ninja -C $build brelto-cli check_pagegen)" >&2; exit 1; }
done
if ! command -v tidy >/dev/null; then
  echo "Installing tidy"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends tidy >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# best_of CMD...: "WALL CPU", the shortest of each over $runs runs, in seconds.
best_of() {
  local TIMEFORMAT='%R %U %S' line
  for _ in $(seq "$runs"); do
    line=$({ time "$@" >/dev/null 2>&1 || true; } 2>&1 | tail -1)
    echo "$line"
  done | awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 + $3 < c { c = $2 + $3 } END { printf "%.3f %.3f\n", w, c }'
}

printf '%-8s %10s | %9s %9s %6s | %9s %9s %6s\n' page bytes 'brelto' 'tidy' ratio 'brelto' 'tidy' ratio
printf '%-8s %10s | %26s | %26s\n' '' '' 'wall clock, s' 'processor, s'
results=()
for size in 100000 1000000 10000000; do
  page=$tmp/page-$size.html
  "$gen" "$size" "$page"
  read -r bw bc < <(best_of "$cli" check --file-name page.html "$page")
  read -r tw tc < <(best_of tidy -q -asxhtml --show-warnings no -o /dev/null "$page")
  results+=("$bw" "$bc")
  awk -v n="$((size / 1000)) KB" -v b="$(stat -c %s "$page")" -v bw="$bw" -v tw="$tw" -v bc="$bc" -v tc="$tc" \
    'BEGIN { printf "%-8s %10d | %9.3f %9.3f %6.2f | %9.3f %9.3f %6.2f\n", n, b, bw, tw, bw / tw, bc, tc, bc / tc }'
done
awk -v w1="${results[2]}" -v c1="${results[3]}" -v w10="${results[4]}" -v c10="${results[5]}" \
  'BEGIN { printf "brelto 10 MB / 1 MB: %.1f (wall clock), %.1f (processor)\n", w10 / w1, c10 / c1 }'
