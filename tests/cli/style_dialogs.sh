#!/usr/bin/env bash
# The style, DIV/SPAN and special-character dialogs through brelto-cli: fields, clicks,
# the style dialog opened by "Style=", the look-ups' clipboard, and --then chains that
# show what the dialogs keep between showings.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# expect INPUT SELECT WANT COMMAND [ARGS...]: standard output must be WANT (printf
# escapes in INPUT and WANT), exit 0.
expect() {
    local input=$1 select=$2 want=$3
    shift 3
    local got
    got=$(printf "$input" | "$cli" "$@" --select "$select" 2>"$tmp/err" && echo x)
    got=${got%x}
    want=$(printf "$want"; echo x)
    want=${want%x}
    [[ "$got" == "$want" ]] || fail "$* on '$input': got '$got', want '$want' ($(cat "$tmp/err"))"
}

# expect_json INPUT KEY WANT COMMAND [ARGS...]: the --json output's KEY (a jq path) is WANT.
expect_json() {
    local input=$1 key=$2 want=$3
    shift 3
    local got
    got=$(printf "$input" | "$cli" "$@" --json 2>"$tmp/err" | jq -r "$key")
    [[ "$got" == "$want" ]] || fail "$* on '$input': $key is '$got', want '$want' ($(cat "$tmp/err"))"
}

# expect_exit CODE COMMAND [ARGS...]: refused with CODE, nothing on standard output.
expect_exit() {
    local code=$1
    shift
    local out rc
    out=$(printf 'x' | "$cli" "$@" 2>/dev/null)
    rc=$?
    [[ $rc == "$code" && -z "$out" ]] || fail "$*: exit $rc (want $code), output '$out'"
}

style_block='\n<style type="text/css">\n<!--\n.myClass{\nfont-family:Arial,Helvetica;\nfont-size:12px;\n}\n\n-->\n</style>\n'

# Style: the block in front of the first </head>, any case; without one, in front of the
# selection.
expect '<head></head>' 0 "<head>${style_block}</head>" style
expect '<HEAD></HEAD>x' 0 "<HEAD>${style_block}</HEAD>x" style
expect 'a b' 2,1 "a ${style_block}b" style
expect '<head></head>' 0 '<head></head>' style --cancel-dialog
expect '<head></head>' 0 '<head>\n<style type="text/css">\n<!--\n#top{\ncolor:#FF0000;\nbackground-color:#00FF00;\n}\n\na:hover {x}\n-->\n</style>\n</head>' \
    style --field EditClass=.top --field RadioButton2=true --field EditFont= --field EditFontSize= \
    --click BitBtn4=#ff0000 --click BitBtn3=#00ff00 --click BitBtn5=cancel --field CheckBox1=true \
    --field Edit1= --field Edit2= --field Edit3= --field 'Edit4=x' --field Edit5=
expect '' 0 '\n<style type="text/css">\n<!--\n-->\n</style>\n' style --field 'EditClass=  ' --field CheckBox1=true
expect_exit 2 style --click BitBtn4=red
expect_exit 2 style --field ComboBoxWeight=#9
expect_exit 2 style --field NoSuchField=1

# The fields carry over between showings; the colour fields and the box do not.
# Compared as JSON text, where the line ends are escaped.
got=$(printf '' | "$cli" style --field EditClass=b --field EditFont=Verdana --click BitBtn4=#000000 \
    --then style --json | jq -c .text)
[[ "$got" == '"\r\n<style type=\"text/css\">\r\n<!--\r\n.b{\r\nfont-family:Verdana;\r\nfont-size:12px;\r\ncolor:#000000;\r\n}\r\n\r\n-->\r\n</style>\r\n\r\n<style type=\"text/css\">\r\n<!--\r\n.b{\r\nfont-family:Verdana;\r\nfont-size:12px;\r\n}\r\n\r\n-->\r\n</style>\r\n"' ]] ||
    fail "style kept between showings: $got"

