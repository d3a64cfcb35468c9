#!/usr/bin/env python3
"""What "brelto-cli check" and HTML Tidy do to real pages.

Reads a list of page files, runs both tools on a copy of each page and compares the
result with the page as a browser and a validator see it:

  words       the visible words (Python's html.parser, without script and style)
  formatting  bold, italic and link extents of every word (html5lib's tree)
  links       href and src values (quoting does not count: the parser unquotes them)
  comments, scripts, styles   their texts (html5lib's tree)
  xmllint     "xmllint --html" error counts before and after

The original page's and Tidy's figures do not change from run to run, so they are kept
in WORK/cache; only brelto-cli's output is looked at again each time.

check_corpus.py LIST BRELTO_CLI WORK [--jobs N] [--examples N]
"""

import argparse
import difflib
import hashlib
import html.parser
import json
import multiprocessing
import os
import statistics
import subprocess
import sys

import html5lib

BOLD = {"b", "strong"}
ITALIC = {"i", "em"}


def decode(data):
    # brelto-cli reads UTF-8 when it is valid and Windows-1252 otherwise, and writes
    # the result back in the same encoding.
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", errors="replace")


class TextParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.skip:
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def visible_words(text):
    p = TextParser()
    try:
        p.feed(text)
        p.close()
    except Exception:  # html.parser gives up on some broken declarations
        pass
    return " ".join(p.parts).split()


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else tag


def tree_features(text):
    """(word, bold, italic, link) per word; href/src values; comments; scripts; styles."""
    root = html5lib.parse(text, namespaceHTMLElements=False)
    words, refs, comments, scripts, styles = [], [], [], [], []

    def add_words(s, state):
        for w in s.split():
            words.append((w,) + state)

    def walk(el, bold, italic, link):
        tag = el.tag
        if not isinstance(tag, str):  # a comment
            comments.append(el.text or "")
            add_words(el.tail or "", (bold, italic, link))
            return
        name = local(tag)
        for attr in ("href", "src"):
            if attr in el.attrib:
                refs.append(name + " " + attr + "=" + el.attrib[attr])
        if name == "script":
            scripts.append((el.text or "").strip())
        elif name == "style":
            styles.append((el.text or "").strip())
        inner = (bold or name in BOLD, italic or name in ITALIC, link)
        if name == "a" and ("href" in el.attrib or "name" in el.attrib):
            inner = inner[:2] + (el.attrib.get("href", "#" + el.attrib.get("name", "")),)
        if name not in ("script", "style"):
            add_words(el.text or "", inner)
            for child in el:
                walk(child, *inner)
        add_words(el.tail or "", (bold, italic, link))

    walk(root, False, False, None)
    return {"words": words, "refs": refs, "comments": comments, "scripts": scripts,
            "styles": styles}


def xmllint_errors(path):
    r = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True)
    return sum(1 for line in r.stderr.splitlines() if b"error" in line)


def features(text, path):
    f = tree_features(text)
    f["visible"] = visible_words(text)
    f["xmllint"] = xmllint_errors(path)
    return f


def lost(before, after):
    """Whether some item of `before` is missing from `after` (as a multiset)."""
    counts = {}
    for x in after:
        counts[x] = counts.get(x, 0) + 1
    for x in before:
        if counts.get(x, 0) == 0:
            return True
        counts[x] -= 1
    return False


def compare(a, b):
    """The damage lines of one page: `a` the original's features, `b` the result's."""
    d = {}
    d["words changed"] = a["visible"] != b["visible"]
    d["words lost"] = lost(a["visible"], b["visible"])
    # Formatting of the words both trees share, aligned by the words (a cached tree's
    # words come back from JSON as lists).
    a = dict(a, words=[tuple(w) for w in a["words"]])
    b = dict(b, words=[tuple(w) for w in b["words"]])
    wa = [w[0] for w in a["words"]]
    wb = [w[0] for w in b["words"]]
    changed = 0
    if wa == wb:
        changed = sum(1 for x, y in zip(a["words"], b["words"]) if x[1:] != y[1:])
    else:
        for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, wa, wb, autojunk=False).get_opcodes():
            if tag == "equal":
                changed += sum(1 for k in range(i2 - i1) if a["words"][i1 + k][1:] != b["words"][j1 + k][1:])
    d["formatting words"] = changed
    d["formatting changed"] = changed > 0
    ra, rb = a["refs"], b["refs"]
    d["href/src values changed"] = 0 if ra == rb else sum(
        max(i2 - i1, j2 - j1)
        for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, ra, rb, autojunk=False).get_opcodes()
        if tag != "equal")
    d["links lost"] = lost([r for r in ra if r.startswith("a href=")], [r for r in rb if r.startswith("a href=")])
    # "<!CheckThis>" is the check's own marker behind a restored opening, not one of
    # the page's comments: counted on its own line.
    own = [c for c in b["comments"] if c != "CheckThis"]
    d["markers added"] = len(own) != len(b["comments"]) and "CheckThis" not in a["comments"]
    d["comments changed"] = a["comments"] != own
    d["comments lost"] = lost(a["comments"], b["comments"])
    d["scripts changed"] = a["scripts"] != b["scripts"]
    d["scripts lost"] = lost(a["scripts"], b["scripts"])
    d["styles changed"] = a["styles"] != b["styles"]
    return d


