#!/usr/bin/env bash
# Times the editor's start from the outside, on a virtual X server:
#   1. start with a small file until the main window is on the screen;
#   2. start with a generated 10 MB page (125,000 lines) until the window is on the
#      screen and the program has gone quiet (no CPU time used for IDLE_MS): the CPU
#      time it used until then, its resident memory, and the CPU time one Ctrl+End
#      costs once it is quiet;
#   3. the same page on one single line (a minified page).
# Ctrl+End is given twice: the CPU time until the first pause of JUMP_IDLE_MS (what the
# user waits for) and until quiet (work left for later, such as styling skipped text).
# Then, back at the start of the text: the CPU time of one caret move (MOVES presses of
# Right, averaged) and of one typed character near the start (the characters of TYPED,
# averaged), again until the first pause and until quiet.
# Beside the editor builds it times two peers in the same runs: a bare QScintilla window
# (bench/bare_qsci.cpp, built as build/bench/bare_qsci) and Geany, which the script
# installs with apt-get when it is missing; a peer that cannot be had is skipped with a
# line that says so. PEERS (default "bare geany") chooses them. The table ends with each
# editor build's figures as ratios to each peer's.
# With several programs (a build before and after a change), the runs take turns, so
# the load of a shared machine falls on all of them alike; the table gives medians.
# The program is not told it is being measured: the window is found with xdotool,
# CPU time and memory are read from /proc. Every wait has a time limit and stops as
# soon as the program has ended.
#
# Usage: bench/startup-timing.sh [BRELTO...]   (default: build/src/brelto)
# RUNS=N (default 5), IDLE_MS (default 500), JUMP_IDLE_MS (default 150), TIMEOUT_S for
# every wait (default 60), DOCS (default "small big oneline"): the documents to time,
# MOVES (default 400), TYPED (default "abc").
# XVFB_SERVERNUM: the first display number xvfb-run tries.
# Needs: xvfb-run (xvfb, xauth), xdotool.  apt-get install xvfb xauth xdotool
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
IDLE_MS=${IDLE_MS:-500}
JUMP_IDLE_MS=${JUMP_IDLE_MS:-150}
PEERS=${PEERS-bare geany}
RUNS=${RUNS:-5}
TIMEOUT_S=${TIMEOUT_S:-60}
DOCS=${DOCS:-small big oneline}
MOVES=${MOVES:-400}
TYPED=${TYPED:-abc}

programs=()
for p in "${@:-$here/build/src/brelto}"; do programs+=("$(realpath "$p")"); done

if [ -z "${BRELTO_BENCH_INNER:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb xauth xdotool)" >&2; exit 2; }
  done
  for p in "${programs[@]}"; do
    [ -x "$p" ] || { echo "no program at $p: build it first (ninja -C build brelto)" >&2; exit 2; }
  done
  if [[ " $PEERS " == *" geany "* ]] && ! command -v geany >/dev/null; then
    echo "installing Geany to compare with" >&2
    apt-get install -y --no-install-recommends geany >/dev/null 2>&1 ||
      echo "skipping Geany: it is not installed and apt-get could not install it" >&2
  fi
  export BRELTO_BENCH_INNER=1 PEERS
  # XVFB_SERVERNUM: the first display number to try.
  # -noreset: by default the server resets when its last client goes, between two
  # programs, and the next one may then find no display.
  exec xvfb-run -a ${XVFB_SERVERNUM:+-n "$XVFB_SERVERNUM"} -s "-screen 0 1280x800x24 -noreset" bash "$0" "${programs[@]}"
fi

# Every program to time: the command that opens a file and the title of its window.
commands=() titles=() names=()
for p in "${programs[@]}"; do commands+=("$p"); titles+=('^Brelto$'); names+=("$p"); done
builds=${#programs[@]}
for peer in $PEERS; do
  case $peer in
  bare)
    if [ -x "$here/build/bench/bare_qsci" ]; then
      commands+=("$here/build/bench/bare_qsci") titles+=('^Bare QScintilla$') names+=(bare-qscintilla)
    else
      echo "skipping the bare QScintilla window: build it first (ninja -C build bare_qsci)" >&2
    fi
    ;;
  geany)
    if command -v geany >/dev/null; then
      commands+=("geany -i -s -c GEANY_CONFIG") titles+=(' - Geany$') names+=(geany)
    else
      echo "skipping Geany: not installed" >&2
    fi
    ;;
  esac
