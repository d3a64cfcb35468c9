#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the core, window
# and brelto-cli tests, then the core tests again built with AddressSanitizer and UBSan.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
jobs=$(nproc)

echo "== format check"
mapfile -t sources < <(cd "$here" && git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
if command -v clang-format >/dev/null && [ ${#sources[@]} -gt 0 ]; then
  (cd "$here" && clang-format --dry-run --Werror "${sources[@]}")
fi

echo "== build and test"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
mkdir -p "$here/build/tests/xdg-runtime" && chmod 700 "$here/build/tests/xdg-runtime"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== fuzzing (libFuzzer, AddressSanitizer, UBSan; targets and times in fuzz/targets.txt)"
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRELTO_FUZZ=ON -DBRELTO_BUILD_UI=OFF -DBRELTO_BUILD_TESTS=OFF -DBRELTO_BUILD_BENCH=OFF >/dev/null
mapfile -t fuzz_targets < <(grep -v -E '^\s*(#|$)' "$here/fuzz/targets.txt")
cmake --build "$here/build-fuzz" -j "$jobs" --target $(printf '%s\n' "${fuzz_targets[@]}" | awk '{print $1}')
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
for line in "${fuzz_targets[@]}"; do
  read -r target seconds <<<"$line"
  short=${target%_fuzz}
  extra=()
  [ -f "$here/fuzz/$short.dict" ] && extra+=("-dict=$here/fuzz/$short.dict")
  mkdir -p "$fuzz_corpus/$short"
  seeds=()
  [ -d "$here/fuzz/corpus/$short" ] && seeds+=("$here/fuzz/corpus/$short")
  # The fuzzer talks a lot; keep its log and show the end, or all of it on failure.
  fuzz_log="$here/build-fuzz/$target.log"
  printf '%s (%s s): ' "$target" "$seconds"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$here/build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=30 \
    -rss_limit_mb=2048 "${extra[@]}" -artifact_prefix="$here/build-fuzz/$short-" \
    "$fuzz_corpus/$short" "${seeds[@]}" >"$fuzz_log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$fuzz_log" || tail -n 3 "$fuzz_log"
  else
    cat "$fuzz_log"
    exit 1
  fi
done

echo "== core tests with AddressSanitizer and UBSan"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DBRELTO_SANITIZE=ON -DBRELTO_BUILD_UI=OFF -DBRELTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"
