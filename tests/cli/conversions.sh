#!/usr/bin/env bash
# The conversions through brelto-cli: entities, character code, letter case, script
# string, document type (dialog field DType and the radio groups), comment and format
# removal; messages on standard error; bad input refused or left as it was.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# expect COMMAND INPUT WANT WANT_ERR [ARGS...]: INPUT (printf format) on standard input;
# standard output must be WANT, standard error WANT_ERR (both printf formats), exit 0.
expect() {
    local command=$1 input=$2 want want_err got err
    want=$(printf "$3"; echo x)
    want_err=$(printf "$4")
    shift 4
    got=$(printf "$input" | "$cli" "$command" "$@" 2>"$tmp/err"; echo "x$?")
    err=$(cat "$tmp/err")
    if [[ "$got" != "${want}0" || "$err" != "$want_err" ]]; then
        fail "$command $* on '$input': got '${got}' (x and exit status), messages '$err'; want '$want', '$want_err'"
    fi
}

expect replace-umlauts 'Größe: 5 €, © ®\nÄÖÜäöü é' \
    'Gr&ouml;&szlig;e: 5 &euro;, &copy; &reg;\n&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml; é' ''
expect replace-umlauts '<p>plain</p>' '<p>plain</p>' ''
expect replace-umlauts '' '' ''
# A script would show the entity as it is written.
expect replace-umlauts '<p>Käse</p><script>var s = "Käse";</script>' '<p>K&auml;se</p><script>var s = "Käse";</script>' ''

expect char-code 'x Ärger' 'x &#196;' '' --select 2,5
expect char-code ' ' '&#32;' '' --select 0,1
expect char-code 'a\nb' 'a&#13;b' '' --select 1,2
expect char-code 'a\xf0\x9f\x98\x80b' 'a&#128512;b' '' --select 1,2
expect char-code 'abc' 'abc' 'To get the HTML code of a character select it first!' --select 1
expect char-code 'abc' 'abc' 'Bitte einen Buchstaben markieren, dessen HTMLcode Sie erhalten wollen!' \
    --lang de

expect to-lower 'ÄRGER MIT DEM <B>' 'Ärger mit dem <b>' '' --select 0,17
expect to-upper 'straße und mehr' 'STRAßE UND mehr' '' --select 0,10
expect to-upper 'abc' 'abc' ''

expect js-string '<script>\n a\n b \n</script>\n' "<script>\n'a'+\n' b';\n</script>\n" '' --select 10,7
expect js-string "it's" "'it's';" '' --select 0,4
expect js-string 'x  \n  y' 'x  \n  y' '' --select 1,6

html='<html>\n<body></body>\n</html>\n'
xhtml_strict='<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN"  "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">'
expect doctype "$html" "$xhtml_strict\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<body></body>\n</html>\n" \
    'Run code check (HTML menu) please.' --field DType=12
expect doctype "$html" "$xhtml_strict\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<body></body>\n</html>\n" \
    'Bitte führen Sie eine Codeprüfung (HTML-Menü) durch.' --lang de --field RadioGroup1=1 --field RadioGroup2=1
expect doctype "$html" "<!DOCTYPE html>\n$html" '' --field RadioGroup1=2
expect doctype "$html" "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n$html" ''
expect doctype "$html" "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">\n$html" '' \
    --field DType=3
expect doctype "$html" "$html" '' --cancel-dialog

expect comment 'a <b>x</b> c' 'a <!-- <b>x</b> --> c' '' --select 2,8
expect comment 'ab' 'a<!--  -->b' '' --select 1

font='<p>\n<font color="red">Hello <b>world</b>\n</font>\n</p>\n'
expect remove-format "$font" '<p>\n Hello world\n\n</p>\n' '' --select 8
expect remove-format '<p><span class="x"><b class="y">a</b> b</span></p>' '<p> <b class="y">a b</p>' '' --select 5
expect remove-format '<p>no tags around</p>' '<p>no tags around</p>' '' --select 5
expect remove-format '<p><font color=red>unterminated' '<p><font color=red>unterminated' '' --select 10
# Right behind a closing tag its opening tag goes too, not only the closing one; in a
# script nothing changes, and it says so.
expect remove-format '<p><strong>bold</strong> rest</p>' '<p>bold rest</p>' '' --select 24
js='<script>s += "<b>" + n + "</b>";</script>'
expect remove-format "$js" "$js" 'The cursor is inside a script or style: no formatting removed.' --select 20

# The caret three lines below the element, in the JSON output (offsets in the CR LF text).
printf 'x<font a>y</font>\n1\n2\n3\n4\n' | "$cli" remove-format --select 3 --json >"$tmp/json"
grep -q '"selLength":0,"selStart":11,"text":"x y' "$tmp/json" || fail "remove-format caret: $(cat "$tmp/json")"
# One line only: the caret stays on it.
printf 'x<font a>y</font>' | "$cli" remove-format --select 4 --json >"$tmp/json"
grep -q '"selLength":0,"selStart":0,"text":"x y"' "$tmp/json" || fail "remove-format on one line: $(cat "$tmp/json")"

# A Windows-1252 file keeps its encoding when rewritten in place.
printf 'Gr\xf6\xdfe \x80' >"$tmp/latin.htm"
"$cli" replace-umlauts --in-place "$tmp/latin.htm" || fail "replace-umlauts --in-place: exit $?"
[[ "$(cat "$tmp/latin.htm")" == 'Gr&ouml;&szlig;e &euro;' ]] || fail "in place: $(cat "$tmp/latin.htm")"

# Binary input and values that fit no field: exit 2, a message, nothing written.
for command in replace-umlauts char-code to-lower to-upper js-string doctype comment remove-format; do
    printf 'a\0b' | "$cli" "$command" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [[ $rc -eq 2 && ! -s "$tmp/out" && -s "$tmp/err" ]] || fail "$command on binary input: exit $rc"
done
for field in DType=5 DType=x RadioGroup1=3; do
    printf '<html>' | "$cli" doctype --field "$field" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [[ $rc -eq 2 && ! -s "$tmp/out" ]] || fail "doctype --field $field: exit $rc, out '$(cat "$tmp/out")'"
done

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "conversions: all passed"
