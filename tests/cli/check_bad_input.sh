#!/usr/bin/env bash
# check on hostile pages finishes in time with a rewritten page and its report: a
# lone "<" or ">", a tag without ">", a quote never closed, bytes that are no UTF-8,
# a 10 MB single line, 100,000 nested divs, a tag with 10,000 attribute values.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect_report NAME FILE: exit 0 within the time limit, a report, a page.
expect_report() {
    local name=$1 file=$2 rc
    timeout 120 "$cli" check --file-name page.htm "$file" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    if [[ $rc -ne 0 || ! -s "$tmp/out" || "$(head -c 20 "$tmp/err")" != 'Code check finished.' ]]; then
        echo "FAIL: $name: exit $rc, report '$(head -c 200 "$tmp/err")'"
        fails=$((fails + 1))
    fi
}

printf '<' >"$tmp/lt.htm" && expect_report 'a lone <' "$tmp/lt.htm"
printf '>' >"$tmp/gt.htm" && expect_report 'a lone >' "$tmp/gt.htm"
printf '<body><a href=x' >"$tmp/open.htm" && expect_report 'a tag without >' "$tmp/open.htm"
printf '<body><a href="x>y</a><p title="z>' >"$tmp/quote.htm" && expect_report 'a quote never closed' "$tmp/quote.htm"
head -c 65536 /dev/urandom | tr -d '\000' >"$tmp/random.htm" && expect_report 'random bytes' "$tmp/random.htm"

awk 'BEGIN { printf "<body>"; for (i = 0; i < 630000; i++) printf "<P CLASS=x>word "; }' >"$tmp/line.htm"
[[ $(stat -c %s "$tmp/line.htm") -ge 10000000 ]] || { echo "FAIL: the long line is too short"; fails=$((fails + 1)); }
expect_report 'a 10 MB single line' "$tmp/line.htm"

awk 'BEGIN { printf "<body>"; for (i = 0; i < 100000; i++) printf "<div>"; for (i = 0; i < 100000; i++) printf "</div>"; }' >"$tmp/nested.htm"
expect_report '100,000 nested divs' "$tmp/nested.htm"
[[ "$(cat "$tmp/err")" == 'Code check finished. ' ]] || { echo "FAIL: nested divs are balanced: $(head -c 200 "$tmp/err")"; fails=$((fails + 1)); }
awk 'BEGIN { printf "<body>"; for (i = 0; i < 100000; i++) printf "<div>"; }' >"$tmp/unclosed.htm"
expect_report '100,000 unclosed divs' "$tmp/unclosed.htm"
[[ $(grep -o '<!CheckThis>' "$tmp/out" | wc -l) -eq 100000 ]] || { echo "FAIL: unclosed divs are not all marked"; fails=$((fails + 1)); }

awk 'BEGIN { printf "<body><p"; for (i = 0; i < 10000; i++) printf " a%d=V%d", i, i; printf ">x</p>"; }' >"$tmp/attributes.htm"
expect_report '10,000 attribute values' "$tmp/attributes.htm"
grep -q 'a10="V10" a11="V11" ' "$tmp/out" && grep -q 'a9999="V9999">' "$tmp/out" || { echo "FAIL: a value from the twelfth on is not quoted as the others"; fails=$((fails + 1)); }

[[ $fails -eq 0 ]] || exit 1
