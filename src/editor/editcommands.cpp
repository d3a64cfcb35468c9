#include "editor/editcommands.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/bytefinder.h"
#include "kernel/interaction.h"
#include "kernel/language.h"
#include "kernel/sizelimit.h"
#include "kernel/utf8scan.h"
#include "lang/messages.h"

#include <algorithm>
#include <climits>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

namespace brelto {
namespace {

// Positions counted from 1, as SearchText returns them, against offsets from 0.
constexpr int offsetOfPosition(int position) {
    return position - 1;
}
constexpr int positionOfOffset(int offset) {
    return offset + 1;
}

// A letter for the whole-word test: A-Z, a-z and the codes 192 to 255. Digits, the
// underscore and everything above 255 are word boundaries.
bool isWordLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 65 && u <= 90) || (u >= 97 && u <= 122) || (u >= 192 && u <= 255);
}

// Where a find request begins: just after the selection, or at the top.
int searchStartAfterSelection(const EditorOps& editor) {
    return editor.selLength() > 0 ? positionOfOffset(editor.selStart() + editor.selLength()) : 1;
}

void notFound(CommandContext& ctx, MessageKind kind) {
    ctx.ui.message(message(18, ctx.app.language), kind);
    ctx.editor.setSelStart(1);
}

} // namespace

int SearchText(const QString& text, const QString& term, int start, int limit, bool wholeWord,
               bool matchCase) {
    if (limit <= 0) return -1;
    const qsizetype n = text.size();
    const qsizetype m = term.size();
    qsizetype p = start;
    for (;;) {
        // A start below 1 or beyond the end finds nothing (indexOfTerm refuses both).
        const qsizetype found = p < 1 ? -1 : indexOfTerm(text, term, p - 1, matchCase);
        if (found < 0) return 0;
        const qsizetype b = found + 1;
        p = b + m;
        if (wholeWord) {
            const bool letterBefore = found > 0 && isWordLetter(text[found - 1]);
            const bool letterAfter = found + m < n && isWordLetter(text[found + m]);
            if (letterBefore || letterAfter) {
                if (p < limit) continue;
                return 0;
            }
        }
        return b <= limit ? int(b) : -1;
    }
}

namespace {

// The UTF-16 units that byte `c` of valid UTF-8 adds to the text decodeText makes of it,
// `prev` being the byte in front (0 at the start): a lead byte one, a four-byte one two
// (a surrogate pair), a continuation none; a line end two, as it becomes CR LF, but a
// CR LF two in all, which its LF settles. The vector loop in crLfUnits adds the same.
inline int crLfUnitsOf(unsigned c, unsigned prev) {
    return int((c & 0xC0) != 0x80) + int(c >= 0xF0) + int(c == '\r') + int(c == '\n') -
           2 * int(c == '\n' && prev == '\r');
}

// crLfUnitsOf over `p[a, b)`: the units in front of `b` less those in front of `a`,
// exact wherever neither is the LF of a CR LF.
qsizetype crLfUnits(const unsigned char* p, qsizetype a, qsizetype b) {
    qsizetype units = 0;
    if (a == 0 && b > 0) {
        units += crLfUnitsOf(p[0], 0);
        a = 1;
    }
    qsizetype i = a;
#ifdef __SSE2__
    // Sixteen bytes at a time, each lane adding its units (at most two) into a byte
    // that is summed up before it could overflow. A comparison gives -1 where it holds.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i top2 = _mm_set1_epi8(char(0xC0));
    const __m128i cont = _mm_set1_epi8(char(0x80));
    const __m128i lead4 = _mm_set1_epi8(char(0xF0));
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (b - i >= 16) {
        __m128i acc = _mm_setzero_si128();
        for (int k = 0; k < 127 && b - i >= 16; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i isLf = _mm_cmpeq_epi8(v, lf);
            const __m128i pair = _mm_and_si128(isLf, _mm_cmpeq_epi8(prev, cr));
            acc = _mm_add_epi8(acc, one);
            acc = _mm_add_epi8(acc, _mm_cmpeq_epi8(_mm_and_si128(v, top2), cont));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(_mm_max_epu8(v, lead4), v));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, cr));
            acc = _mm_sub_epi8(acc, isLf);
            acc = _mm_add_epi8(acc, _mm_add_epi8(pair, pair));
        }
        const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        units += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < b; ++i)
        units += crLfUnitsOf(p[i], p[i - 1]);
    return units;
}

