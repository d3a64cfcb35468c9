#!/usr/bin/env bash
# check on a small legacy page: the rewritten page byte for byte on standard output,
# the report on standard error, in both languages; --json with its findings, and
# --in-place, which keeps the file's encoding and line ends.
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

# Findings: each at its line and column of the checked text, in the run's language.
# at LINE COLUMN: the checked text from there to the end of its line.
json_de=$("$cli" check --json --lang de "$here/legacy.htm")
at() {
    jq -r --argjson l "$2" --argjson c "$3" '.text | split("\r\n")[$l - 1][$c - 1:]' <<<"$1"
}
finding() {
    jq -c --argjson l "$2" --argjson c "$3" --arg k "$4" \
        '[.findings[] | select(.line == $l and .column == $c and .kind == $k) | .text]' <<<"$1"
}
[[ "$(finding "$json" 13 1 marked-element)" == '["<div> has no closing tag; the marker CheckThis stands behind it."]' ]] ||
    fail "check --json: no marked <div> on line 13: $(jq -c .findings <<<"$json")"
[[ "$(at "$json" 13 1)" == '<div class="Box"><!CheckThis>offen' ]] || fail "check --json: line 13 reads '$(at "$json" 13 1)'"
[[ "$(finding "$json_de" 13 1 marked-element)" == '["Für <div> fehlt der schließende Tag; dahinter steht die Markierung CheckThis."]' ]] ||
    fail "check --json --lang de: $(jq -c .findings <<<"$json_de")"
[[ "$(finding "$json" 15 19 removed-closing-tag)" == '["Surplus closing tag </td> deleted."]' ]] ||
    fail "check --json: no deleted </td> at 15:19: $(jq -c .findings <<<"$json")"
[[ "$(finding "$json" 1 1 doctype-added)" != '[]' && "$(at "$json" 1 1)" == '<!DOCTYPE html>' ]] ||
    fail "check --json: no declaration added at 1:1"
# Every part the check put in stands where its finding says, in both languages alike.
jq -e '. as $d | ($d.text | split("\r\n")) as $lines | [$d.findings[] | select(.kind == "skeleton-added")] |
    length > 0 and all(($lines[.line - 1][.column - 1:] | ascii_downcase | startswith("<")))' <<<"$json" >/dev/null ||
    fail "check --json: skeleton findings: $(jq -c .findings <<<"$json")"
[[ "$(jq -c '[.findings[] | [.line, .column, .kind]]' <<<"$json")" == "$(jq -c '[.findings[] | [.line, .column, .kind]]' <<<"$json_de")" ]] ||
    fail "check --json: the languages differ in places or kinds"
[[ "$(jq -c '[.findings[] | keys] | unique' <<<"$json")" == '[["column","kind","line","text"]]' ]] ||
    fail "check --json: finding keys $(jq -c '[.findings[] | keys] | unique' <<<"$json")"
# Other commands have none; a check earlier in a --then chain has them.
[[ "$("$cli" to-lower --json "$here/legacy.htm" | jq -c 'has("findings")')" == false ]] ||
    fail "to-lower --json: findings"
[[ "$("$cli" check --then to-lower --json "$here/legacy.htm" | jq -c '.findings | length')" -gt 0 ]] ||
    fail "check --then to-lower --json: no findings"

# In place: Windows-1252 with CR LF stays Windows-1252 with CR LF.
iconv -f UTF-8 -t WINDOWS-1252 "$here/legacy.htm" | sed 's/$/\r/' >"$tmp/ansi.htm"
"$cli" check --in-place "$tmp/ansi.htm" 2>/dev/null || fail "check --in-place: exit $?"
iconv -f UTF-8 -t WINDOWS-1252 "$here/legacy.expected.htm" | sed 's/$/\r/' | head -c -1 >"$tmp/ansi.expected"
cmp -s "$tmp/ansi.htm" "$tmp/ansi.expected" || fail "check --in-place: file differs: $(cmp "$tmp/ansi.htm" "$tmp/ansi.expected")"

[[ $fails -eq 0 ]] || exit 1
