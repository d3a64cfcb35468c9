#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets from it.
#   install_test.sh BUILD-DIR run        the installed programs start and find their help
#   install_test.sh BUILD-DIR desktop    desktop-file-validate passes on the menu entry
#   install_test.sh BUILD-DIR appstream  appstreamcli validate passes on the metainfo
# Exit 77 (skipped) when the validating tool is not installed.
set -euo pipefail
build=$1
mode=$2
app_id=org.brelto.Brelto

need_tool() {
  if ! command -v "$1" >/dev/null; then
    echo "SKIPPED: $1 is not installed (Debian package $2; scripts/install-deps.sh installs it)"
    exit 77
  fi
}
case $mode in
  desktop) need_tool desktop-file-validate desktop-file-utils ;;
  appstream) need_tool appstreamcli appstream ;;
esac

prefix=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

fail() { echo "FAIL: $*"; exit 1; }
has_ui=false
[ -x "$prefix/bin/brelto" ] && has_ui=true

case $mode in
run)
  for f in bin/brelto-cli share/man/man1/brelto-cli.1.gz \
           share/brelto/help/help.css; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
  done
  for lang in de en; do
    for page in index commands mainwindow texteditor settings elementdialogs tableforms image frames; do
      [ -f "$prefix/share/brelto/help/$lang/$page.html" ] || fail "help page $lang/$page.html is not installed"
    done
  done
  # Whole outputs first: grep -q would end a pipe early.
  usage=$("$prefix/bin/brelto-cli" --help) || fail "brelto-cli --help failed"
  grep -q '^brelto-cli COMMAND' <<<"$usage" || fail "brelto-cli --help"
  # The picture decoders are a module the installed program finds beside its own place.
  picture=$(dirname "$0")/../cli/pictures/pic.png
  image=$(echo x | "$prefix/bin/brelto-cli" image --field "Dateilong=$picture") ||
    fail "brelto-cli image failed"
  grep -q 'width:3px; height:2px' <<<"$image" || fail "the installed brelto-cli did not measure a picture: $image"
  manual=$(gzip -dc "$prefix/share/man/man1/brelto-cli.1.gz") || fail "man page is no gzip file"
  grep -q '^\.TH BRELTO-CLI 1' <<<"$manual" || fail "man page"
  grep -q '^SPDX-License-Identifier: GPL-3.0-or-later$' "$prefix/share/doc/brelto/copyright" ||
    fail "the licence is not stated in share/doc/brelto/copyright"
  if $has_ui; then
    for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
             share/icons/hicolor/scalable/apps/brelto.svg; do
      [ -f "$prefix/$f" ] || fail "$f is not installed"
    done
    for size in 16 22 24 32 48 64 128 256; do
      png=$prefix/share/icons/hicolor/${size}x${size}/apps/brelto.png
      [ -f "$png" ] || fail "icon ${size}x${size} is not installed"
      [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "icon $size is no PNG"
    done
    # The installed window, offscreen, in English, with a settings folder of its own
    # (and a recovery folder: no copy the user left behind is offered here): it opens
    # help topic 150 from its own installation and names the page it shows.
    out=$prefix/started.txt
    XDG_CONFIG_HOME=$prefix/config XDG_STATE_HOME=$prefix/state LC_ALL=C LANG=C LANGUAGE= QT_QPA_PLATFORM=offscreen \
      "$prefix/bin/brelto" --help-topic 150 >"$out" 2>"$prefix/stderr.txt" &
    pid=$!
    for _ in $(seq 1 300); do
      [ -s "$out" ] && break
      kill -0 "$pid" 2>/dev/null || { cat "$prefix/stderr.txt"; fail "brelto ended early"; }
      sleep 0.1
    done
    expected=$prefix/share/brelto/help/en/tableforms.html
    [ "$(cat "$out")" = "$expected" ] || fail "help topic 150 showed '$(cat "$out")', not $expected"
    kill -0 "$pid" 2>/dev/null || fail "brelto did not keep running"
  fi
  ;;
desktop)
  $has_ui || { echo "SKIPPED: built without the window"; exit 77; }
  desktop-file-validate "$prefix/share/applications/$app_id.desktop"
  grep -q '^MimeType=text/html;application/xhtml+xml;text/css;application/javascript;application/x-php;text/xml;$' \
    "$prefix/share/applications/$app_id.desktop" || fail "MIME types"
  ;;
appstream)
  $has_ui || { echo "SKIPPED: built without the window"; exit 77; }
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "ok: $mode"