bool isWordLetterByte(unsigned c) {
    return c < 0x80 && isWordLetter(QChar(char16_t(c)));
}

// isWordLetter on the character that ends at byte `m` of valid UTF-8: the codes 192 to
// 255 are the two-byte sequences led by 0xC3.
bool wordLetterBefore(const unsigned char* p, qsizetype m) {
    if (m == 0) return false;
    const unsigned c = p[m - 1];
    if (c < 0x80) return isWordLetterByte(c);
    return m >= 2 && p[m - 2] == 0xC3;
}

// isWordLetter on the character that starts at byte `e` (none at the end).
bool wordLetterAt(const unsigned char* p, qsizetype n, qsizetype e) {
    return e < n && (p[e] == 0xC3 || isWordLetterByte(p[e]));
}

} // namespace

std::optional<int> SearchTextInBytes(QByteArrayView bytes, const QString& term, int start,
                                     std::optional<int> limit, bool wholeWord, bool matchCase) {
    // A term that is whole characters without a line break meets the same places in the
    // bytes as in the text, whose line ends only are spelt otherwise.
    if (term.isEmpty() || !QStringView(term).isValidUtf16() || term.contains(u'\r') ||
        term.contains(u'\n'))
        return std::nullopt;
    // Every byte gives at most two units: the text's length fits an int as SearchText's does.
    if (bytes.size() > textFileSizeLimit() || bytes.size() > INT_MAX / 2) return std::nullopt;
    QByteArrayView body = bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        body = bytes.sliced(3);
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    // Bytes decodeText refuses or reads as Windows-1252.
    if (!isNulFreeUtf8(body)) return std::nullopt;

    // Absent, the limit is the text's length, nought only for no bytes.
    if (limit ? *limit <= 0 : body.isEmpty()) return -1;
    if (start < 1) return 0;
    // ASCII lower case is the same change on UTF-8 bytes as on UTF-16 units.
    const QByteArray needle = (matchCase ? term : asciiLower(term)).toUtf8();
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype n = body.size();
    const qsizetype tn = needle.size();
    const qsizetype termUnits = term.size();

    // The first character at or after the unit `start` - 1: a place inside a line end
    // or a surrogate pair starts no match, in the text either.
    qsizetype from = 0;
    qsizetype units = 0; // in front of byte `counted`
    for (const qsizetype want = qsizetype(start) - 1;
         from < n && (units < want || (p[from] & 0xC0) == 0x80); ++from)
        units += crLfUnitsOf(p[from], from > 0 ? p[from - 1] : 0);
    qsizetype counted = from;

    ByteFinder finder(body, needle, matchCase);
    const auto find = [&finder](qsizetype at) { return finder.find(at); };

    std::optional<qsizetype> textSize; // counted only when a rejected match asks
    // As SearchText's loop, with every place in units of the text.
    for (;;) {
        const qsizetype m = find(from);
        if (m < 0) return 0;
        units += crLfUnits(p, counted, m);
        counted = m;
        const qsizetype b = units + 1;
        if (wholeWord && (wordLetterBefore(p, m) || wordLetterAt(p, n, m + tn))) {
            if (!limit && !textSize) textSize = units + crLfUnits(p, m, n);
            if (b + termUnits < (limit ? qsizetype(*limit) : *textSize)) {
                from = m + tn;
                continue;
            }
            return 0;
        }
        return !limit || b <= *limit ? int(b) : -1;
    }
}

void editUndo(CommandContext& ctx) {
    ctx.editor.undo();
}
void editCut(CommandContext& ctx) {
    ctx.editor.cut();
}
void editCopy(CommandContext& ctx) {
    ctx.editor.copy();
}
void editPaste(CommandContext& ctx) {
    ctx.editor.paste();
}
void selectAllCommand(CommandContext& ctx) {
    ctx.editor.selectAll();
}

void find1Click(CommandContext& ctx) {
    ctx.editor.setSelStart(1);
    ctx.ui.showFindDialog(Interaction::FindDialog::Find);
}

void findRequest(CommandContext& ctx, const QString& term, bool matchCase, bool wholeWord) {
    SearchState& s = ctx.app.state<SearchState>();
    s.lastSearchText = term;
    s.lastMatchCase = matchCase;
    s.lastWholeWord = wholeWord;
    const QString text = ctx.editor.text();
    const int found = SearchText(text, term, searchStartAfterSelection(ctx.editor),
                                 int(text.size()), wholeWord, matchCase);
    if (found <= 0) {
        notFound(ctx, MessageKind::Plain);
        return;
    }
    const int start = offsetOfPosition(found);
    s.nextSearchStart = start + int(term.size());
    ctx.editor.select(start, int(term.size()));
}

