#!/usr/bin/env bash
# The table commands through brelto-cli: select, insert, delete, merge and split give
# the editor's results (text, selection, messages), with the side dialog's Vor, the
# DIV/SPAN choice's RadioGroup1 and the delete question's answer from the command line.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The page the window test edits, with LF line ends on disk (CR LF in the editor).
table='x<table>\n<tr><td>ab</td><td>c</td></tr>\n</table>\n'
# The new cell, as it appears in JSON.
cell='<td align=\"left\" valign=\"top\">&nbsp;</td>'

# expect INPUT SELECT COMMAND WANT [ARGS...]: INPUT (printf format) on standard input,
# the --json result must be WANT exactly, exit 0.
expect() {
    local input=$1 select=$2 command=$3 want=$4
    shift 4
    local got
    got=$(printf "$input" | "$cli" "$command" --select "$select" --json "$@" 2>"$tmp/err")
    local rc=$?
    if [[ $rc -ne 0 || "$got" != "$want" ]]; then
        echo "FAIL: $command $* at $select: exit $rc, got '$got', want '$want' ($(cat "$tmp/err"))"
        fails=$((fails + 1))
    fi
}

text='"text":"x<table>\r\n<tr><td>ab</td><td>c</td></tr>\r\n</table>\r\n"'
unchanged() { # SELSTART SELLENGTH [MESSAGE]
    local messages=""
    [[ $# -gt 2 ]] && messages="\"$3\""
    echo "{\"clipboard\":\"\",\"messages\":[$messages],\"modified\":false,\"selLength\":$2,\"selStart\":$1,$text}"
}

# Select: the cell, row and table around the caret between "a" and "b".
expect "$table" 18 select-cell "$(unchanged 14 11)"
expect "$table" 18 select-row "$(unchanged 10 30)"
expect "$table" 18 select-table "$(unchanged 1 49)"
# Nothing around: nothing happens; a table at the very start: message 19.
expect "$table" 0 select-form "$(unchanged 0 0)"
expect '<table><tr><td>a</td></tr></table>' 16 select-table \
    '{"clipboard":"","messages":["Set the cursor into a table structure to select a table element."],"modified":false,"selLength":0,"selStart":16,"text":"<table><tr><td>a</td></tr></table>"}'
expect '<table><tr><td>a</td></tr></table>' 16 select-table \
    '{"clipboard":"","messages":["Bitte plazieren Sie den Cursor innerhalb einer Tabelle, um ein Element auszuwählen."],"modified":false,"selLength":0,"selStart":16,"text":"<table><tr><td>a</td></tr></table>"}' \
    --lang de
# DIV or SPAN: select-div offers the DIV first, select-span the SPAN; RadioGroup1 is
# the choice made in the dialog, and Cancel selects nothing.
divs='x<div>a<span>b</span></div>'
expect "$divs" 14 select-div '{"clipboard":"","messages":[],"modified":false,"selLength":26,"selStart":1,"text":"x<div>a<span>b</span></div>"}'
expect "$divs" 14 select-span '{"clipboard":"","messages":[],"modified":false,"selLength":14,"selStart":7,"text":"x<div>a<span>b</span></div>"}'
expect "$divs" 14 select-div '{"clipboard":"","messages":[],"modified":false,"selLength":14,"selStart":7,"text":"x<div>a<span>b</span></div>"}' \
    --field RadioGroup1=1
expect "$divs" 14 select-span '{"clipboard":"","messages":[],"modified":false,"selLength":0,"selStart":14,"text":"x<div>a<span>b</span></div>"}' \
    --cancel-dialog

# Insert: the side comes from Vor; without it, or cancelled, nothing is inserted.
expect "$table" 18 insert-cell \
    "{\"clipboard\":\"\",\"messages\":[],\"modified\":true,\"selLength\":1,\"selStart\":25,\"text\":\"x<table>\\r\\n<tr><td>ab</td>$cell<td>c</td></tr>\\r\\n</table>\\r\\n\"}" \
    --field Vor=1
expect "$table" 18 insert-row \
    "{\"clipboard\":\"\",\"messages\":[],\"modified\":true,\"selLength\":1,\"selStart\":10,\"text\":\"x<table>\\r\\n<tr>$cell</tr><tr><td>ab</td><td>c</td></tr>\\r\\n</table>\\r\\n\"}" \
    --field Vor=0
expect "$table" 18 insert-cell "$(unchanged 18 0)"
expect "$table" 18 insert-row "$(unchanged 18 0)" --cancel-dialog

# Delete: after the question, answered yes or no.
expect "$table" 18 delete-row \
    '{"clipboard":"","messages":["Delete?"],"modified":true,"selLength":0,"selStart":10,"text":"x<table>\r\n\r\n</table>\r\n"}' \
    --answer yes
expect "$table" 18 delete-cell "$(unchanged 14 11 'Delete?')" --answer no
expect "$table" 18 delete-table \
    '{"clipboard":"","messages":["Delete?"],"modified":true,"selLength":0,"selStart":1,"text":"x\r\n"}' --answer yes
# No table around: no question, so no answer is needed.
expect 'plain text' 3 delete-cell '{"clipboard":"","messages":[],"modified":false,"selLength":0,"selStart":3,"text":"plain text"}'

# Merge the two cells; the split gives the column back to a new cell.
expect "$table" 14,21 merge-cells \
    '{"clipboard":"","messages":[],"modified":true,"selLength":0,"selStart":40,"text":"x<table>\r\n<tr><td colspan=\"2\" >ab c</td></tr>\r\n</table>\r\n"}'
expect '<p>x<td></td><td></td>' 3,19 merge-cells \
    '{"clipboard":"","messages":["Merging failed. check your selection."],"modified":false,"selLength":19,"selStart":3,"text":"<p>x<td></td><td></td>"}'
split='x<tr><td colspan="3">x</td><td>n</td></tr>'
expect "$split" 5,22 split-cell \
    "{\"clipboard\":\"\",\"messages\":[],\"modified\":true,\"selLength\":1,\"selStart\":27,\"text\":\"x<tr><td colspan=\\\"2\\\">x</td>$cell<td>n</td></tr>\"}" \
    --field Vor=0
expect "$split" 5,22 split-cell \
    "{\"clipboard\":\"\",\"messages\":[],\"modified\":true,\"selLength\":1,\"selStart\":37,\"text\":\"x<tr><td colspan=\\\"2\\\">x</td><td>n</td>$cell</tr>\"}" \
    --field Vor=1
expect "$split" 5 split-cell \
    '{"clipboard":"","messages":["No TD selected!"],"modified":false,"selLength":0,"selStart":5,"text":"x<tr><td colspan=\"3\">x</td><td>n</td></tr>"}'

# In place: the file keeps its LF line ends.
printf "$table" >"$tmp/page.html"
"$cli" insert-cell --select 18 --field Vor=0 --in-place "$tmp/page.html" 2>"$tmp/err"
want=$(printf 'x<table>\n<tr><td align="left" valign="top">&nbsp;</td><td>ab</td><td>c</td></tr>\n</table>\nx')
got=$(cat "$tmp/page.html"; echo x)
[[ "$got" == "$want" ]] || { echo "FAIL: in place: got '$got'"; fails=$((fails + 1)); }

# A delete question left unanswered: exit 3, nothing written.
printf "$table" | "$cli" delete-row --select 18 >"$tmp/out" 2>/dev/null
rc=$?
[[ $rc -eq 3 && ! -s "$tmp/out" ]] || { echo "FAIL: unanswered: exit $rc"; fails=$((fails + 1)); }

# Values that fit no field: exit 2, nothing written.
for args in "insert-cell --field Vor=2" "insert-row --field Vor=behind" \
    "select-div --field RadioGroup1=2" "split-cell --select 5,22 --field Vor=x" \
    "select-cell --field Vor=1"; do
    printf "$split" | "$cli" $args >"$tmp/out" 2>/dev/null
    rc=$?
    [[ $rc -eq 2 && ! -s "$tmp/out" ]] || { echo "FAIL: $args: exit $rc"; fails=$((fails + 1)); }
done

# Hostile input ends: binary junk, tags without ">", 10,000 nested tables.
head -c 200000 /dev/urandom | tr '\0' 'x' >"$tmp/junk.html"
printf '<td<tr<table</td</tr<td' >>"$tmp/junk.html"
for command in select-cell select-row select-table; do
    "$cli" "$command" --select 100000 "$tmp/junk.html" >/dev/null 2>&1
    rc=$?
    [[ $rc -eq 0 || $rc -eq 2 ]] || { echo "FAIL: $command on junk: exit $rc"; fails=$((fails + 1)); }
done
{
    printf 'x'
    for ((i = 0; i < 10000; i++)); do printf '<table><tr><td>'; done
    printf 'y'
    for ((i = 0; i < 10000; i++)); do printf '</td></tr></table>'; done
} >"$tmp/nested.html"
got=$("$cli" delete-table --select 150001 --answer yes "$tmp/nested.html" | head -c 30)
[[ "$got" == "x<table><tr><td><table><tr><td" ]] || { echo "FAIL: nested: '$got'"; fails=$((fails + 1)); }

if [[ $fails -gt 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "table commands: all passed"
