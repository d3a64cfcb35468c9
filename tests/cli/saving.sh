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

# BRELTO_MAX_FILE_SIZE moves the limit, for files and standard input alike: a file at the
# limit is read, one byte more is refused with the limit named and nothing written.
head -c 1024 /dev/zero | tr '\0' a >"$tmp/at.htm"
head -c 1025 /dev/zero | tr '\0' a >"$tmp/past.htm"
cp "$tmp/past.htm" "$tmp/past.before"
BRELTO_MAX_FILE_SIZE=1K "$cli" check --in-place "$tmp/at.htm" >"$tmp/out" 2>"$tmp/err" ||
    fail "a file at the limit: exit $?, err '$(cat "$tmp/err")'"
for source in file stdin; do
    if [[ $source == file ]]; then
        BRELTO_MAX_FILE_SIZE=1K "$cli" check --in-place "$tmp/past.htm" >"$tmp/out" 2>"$tmp/err"
    else
        BRELTO_MAX_FILE_SIZE=1K "$cli" check --file-name a.htm <"$tmp/past.htm" >"$tmp/out" 2>"$tmp/err"
    fi
    rc=$?
    [[ $rc -eq 2 && ! -s "$tmp/out" ]] && grep -q 'larger than 1 KiB' "$tmp/err" ||
        fail "past the limit from $source: exit $rc, err '$(cat "$tmp/err")'"
done
cmp -s "$tmp/past.htm" "$tmp/past.before" || fail "past the limit: the file changed"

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