void findNext(CommandContext& ctx) {
    SearchState& s = ctx.app.state<SearchState>();
    const QString text = ctx.editor.text();
    if (s.lastSearchText.trimmed().isEmpty() || text.isEmpty()) return;
    const int length = int(text.size());
    // After a match that ended at the end of the text the search wraps to the top.
    const int start = s.nextSearchStart >= 0 && s.nextSearchStart < length
                          ? positionOfOffset(s.nextSearchStart)
                          : 1;
    const int found =
        SearchText(text, s.lastSearchText, start, length, s.lastWholeWord, s.lastMatchCase);
    if (found < 1) {
        s.nextSearchStart = 0;
        ctx.ui.message(message(18, ctx.app.language), MessageKind::Plain);
        return;
    }
    const int matchStart = offsetOfPosition(found);
    ctx.editor.select(matchStart, int(s.lastSearchText.size()));
    s.nextSearchStart = matchStart + int(s.lastSearchText.size());
}

void replace1Click(CommandContext& ctx) {
    // Opening the dialog changes no text, so the document stays as modified as it was.
    ctx.editor.setSelStart(1);
    ctx.ui.showFindDialog(Interaction::FindDialog::Replace);
}

void replaceFindRequest(CommandContext& ctx, const QString& term, bool matchCase) {
    const QString text = ctx.editor.text();
    const int found = SearchText(text, term, searchStartAfterSelection(ctx.editor),
                                 int(text.size()), false, matchCase);
    if (found <= 0) {
        notFound(ctx, MessageKind::Information);
        return;
    }
    ctx.editor.select(offsetOfPosition(found), int(term.size()));
}

void replaceRequest(CommandContext& ctx, const QString& term, const QString& replacement,
                    bool matchCase, bool replaceAll) {
    EditorOps& editor = ctx.editor;
    if (!replaceAll) {
        // Only a selected match is replaced. Anything else selected (or nothing) is
        // left alone: the next match is found and selected, and the next press
        // replaces it, so the user always sees what a press will change.
        if (term.isEmpty()) return;
        const QString selected = editor.selLength() > 0 ? editor.selectedText() : QString();
        if (selected.size() == term.size() && indexOfTerm(selected, term, 0, matchCase) == 0)
            editor.replaceSelection(replacement);
        else
            replaceFindRequest(ctx, term, matchCase);
        return;
    }
    if (term.isEmpty()) return;
    const QString text = editor.text();
    const qsizetype first = indexOfTerm(text, term, 0, matchCase);
    if (first < 0) return;
    // Only the span from the first to the last match changes. Rewriting just that span
    // keeps the undo step small and leaves the rest of the editor (its line markers,
    // its folding) alone; the result is the same text as rewriting the whole.
    qsizetype last = first;
    for (qsizetype at = first; at >= 0; at = indexOfTerm(text, term, at + term.size(), matchCase))
        last = at;
    const qsizetype spanEnd = last + term.size();
    const QString span = text.sliced(first, spanEnd - first);
    editor.select(int(first), int(spanEnd - first));
    editor.replaceSelection(brelto::replaceAll(span, term, replacement, matchCase));
    // As after setting the whole text: caret at the top.
    editor.setSelStart(0);
}

void goToLine(CommandContext& ctx) {
    const int language = ctx.app.language;
    const std::optional<QString> answer =
        ctx.ui.inputText(QStringLiteral("GoTo"), message(30, language), QString());
    bool ok = false;
    const int number = answer ? answer->trimmed().toInt(&ok) : 0;
    if (!ok) {
        ctx.ui.message(message(31, language), MessageKind::Plain);
        return;
    }
    // A line break at the very end begins no line a user would count: a ten-line
    // file that ends with one has ten lines, not eleven.
    int lines = ctx.editor.lineCount();
    if (lines > 1 && ctx.editor.line(lines - 1).isEmpty()) --lines;
    const int line = std::clamp(number, 0, lines);
    ctx.editor.gotoLineCentred(std::max(line, 1));
}

void toggleWordWrap(CommandContext& ctx) {
    const bool on = !ctx.editor.wordWrap();
    ctx.editor.setWordWrap(on);
    ctx.app.statusWordWrap = on ? QStringLiteral("WW=on") : QStringLiteral("WW=off");
    // The user's own choice from now on.
    ctx.app.state<LargeDocumentWrap>().suspended = false;
}

