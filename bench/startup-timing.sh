#!/usr/bin/env bash
# Times the editor's start from the outside, on a virtual X server:
#   1. start with a small file until the main window is on the screen;
#   2. start with a generated 10 MB page (125,000 lines) until the window is on the
#      screen and the program has gone quiet (no CPU time used for IDLE_MS): the CPU
#      time it used until then, its resident memory, and the CPU time one Ctrl+End
#      costs once it is quiet;
#   3. the same page on one single line (a minified page).
# The CPU time until the window is on the screen is taken too (what the start costs), to
# the millisecond from the scheduler's count of the threads running then.
# Ctrl+End is given twice: the CPU time until the first pause of JUMP_IDLE_MS (what the
# user waits for) and until quiet (work left for later, such as styling skipped text).
# In the editor builds, "Check HTML" is then chosen from the HTML menu with the keyboard
# (CHECK_DOCS, default "big"): the CPU time until quiet again, with the report box
# closed, and the peak resident memory while it ran (VmHWM, reset just before). Beside
# it, brelto-cli (next to each build) checks the same file: the check itself, without
# a window. The text the window's check leaves is compared with brelto-cli's.
# Then, back at the start of the text (after the check, where it runs): the CPU time of
# one caret move (MOVES presses of Right, averaged) and of one typed character near the
# start (the characters of TYPED, averaged), again until the first pause and until quiet.
# Beside the editor builds it times two peers in the same runs: a bare QScintilla window
# (bench/bare_qsci.cpp, built as build/bench/bare_qsci) and Geany, which the script
# installs with apt-get when it is missing; a peer that cannot be had is skipped with a
# line that says so. PEERS (default "bare geany") chooses them. The table ends with each
# editor build's figures as ratios to each peer's, and with the aims for each build:
# the figure, the peer's, their ratio and the aim.
# With several programs (a build before and after a change), the runs take turns, so
# the load of a shared machine falls on all of them alike; the table gives medians.
# The program is not told it is being measured: the window is found with xdotool,
# CPU time and memory are read from /proc. Every wait has a time limit and stops as
# soon as the program has ended.
#
# Usage: bench/startup-timing.sh [BRELTO...]   (default: build/src/brelto)
# RUNS=N (default 5), IDLE_MS (default 500), JUMP_IDLE_MS (default 150), TIMEOUT_S for
# every wait (default 60), DOCS (default "small big oneline"): the documents to time,
# CHECK_DOCS (default "big"; "" for none): those that are also checked, MOVES (default
# 400), TYPED (default "abc").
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
CHECK_DOCS=${CHECK_DOCS-big}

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
  # XVFB_SERVERNUM: the first display number to try. -noreset: otherwise the server
  # resets when its last client goes, and a program started during that moment cannot
  # connect (Qt then aborts: "could not connect to display").
  exec xvfb-run -a ${XVFB_SERVERNUM:+-n "$XVFB_SERVERNUM"} -s "-screen 0 1280x800x24 -noreset" \
    bash "$0" "${programs[@]}"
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
# The CPU time of the threads running now, to the millisecond (the scheduler's own count,
# where cpu_ms has whole clock ticks): for the start, which takes a few ticks only. The
# waits for quiet keep cpu_ms, so that a timer's few microseconds never count as work.
cpu_exact_ms() {
  cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns / 1e6}'
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
windows() { xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | wc -l; }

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
# window_cpu_ms check_cpu_ms check_peak_kb check_same move_us type_ms type_end_ms" ("-"
# for what is not measured).
measure() {
  local program=${commands[$1]//GEANY_CONFIG/$work/geany} title=${titles[$1]} file=$2 doc=$3
  local start window deadline window_ms window_cpu cpu rss before jump settle
  local check_cpu=- check_peak=- check_same=-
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
  window_cpu=$(cpu_exact_ms "$pid")
  window_ms=$(($(now_ms) - start))
  wait_quiet "$pid"
  cpu=$(cpu_ms "$pid")
  rss=$(rss_kb "$pid")
  # A notice box in front of the window (a large document opens unwrapped) is closed.
  if [ "$(windows "$pid" "$title")" -gt 1 ]; then
    xdotool key Return
    wait_quiet "$pid"
  fi
  # The jump to the end, once everything has settled: its cost in CPU time.
  before=$(cpu_ms "$pid")
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+End
  wait_quiet "$pid" "$JUMP_IDLE_MS"
  jump=$(($(cpu_ms "$pid") - before))
  wait_quiet "$pid"
  settle=$(($(cpu_ms "$pid") - before))
  if [ "$1" -lt "$builds" ] && [[ " $CHECK_DOCS " == *" $doc "* ]]; then
    check_html "$window" "$title" || return 1
  fi
  local move typed
  # Caret moves and typing near the start of the text, where an edit in a long line
  # costs the most. The window gets the focus again: a closed report box may have had it.
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+Home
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
  echo "$window_ms $cpu $rss $jump $settle $window_cpu $check_cpu $check_peak $check_same $move $typed" \
    "$((($(cpu_ms "$pid") - before) / ${#TYPED}))"
  stop "$pid"
  pid=
}

# "Check HTML" from the menu bar, as a user chooses it with the keyboard: Alt+T opens the
# HTML menu, and the item is the fourth from its end. Sets check_cpu (until quiet with
# the report box closed), check_peak and check_same (the text left equals brelto-cli's).
check_html() {
  local window=$1 title=$2 before deadline copy
  echo 5 >"/proc/$pid/clear_refs" # resets VmHWM
  before=$(cpu_ms "$pid")
  deadline=$(($(now_ms) + TIMEOUT_S * 1000))
  xdotool windowfocus --sync "$window" key --clearmodifiers alt+t
  sleep 0.3
  xdotool key Up Up Up Up Return
  until [ "$(windows "$pid" "$title")" -gt 1 ]; do
    alive "$pid" || {
      echo "the program ended during Check HTML; its last words:" >&2
      tail -5 "$work/stderr" >&2
      return 1
    }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "no report of Check HTML after ${TIMEOUT_S} s" >&2; return 1; }
    sleep 0.02
  done
  wait_quiet "$pid"
  xdotool key Return
  wait_quiet "$pid"
  check_cpu=$(($(cpu_ms "$pid") - before))
  check_peak=$(peak_kb "$pid")
  # The recovery copy, written a moment after the change, holds the editor's text.
  check_same=no
  until copy=$(find "$XDG_STATE_HOME/brelto/recovery" -name "*.recovery" 2>/dev/null | head -1) && [ -n "$copy" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.1
  done
  sleep 0.5 # written to a temporary name and renamed: complete once it is there
  if [ -n "$copy" ] && [ -f "$work/checked.$doc" ] &&
    sed '1,/^$/d' "$copy" | tr -d '\r' | cmp -s - <(tr -d '\r' <"$work/checked.$doc"); then
    check_same=yes
  fi
  return 0
}

# brelto-cli beside build $1 checks file $2; prints "cpu_ms peak_kb" and keeps the text.
cli_check() {
  local cli doc=$3 out
  cli=$(dirname "${commands[$1]}")/brelto-cli
  [ -x "$cli" ] || { echo "- -"; return 0; }
  out=$(/usr/bin/time -f '%U %S %M' "$cli" check "$2" 2>&1 >"$work/checked.$doc" | tail -1)
  awk '{ printf "%d %d\n", ($1 + $2) * 1000, $3 }' <<<"$out"
}

results="$work/results"
for run in $(seq "$RUNS"); do
  for doc in $DOCS; do
    file=${!doc}
    for i in "${!commands[@]}"; do
      if [ "$i" -lt "$builds" ] && [[ " $CHECK_DOCS " == *" $doc "* ]]; then
        read -r cc cp < <(cli_check "$i" "$file" "$doc")
        echo "cli$i $doc $cc $cp" >>"$results"
        printf 'run %d  %-8s %-16s brelto-cli check CPU %6s ms  peak %6s MiB\n' "$run" "$doc" \
          "${names[$i]##*/}" "$cc" "$(awk -v r="$cp" 'BEGIN { print r / 1024 }')" >&2
      fi
      measure "$i" "$file" "$doc" >"$work/one"
      read -r w c r j e wc kc kp ks m t te <"$work/one"
      echo "$i $doc $w $c $r $j $e $wc $kc $kp $ks $m $t $te" >>"$results"
      printf 'run %d  %-8s %-16s window %5d ms (CPU %4d ms)  CPU %6d ms  RSS %6.1f MiB  Ctrl+End %4d / %4d ms' \
        "$run" "$doc" "${names[$i]##*/}" "$w" "$wc" "$c" "$(awk -v r="$r" 'BEGIN { print r / 1024 }')" "$j" "$e" >&2
      printf '  move %5d us  key %5d / %5d ms' "$m" "$t" "$te" >&2
      [ "$kc" = - ] || printf '  Check HTML %5d ms, peak %6.1f MiB, same text as brelto-cli: %s' "$kc" \
        "$(awk -v r="$kp" 'BEGIN { print r / 1024 }')" "$ks" >&2
      echo >&2
    done
  done
done

median() { grep -E '^-?[0-9.]+$' | sort -n | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v i="$1" -v d="$2" -v c="$3" '$1 == i && $2 == d { print $c }' "$results" | median; }
mib() { awk -v r="$1" 'BEGIN { if (r == "-") print "-"; else printf "%.1f", r / 1024 }'; }
echo "Medians of $RUNS interleaved runs; CPU = user + system time until quiet (${IDLE_MS} ms"
echo "without CPU use); win CPU = CPU time until the window is on the screen; Ctrl+End = CPU"
echo "time the key costs once quiet, until the first pause of ${JUMP_IDLE_MS} ms (jump) / until"
echo "quiet (settle); check = Check HTML from the menu: CPU ms until quiet / peak MiB; move ="
echo "CPU time of one caret move (Right, near the start, $MOVES in a row); key = CPU time of one"
echo "character typed near the start (\"$TYPED\"), until the first pause / until quiet (1 tick ="
echo "$tick_ms ms of CPU time)."
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)."
printf '%-3s %-16s %-8s %9s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n' "" program document "window ms" "win CPU" \
  "CPU ms" "RSS MiB" "jump ms" "settle" "check" "peak" "move us" "key ms" "key end"
