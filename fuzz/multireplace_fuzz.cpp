// libFuzzer target for the multi-file search: FindInText against a plain
// character-by-character search, and the in-memory replacement, on decoded text and
// on UTF-8 bytes, against the literal one-match-at-a-time replacement.
// Input: one byte of options (whole word, case, replace, all), then search text "|"
// replacement "|" file text, each byte one character (Latin-1).

#include "filesearch/findintext.h"
#include "filesearch/multireplace.h"
#include "filesearch/process_oracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "multireplace_fuzz: %s\n", what);
    __builtin_trap();
}

// Folds ASCII letters only, so "Ä" and "ä" stay different even when case is ignored.
char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// FindInText spelled out: compare at each position, test the neighbours.
qsizetype plainFind(const QString& text, const QString& sub, qsizetype start, bool wholeWord,
                    bool matchCase) {
    // Positions count from 1 and anything lower is taken as 1; -1 means not found.
    if (start < 1) start = 1;
    if (sub.isEmpty()) return -1;
    // The sizes are signed, so a search text longer than the file text, or a start behind its end,
    // simply never enters the loop.
    for (qsizetype b = start - 1; b + sub.size() <= text.size();) {
        bool same = true;
        for (qsizetype i = 0; i < sub.size() && same; ++i) {
            const char16_t a = text[b + i].unicode(), s = sub[i].unicode();
            same = matchCase ? a == s : lower(a) == lower(s);
        }
        if (!same) {
            ++b;
            continue;
        }
        // Either end of the text counts as a word boundary.
        const bool leftWord = b > 0 && brelto::isFindWordUnit(text[b - 1].unicode());
        const bool rightWord =
            b + sub.size() < text.size() && brelto::isFindWordUnit(text[b + sub.size()].unicode());
        if (wholeWord && (leftWord || rightWord)) {
            // A hit refused for its neighbours is skipped whole, so overlapping ones are not
            // tried: with "aa" in "aaaa", position 0 is followed by 2, not 1.
            b += sub.size();
            continue;
        }
        return b + 1;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    using namespace brelto::filesearch;
    if (size < 1 || size > 4096) return 0;
    // Bits 1, 2, 4 and 8 are whole word, case, replace and all: 5 replaces whole words, ignoring
    // case, without `all`.
    const uint8_t flags = data[0];
    const QString rest =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QStringList parts = rest.split(u'|');
    if (parts.size() < 3) return 0;
    SearchOptions o;
    // The window's fields hold one line.
    o.search = parts[0].remove(u'\r').remove(u'\n');
    o.replacement = parts[1].remove(u'\r').remove(u'\n');
    // Joined again so that the file text may hold the separator: "a|b|c|d" searches "a" in "c|d".
    const QString text = parts.mid(2).join(u'|');
    o.wholeWord = flags & 1;
    o.matchCase = flags & 2;
    o.searchOnly = !(flags & 4);
    o.all = flags & 8;

    // The starts run from below the valid range to past the end. A text of 10 characters is
    // searched from -1, 2, 5, 8 and 11.
    for (qsizetype start = -1; start <= text.size() + 1; start += 1 + text.size() / 4)
        failIf(FindInText(text, o.search, start, o.wholeWord, o.matchCase) !=
                   plainFind(text, o.search, start, o.wholeWord, o.matchCase),
               "FindInText differs from the plain search");

    // Must succeed for every search text that gets here, the empty one included.
    const std::optional<Matcher> m = Matcher::make(o);
    failIf(!m, "a literal search was refused");
    const oracle::Result ref = oracle::processLiterally(text, o.search, o.replacement, o.wholeWord,
                                                        o.matchCase, !o.searchOnly, o.all);
    const Matcher::TextOutcome got = m->replaceInText(text, !o.searchOnly);
    failIf(got.matches != ref.matches, "match count differs from the literal replacement");
    // The outcome's text is read only when something was replaced; otherwise the input stands for
    // the result.
    failIf((got.replaced ? got.text : text) != ref.text,
           "text differs from the literal replacement");

    // Characters from 0x80 up take two bytes here, "ä" becoming C3 A4, so byte offsets and
    // character offsets part.
    const QByteArray bytes = text.toUtf8();
    // Without a result from the byte search there is nothing to compare, and the input passes.
    if (const auto b = m->replaceInBytes(bytes, !o.searchOnly)) {
        if (b->problem == Problem::None) {
            failIf(b->matches != ref.matches, "byte search counts differently");
            failIf(QString::fromUtf8(b->replaced ? b->bytes : bytes) != ref.text,
                   "byte replacement differs from the literal replacement");
        } else {
            // The one accepted problem is Binary, and only for a text that holds a NUL character.
            failIf(b->problem != Problem::Binary || !text.contains(QChar(0)),
                   "byte search refused a text");
        }
    }
    return 0;
}
