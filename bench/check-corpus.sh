#!/usr/bin/env bash
# What "brelto-cli check" and HTML Tidy do to real pages: the HTML documentation of
# some Debian packages (installed when missing), each page checked and tidied on a
# copy, and both results compared with the page (bench/check_corpus.py says how).
# The packages are chosen for the generators and eras of their pages: Sphinx, MkDocs,
# mdBook, rustdoc, Doxygen, gtk-doc, DocBook XSL and DSSSL, texinfo (makeinfo and
# texi2html), AsciiDoc, javadoc, man pages turned into HTML, the XSLT-made XHTML of a
# manual in eleven languages (some pages in EUC-KR or Latin-1), and hand-written HTML 4.
#
# bench/check-corpus.sh [BUILD_DIR]   (default: build; needs brelto-cli)
# WORK=DIR      where copies, results and the cache of the fixed figures go
#               (default /tmp/brelto-corpus)
# PER_PACKAGE=N at most N pages of one line of the list below, spread over it (default 80;
#               about 1400 pages, 10 minutes on two cores without the cache)
# MARKDOWN=1    the tables in Markdown
# JOBS=N        pages analysed at a time (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cli=$build/src/brelto-cli
work=${WORK:-/tmp/brelto-corpus}
per_package=${PER_PACKAGE:-80}
jobs=${JOBS:-2}

[ -x "$cli" ] || { echo "missing $cli: build first (cmake --build $build --target brelto-cli)" >&2; exit 1; }

# PACKAGE  LABEL  [PATTERN]: the pages of PACKAGE whose path matches the extended regular
# expression PATTERN, told by LABEL (an underscore for a space) where a page does not name its
# generator itself.
sources='
python3-doc          Sphinx
mkdocs-doc           MkDocs
rust-doc             mdBook                 /html/(book|reference|nomicon|rust-by-example|edition-guide|embedded-book|rustc|rustdoc|unstable-book)/
rust-doc             rustdoc                /html/(std|core|alloc|proc_macro|test)/
libjsoncpp-doc       Doxygen
libglib2.0-doc       gtk-doc
postgresql-doc-15    DocBook_XSL
debian-reference-en  DocBook_XSL
libboost1.74-doc     BoostBook
r-doc-html           texinfo_(makeinfo)
gettext-doc          texinfo_(texi2html)
git-doc              AsciiDoc
junit4-doc           javadoc
postfix-doc          man2html_(postfix)     \.[0-9][a-z]*\.html
postfix-doc          hand-written_HTML_4    _README\.html
apache2-doc          XSLT_(apache_manual)   /manual/(en|de|fr|es|da|pt-br|tr)/
apache2-doc          XSLT_(apache_manual)   /manual/(ko|ja|zh-cn|ru)/
libxml2-doc          XSLT_(libxml2)
sqlite3-doc          hand-written_(sqlite)
lynx-common          hand-written_HTML_4
vim-doc              vim2html
'
mapfile -t doc_packages < <(awk 'NF { print $1 }' <<<"$sources" | sort -u)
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
while read -r p label pattern; do
  [ -n "$p" ] || continue
  mapfile -t pages < <(files_of "$p" | grep -E '\.html?(\.gz)?$' | grep -E -- "${pattern:-.}" | sort -u |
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
      printf '%s\t%s\n' "$out" "$label" >>"$list"
      ;;
    *) printf '%s\t%s\n' "$f" "$label" >>"$list" ;;
    esac
  done
  echo "$p ${pattern:+($pattern) }as $label: $take of $n pages"
done <<<"$sources"
echo "corpus: $(wc -l <"$list") pages"
"${PYTHON:-/usr/bin/python3}" "$here/bench/check_corpus.py" "$list" "$cli" "$work" --jobs "$jobs" \
  ${MARKDOWN:+--markdown}
