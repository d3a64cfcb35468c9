#!/usr/bin/env bash
# brelto-cli --json reports the clipboard after the run: what a command copied, or ""
# when nothing was put on it; --click on a command whose dialogs have no such
# button is refused.
set -u
cli=$1
fails=0
tmp_err=$(mktemp)
trap 'rm -f "$tmp_err"' EXIT
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# Nothing was copied.
json=$(printf 'abc' | "$cli" bold --select 0,1 --json)
[[ "$json" == *'"clipboard":""'* ]] || fail "bold: clipboard: $json"

# split-cell without a selected cell ends with its message before the side dialog:
# the dialog's field is ignored. A name that none of its dialogs has is refused.
out=$(printf '<td>a</td>' | "$cli" split-cell --field Vor=0 --field TFormInsTR.Vor=1 2>"$tmp_err")
rc=$?
[[ $rc -eq 0 && "$out" == '<td>a</td>' && "$(cat "$tmp_err")" == 'No TD selected!' ]] ||
    fail "split-cell --field Vor=0 without a cell: exit $rc, out '$out'"
out=$(printf '<td>a</td>' | "$cli" split-cell --field EditZeile=1 2>/dev/null)
rc=$?
[[ $rc -eq 2 && -z "$out" ]] || fail "split-cell --field EditZeile: exit $rc"

# A field of the new-table dialog by its class; a class the command does not show.
out=$(printf 'x' | "$cli" new-table --field TFormTable.EditZeile=2 | grep -o '<tr>' | wc -l)
[[ $out -eq 2 ]] || fail "TFormTable.EditZeile=2: $out rows"
out=$(printf 'x' | "$cli" new-table --field TFormImage.EditZeile=2 2>/dev/null)
rc=$?
[[ $rc -eq 2 && -z "$out" ]] || fail "TFormImage.EditZeile: exit $rc"

# A button that no dialog of the command has: exit 2, nothing written.
out=$(printf "abc" | "$cli" new-table --click Image=1,1 2>/dev/null)
rc=$?
[[ $rc -eq 2 && -z "$out" ]] || fail "new-table --click Image: exit $rc, out '$out'"
out=$(printf "abc" | "$cli" new-table --click 2>/dev/null)
rc=$?
[[ $rc -eq 2 && -z "$out" ]] || fail "--click without a name: exit $rc"

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "dialog options: all passed"
