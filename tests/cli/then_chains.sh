#!/usr/bin/env bash
# --then chains: several commands in one run on the same document and with the same
# dialogs; --select and --field belong to the command they follow, messages collect,
# the output is written once; a bad later command leaves everything unwritten.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
rows() { grep -o '<tr>' | wc -l; }

# The new-table dialog lives for the whole run: the second table keeps the rows typed
# for the first; a --field after --then is the second command's only.
[[ $(printf 'x' | "$cli" new-table --field EditZeile=2 --then new-table | rows) -eq 4 ]] ||
    fail "kept fields: not 2 + 2 rows"
[[ $(printf 'x' | "$cli" new-table --then new-table --field EditZeile=3 | rows) -eq 4 ]] ||
    fail "fields of the second command: not 1 + 3 rows"

# A later command without --select starts from the selection the one before left; a
# --select of its own counts in the text as it is then.
got=$(printf 'abc def' | "$cli" bold --select 4,3 --then italic --select 0,3)
[[ "$got" == '<i>abc </i> <b>def </b>' ]] || fail "selections: '$got'"

# Messages of every command, in order, written once.
json=$(printf '<td>a</td>' | "$cli" split-cell --then split-cell --json)
[[ "$json" == *'"messages":["No TD selected!","No TD selected!"]'* ]] || fail "messages: $json"

# Answers belong to the command they follow: the second command's question is
# answered by its own --answer, and left without one the run ends with exit 3.
table='x<table>\r\n<tr><td>ab</td><td>c</td></tr>\r\n</table>\r\n'
json=$(printf "$table" | "$cli" select-cell --select 18 --then delete-row --answer yes --json)
[[ "$json" == *'"messages":["Delete?"]'*'"text":"x<table>\r\n\r\n</table>\r\n"}' ]] ||
    fail "answer of the second command: $json"
out=$(printf "$table" | "$cli" select-cell --select 18 --answer yes --then delete-row 2>/dev/null)
rc=$?
[[ $rc -eq 3 && -z "$out" ]] || fail "unanswered second command: exit $rc, out '$out'"

# In place: the file is written once, with the result of the whole chain.
printf 'abc' >"$tmp/page.htm"
"$cli" bold --select 0,3 --then italic --select 0,0 --in-place "$tmp/page.htm" ||
    fail "in place: exit $?"
[[ "$(cat "$tmp/page.htm")" == '<i> </i><b>abc </b>' ]] || fail "in place: '$(cat "$tmp/page.htm")'"

# A later command that does not exist or a bad field of a later command: nothing
# written.
for args in "--then nosuch" "--then new-table --field Bogus=1" "--then" "--then --json" \
    "--then new-table --field EditZeile"; do
    printf 'abc' >"$tmp/keep.htm"
    # shellcheck disable=SC2086
    "$cli" bold --select 0,1 $args --in-place "$tmp/keep.htm" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [[ $rc -ne 0 && "$(cat "$tmp/keep.htm")" == 'abc' && -s "$tmp/err" ]] ||
        fail "$args: exit $rc, file '$(cat "$tmp/keep.htm")'"
done

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "then chains: all passed"
