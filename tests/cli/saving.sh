#!/usr/bin/env bash
# What brelto-cli reads and writes stays within bounds: endless standard input is
# refused like a file past 256 MiB (exit 2), and --in-place on a full file system
# fails with the system's reason and leaves the file as it was.
set -u
cli=$1
fails=0
tmp=$(mktemp -d)
mounted=
cleanup() {
    [[ -n $mounted ]] && umount -l "$tmp/small"
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# An endless stream: refused once it passes the limit, long before memory runs out.
# AddressSanitizer reserves terabytes of address space up front, so an instrumented
# build is bounded by its own resident-memory limit instead of an address-space one.
(
    if ldd "$cli" 2>/dev/null | grep -q libasan; then
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=2000"
    else
        ulimit -v 2000000
    fi
    timeout 120 "$cli" check --file-name page.htm </dev/zero >"$tmp/out" 2>"$tmp/err"
)
rc=$?
[[ $rc -eq 2 && ! -s "$tmp/out" ]] && grep -q '256 MiB' "$tmp/err" ||
    fail "endless standard input: exit $rc, err '$(head -c 200 "$tmp/err")'"

# A full file system: the save fails with the system's reason, the file stays whole.
mkdir "$tmp/small"
if mount -t tmpfs -o size=64k tmpfs "$tmp/small" 2>/dev/null; then
    mounted=yes
    printf '<P>a\n%.0s' $(seq 2000) >"$tmp/small/page.htm"
    cp "$tmp/small/page.htm" "$tmp/page.before"
    head -c 1000000 /dev/zero >"$tmp/small/filler" 2>/dev/null
    "$cli" remove-line-breaks --in-place "$tmp/small/page.htm" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [[ $rc -eq 2 ]] && grep -q 'No space left on device' "$tmp/err" ||
        fail "--in-place on a full disk: exit $rc, err '$(cat "$tmp/err")'"
    cmp -s "$tmp/small/page.htm" "$tmp/page.before" || fail "--in-place on a full disk: the file changed"
else
    echo "skipped: mounting a small tmpfs is not allowed here (the core tests simulate a full disk)"
fi

[[ $fails -eq 0 ]] || exit 1