done

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" # a data folder of its own, not the user's
export XDG_STATE_HOME="$work/state"   # no recovery copy of the user's is offered
tick_ms=$((1000 / $(getconf CLK_TCK)))

small="$work/sample.html" # a copy: opening a file leaves a backup beside it
cp "$here/docs/sample.html" "$small"
big="$work/big.html"
oneline="$work/oneline.html"
python3 - "$big" "$oneline" <<'EOF'
import sys
row = ('<tr><td class="c">Cell {0}</td><td><a href="page{0}.html">Link {0}</a></td>'
       '<td><b>bold</b> &amp; <i>italic</i></td></tr>')
for path, eol in ((sys.argv[1], "\n"), (sys.argv[2], "")):
    with open(path, "w", encoding="utf-8") as f:
        f.write("<html>" + eol + "<head><title>Big</title></head>" + eol + "<body>" + eol
                + "<table>" + eol)
        size, i = 0, 0
        while size < 10 * 1024 * 1024:
            line = row.format(i) + eol
            f.write(line)
            size += len(line)
            i += 1
        f.write("</table>" + eol + "</body>" + eol + "</html>\n")
EOF

now_ms() { date +%s%3N; }
alive() { kill -0 "$1" 2>/dev/null; }
cpu_ms() { awk -v t="$tick_ms" '{print ($14 + $15) * t}' "/proc/$1/stat" 2>/dev/null || echo -1; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# Waits until the program has used no CPU time for IDLE_MS (or $2 ms); fails when it
# ends or the time limit passes.
wait_quiet() {
  local p=$1 idle=${2:-$IDLE_MS} deadline last ticks quiet_since t
  deadline=$(($(now_ms) + TIMEOUT_S * 1000))
  last=$(cpu_ms "$p")
  quiet_since=$(now_ms)
  while :; do
    sleep 0.02
    alive "$p" || {
      echo "the program ended while being timed; its last words:" >&2
      tail -5 "$work/stderr" >&2
      return 1
    }
    ticks=$(cpu_ms "$p")
    t=$(now_ms)
    if [ "$ticks" != "$last" ]; then
      last=$ticks
      quiet_since=$t
    elif [ $((t - quiet_since)) -ge "$idle" ]; then
      return 0
    fi
    [ "$t" -lt "$deadline" ] || { echo "not quiet after ${TIMEOUT_S} s" >&2; return 1; }
  done
}

# Ends the program: a peer with unsaved typing may ask before it goes, so it gets a
# moment and is then killed. The recovery copy a killed editor leaves behind would be
# offered at its next start: the state folder goes with it.
stop() {
  local p=$1 t
  kill "$p" 2>/dev/null || true
  for t in $(seq 50); do
    alive "$p" || break
    sleep 0.02
  done
  kill -9 "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
  rm -rf "$XDG_STATE_HOME"
}

# Starts program number $1 on file $2; prints "window_ms cpu_ms rss_kb jump_ms end_cpu_ms
# move_us type_ms type_end_ms".
measure() {
  local program=${commands[$1]//GEANY_CONFIG/$work/geany} title=${titles[$1]} file=$2
  local start window deadline window_ms cpu rss before jump
  start=$(now_ms)
  deadline=$((start + TIMEOUT_S * 1000))
  # shellcheck disable=SC2086 # a peer's command carries its options
  $program "$file" >/dev/null 2>"$work/stderr" &
  pid=$!
  # Poll ourselves: xdotool's own --sync sleeps half a second between looks.
  until window=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -1) &&
    [ -n "$window" ]; do
    alive "$pid" || {
      echo "$program ended before its window showed; its last words:" >&2
      tail -5 "$work/stderr" >&2
      return 1
    }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "no window after ${TIMEOUT_S} s" >&2; return 1; }
    sleep 0.005
  done
  window_ms=$(($(now_ms) - start))
  wait_quiet "$pid"
  cpu=$(cpu_ms "$pid")
  rss=$(rss_kb "$pid")
  # A notice box in front of the window (a large document opens unwrapped) is closed.
  if [ "$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | wc -l)" -gt 1 ]; then
    xdotool key Return
    wait_quiet "$pid"
  fi
  # The jump to the end, once everything has settled: its cost in CPU time.
  before=$(cpu_ms "$pid")
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+End
  wait_quiet "$pid" "$JUMP_IDLE_MS"
  jump=$(($(cpu_ms "$pid") - before))
  wait_quiet "$pid"
  local settle=$(($(cpu_ms "$pid") - before)) move typed
  # Caret moves and typing near the start of the text, where an edit in a long line
  # costs the most.
  xdotool key --clearmodifiers ctrl+Home
  wait_quiet "$pid"
  before=$(cpu_ms "$pid")
  xdotool key --delay 1 --repeat "$MOVES" Right
  wait_quiet "$pid" "$JUMP_IDLE_MS"
  move=$((($(cpu_ms "$pid") - before) * 1000 / MOVES))
  wait_quiet "$pid"
  before=$(cpu_ms "$pid")
  xdotool type --delay 20 "$TYPED"
  wait_quiet "$pid" "$JUMP_IDLE_MS"
  typed=$((($(cpu_ms "$pid") - before) / ${#TYPED}))
  wait_quiet "$pid"
  echo "$window_ms $cpu $rss $jump $settle $move $typed $((($(cpu_ms "$pid") - before) / ${#TYPED}))"
  stop "$pid"
  pid=
}

results="$work/results"
for run in $(seq "$RUNS"); do
  for doc in $DOCS; do
    for i in "${!commands[@]}"; do
      file=${!doc}
      measure "$i" "$file" >"$work/one"
      read -r w c r j e m t te <"$work/one"
      echo "$i $doc $w $c $r $j $e $m $t $te" >>"$results"
      printf 'run %d  %-8s %-16s window %5d ms  CPU %6d ms  RSS %6.1f MiB  Ctrl+End %4d / %4d ms  move %5d us  key %5d / %5d ms\n' \
        "$run" "$doc" "${names[$i]##*/}" "$w" "$c" "$(awk -v r="$r" 'BEGIN { print r / 1024 }')" "$j" "$e" \
        "$m" "$t" "$te" >&2
    done
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v i="$1" -v d="$2" -v c="$3" '$1 == i && $2 == d { print $c }' "$results" | median; }
echo "Medians of $RUNS interleaved runs; CPU = user + system time until quiet (${IDLE_MS} ms"
echo "without CPU use); Ctrl+End = CPU time the key costs once quiet, until the first pause of"
echo "${JUMP_IDLE_MS} ms / until quiet; move = CPU time of one caret move (Right, near the"
echo "start, $MOVES in a row); key = CPU time of one character typed near the start (\"$TYPED\"),"
echo "until the first pause / until quiet (1 tick = $tick_ms ms of CPU time)."
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)."
printf '%-3s %-16s %-8s %10s %10s %10s %10s %10s %10s %10s %10s\n' "" program document "window ms" "CPU ms" \
  "RSS MiB" "jump ms" "settle ms" "move us" "key ms" "key end ms"
for i in "${!commands[@]}"; do
  for doc in $DOCS; do
    printf '%-3s %-16s %-8s %10s %10s %10.1f %10s %10s %10s %10s %10s\n' "$i" "${names[$i]##*/}" "$doc" \
      "$(col "$i" "$doc" 3)" "$(col "$i" "$doc" 4)" "$(awk -v r="$(col "$i" "$doc" 5)" 'BEGIN { print r / 1024 }')" \
      "$(col "$i" "$doc" 6)" "$(col "$i" "$doc" 7)" "$(col "$i" "$doc" 8)" "$(col "$i" "$doc" 9)" \
      "$(col "$i" "$doc" 10)"
  done
done
# Each build against each peer: below 1 is better than the peer.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
for ((b = 0; b < builds; b++)); do
  for ((p = builds; p < ${#commands[@]}; p++)); do
    echo "program $b / ${names[$p]}:"
    for doc in $DOCS; do
      printf '  %-8s window %5s  CPU %5s  RSS %5s  jump %5s  move %5s  key %5s  key end %5s\n' "$doc" \
        "$(ratio "$(col $b "$doc" 3)" "$(col $p "$doc" 3)")" "$(ratio "$(col $b "$doc" 4)" "$(col $p "$doc" 4)")" \
        "$(ratio "$(col $b "$doc" 5)" "$(col $p "$doc" 5)")" "$(ratio "$(col $b "$doc" 6)" "$(col $p "$doc" 6)")" \
        "$(ratio "$(col $b "$doc" 8)" "$(col $p "$doc" 8)")" "$(ratio "$(col $b "$doc" 9)" "$(col $p "$doc" 9)")" \
        "$(ratio "$(col $b "$doc" 10)" "$(col $p "$doc" 10)")"
    done
  done
done
for i in "${!commands[@]}"; do echo "program $i: ${names[$i]}"; done
