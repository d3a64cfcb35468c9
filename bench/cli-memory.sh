#!/usr/bin/env bash
# Peak memory and time of brelto-cli's document commands on large files, beside ripgrep:
#   peak memory (/usr/bin/time -v) on a BIG_MB file (default 100 MB), as a multiple of
#   the file's size: reading commands (search-text) aim at most 3 x, rewriting ones
#   (a small edit written back with --in-place, or printed) at most 4 x; ripgrep's
#   rg -c on the same file for comparison;
#   time of search-text on a SMALL_MB file (default 10 MB) beside rg -c (aim: at most
#   3 x), wall clock and processor time (user plus system), the median of RUNS
#   interleaved runs.
# Both files are HTML of about 80 characters a line with LF line ends, a few umlauts
# among them, and the search term once, on the last line, so that both programs read
# the whole file.
#
# bench/cli-memory.sh [BUILD_DIR]   (default: build; needs brelto-cli)
# RUNS=N (default 11), BIG_MB=N, SMALL_MB=N.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-11}
big_mb=${BIG_MB:-100}
small_mb=${SMALL_MB:-10}
term=brzmarkterm

# shellcheck source=bench/peer-tools.sh
source "$here/bench/peer-tools.sh"
cli_bench_setup "${1:-$here/build}"

# page PATH MB: the test page.
page() {
  python3 - "$1" "$2" "$term" <<'PY'
import random, sys
path, mb, term = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rnd = random.Random(7)
words = ("table row cell style class div span image link page text content header footer "
         "navigation section article paragraph list item Größe Übersicht").split()
parts, n = ["<!DOCTYPE html>\n<html><head><title>Big</title></head><body>\n"], 0
while n < mb * 1024 * 1024:
    line = '<p class="%s">%s</p>\n' % (rnd.choice(words), " ".join(rnd.choice(words) for _ in range(10)))
    parts.append(line)
    n += len(line.encode())
parts.append('<p data-x="%s">end</p>\n</body></html>\n' % term)
with open(path, "w", encoding="utf-8") as f:
    f.write("".join(parts))
PY
}
page "$tmp/big.html" "$big_mb"
page "$tmp/small.html" "$small_mb"
big_bytes=$(stat -c %s "$tmp/big.html")

# peak CMD...: the peak resident memory of a run in MB.
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }
ratio() { echo "$1 * 1048576 / $big_bytes" | bc -l | xargs printf '%.2f'; }

m_rg=$(peak rg -c "$term" "$tmp/big.html")
m_search=$(peak "$cli" search-text --term "$term" "$tmp/big.html")
m_search_case=$(peak "$cli" search-text --match-case --term "$term" "$tmp/big.html")
m_print=$(peak "$cli" bold "$tmp/big.html")
cp "$tmp/big.html" "$tmp/edit.html"
m_inplace=$(peak "$cli" bold --in-place "$tmp/edit.html")
cmp -s "$tmp/big.html" "$tmp/edit.html" && { echo "bold --in-place changed nothing" >&2; exit 1; }

echo "peak memory on a $((big_bytes / 1048576)) MB file, as a multiple of its size:"
printf '  %-40s %8s MB  %5sx  %s\n' "rg -c" "$m_rg" "$(ratio "$m_rg")" ""
printf '  %-40s %8s MB  %5sx  %s\n' "search-text" "$m_search" "$(ratio "$m_search")" "aim <= 3x"
printf '  %-40s %8s MB  %5sx  %s\n' "search-text --match-case" "$m_search_case" \
  "$(ratio "$m_search_case")" "aim <= 3x"
printf '  %-40s %8s MB  %5sx  %s\n' "bold (printed)" "$m_print" "$(ratio "$m_print")" "aim <= 4x"
printf '  %-40s %8s MB  %5sx  %s\n' "bold --in-place" "$m_inplace" "$(ratio "$m_inplace")" \
  "aim <= 4x"

# Interleaved runs: the median wall clock and processor time of each command.
python3 - "$runs" "$((small_mb))" "$cli search-text --term $term $tmp/small.html" \
  "rg -c $term $tmp/small.html" <<'PY'
import resource, statistics, subprocess, sys, time
runs, mb, cli, rg = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
got = {cli: ([], []), rg: ([], [])}
for c in got:  # warm the page cache
    subprocess.run(c.split(), stdout=subprocess.DEVNULL)
for _ in range(runs):
    for c in got:
        r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        subprocess.run(c.split(), stdout=subprocess.DEVNULL)
        t1 = time.perf_counter()
        r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
        got[c][0].append(t1 - t0)
        got[c][1].append(r1.ru_utime + r1.ru_stime - r0.ru_utime - r0.ru_stime)
w = {c: statistics.median(v[0]) * 1000 for c, v in got.items()}
p = {c: statistics.median(v[1]) * 1000 for c, v in got.items()}
print(f"search-text on a {mb} MB file, median of {runs} interleaved runs (aim: at most 3 x rg -c):")
print(f"  wall {w[cli]:7.1f} ms  rg -c {w[rg]:7.1f} ms  {w[cli] / w[rg]:5.2f}x")
print(f"  cpu  {p[cli]:7.1f} ms  rg -c {p[rg]:7.1f} ms  {p[cli] / p[rg]:5.2f}x")
PY