bool fitWordWrapToSize(CommandContext& ctx, qsizetype length) {
    LargeDocumentWrap& wrap = ctx.app.state<LargeDocumentWrap>();
    if (length > kWrapLimit) {
        if (!ctx.editor.wordWrap()) return false;
        ctx.editor.setWordWrap(false);
        ctx.app.statusWordWrap = QStringLiteral("WW=off");
        wrap.suspended = true;
        return true;
    }
    if (wrap.suspended) {
        wrap.suspended = false;
        ctx.editor.setWordWrap(true);
        ctx.app.statusWordWrap = QStringLiteral("WW=on");
    }
    return false;
}

bool hasLineOfLength(QStringView text, qsizetype length) {
    // Lines are found by LF first (the fast search); a long stretch without one may
    // still be cut by lone CRs.
    for (qsizetype start = 0; start + length <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        if (end - start >= length) {
            for (qsizetype piece = start; piece + length <= end;) {
                qsizetype cr = text.sliced(0, end).indexOf(u'\r', piece);
                if (cr < 0) cr = end;
                // A CR right before the LF ends the line, not a piece of it.
                if (cr - piece >= length) return true;
                piece = cr + 1;
            }
        }
        start = end + 1;
    }
    return false;
}

QString largeDocumentNotice(int language, bool wrapOff, bool slowLine) {
    QStringList parts;
    if (wrapOff)
        parts << tr2(language,
                     QStringLiteral("Großes Dokument: der Zeilenumbruch ist ausgeschaltet."),
                     QStringLiteral("Large document: word wrap is off."));
    if (slowLine)
        parts << tr2(language,
                     QStringLiteral("Eine Zeile hat über eine Million Zeichen: Tippen darin ist "
                                    "langsam. Der Befehl „%1“ (Menü Bearbeiten) setzt hinter "
                                    "die Tags Zeilenumbrüche, wo sie nichts am Aussehen der "
                                    "Seite ändern.")
                         .arg(message(153, language)),
                     QStringLiteral("A line has over a million characters: typing in it is "
                                    "slow. The command \"%1\" (Edit menu) breaks the line "
                                    "after the tags where a break changes nothing the page "
                                    "shows.")
                         .arg(message(153, language)));
    return parts.join(u' ');
}

void tellAboutLargeDocument(CommandContext& ctx, QStringView text, bool wrapOff) {
    const bool slowLine = text.size() >= kSlowLineLength && hasLineOfLength(text, kSlowLineLength);
    if (wrapOff || slowLine)
        ctx.ui.message(largeDocumentNotice(ctx.app.language, wrapOff, slowLine),
                       MessageKind::Information);
}

void setBookmarkAtCaret(CommandContext& ctx, int n) {
    if (n < 0 || n >= kBookmarkCount || ctx.editor.lineCount() < 1) return;
    ctx.editor.clearBookmark(n);
    ctx.editor.setBookmark(n, ctx.editor.caret());
}

void gotoBookmark(CommandContext& ctx, int n) {
    const Bookmark b = ctx.editor.bookmark(n);
    if (b.set) ctx.editor.setCaret({b.line, b.column});
}

void clearAllBookmarks(EditorOps& editor) {
    for (int n = 0; n < kBookmarkCount; ++n)
        editor.clearBookmark(n);
}

void clearAllBookmarksCommand(CommandContext& ctx) {
    clearAllBookmarks(ctx.editor);
}

void gutterClick(CommandContext& ctx, int line) {
    EditorOps& editor = ctx.editor;
    for (int n = 0; n < kBookmarkCount; ++n) {
        const Bookmark b = editor.bookmark(n);
        if (b.set && b.line == line) {
            editor.clearBookmark(n);
            return;
        }
    }
    for (int n = 0; n < kBookmarkCount; ++n) {
        if (!editor.bookmark(n).set) {
            setBookmarkAtCaret(ctx, n);
            return;
        }
    }
}

