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

# A file is one file whatever its names: a symbolic and a hard link are replaced once,
# and the file is listed once, under the first name met.
mkdir "$tmp/links"
printf 'see http://x\n' >"$tmp/links/home.html"
ln -s home.html "$tmp/links/index.html"
ln "$tmp/links/home.html" "$tmp/links/hard.html"
got=$("$cli" multi-replace --field EditSearch=http --field EditReplace=https --field CheckBoxSearch=false \
    "$tmp/links")
check "links exit" 0 $?
check "links json" '{"matchCount":1,"messages":[],"resultList":["hard.html"],"searchList":[]}' "$got"
for f in home index hard; do check "links $f" 'see https://x' "$(cat "$tmp/links/$f.html")"; done
check "hard link kept" "$(stat -c %i "$tmp/links/home.html")" "$(stat -c %i "$tmp/links/hard.html")"

# A name that is not UTF-8 is a file like any other, given or found in a folder.
mkdir "$tmp/names"
printf 'a term\n' >"$tmp/names/$(printf 'n\xe4me.html')"
"$cli" multi-replace --field EditSearch=term --field EditReplace=word --field CheckBoxSearch=false \
    "$tmp/names" >/dev/null
check "latin-1 name in a folder" 'a word' "$(cat "$tmp/names/$(printf 'n\xe4me.html')")"
"$cli" multi-replace --field EditSearch=word --field EditReplace=term --field CheckBoxSearch=false \
    "$tmp/names/$(printf 'n\xe4me.html')" >/dev/null
check "latin-1 name given" 'a term' "$(cat "$tmp/names/$(printf 'n\xe4me.html')")"

# --diff prints each file's own bytes (Latin-1, EUC-KR, UTF-16, a mark, that name):
# patch -p0 applies it and gives what the replace writes.
for side in diffed replaced; do
    mkdir -p "$tmp/$side/pages"
    printf 'caf\xe9 term\r\n' >"$tmp/$side/pages/latin.html"
    printf '\xc7\xd1\xb1\xb9 term\n\xbe\xc8\n' >"$tmp/$side/pages/korean.html"
    printf '\xff\xfet\0e\0r\0m\0\n\0x\0' >"$tmp/$side/pages/wide.html"
    printf '\xef\xbb\xbfterm\n' >"$tmp/$side/pages/mark.html"
    printf 'term\n' >"$tmp/$side/pages/$(printf 'n\xe4me.html')"
done
(cd "$tmp/diffed" && "$cli" multi-replace --field EditSearch=term --field 'EditReplace=wört' --diff pages \
    >../pages.diff)
check "diff exit" 0 $?
(cd "$tmp/replaced" && "$cli" multi-replace --field EditSearch=term --field 'EditReplace=wört' \
    --field CheckBoxSearch=false pages >/dev/null)
if command -v patch >/dev/null; then
    (cd "$tmp/diffed" && patch -s -p0 <../pages.diff) || fail "patch -p0 did not apply"
    diff -r "$tmp/diffed/pages" "$tmp/replaced/pages" >/dev/null || fail "patched pages differ from the replaced"
fi

# Work left undone is no success: exit 4, and the messages name the file.
printf 'aaaaaaaaaaaaaaaaaaaaaaaab MATCHME\n' >"$tmp/limit.html"
got=$("$cli" multi-replace --field 'EditSearch=(a+)+$|MATCHME' --field CheckBoxRegex=true "$tmp/limit.html")
check "backtracking limit exit" 4 $?
[[ "$got" == *"backtracking limit"*"$tmp/limit.html"* ]] || fail "backtracking limit message: $got"

# Interrupted: SIGTERM stops the run before its next file, every file is old or new, no
# temporary file is left, and the program ends by the signal. A run killed with -9
# cannot clean up; the next run over the folder removes what it left.
mkdir "$tmp/many"
line=$(printf 'term %.0s' $(seq 1 300))
for i in $(seq 1 3000); do echo "$line" >"$tmp/many/f$i.html"; done
# start_run: a replace in the background, and its pid once its first temporary file shows
start_run() {
    "$cli" multi-replace --field EditSearch=term --field EditReplace=word --field CheckBoxAll=true \
        --field CheckBoxSearch=false "$tmp/many" >"$tmp/many.json" 2>/dev/null &
    pid=$!
    until ls -a "$tmp/many" | grep -q '\.tmp$' || ! kill -0 $pid 2>/dev/null; do sleep 0.005; done
}
start_run
kill -TERM $pid
wait $pid
check "SIGTERM status" 143 $?
check "SIGTERM temporaries" 0 "$(ls -a "$tmp/many" | grep -c '\.tmp$')"
check "SIGTERM whole files" 3000 $(( $(grep -l term "$tmp/many"/*.html | wc -l) + $(grep -l word "$tmp/many"/*.html | wc -l) ))
[[ "$(cat "$tmp/many.json")" == *"The run did not finish"* ]] || fail "SIGTERM report: $(head -c 300 "$tmp/many.json")"
sed -i 's/word/term/g' "$tmp/many"/*.html
left=0
for attempt in 1 2 3 4 5; do
    start_run
    kill -KILL $pid
    wait $pid 2>/dev/null
    left=$(ls -a "$tmp/many" | grep -c '\.tmp$')
    [[ $left -gt 0 ]] && break
done
[[ $left -gt 0 ]] || fail "kill -9 left no temporary file to clean up in 5 tries"
got=$("$cli" multi-replace --field EditSearch=nothing "$tmp/many")
check "orphans removed" 0 "$(ls -a "$tmp/many" | grep -c '\.tmp$')"
[[ "$got" == *"Removed the temporary files an interrupted run left"* ]] || fail "orphan message: ${got:0:300}"

# Refusals: exit 2, nothing read or written.
for args in "--field EditSearch=x $tmp/missing.html" "--field EditSearch=x $tmp/site/pipe.html" \
    "--field Nope=1 $tmp/site" "--field CheckBoxAll=yes $tmp/site" "--bogus $tmp/site"; do
    # shellcheck disable=SC2086
    "$cli" multi-replace $args >/dev/null 2>&1
    check "exit for $args" 2 $?
done

[[ $fails -eq 0 ]] || exit 1
echo "multi-replace: all passed"