# DIV and SPAN wrap the selection.
expect 'a word b' 2,4 'a <div style="width: 800px; margin: 0 auto">word</div> b' div
expect 'a word b' 2,4 'a <span style="font-family: Arial, Helvetica; font-weight: normal; font-size: 12px">word</span> b' span
expect 'x' 0,1 '<div style=" text-align: center">x</div>' div --field Edit3= --field 'ComboBox1=#2'
expect 'x' 0,1 '<span style=" display:block; text-align: center">x</span>' span --field Edit3= --field 'ComboBox1=#2'
expect 'x' 0,1 '<div id="m" class="w-1.5" style="a: &quot;b&quot;">x</div>' \
    div --field 'Edit1=w-1.5' --field 'Edit2=#m' --field 'Edit3=a: "b"'
expect 'x' 0,1 '<div class="a.b.c">x</div>' div --field 'Edit1=.a.b.c' --click BitBtn3
expect 'x' 0,1 'x' div --cancel-dialog
# "Style=": the style dialog in one-line mode; its own fields carry its class name.
expect 'x' 0,1 '<span style="font-family:Verdana;font-size:12px;">x</span>' \
    span --field TFormCss.EditFont=Verdana --click Button1
expect 'x' 0,1 '<div style="color:red">x</div>' \
    div --field Edit3=color:red --field TFormCss.EditFont=Verdana --click Button1=cancel
expect 'x' 0,1 '<div class="k" style="font-size:1em;">x</div>' \
    div --field Edit1=k --field TFormCss.Edit1=unused \
    --field TFormCss.EditFont= --field TFormCss.EditFontSize=1em --click Button1
expect_exit 2 div --click Button1=maybe
expect_exit 2 div --field EditFont=Verdana --click Button1 # the style dialog's, without its class
expect_exit 2 div --field TFormCss.CheckBox1=true --click Button1 # disabled in one-line mode
expect_exit 2 div --field ComboBox1=#4

# Look-ups: the findings on the clipboard; nothing found leaves it empty and tells.
doc='<style>.a{b:c}</style><p class="a">x</p>'
expect_json "$doc" .clipboard $'<style>.a{b:c}</style>\r' div --click Edit1Lookup
expect_json "$doc" .clipboard '.a{b:c}' div --field Edit1=a --click Edit1Lookup
expect_json "$doc" .clipboard '' div --field Edit2=a --click Edit2Lookup
expect_json "$doc" '.messages[0]' 'Style not found in document. Check external CSS file(s).' \
    div --field Edit2=a --click Edit2Lookup
# Cancel comes after the look-ups, as in the window.
expect_json "$doc" .clipboard '.a{b:c}' div --field Edit1=a --click Edit1Lookup --cancel-dialog
expect_json "$doc" '.messages[0]' 'Style not found in document. Check external CSS file(s).' \
    div --field Edit2=a --click Edit2Lookup --cancel-dialog
expect "$doc" 0 "$doc" div --field Edit1=a --click Edit1Lookup --cancel-dialog
expect_json "$doc" '.messages[0]' 'Style im Dokument nicht gefunden. Prüfen Sie externe CSS Datei(en).' \
    div --field Edit2=a --click Edit2Lookup --lang de
expect_json '<p>x</p>' .clipboard '' span --click Edit1Lookup

# Special characters: in front of the selection, which stays.
expect 'a word' 2,4 'a &Agrave;word' special-char --click 'À'
expect 'a word' 2,4 'a &Oslash;word' special-char --click 'Ø'
expect 'a word' 2,4 'a &nbsp;word' special-char --click Space
expect 'a word' 2,4 'a &#163;word' special-char --field SynMemo1.Sel=0,1 --click BitBtn3
expect 'a word' 2,4 'a &#128512;word' special-char --field 'SynMemo1=😀' --field SynMemo1.Sel=0,1 --click BitBtn3
expect 'a word' 2,4 'a &x;word' special-char --field 'Edit1=  &x;  '
expect 'a word' 2,4 'a word' special-char --field SynMemo1.Sel=0,1 --click BitBtn3 --cancel-dialog
expect_json 'a word' .selStart 2 special-char --select 2,4 --cancel-dialog
expect_json 'a word' .selLength 0 special-char --select 2,4
expect_exit 2 special-char --click 'Á'
expect_exit 2 special-char --field SynMemo1.Sel=999

echo "$fails failure(s)"
[[ $fails == 0 ]]