const std::vector<CompletionEntry>& completionEntries() {
    static const std::vector<CompletionEntry> entries = [] {
        const std::pair<const char16_t*, const char16_t*> rows[] = {
            {u"<a href", u"<a href=\"https://www.example.com/\" target=\"_blank\">Link</a>"},
            {u"<adress>", u"<address></address>"},
            {u"<area>",
             u"<area shape=\"rect\" coords=\"0,0,0,0\" href=\"https://www.example.com/\" "
             u"alt=\"caption\" title=\"comment\" />"},
            {u"<b>", u"<b></b>"},
            {u"<bgsound>",
             u"<bgsound src=\"background.mid\" loop=\"infinite\">Microsoft (use embed "
             u"for Netscape)"},
            {u"<blockquote>", u"<blockquote></blockquote>"},
            {u"<body>", u"<body background=\"background.jpg\" bgcolor=\"#FFFFFF\" text=\"#000000\" "
                        u"link=\"#FF9966\" vlink=\"#FF9900\" alink=\"#800080\"></body>"},
            {u"<br>", u"<br />"},
            {u"<button>", u"<button type=\"button\" name=\"Name\" value=\"Wert\" "
                          u"onclick=\"MyScript\"></button>"},
            {u"<div>", u"<div style=\"text-align:left; padding:20px; border:thin solid red; "
                       u"margin:25px\"></div>"},
            {u"<embed>", u"<embed src=\"background.mid\" autostart=\"true\" loop=\"true\" "
                         u"hidden=\"true\" height=\"0\" width=\"0\">"},
            {u"<form>", u"<form action=\"https://www.example.com/\" method=\"get\"></form>"},
            {u"<font>", u"<font face=\"Arial,Verdana\" size=\"7\" color=\"#FF0000\"></font>"},
            {u"<frame>", u"<frame src=\"mypage.htm\" name=\"left\">"},
            {u"<frameset>", u"<frameset rows=\"100,*,60\">"},
            {u"<h1>", u"<h1></h1>"},
            {u"<head>", u"<head></head>"},
            {u"<hr>", u"<hr id=\"0\" />"},
            {u"<html>", u"<html></html>"},
            {u"<iframe>", u"<iframe src=\"mypage.html\" width=\"90%\" height=\"400\" "
                          u"name=\"inline page\"></iframe>"},
            {u"<img >", u"<img src=\"mypic.jpg\" width=\"320\" height=\"400\" border=\"0\" "
                        u"alt=\"comment /\">"},
            {u"<input>", u"<input name=\"name\" type=\"text\" size=\"30\" maxlength=\"30\" />"},
            {u"<li>", u"<li></li>"},
            {u"<map>", u"<map name=\"MyMap\"></map>"},
            {u"<meta>", u"<meta name=\"keywords\" lang=\"de\" content=\"Ferien,Sonne,Spanien\" />"},
            {u"<nobr>", u"<nobr></nobr>"},
            {u"<noframes>", u"<noframes></noframes>"},
            {u"<noscript>", u"<noscript></noscript>"},
            {u"<ol>", u"<ol type=\"1\" start=\"1\"></ol>"},
            {u"<p>", u"<p></p>"},
            {u"<pre>", u"<pre width=\"50\"></pre>"},
            {u"<script>", u"<script type=\"text/javascript\">$ret ...$ret</script>"},
            {u"<select>", u"<select name=\"top5\" size=\"3\"><option></option></select>"},
            {u"<span>", u"<span class=\"MyStyle\"></span>"},
            {u"<strike>", u"<strike></strike>"},
            {u"<strong>", u"<strong></strong>"},
            {u"<style>", u"<style type=\"text/css\"></style>"},
            {u"<sub>", u"<sub></sub>"},
            {u"<sup>", u"<sup></sup>"},
            {u"<table>", u"<table border=\"1\" bgcolor=\"#FFFF00\" cellspacing=\"0\" "
                         u"cellpadding=\"0\" width=\"90%\" height=\"200\"></table>"},
            {u"<tr>", u"<tr><td align=\"left\" valign=\"top\" height=\"75\" "
                      u"style=\"background-image:url(background.jpg)\"></td></tr>"},
            {u"<td>", u"<td align=\"left\" valign=\"top\" height=\"75\" "
                      u"style=\"background-image:url(background.jpg)\"></td>"},
            {u"<textarea>", u"<textarea cols=\"1\" rows=\"5\" name=\"ThisName\"></textarea>"},
            {u"<head>", u"<head></head>"},
            {u"<title>", u"<title></title>"},
            {u"<u>", u"<u></u>"},
            {u"<ul>", u"<ul type=\"circle/disc/square\">$ret<li></li>$ret</ul>"},
            {u"<!doctype>", u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"},
        };
        std::vector<CompletionEntry> out;
        for (const auto& [shown, inserted] : rows)
            out.push_back({QString::fromUtf16(shown), QString::fromUtf16(inserted)});
        return out;
    }();
    return entries;
}

} // namespace brelto
