#!/usr/bin/env bash
# The markup commands through brelto-cli give the editor's results: wraps with the blank
# before the closing tag, headings without it, selections of blanks, lists, insertions
# in front of the selection, and the caret after the written text.
set -u
cli=$1
fails=0

# expect COMMAND INPUT SELECT WANT [ARGS...]: INPUT (printf format) on standard input with
# --select SELECT; standard output must be WANT (printf format), byte for byte.
expect() {
    local command=$1 input=$2 select=$3 want=$4
    shift 4
    local got
    # The x keeps trailing line ends, which $(...) would drop.
    got=$(printf "$input" | "$cli" "$command" --select "$select" "$@" && echo x)
    got=${got%x}
    want=$(printf "$want"; echo x)
    want=${want%x}
    if [[ "$got" != "$want" ]]; then
        echo "FAIL: $command on '$input' at $select: got '$got', want '$want'"
        fails=$((fails + 1))
    fi
}

expect bold 'hello world' 0,5 '<b>hello </b> world'
expect bold 'abcd' 2 'ab<b> </b>cd'
expect bold 'a   b' 1,3 'a<b> </b>   b'
expect bold 'a \r\n\tb' 1,4 'a<b> </b> \r\n\tb'
expect italic 'x' 0,1 '<i>x </i>'
expect underline 'x' 0,1 '<u>x </u>'
expect strike 'x' 0,1 '<strike>x </strike>'
expect sup 'x2' 1,1 'x<sup>2 </sup>'
expect sub 'H2O' 1,1 'H<sub>2 </sub>O'
expect h1 'T' 0,1 '<h1>T</h1>'
expect h2 'a   b' 1,3 'a<h2>   </h2>b'
expect h3 'T' 0,1 '<h3>T</h3>'
expect h4 'T' 0,1 '<h4>T</h4>'
expect h5 'T' 0,1 '<h5>T</h5>'
expect h6 '' 0 '<h6></h6>'
expect align-left 'w' 0,1 '<p align="left">w </p>'
expect align-center 'w' 0,1 '<p align="center">w </p>'
expect align-justify 'w' 0,1 '<p align="justify">w </p>'
expect align-right 'w' 0,1 '<p align="right">w </p>'
expect indent 'a   b' 1,3 'a<p style="text-align:left; margin-left:50px">    </p>   b'
expect indent 'w' 0,1 '<p style="text-align:left; margin-left:50px">w </p>'
expect unordered-list 'Apple\r\nPear' 0,11 '<ul type="disc">\r\n<li>Apple</li>\r\n<li>Pear </li>\r\n</ul>'
expect unordered-list 'a\r\n\r\nb' 0,6 '<ul type="disc">\r\n<li>a</li>\r\n<li>b </li>\r\n</ul>'
expect unordered-list 'a\r\n' 0,3 '<ul type="disc">\r\n<li>a</li>\r\n</ul>'
# A text without line ends is written with LF, as a new document is.
expect unordered-list 'x  y' 0,4 '<ul type="disc">\n<li>x y </li>\n</ul>'
expect ordered-list '' 0 '<ol type="1">\n<li></li>\n</ol>'
expect line-break 'a word' 2,4 'a  <br />word'
expect horizontal-line 'word' 0,4 ' <br /><hr style="width:300px; color:gray; background-color:gray; height:2px; text-align:center; border:1px" />word'
expect script 'a word b\r\n' 2,4 'a <script type="text/javascript">\r\n\r\n</script> b\r\n'
# A file with LF line ends keeps them; offsets still count a line end as two.
expect bold 'a\nb\n' 0,4 '<b>a\nb </b>\n'
# Emoji and combining marks: offsets count UTF-16 code units.
expect bold '😀e\xcc\x81!' 0,4 '<b>😀e\xcc\x81 </b>!'
expect italic 'Grüße' 0,5 '<i>Grüße </i>'

# The caret ends after the written text, with no selection.
got=$(printf 'abc' | "$cli" bold --select 1,1 --json)
want='{"clipboard":"","messages":[],"modified":true,"selLength":0,"selStart":10,"text":"a<b>b </b>c"}'
[[ "$got" == "$want" ]] || { echo "FAIL: json: $got"; fails=$((fails + 1)); }

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "markup wraps: all passed"
