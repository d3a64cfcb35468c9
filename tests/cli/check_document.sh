#!/usr/bin/env bash
# check on a small legacy page: the rewritten page byte for byte on standard output,
# the report on standard error, in both languages; --json and --in-place, which
# keeps the file's encoding and line ends.
set -u
cli=$1
here=$2/check
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

"$cli" check "$here/legacy.htm" >"$tmp/out" 2>"$tmp/err"
rc=$?
[[ $rc -eq 0 ]] || fail "check: exit $rc"
cmp -s "$tmp/out" "$here/legacy.expected.htm" || fail "check: output differs: $(diff "$tmp/out" "$here/legacy.expected.htm" | head -5)"
cmp -s "$tmp/err" "$here/legacy.expected.err" || fail "check: report differs: $(cat "$tmp/err")"

"$cli" check --lang de "$here/legacy.htm" >"$tmp/out-de" 2>"$tmp/err-de"
cmp -s "$tmp/out-de" "$here/legacy.expected.htm" || fail "check --lang de: output differs"
want='Codeprüfung abgeschlossen.  Für  <div  fehlt der schliessende Tag. (Zeile 13) 1</div> fehlt(en)  1 überzählige </td> gelöscht.'
[[ "$(cat "$tmp/err-de")" == "$want"* ]] || fail "check --lang de: report '$(cat "$tmp/err-de")'"
[[ "$(cat "$tmp/err-de")" == *"Leere Tags entfernt." ]] || fail "check --lang de: no summary"

# The file name the command sees decides, not the file's own.
cp "$here/legacy.htm" "$tmp/page.txt"
"$cli" check --file-name "$tmp/page.HTML" "$tmp/page.txt" >"$tmp/out-named" 2>/dev/null
cmp -s "$tmp/out-named" "$here/legacy.expected.htm" || fail "check --file-name page.HTML: output differs"

json=$("$cli" check --json "$here/legacy.htm")
[[ "$json" == *'"modified":true'* ]] || fail "check --json: not modified: $json"
[[ "$json" == *'"messages":["Code check finished.\r\n\r\nFor <div '* ]] || fail "check --json: messages: $json"

# In place: Windows-1252 with CR LF stays Windows-1252 with CR LF.
iconv -f UTF-8 -t WINDOWS-1252 "$here/legacy.htm" | sed 's/$/\r/' >"$tmp/ansi.htm"
"$cli" check --in-place "$tmp/ansi.htm" 2>/dev/null || fail "check --in-place: exit $?"
iconv -f UTF-8 -t WINDOWS-1252 "$here/legacy.expected.htm" | sed 's/$/\r/' | head -c -1 >"$tmp/ansi.expected"
cmp -s "$tmp/ansi.htm" "$tmp/ansi.expected" || fail "check --in-place: file differs: $(cmp "$tmp/ansi.htm" "$tmp/ansi.expected")"

[[ $fails -eq 0 ]] || exit 1
