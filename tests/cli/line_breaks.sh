#!/usr/bin/env bash
# remove-line-breaks, insert-line-breaks and remove-hyphenation through brelto-cli: the
# file's own line ends (LF or CR LF) in what they write, what a browser shows kept,
# scripts, styles and preformatted text kept, the count
# on standard error in both languages, --json, --in-place in Windows-1252, and empty,
# blank, binary and hostile input.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# expect COMMAND INPUT WANT [ERR]: INPUT (printf format) on standard input; standard
# output must be WANT (printf format) byte for byte, standard error ERR (default none).
expect() {
    local command=$1 input=$2 want=$3 err=${4-}
    printf "$input" >"$tmp/in"
    "$cli" "$command" "$tmp/in" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    printf "$want" >"$tmp/want"
    [[ $rc -eq 0 ]] || fail "$command on '$input': exit $rc"
    cmp -s "$tmp/out" "$tmp/want" || fail "$command on '$input': got '$(cat -A "$tmp/out")', want '$(cat -A "$tmp/want")'"
    [[ "$(cat "$tmp/err")" == "$err" ]] || fail "$command on '$input': messages '$(cat "$tmp/err")', want '$err'"
}

# LF files stay LF, CR LF files stay CR LF; scripts, styles and preformatted text keep
# their lines; a line break between two words becomes a blank.
expect remove-line-breaks '<p>a\nb  \n c</p>\n<script>\nx\n</script>\n' '<p>a b c</p><script>\nx\n</script>'
expect remove-line-breaks '<p>a\r\nb</p>\r\n<style>\r\np {}\r\n</style>\r\n' '<p>a b</p><style>\r\np {}\r\n</style>'
expect remove-line-breaks '<p>foo\nbar\n<b>baz</b></p>\n<pre>git log\n  --no-merges</pre>\n' \
    '<p>foo bar <b>baz</b></p><pre>git log\n  --no-merges</pre>'
expect remove-line-breaks '\n\n\n' ''
expect remove-line-breaks '' ''
expect insert-line-breaks '<p>a</p>' '<p>\na</p>\n'
expect insert-line-breaks '<p>a</p>\r\n<script>a>b</script>' '<p>\r\na</p>\r\n\r\n<script>a>b</script>\r\n'
expect insert-line-breaks '<p><b>W</b>ord</p><pre><i>x</i></pre>' '<p>\n<b>\nW</b>ord</p>\n<pre><i>x</i></pre>\n'
expect insert-line-breaks '\n\n' '\n\n'
expect remove-hyphenation '<head>Sil-ben</head><body>Sil-ben up-to-date Know-how x-\n' \
    '<head>Sil-ben</head><body>Silben up-to-date Know-how x-\n' '1 x hyphenation deleted.'
expect remove-hyphenation '' '' '0 x hyphenation deleted.'
expect remove-hyphenation '<body><pre>git log --no-merges</pre><code>a-b</code><p>Tren-nung</p>' \
    '<body><pre>git log --no-merges</pre><code>a-b</code><p>Trennung</p>' '1 x hyphenation deleted.'

printf '<body>Tren-nung\n' >"$tmp/de.htm"
[[ "$("$cli" remove-hyphenation --lang de "$tmp/de.htm" 2>&1 >/dev/null)" == '1 x Silbentrennung gelöscht' ]] ||
    fail "remove-hyphenation --lang de: $("$cli" remove-hyphenation --lang de "$tmp/de.htm" 2>&1 >/dev/null)"
json=$("$cli" remove-hyphenation --json "$tmp/de.htm")
[[ "$json" == '{"clipboard":"","messages":["1 x hyphenation deleted."],"modified":true,"selLength":0,"selStart":10,"text":"<body>Trennung\r\n"}' ]] ||
    fail "remove-hyphenation --json: $json"
json=$("$cli" insert-line-breaks --json "$tmp/de.htm")
[[ "$json" == *'"messages":[],"modified":true,'*'"text":"<body>\r\nTren-nung\r\n"}' ]] || fail "insert-line-breaks --json: $json"

# In place: Windows-1252 with CR LF stays Windows-1252 with CR LF.
printf '<body>Gr\xfc\xdfe an die Kun-den,\r\nbis bald.\r\n' >"$tmp/ansi.htm"
"$cli" remove-line-breaks --in-place "$tmp/ansi.htm" || fail "remove-line-breaks --in-place: exit $?"
printf '<body>Gr\xfc\xdfe an die Kun-den, bis bald.' >"$tmp/ansi.want"
cmp -s "$tmp/ansi.htm" "$tmp/ansi.want" || fail "remove-line-breaks --in-place: $(cat -A "$tmp/ansi.htm")"
"$cli" remove-hyphenation --in-place "$tmp/ansi.htm" 2>/dev/null || fail "remove-hyphenation --in-place: exit $?"
printf '<body>Gr\xfc\xdfe an die Kunden, bis bald.' >"$tmp/ansi.want"
cmp -s "$tmp/ansi.htm" "$tmp/ansi.want" || fail "remove-hyphenation --in-place: $(cat -A "$tmp/ansi.htm")"

# Binary data is refused before any command runs; the file stays as it was.
printf 'a-b\000<p>\n' >"$tmp/binary.htm"
cp "$tmp/binary.htm" "$tmp/binary.orig"
for command in remove-line-breaks insert-line-breaks remove-hyphenation; do
    "$cli" "$command" --in-place "$tmp/binary.htm" 2>"$tmp/err"
    rc=$?
    [[ $rc -eq 2 && "$(cat "$tmp/err")" == *'binary data'* ]] || fail "$command on binary data: exit $rc, '$(cat "$tmp/err")'"
    cmp -s "$tmp/binary.htm" "$tmp/binary.orig" || fail "$command changed a binary file"
done

# An unterminated script or style lasts to the end of the page, as in a browser.
expect remove-line-breaks '<p>\n<script>a\nb' '<p><script>a\nb'
expect insert-line-breaks '<p><style>a>b' '<p>\n<style>a>b'

# Hostile pages finish in time and lose nothing but line breaks or hyphens: 200,000
# tiny script blocks (their markers outgrow them) and a 10 MB line of divided words.
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "<script</script>"; }' >"$tmp/tiny.htm"
for command in remove-line-breaks insert-line-breaks; do
    timeout 60 "$cli" "$command" "$tmp/tiny.htm" >"$tmp/out" 2>"$tmp/err" || fail "$command on tiny blocks: exit $?"
    tr -d '\n' <"$tmp/out" | cmp -s - "$tmp/tiny.htm" || fail "$command on tiny blocks: more than line breaks changed"
done
awk 'BEGIN { printf "<body>"; for (i = 0; i < 1000000; i++) printf "Wort-teil "; }' >"$tmp/words.htm"
timeout 60 "$cli" remove-hyphenation "$tmp/words.htm" >"$tmp/out" 2>"$tmp/err" || fail "remove-hyphenation on 10 MB: exit $?"
[[ "$(cat "$tmp/err")" == '1000000 x hyphenation deleted.' ]] || fail "remove-hyphenation on 10 MB: '$(cat "$tmp/err")'"
tr -d '-' <"$tmp/words.htm" | cmp -s - "$tmp/out" || fail "remove-hyphenation on 10 MB: more than hyphens changed"

"$cli" list-commands | grep -E '^(remove-line-breaks|insert-line-breaks|remove-hyphenation)	' >"$tmp/list"
[[ $(wc -l <"$tmp/list") -eq 3 ]] && ! grep -q 'not available' "$tmp/list" || fail "list-commands: $(cat "$tmp/list")"

[[ $fails -eq 0 ]] || exit 1
