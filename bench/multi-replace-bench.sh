#!/usr/bin/env bash
# Times "brelto-cli multi-replace" on a generated site of 10,000 HTML files of 1-10 KB
# (about 55 MB), the search term in one file in ten:
#   search only  beside  rg -l -F TERM            (ripgrep; aim: at most 1.5 x)
#   replace      beside  grep -rlZ TERM | xargs -0 sed -i s/TERM/REPL/g   (aim: at most 1 x)
# both case-sensitive, each on fresh copies, checks that both replaces give the same
# files, and prints the peak memory of brelto-cli (/usr/bin/time -v; aim: under 100 MB):
# searching and replacing in the site, and a diff (--diff) and a replace of the site
# together with one large file (BIG_MB, default 100 MB, the term on every 50th line), and
# a diff of that file with a UTF-8 mark and as UTF-16 (the same size, half the text).
#
# bench/multi-replace-bench.sh [BUILD_DIR]   (default: build; needs brelto-cli)
# RUNS=N: the best of N runs (default 5). FILES=N: number of files (default 10000).
# BIG_MB=N: size of the large file (0: leave it out).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
files=${FILES:-10000}
big_mb=${BIG_MB:-100}
term=brzmarkterm
repl=replacedword

# shellcheck source=bench/peer-tools.sh
source "$here/bench/peer-tools.sh"
cli_bench_setup "${1:-$here/build}"

# The site: 100 folders of 100 pages; every tenth page holds the term 1-3 times.
python3 - "$tmp/site" "$files" "$term" <<'PY'
import os, random, sys
root, count, term = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rnd = random.Random(7)
words = ("table row cell style class div span image link page text content header footer "
         "navigation section article paragraph list item").split()
