# Sourced by the benchmark scripts that time brelto-cli beside ripgrep.

# Installs ripgrep and GNU time (for peak memory) from the distribution when either is
# missing.
need_ripgrep_and_time() {
  if ! command -v rg >/dev/null || [ ! -x /usr/bin/time ]; then
    echo "Installing ripgrep and time"
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends ripgrep time >/dev/null
  fi
}

# cli_bench_setup BUILD_DIR: `cli` is that build's brelto-cli, which must be built;
# ripgrep and time are there; `tmp` is a temporary folder, removed when the script ends.
cli_bench_setup() {
  cli=$1/src/brelto-cli
  [ -x "$cli" ] || { echo "missing $cli: build first (ninja -C $1 brelto-cli)" >&2; exit 1; }
  need_ripgrep_and_time
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
}
