#!/usr/bin/env bash
# search-text on the documented examples: plain, whole word, case, limits, and input
# from a file, standard input and in text beyond Latin-1.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect RESULT TEXT ARGS...: TEXT is fed on standard input.
expect() {
    local want=$1 text=$2
    shift 2
    local got
    got=$(printf '%s' "$text" | "$cli" search-text "$@")
    local rc=$?
    if [[ $rc -ne 0 || "$got" != "$want" ]]; then
        echo "FAIL: search-text $* on '$text': got '$got' (exit $rc), want '$want'"
        fails=$((fails + 1))
    fi
}

expect 1 abab --term ab
expect 3 abab --term ab --start 2
expect 0 abab --term ab --start 4
expect 1 td --term td --whole-word
expect 0 xabc --term abc --whole-word
expect 0 ätd --term td --whole-word
expect 1 td1 --term td --whole-word
expect 2 '<td>' --term td --whole-word
expect 2 '<TD>' --term td
expect 0 '<TD>' --term td --match-case
expect -1 abc --term a --limit 0
expect -1 abc --term a --limit=-5
expect -1 abc --term a --limit -5
expect 0 abc --term a --start 4
expect 0 abc --term a --start=-1
expect -1 xxab --term ab --limit 2
expect 0 ab --term abc
expect 0 'abx ab' --term ab --whole-word --limit 2
expect 5 'abx ab' --term ab --whole-word
expect 3 '😀td' --term td --whole-word
expect 5 'äöü td' --term TD
expect 0 'ÄBC' --term äbc
# Line ends count two, whatever the file has.
expect 4 $'a\nb' --term b
expect 4 $'a\r\nb' --term b

# JSON form.
got=$(printf 'abab' | "$cli" search-text --term ab --start=2 --json)
[[ "$got" == '{"result":3}' ]] || { echo "FAIL: json: $got"; fails=$((fails + 1)); }
got=$(printf 'abab' | "$cli" search-text --json --term=ab --limit=-5)
[[ "$got" == '{"result":-1}' ]] || { echo "FAIL: json limit: $got"; fails=$((fails + 1)); }

# From a file, "-" for standard input, and a Windows-1252 file.
printf 'one\r\ntwo' >"$tmp/doc.htm"
got=$("$cli" search-text --term two "$tmp/doc.htm")
[[ "$got" == 6 ]] || { echo "FAIL: file: $got"; fails=$((fails + 1)); }
got=$(printf 'xyz' | "$cli" search-text --term z -)
[[ "$got" == 3 ]] || { echo "FAIL: dash: $got"; fails=$((fails + 1)); }
printf 'caf\xe9 t\xe9' >"$tmp/latin.txt"
got=$("$cli" search-text --term té "$tmp/latin.txt")
[[ "$got" == 6 ]] || { echo "FAIL: windows-1252: $got"; fails=$((fails + 1)); }
# Files searched in their bytes: characters of one, two and four bytes and a lone CR
# in front of the match, a mark, no text at all; refused files keep their messages.
printf '\xc3\xa4\n\xf0\x9f\x98\x80\rtd' >"$tmp/mixed.htm"
got=$("$cli" search-text --term TD --whole-word "$tmp/mixed.htm")
[[ "$got" == 8 ]] || { echo "FAIL: mixed line ends: $got"; fails=$((fails + 1)); }
printf '\xef\xbb\xbfab td' >"$tmp/mark.htm"
got=$("$cli" search-text --term td "$tmp/mark.htm")
[[ "$got" == 4 ]] || { echo "FAIL: mark: $got"; fails=$((fails + 1)); }
: >"$tmp/empty.htm"
got=$("$cli" search-text --term td "$tmp/empty.htm")
[[ "$got" == -1 ]] || { echo "FAIL: empty: $got"; fails=$((fails + 1)); }
printf 'a\0td' >"$tmp/binary.htm"
got=$("$cli" search-text --term td "$tmp/binary.htm" 2>&1)
[[ $? -eq 2 && "$got" == *"binary data"* ]] || { echo "FAIL: binary: $got"; fails=$((fails + 1)); }

if [[ $fails -ne 0 ]]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "search-text: all passed"