for i in "${!commands[@]}"; do
  for doc in $DOCS; do
    printf '%-3s %-16s %-8s %9s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n' "$i" "${names[$i]##*/}" "$doc" \
      "$(col "$i" "$doc" 3)" "$(col "$i" "$doc" 8)" "$(col "$i" "$doc" 4)" "$(mib "$(col "$i" "$doc" 5)")" \
      "$(col "$i" "$doc" 6)" "$(col "$i" "$doc" 7)" "$(col "$i" "$doc" 9)" "$(mib "$(col "$i" "$doc" 10)")" \
      "$(col "$i" "$doc" 12)" "$(col "$i" "$doc" 13)" "$(col "$i" "$doc" 14)"
  done
done
checked=
for doc in $CHECK_DOCS; do [[ " $DOCS " == *" $doc "* ]] && checked+=" $doc"; done
for ((b = 0; b < builds; b++)); do
  for doc in $checked; do
    printf '%-3s %-16s %-8s %-44s %8s %8s\n' "" "brelto-cli $b" "$doc" "check of the same file, no window:" \
      "$(col "cli$b" "$doc" 3)" "$(mib "$(col "cli$b" "$doc" 4)")"
    printf '%-3s %-16s %-8s text left by the window'"'"'s check = brelto-cli'"'"'s in %s of %s runs\n' "" "" "$doc" \
      "$(awk -v i="$b" -v d="$doc" '$1 == i && $2 == d && $11 == "yes"' "$results" | wc -l)" "$RUNS"
  done
