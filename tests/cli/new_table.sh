#!/usr/bin/env bash
# The new-table command through brelto-cli: the dialog's fields by their member
# names (--field), the table in lower case at the selection's start, Cancel, a table
# too large, and fields that take nothing.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect INPUT SELECT WANT_OUT WANT_ERR [ARGS...]: exit 0, standard output WANT_OUT
# and standard error WANT_ERR (both printf formats).
expect() {
    local input=$1 select=$2 want=$3 want_err=$4
    shift 4
    local got err
    got=$(printf "$input" | "$cli" new-table --select "$select" "$@" 2>"$tmp/err" && echo x)
    got=${got%x}
    err=$(cat "$tmp/err")
    want=$(printf "$want"; echo x)
    want=${want%x}
    if [[ "$got" != "$want" || "$err" != "$(printf "$want_err")" ]]; then
        echo "FAIL: new-table $* on '$input': got '$got' ('$err'), want '$want' ('$want_err')"
        fails=$((fails + 1))
    fi
}

tag='<table cellspacing="0" cellpadding="0" border="0" >'
cell='<td align="left" valign="top" >&nbsp;</td>\n'

# The defaults, in front of what was selected.
expect 'ab SEL cd' 3,3 "ab $tag\n\n<tr>\n$cell</tr>\n</table>\nSEL cd" ''
# Two rows of three cells: the line breaks of all rows come first.
expect 'x' 1 "x$tag\n\n\n<tr>\n$cell$cell$cell</tr>\n<tr>\n$cell$cell$cell</tr>\n</table>\n" '' \
    --field EditZeile=2 --field EditSpalte=3
# Rows that are no whole number give one row; no rows, no columns.
expect '' 0 "$tag\n\n<tr>\n$cell</tr>\n</table>\n" '' --field EditZeile=abc
expect '' 0 "$tag\n</table>\n" '' --field EditZeile=0
expect '' 0 "$tag\n\n<tr>\n</tr>\n</table>\n" '' --field EditSpalte=0
# Every table field, upper case typed: all lower case in the document; the colour
# keeps its blank, the border "x" becomes 0.
expect '' 0 '<table width="100%%" height="40" cellspacing="2" cellpadding="3" border="0" align="center" bgcolor=" #ff0000" >\n\n<tr>\n<td align="right" valign="middle" bgcolor="#00ff00" width="50px" height="9" >&nbsp;</td>\n</tr>\n</table>\n' '' \
    --field EditBreite=100% --field EditHoehe=40 --field EditSpacing=2 --field EditPadding=3 \
    --field EditBorder=x --field ComboBox1=center '--field=EditFarbe= #FF0000' \
    --field ComboBox2=right --field ComboBox3=middle --field EditColor=#00FF00 \
    --field EditWidth=50PX --field EditHeight=9
# Cancel: nothing inserted.
expect 'keep' 2 'keep' '' --cancel-dialog
# Too large: a message, nothing inserted.
expect 'keep' 2 'keep' 'The table would be too large (more than 64 MB of text). Please enter fewer rows or cells.' \
    --field EditZeile=10000 --field EditSpalte=10000
expect 'keep' 2 'keep' 'Die Tabelle wäre zu groß (mehr als 64 MB Text). Bitte weniger Zeilen oder Zellen angeben.' \
    --lang de --field EditZeile=100000 --field EditSpalte=100000

# The disabled fields and unknown names take nothing: exit 2, nothing written.
for field in EditColspan=2 EditRowspan=2 CheckBoxBehind=0 NewTable=1 TLanguage=x; do
    printf 'abc' | "$cli" new-table --field "$field" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    if [[ $rc -ne 2 || -s "$tmp/out" || ! -s "$tmp/err" ]]; then
        echo "FAIL: --field $field: exit $rc, out '$(cat "$tmp/out")'"
        fails=$((fails + 1))
    fi
done

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "new table: all passed"
