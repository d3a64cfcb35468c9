#!/usr/bin/env bash
# Times "brelto-cli check" and HTML Tidy on the same generated legacy pages of 100 KB,
# 1 MB and 10 MB and prints the ratios. Tidy's warnings go to a pipe one byte at a
# time, so they are switched off to keep them out of its time.
#
# bench/check-vs-tidy.sh [BUILD_DIR]   (default: build; needs brelto-cli and check_pagegen)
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
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends tidy >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# best_of CMD...: the shortest wall time of $runs runs, in seconds.
best_of() {
  local best="" t
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

printf '%-8s %12s %10s %10s %8s\n' page bytes brelto tidy ratio
declare -A brelto_time
for size in 100000 1000000 10000000; do
  page=$tmp/page-$size.html
  "$gen" "$size" "$page"
  b=$(best_of "$cli" check --file-name page.html "$page")
  t=$(best_of tidy -q -asxhtml --show-warnings no -o /dev/null "$page")
  brelto_time[$size]=$b
  printf '%-8s %12s %9ss %9ss %8.2f\n' "$((size / 1000)) KB" "$(stat -c %s "$page")" "$b" "$t" \
    "$(echo "$b / $t" | bc -l)"
done
printf 'brelto 10 MB / 1 MB: %.1f\n' "$(echo "${brelto_time[10000000]} / ${brelto_time[1000000]}" | bc -l)"