done
# Each build against each peer: below 1 is better than the peer.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else print "-" }'; }
for ((b = 0; b < builds; b++)); do
  for ((p = builds; p < ${#commands[@]}; p++)); do
    echo "program $b / ${names[$p]}:"
    for doc in $DOCS; do
      printf '  %-8s window %5s  win CPU %5s  CPU %5s  RSS %5s  jump %5s  move %5s  key %5s  key end %5s\n' "$doc" \
        "$(ratio "$(col $b "$doc" 3)" "$(col $p "$doc" 3)")" "$(ratio "$(col $b "$doc" 8)" "$(col $p "$doc" 8)")" \
        "$(ratio "$(col $b "$doc" 4)" "$(col $p "$doc" 4)")" "$(ratio "$(col $b "$doc" 5)" "$(col $p "$doc" 5)")" \
        "$(ratio "$(col $b "$doc" 6)" "$(col $p "$doc" 6)")" "$(ratio "$(col $b "$doc" 12)" "$(col $p "$doc" 12)")" \
        "$(ratio "$(col $b "$doc" 13)" "$(col $p "$doc" 13)")" "$(ratio "$(col $b "$doc" 14)" "$(col $p "$doc" 14)")"
    done
  done
done
# The aims, each as the build's figure against a peer's of the same runs. The peer of a
# figure Geany and the bare window have no counterpart for (Check HTML) is brelto-cli's
# check of the same file: the part of the time that is the check itself.
peer_index() {
  local p
  for ((p = builds; p < ${#commands[@]}; p++)); do [ "${names[$p]}" = "$1" ] && echo "$p" && return; done
  echo none
}
bare=$(peer_index bare-qscintilla)
geany=$(peer_index geany)
aim() { # label, build figure, peer name, peer figure, aim text, aim as a limit of the figure
  local met=-
  [ "$2" != - ] && [ "$6" != - ] && met=$(awk -v a="$2" -v l="$6" 'BEGIN { print (a <= l) ? "met" : "missed" }')
  printf '  %-34s %9s  %-16s %9s  ratio %5s  aim %-18s %s\n' "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")" "$5" "$met"
}
for ((b = 0; b < builds; b++)); do
  echo "aims of program $b (figure, peer, ratio to the peer, aim):"
  if [[ " $DOCS " == *" small "* ]]; then
    bw=$(col $b small 8) pw=$(col "$bare" small 8)
    aim "start-up, CPU until window (ms)" "$bw" bare-qscintilla "$pw" "<= 1.3 x bare" \
      "$(awk -v p="$pw" 'BEGIN { if (p == "-") print "-"; else print 1.3 * p }')"
  fi
  if [[ " $DOCS " == *" big "* ]]; then
    aim "10 MB page, CPU until quiet (ms)" "$(col $b big 4)" geany "$(col "$geany" big 4)" "<= 600 ms" 600
    aim "10 MB page, RSS when quiet (MiB)" "$(mib "$(col $b big 5)")" geany "$(mib "$(col "$geany" big 5)")" \
      "<= 100 MiB" 100
    aim "10 MB page, Ctrl+End (ms)" "$(col $b big 6)" geany "$(col "$geany" big 6)" "<= 100 ms" 100
  fi
  if [[ " $DOCS " == *" oneline "* ]]; then
    aim "minified page, caret move (us)" "$(col $b oneline 12)" geany "$(col "$geany" oneline 12)" "<= 50 us" 50
    aim "minified page, keystroke (ms)" "$(col $b oneline 13)" geany "$(col "$geany" oneline 13)" "<= 10 ms" 10
  fi
  for doc in $checked; do
    aim "Check HTML on $doc, CPU until quiet" "$(col $b "$doc" 9)" "brelto-cli" "$(col "cli$b" "$doc" 3)" \
      "<= 1500 ms" 1500
    aim "Check HTML on $doc, peak (MiB)" "$(mib "$(col $b "$doc" 10)")" "brelto-cli" \
      "$(mib "$(col "cli$b" "$doc" 4)")" "<= 250 MiB" 250
  done
done
for i in "${!commands[@]}"; do echo "program $i: ${names[$i]}"; done
