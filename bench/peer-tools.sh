# Sourced by the benchmark scripts that time brelto-cli beside ripgrep: installs
# ripgrep and GNU time (for peak memory) from the distribution when either is missing.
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
