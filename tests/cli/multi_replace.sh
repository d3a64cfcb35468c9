#!/usr/bin/env bash
# multi-replace end to end: the JSON of a run, files written only when changed (in
# their own encoding and line ends), folders with patterns, --diff, and refusals.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# check NAME WANT GOT
check() {
    [[ "$3" == "$2" ]] || fail "$1: got '$3', want '$2'"
}

stamp() { stat -c %Y "$1"; }

mkdir -p "$tmp/site/sub" "$tmp/site/.git"
printf 'a term\nterm\n' >"$tmp/site/a.html"
printf 'x\r\nTERM' >"$tmp/site/sub/b.htm"
printf 'term' >"$tmp/site/.git/hidden.html"
printf 'term' >"$tmp/site/skip.png"
printf '\xe4 term\r\n' >"$tmp/site/latin.txt"
printf '\xff\xfet\0e\0r\0m\0\n\0' >"$tmp/site/wide.xml"
printf 'nothing' >"$tmp/site/none.css"
mkfifo "$tmp/site/pipe.html"
find "$tmp/site" -type f -exec touch -d '2001-01-01' {} +
before=$(cd "$tmp/site" && find . -type f -exec md5sum {} + | sort)

# Search only: the matches of every loaded file, nothing written.
got=$("$cli" multi-replace --field EditSearch=term "$tmp/site")
check "search only" '{"matchCount":4,"messages":["Skipped: 1 devices, pipes or broken links."],"resultList":["a.html","latin.txt","b.htm","wide.xml"],"searchList":["none.css"]}' "$got"
got=$("$cli" multi-replace --field EditSearch=term --field CheckBoxAll=true --field CheckBoxCase=true \
    --include '*.html' "$tmp/site")
check "patterns, case, all" '{"matchCount":2,"messages":["Skipped: 1 devices, pipes or broken links."],"resultList":["a.html"],"searchList":[]}' "$got"
after=$(cd "$tmp/site" && find . -type f -exec md5sum {} + | sort)
check "search only writes nothing" "$before" "$after"
[[ $(stamp "$tmp/site/a.html") == $(date -d 2001-01-01 +%s) ]] || fail "search only changed a time stamp"

# --diff prints what a replace would change and writes nothing; patch applies it.
cp -r "$tmp/site" "$tmp/copy"
rm "$tmp/copy/pipe.html"
"$cli" multi-replace --field EditSearch=term --field EditReplace=word --field CheckBoxAll=true \
    --diff --include '*.html *.htm' "$tmp/site" >"$tmp/changes.diff" 2>"$tmp/diff.err"
check "diff exit" 0 $?
after=$(cd "$tmp/site" && find . -type f -exec md5sum {} + | sort)
check "diff writes nothing" "$before" "$after"
grep -q '^+a word$' "$tmp/changes.diff" || fail "diff: $(cat "$tmp/changes.diff")"
if command -v patch >/dev/null; then
    sed "s#$tmp/site#$tmp/copy#g" "$tmp/changes.diff" | patch -s -p0 -d / || fail "patch did not apply"
fi

# Replace: each changed file written once, in its encoding and line ends.
"$cli" multi-replace --field EditSearch=term --field EditReplace=word --field CheckBoxAll=true \
    --field CheckBoxSearch=false --include '*.html *.htm *.txt *.xml *.css' "$tmp/site" >"$tmp/out.json"
check "a.html" "$(printf 'a word\nword\n' | od -c)" "$(od -c <"$tmp/site/a.html")"
check "b.htm" "$(printf 'x\r\nword' | od -c)" "$(od -c <"$tmp/site/sub/b.htm")"
check "latin.txt" "$(printf '\xe4 word\r\n' | od -c)" "$(od -c <"$tmp/site/latin.txt")"
check "wide.xml" "$(printf '\xff\xfew\0o\0r\0d\0\n\0' | od -c)" "$(od -c <"$tmp/site/wide.xml")"
[[ $(stamp "$tmp/site/none.css") == $(date -d 2001-01-01 +%s) ]] || fail "a file without a match was written"
if command -v patch >/dev/null; then
    for f in a.html sub/b.htm; do
        cmp -s "$tmp/site/$f" "$tmp/copy/$f" || fail "patched $f differs from the run's result"
    done
fi

# A replacement the file's encoding cannot hold: named, the file stays.
printf '\xe4 term' >"$tmp/latin2.txt"
got=$("$cli" multi-replace --field EditSearch=term --field EditReplace=→ --field CheckBoxSearch=false "$tmp/latin2.txt")
[[ "$got" == *"cannot store"*"latin2.txt"* ]] || fail "encoding message: $got"
check "latin2 untouched" "$(printf '\xe4 term' | od -c)" "$(od -c <"$tmp/latin2.txt")"

# The window's messages, in German too; a binary file is named and passed over.
got=$("$cli" multi-replace --field EditSearch=term)
check "no files" '{"matchCount":0,"messages":["Please load files to start operation."],"resultList":[],"searchList":[]}' "$got"
got=$("$cli" multi-replace --lang de --field 'EditSearch=  ' "$tmp/site/a.html")
check "blank search" '{"matchCount":0,"messages":["Bitte Suchtext angeben."],"resultList":[],"searchList":["a.html"]}' "$got"
printf 'term\0' >"$tmp/bin.html"
got=$("$cli" multi-replace --field EditSearch=term "$tmp/bin.html" "$tmp/site/a.html")
[[ "$got" == *'"Binary file skipped (not text): '"$tmp"'/bin.html"'* ]] || fail "binary: $got"

# Refusals: exit 2, nothing read or written.
for args in "--field EditSearch=x $tmp/missing.html" "--field EditSearch=x $tmp/site/pipe.html" \
    "--field Nope=1 $tmp/site" "--field CheckBoxAll=yes $tmp/site" "--bogus $tmp/site"; do
    # shellcheck disable=SC2086
    "$cli" multi-replace $args >/dev/null 2>&1
    check "exit for $args" 2 $?
done

[[ $fails -eq 0 ]] || exit 1
echo "multi-replace: all passed"