for i in range(count):
    folder = os.path.join(root, "d%03d" % (i // 100))
    os.makedirs(folder, exist_ok=True)
    size = rnd.randint(1024, 10240)
    parts = ["<!DOCTYPE html>\n<html><head><title>Page %d</title></head><body>\n" % i]
    n = len(parts[0])
    hits = rnd.randint(1, 3) if i % 10 == 0 else 0
    while n < size:
        line = '<p class="%s">%s</p>\n' % (rnd.choice(words),
                                          " ".join(rnd.choice(words) for _ in range(12)))
        if hits and rnd.random() < 0.2:
            line = line.replace("<p", "<p data-x=\"%s\"" % term, 1)
            hits -= 1
        parts.append(line)
        n += len(line)
    if hits:
        parts.append("<p>%s</p>\n" % term)
    parts.append("</body></html>\n")
    with open(os.path.join(folder, "page%05d.html" % i), "w") as f:
        f.write("".join(parts))
PY
bytes=$(du -sb "$tmp/site" | cut -f1)
echo "site: $files files, $((bytes / 1024 / 1024)) MB, $(grep -rl "$term" "$tmp/site" | wc -l) with the term"

# seconds CMD...: "WALL CPU" seconds of one run (CPU: user plus system, which a busy
# machine disturbs less than the wall clock).
seconds() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null 2>&1; } 2>&1 | tail -1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}
# best: the shortest wall time and the shortest CPU time of the runs.
best() { awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 < c { c = $2 } END { printf "%.3f %.3f\n", w, c }'; }

search_cli() { "$cli" multi-replace --field EditSearch=$term --field CheckBoxCase=true "$tmp/site"; }
search_rg() { rg -l -F "$term" "$tmp/site"; }
# Warm the page cache first.
search_cli >/dev/null; search_rg >/dev/null
s_cli=$(for _ in $(seq "$runs"); do seconds search_cli; done | best)
s_rg=$(for _ in $(seq "$runs"); do seconds search_rg; done | best)

replace_cli() {
  "$cli" multi-replace --field EditSearch=$term --field EditReplace=$repl --field CheckBoxCase=true \
    --field CheckBoxAll=true --field CheckBoxSearch=false "$1"
}
replace_sed() { grep -rlZ "$term" "$1" | xargs -0 sed -i "s/$term/$repl/g"; }
r_cli=() r_sed=()
for _ in $(seq "$runs"); do
  rm -rf "$tmp/a" "$tmp/b"
  cp -r "$tmp/site" "$tmp/a"
  cp -r "$tmp/site" "$tmp/b"
  sync
  r_cli+=("$(seconds replace_cli "$tmp/a")")
  r_sed+=("$(seconds replace_sed "$tmp/b")")
  diff -r "$tmp/a" "$tmp/b" >/dev/null || { echo "the replaces differ" >&2; exit 1; }
done
r_cli=$(printf '%s\n' "${r_cli[@]}" | best)
r_sed=$(printf '%s\n' "${r_sed[@]}" | best)

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ { printf "%.1f", $6 / 1024 }'; }
rm -rf "$tmp/a"
cp -r "$tmp/site" "$tmp/a"
m_search=$(peak "$cli" multi-replace --field EditSearch=$term "$tmp/site")
m_replace=$(peak "$cli" multi-replace --field EditSearch=$term --field EditReplace=$repl \
  --field CheckBoxAll=true --field CheckBoxSearch=false "$tmp/a")
if [ "$big_mb" -gt 0 ]; then
  # Passed as a file of its own: folder loading passes over files this large.
  python3 - "$tmp/big.html" "$big_mb" "$term" <<'PY'
import random, sys
path, mb, term = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rnd = random.Random(7)
words = ("table row cell style class div span image link page text content header footer "
         "navigation section article paragraph list item").split()
parts, n, i = ["<!DOCTYPE html>\n<html><head><title>Big</title></head><body>\n"], 0, 0
while n < mb * 1024 * 1024:
    line = '<p class="%s">%s</p>\n' % (rnd.choice(words), " ".join(rnd.choice(words) for _ in range(12)))
    if i % 50 == 0:
        line = line.replace("<p", '<p data-x="%s"' % term, 1)
    parts.append(line)
    n += len(line)
    i += 1
parts.append("</body></html>\n")
text = "".join(parts)
with open(path, "w") as f:
    f.write(text)
with open(path + ".mark.html", "wb") as f:
    f.write(b"\xef\xbb\xbf" + text.encode())
with open(path + ".utf16.html", "wb") as f:
    f.write(b"\xff\xfe" + text[: len(text) // 2].encode("utf-16-le"))
PY
  rm -rf "$tmp/a"
  cp -r "$tmp/site" "$tmp/a"
  m_diff=$(peak "$cli" multi-replace --diff --field EditSearch=$term --field EditReplace=$repl \
    --field CheckBoxAll=true "$tmp/site" "$tmp/big.html")
  m_mark=$(peak "$cli" multi-replace --diff --field EditSearch=$term --field EditReplace=$repl \
    --field CheckBoxAll=true "$tmp/big.html.mark.html")
  m_utf16=$(peak "$cli" multi-replace --diff --field EditSearch=$term --field EditReplace=$repl \
    --field CheckBoxAll=true "$tmp/big.html.utf16.html")
  # The replace changes its copy: the large file stays for the timing below.
  cp "$tmp/big.html" "$tmp/a.big.html"
  m_big=$(peak "$cli" multi-replace --field EditSearch=$term --field EditReplace=$repl \
    --field CheckBoxAll=true --field CheckBoxSearch=false "$tmp/a" "$tmp/a.big.html")
  # A regular expression over the large file, one match per 50 lines (linear time, or
  # a run that never ends): beside grep -cE on the same file.
  t_regex=$( { /usr/bin/time -f '%e' "$cli" multi-replace --field EditSearch="${term}[a-z]*" \
    --field CheckBoxRegex=true --field CheckBoxAll=true "$tmp/big.html" >/dev/null; } 2>&1 | tail -1)
  t_grep=$( { /usr/bin/time -f '%e' grep -cE "${term}[a-z]*" "$tmp/big.html" >/dev/null; } 2>&1 | tail -1)
fi

# row NAME "WALL CPU" "WALL CPU" AIM
row() {
  local a=($2) b=($3)
  printf '%-12s | %8.3fs %8.3fs %6.2fx | %8.3fs %8.3fs %6.2fx | %s\n' "$1" "${a[0]}" "${b[0]}" \
    "$(echo "${a[0]} / ${b[0]}" | bc -l)" "${a[1]}" "${b[1]}" "$(echo "${a[1]} / ${b[1]}" | bc -l)" "$4"
}
printf '%-12s | %9s %9s %7s | %9s %9s %7s | %s\n' run 'wall' 'other' ratio 'cpu' 'other' ratio aim
row "search only" "$s_cli" "$s_rg" "<= 1.5 x rg -l -F"
row "replace" "$r_cli" "$r_sed" "<= 1 x grep -rlZ | xargs -0 sed -i"
echo "peak memory of brelto-cli: search ${m_search} MB, replace ${m_replace} MB (aim: under 100 MB)"
if [ "$big_mb" -gt 0 ]; then
  echo "peak memory with a ${big_mb} MB file beside the site: --diff ${m_diff} MB, replace ${m_big} MB"
  echo "peak memory of a --diff of the ${big_mb} MB file alone: with a UTF-8 mark ${m_mark} MB, UTF-16 ${m_utf16} MB"
  echo "regular-expression search in the ${big_mb} MB file: ${t_regex} s (grep -cE: ${t_grep} s)"
fi
