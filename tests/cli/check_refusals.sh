#!/usr/bin/env bash
# check refuses what it does not apply to: other file names (message 216, text
# untouched), a blank document (nothing at all), unreadable input (exit 2).
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

printf '<P>x' >"$tmp/page.htm"
for name in page.xhtml notes.txt /site.htm/index Untitled; do
    out=$("$cli" check --file-name "$name" "$tmp/page.htm" 2>"$tmp/err")
    rc=$?
    [[ $rc -eq 0 && "$out" == '<P>x' && "$(cat "$tmp/err")" == 'Available for HTM files only' ]] ||
        fail "check as $name: exit $rc, out '$out', err '$(cat "$tmp/err")'"
done
# Standard input has no file name of its own.
out=$(printf '<P>x' | "$cli" check 2>"$tmp/err")
[[ "$out" == '<P>x' && "$(cat "$tmp/err")" == 'Available for HTM files only' ]] ||
    fail "check from standard input: out '$out', err '$(cat "$tmp/err")'"
out=$(printf '<P>x' | "$cli" check --lang de --file-name a.htm 2>"$tmp/err")
[[ "$out" == '<!DOCTYPE html>'* && "$(cat "$tmp/err")" == 'Codeprüfung abgeschlossen. ' ]] ||
    fail "check from standard input as a.htm: err '$(cat "$tmp/err")'"

printf ' \n\t\n' >"$tmp/blank.htm"
out=$("$cli" check --json "$tmp/blank.htm")
[[ "$out" == '{"clipboard":"","findings":[],"messages":[],"modified":false,"selLength":0,"selStart":0,"text":" \r\n\t\r\n"}' ]] ||
    fail "check on a blank page: $out"

printf '<p>a\0b</p>' >"$tmp/binary.htm"
cp "$tmp/binary.htm" "$tmp/binary.before"
"$cli" check --in-place "$tmp/binary.htm" >"$tmp/out" 2>"$tmp/err"
rc=$?
[[ $rc -eq 2 && ! -s "$tmp/out" && -s "$tmp/err" ]] || fail "check on binary: exit $rc, err '$(cat "$tmp/err")'"
cmp -s "$tmp/binary.htm" "$tmp/binary.before" || fail "check on binary: the file changed"

[[ $fails -eq 0 ]] || exit 1
