#!/usr/bin/env bash
# What "brelto-cli check" and HTML Tidy do to real pages: the HTML documentation of
# some Debian packages (installed when missing), each page checked and tidied on a
# copy, and both results compared with the page (bench/check_corpus.py says how).
#
# bench/check-corpus.sh [BUILD_DIR]   (default: build; needs brelto-cli)
# WORK=DIR      where copies, results and the cache of the fixed figures go
#               (default /tmp/brelto-corpus)
# PER_PACKAGE=N at most N pages of one package, spread over it (default 500)
# JOBS=N        pages analysed at a time (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cli=$build/src/brelto-cli
work=${WORK:-/tmp/brelto-corpus}
per_package=${PER_PACKAGE:-500}
jobs=${JOBS:-2}

[ -x "$cli" ] || { echo "missing $cli: build first (cmake --build $build --target brelto-cli)" >&2; exit 1; }

doc_packages=(python3-doc postgresql-doc-15 sqlite3-doc libboost1.74-doc libglib2.0-doc
  libxml2-doc debian-reference-en)
tools=(tidy libxml2-utils python3-html5lib)
missing=()
for p in "${doc_packages[@]}" "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A documentation package often only depends on the one that holds the pages
# (python3-doc on python3.11-doc): those count as the same package.
files_of() {
  local p=$1 dep
  dpkg -L "$p"
  for dep in $(dpkg-query -W -f='${Depends}' "$p" | tr ',|' '\n\n' | awk '{ print $1 }' | grep -- '-doc$' || true); do
    dpkg -L "$dep"
  done
}

mkdir -p "$work/pages"
list=$work/pages.txt
: >"$list"
for p in "${doc_packages[@]}"; do
  mapfile -t pages < <(files_of "$p" | grep -E '\.html?(\.gz)?$' | sort -u |
    while read -r f; do [ -f "$f" ] && echo "$f"; done)
  n=${#pages[@]}
  [ "$n" -gt 0 ] || continue
  take=$((n < per_package ? n : per_package))
  for ((k = 0; k < take; k++)); do
    f=${pages[$((k * n / take))]}
    case $f in
    *.gz)
      # Decompressed once into the work folder, keeping the page's own name.
      out=$work/pages/$p${f%.gz}
      if [ ! -f "$out" ]; then
        mkdir -p "$(dirname "$out")"
        gzip -dc "$f" >"$out"
      fi
      echo "$out" >>"$list"
      ;;
    *) echo "$f" >>"$list" ;;
    esac
  done
  echo "$p: $take of $n pages"
done
echo "corpus: $(wc -l <"$list") pages"
"${PYTHON:-/usr/bin/python3}" "$here/bench/check_corpus.py" "$list" "$cli" "$work" --jobs "$jobs"
