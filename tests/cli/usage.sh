#!/usr/bin/env bash
# Usage and input errors exit 2 with a message and print nothing on standard output;
# --help and list-commands describe what there is.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect_error ARGS...: exit 2, a message on standard error, nothing on standard output.
expect_error() {
    local out err rc
    out=$(printf 'text' | "$cli" "$@" 2>"$tmp/err")
    rc=$?
    err=$(cat "$tmp/err")
    if [[ $rc -ne 2 || -n "$out" || -z "$err" ]]; then
        echo "FAIL: $*: exit $rc, out '$out', err '$err'"
        fails=$((fails + 1))
    fi
}

expect_error
expect_error --json
expect_error no-such-command
expect_error search-text
expect_error search-text --term
expect_error search-text --term a --limit abc
expect_error search-text --term a --bogus
expect_error search-text --term a --json=yes
expect_error search-text --term a one two
expect_error search-text --term a "$tmp/missing.htm"
expect_error search-text --term a "$tmp"
expect_error to-lower --lang fr
expect_error to-lower --answer maybe
expect_error to-lower --select x
expect_error to-lower --field NoEquals
expect_error to-lower --in-place
expect_error list-commands extra
printf 'a\0b' >"$tmp/binary.bin"
expect_error search-text --term a "$tmp/binary.bin"

# --help
out=$("$cli" --help)
rc=$?
if [[ $rc -ne 0 ]] || ! grep -q -- "--limit=-5" <<<"$out" || ! grep -q "search-text --term" <<<"$out"; then
    echo "FAIL: --help: exit $rc"
    fails=$((fails + 1))
fi

# list-commands: the document commands with their English captions.
out=$("$cli" list-commands)
rc=$?
for row in $'remove-line-breaks\tRemove LF' $'to-lower\tUpper- to lowercase' $'doctype\tDoctype' \
    $'select-cell\t' $'bold\tBold'; do
    if ! grep -qF -- "$row" <<<"$out"; then
        echo "FAIL: list-commands lacks '$row'"
        fails=$((fails + 1))
    fi
done
if [[ $rc -ne 0 ]] || grep -qvP '^[a-z0-9-]+\t[^\t]+(\t\(not available yet\))?$' <<<"$out"; then
    echo "FAIL: list-commands format (exit $rc)"
    fails=$((fails + 1))
fi

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "usage: all passed"