def analyse(job):
    path, cli, work = job
    key = hashlib.sha1(path.encode()).hexdigest()[:16]
    cache = os.path.join(work, "cache", key + ".json")
    tmp = os.path.join(work, "tmp", key)
    os.makedirs(tmp, exist_ok=True)
    with open(path, "rb") as fh:
        raw = fh.read()
    result = {"path": path}
    try:
        if os.path.exists(cache):
            with open(cache) as fh:
                fixed = json.load(fh)
        else:
            src = os.path.join(tmp, "page.html")
            with open(src, "wb") as fh:
                fh.write(raw)
            fixed = {"original": features(decode(raw), src)}
            out = os.path.join(tmp, "tidy.html")
            with open(out, "wb") as fh:
                subprocess.run(["tidy", "-q", "-asxhtml", "--show-warnings", "no", src],
                               stdout=fh, stderr=subprocess.DEVNULL, timeout=120)
            tidied = open(out, "rb").read()
            fixed["tidy changed"] = bool(tidied) and tidied != raw
            fixed["tidy"] = features(decode(tidied), out) if tidied else fixed["original"]
            with open(cache, "w") as fh:
                json.dump(fixed, fh)
        src = os.path.join(tmp, "page.html")
        with open(src, "wb") as fh:
            fh.write(raw)
        out = os.path.join(tmp, "brelto.html")
        with open(out, "wb") as fh:
            r = subprocess.run([cli, "check", "--file-name", "page.html", src], stdout=fh,
                               stderr=subprocess.PIPE, timeout=120)
        checked = open(out, "rb").read()
        result["brelto rc"] = r.returncode
        result["report"] = r.stderr.decode("utf-8", "replace")
        result["brelto changed"] = checked != raw
        a = fixed["original"]
        b = features(decode(checked), out) if checked != raw else a
        result["brelto"] = compare(a, b)
        result["tidy"] = compare(a, fixed["tidy"])
        result["tidy changed"] = fixed["tidy changed"]
        result["xmllint"] = [a["xmllint"], b["xmllint"], fixed["tidy"]["xmllint"]]
    except Exception as e:  # one odd page must not end the run
        result["error"] = repr(e)
    return result


LINES = ["words changed", "words lost", "formatting changed", "href/src values changed",
         "links lost", "comments changed", "comments lost", "scripts changed", "scripts lost",
         "styles changed"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("list")
    ap.add_argument("cli")
    ap.add_argument("work")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--examples", type=int, default=3)
    args = ap.parse_args()
    os.makedirs(os.path.join(args.work, "cache"), exist_ok=True)
    paths = [line.rstrip("\n") for line in open(args.list) if line.strip()]
    jobs = [(p, args.cli, args.work) for p in paths]
    with multiprocessing.Pool(args.jobs) as pool:
        results = list(pool.imap(analyse, jobs, chunksize=4))
    with open(os.path.join(args.work, "results.json"), "w") as fh:
        json.dump(results, fh)

    ok = [r for r in results if "error" not in r]
    for r in results:
        if "error" in r:
            print("not analysed:", r["path"], r["error"], file=sys.stderr)
    print(f"pages: {len(paths)} (analysed {len(ok)})")
    print(f"changed by the tool: brelto {sum(r['brelto changed'] for r in ok)}, "
          f"tidy {sum(r['tidy changed'] for r in ok)}")
    print(f"brelto-cli failures: {sum(r['brelto rc'] != 0 for r in ok)}")
    print(f"{'pages with ...':28} {'brelto':>8} {'tidy':>8}")
    for line in LINES:
        bc = sum(1 for r in ok if r["brelto"][line])
        tc = sum(1 for r in ok if r["tidy"][line])
        print(f"{line:28} {bc:8d} {tc:8d}")
    print(f"{'<!CheckThis> markers added':28} {sum(1 for r in ok if r['brelto']['markers added']):8d}")
    bw = sum(r["brelto"]["formatting words"] for r in ok)
    tw = sum(r["tidy"]["formatting words"] for r in ok)
    print(f"{'words with other formatting':28} {bw:8d} {tw:8d}")
    bv = sum(r["brelto"]["href/src values changed"] for r in ok)
    tv = sum(r["tidy"]["href/src values changed"] for r in ok)
    print(f"{'href/src values changed':28} {bv:8d} {tv:8d}   (values, not pages)")
    before = [r["xmllint"][0] for r in ok]
    print(f"xmllint errors per page, median: before {statistics.median(before) if before else 0}, "
          f"brelto {statistics.median(r['xmllint'][1] for r in ok) if ok else 0}, "
          f"tidy {statistics.median(r['xmllint'][2] for r in ok) if ok else 0}")
    print(f"xmllint errors, total: before {sum(before)}, brelto {sum(r['xmllint'][1] for r in ok)}, "
          f"tidy {sum(r['xmllint'][2] for r in ok)}")
    worse_b = [r for r in ok if r["brelto changed"] and r["xmllint"][1] > r["xmllint"][0]]
    worse_t = [r for r in ok if r["tidy changed"] and r["xmllint"][2] > r["xmllint"][0]]
    print(f"{'changed pages, more errors':28} {len(worse_b):8d} {len(worse_t):8d}")
    dmg_b = [r for r in ok if any(r["brelto"][l] for l in LINES)]
    dmg_t = [r for r in ok if any(r["tidy"][l] for l in LINES)]
    print(f"{'damaged on any line':28} {len(dmg_b):8d} {len(dmg_t):8d}")
    if args.examples:
        print("\nexamples (brelto):")
        for line in LINES:
            ex = [r["path"] for r in ok if r["brelto"][line]][: args.examples]
            if ex:
                print(f"  {line}: " + " ".join(ex))
        ex = [r["path"] for r in worse_b][: args.examples]
        if ex:
            print("  more xmllint errors: " + " ".join(ex))


if __name__ == "__main__":
    main()
