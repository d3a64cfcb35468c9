// libFuzzer targets for the text conversions, one command each (BRELTO_CONVERSION
// picks it at compile time). The first bytes place the selection and choose the
// language and the document type; the rest is the document, taken as UTF-8 or, when
// the choice byte says so, as raw UTF-16 (lone surrogates included). Every command
// must finish, keep the selection inside the text, change the document in at most one
// undo step that brings the input back, and give the text its rules describe.

#include "convert/characters.h"
#include "convert/convert_oracle.h"
#include "convert/formatremoval.h"
#include "convert/htmlscan.h"
#include "convert/snippets.h"
#include "dialogs/doctype.h"
#include "editor/textbuffer.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifndef BRELTO_CONVERSION
#error "BRELTO_CONVERSION names the command to fuzz"
#endif

namespace {

using namespace brelto;

// The numbers are what BRELTO_CONVERSION is compared with in the switch of the entry point, so
// they must stay in step with the values the build passes. Counting starts at 1; a value outside 1
// to 8 reaches the default branch and traps.
enum Conversion {
    ReplaceUmlauts = 1,
    CharCode,
    ToLower,
    ToUpper,
    JsString,
    Doctype,
    Comment,
    RemoveFormat
};

// The trap ends the process, so the fuzzer keeps the input that led to it. The condition is worked
// out before the call: a check that reads through an optional or an index has to guard itself or
// follow an early return.
void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "conversions_fuzz (%d): %s\n", BRELTO_CONVERSION, what);
    __builtin_trap();
}

// Bytes that are no valid UTF-8 become replacement characters, so lone surrogates come in only by
// the UTF-16 way. There an odd last byte is dropped: 5 bytes give 2 units.
QString documentFrom(const uint8_t* data, size_t size, bool utf16) {
    if (!utf16) return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    // The bytes are copied, not read through a 16-bit pointer, because the document starts five
    // bytes into the input and may lie at an odd address.
    if (size >= 2) std::memcpy(text.data(), data, (size / 2) * 2);
    return text;
}

// Blanks and control characters at both ends go, as the string command trims.
QString trimmedControls(const QString& s) {
    // The range [b, e) shrinks from both ends. The b < e test in both loops stops them from
    // crossing, so a wholly blank string gives an empty result.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// Pairs have to go first: replacing single CRs earlier would turn one CR LF into two line ends. "a
// CR LF b CR c" becomes "a LF b LF c".
QString normalisedLineEnds(QString s) {
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The rows are applied to the whole document, so the selection plays no part in what is expected.
void checkReplaceUmlauts(const QString& before, const TextBuffer& editor) {
    failIf(editor.text() != oracle::replaceUmlautsByRows(before), "differs from the table's rows");
}

void checkCharCode(const QString& before, int start, int length, const TextBuffer& editor,
                   const ScriptedInteraction& ui, int language) {
    if (length == 0) {
        failIf(editor.text() != before, "empty selection changed the text");
        failIf(ui.messages() != QStringList{message(38, language)}, "no request for a selection");
        return;
    }
    const QString selected = before.mid(start, length);
    const QString reference = characterReference(selected);
    failIf(editor.text() != before.left(start) + reference + before.mid(start + length),
           "selection not replaced by its reference");
    bool ok = false;
    // Cutting two units in front and one behind leaves the number: "&#228;" has 6 units, so mid(2,
    // 3) gives "228".
    const uint code = reference.mid(2, reference.size() - 3).toUInt(&ok);
    failIf(!ok, "reference is no number");
    // Only the first character of the selection counts. D83D DE00 must give 128512, while a
    // selection that ends between the two halves must give the lone unit, 55357.
    const bool pair =
        selected.size() > 1 && selected[0].isHighSurrogate() && selected[1].isLowSurrogate();
    failIf(pair ? code != QChar::surrogateToUcs4(selected[0], selected[1])
                : code != selected[0].unicode(),
           "reference of the wrong character");
}

// Only the 26 ASCII letters inside the selection may change; umlauts and all text around it must
// stay. An empty selection makes the range test fail everywhere, so the text must come back as it
// was.
void checkCase(const QString& before, int start, int length, const TextBuffer& editor, bool upper) {
    const QString after = editor.text();
    // Has to come before the loop, which indexes both texts with the same i.
    failIf(after.size() != before.size(), "letter case changed the length");
    for (qsizetype i = 0; i < before.size(); ++i) {
        const char16_t b = before[i].unicode();
        char16_t want = b;
        if (i >= start && i < start + length) {
            if (upper && b >= u'a' && b <= u'z') want = char16_t(b - 32);
            if (!upper && b >= u'A' && b <= u'Z') want = char16_t(b + 32);
        }
        failIf(after[i].unicode() != want, "wrong character after the case change");
    }
}

void checkJsString(const QString& before, int start, int length, const TextBuffer& editor) {
    const QString selected = before.mid(start, length);
    // Trimming here decides whether the command has anything to do; stringVariable is given the
    // selection untrimmed.
    const QString trimmed = trimmedControls(selected);
    if (trimmed.isEmpty()) {
        failIf(editor.text() != before, "blank selection changed the text");
        return;
    }
    const QString expression = stringVariable(selected);
    failIf(editor.text() != before.left(start) + expression + before.mid(start + length),
           "selection not replaced by the expression");
    failIf(!expression.startsWith(u'\'') || !expression.endsWith(QStringLiteral("';")),
           "expression not quoted");
    // The lines hold no line breaks, so the joints are the only "'+ CR LF '".
    const QStringList lines =
        expression.mid(1, expression.size() - 3).split(QStringLiteral("'+\r\n'"));
    // For 'a'+ CR LF 'b'; the cut of one unit in front and two behind leaves a'+ CR LF 'b, which
    // splits into a and b. They are joined with LF, so the selection's own line ends must be
    // brought to LF before comparing.
    failIf(lines.join(u'\n') != normalisedLineEnds(trimmed), "lines lost or changed");
}

// Code 0 stands for a cancelled dialog, which must leave both the text and the message list alone.
void checkDoctype(const QString& before, int code, const TextBuffer& editor,
                  const ScriptedInteraction& ui) {
    if (code == 0) {
        failIf(editor.text() != before, "cancelled dialog changed the text");
        failIf(!ui.messages().isEmpty(), "cancelled dialog told something");
        return;
    }
    const bool xhtml = code > 9 && code < 20;
    QString expected = DocTypeText(code) + QStringLiteral("\r\n") + before;
    if (xhtml) {
        // The lower-case copy only serves to find the place; folding ASCII letters keeps the
        // length, so the index fits the original text. Only the first bare tag, in any letter
        // case, is expected to change: one with attributes, such as <html lang="de">, does not
        // match.
        const qsizetype at = asciiLower(expected).indexOf(QStringLiteral("<html>"));
        if (at >= 0)
            expected.replace(at, 6,
                             QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    }
    failIf(editor.text() != expected, "not the declaration in front of the document");
    // The reminder depends on the type alone, whether or not an <html> tag was found.
    failIf(ui.messages().size() != (xhtml ? 1 : 0), "reminder shown for the wrong type");
}

// Holds for an empty selection too: the caret then gets "<!--  -->" with two blanks inside.
void checkComment(const QString& before, int start, int length, const TextBuffer& editor) {
    failIf(editor.text() != before.left(start) + QStringLiteral("<!-- ") +
                                before.mid(start, length) + QStringLiteral(" -->") +
                                before.mid(start + length),
           "comment not around the selection");
}

// QChar::isLetter would also accept umlauts, and "</ä" would then count as a closing tag.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Works from the outside in: first whether an element is found at the caret, then its bounds
// against the literal rule, then the text around it, and last what cleaning did inside. The
// selection's length has no influence, so it isn't passed.
void checkRemoveFormat(const QString& before, int start, const TextBuffer& editor,
                       const ScriptedInteraction& ui, int language) {
    if (caretInScriptOrStyle(before, start)) {
        failIf(editor.text() != before, "text changed with the caret in a script");
        failIf(ui.messages() != QStringList{message(217, language)}, "no word about the script");
        return;
    }
    failIf(!ui.messages().isEmpty(), "a message outside a script");
    const std::optional<ElementSpan> span = formatElementAt(before, start);
    const std::optional<oracle::LiteralElement> literal =
        oracle::formatElementLiteral(before, start);
    // A closing tag in front of the caret (the rule's element is that tag alone) goes
    // with its opening tag, or nothing happens.
    const bool closing = literal && before.mid(literal->start, 2) == u"</" &&
                         literal->start + 2 < before.size() &&
                         isAsciiLetter(before[literal->start + 2]);
    failIf(!closing && span.has_value() != literal.has_value(),
           "found an element where the rule finds none");
    failIf(span && !literal, "found an element where the rule finds no tag");
    // Past the checks above, a span comes with a literal element, so both may be dereferenced
    // below.
    if (!span) {
        failIf(editor.text() != before, "text changed without an element");
        return;
    }
    if (closing) {
        // With the caret behind "<b>x</b>" the literal element is the closing tag, start 4 and
        // length 4. The span must then start before 4 and end at 8.
        failIf(span->start >= literal->start, "closing tag without its opening tag");
        failIf(span->start + span->length != literal->start + literal->length,
               "element does not end with the closing tag");
    } else {
        // It may start earlier, at the opening tag of what the rule's closing tag closes.
        failIf(span->start > literal->start, "element starts behind the rule's");
        failIf(span->start + span->length < literal->start + literal->length,
               "element ends before the rule's");
        // Only one end may differ. If the rule gives 10 to 20, then 10 to 25 and 5 to 20 pass, but
        // 5 to 25 fails.
        failIf(span->start < literal->start &&
                   span->start + span->length != literal->start + literal->length,
               "element starts earlier but ends elsewhere than the rule's");
    }
    const QString element = before.mid(span->start, span->length);
    failIf(!element.startsWith(u'<') || !element.endsWith(u'>'), "element is no tags");
    const QString cleaned = removeFormatting(element);
    failIf(cleaned.size() > element.size(), "cleaning made the element longer");
    failIf(editor.text() !=
               before.left(span->start) + cleaned + before.mid(span->start + span->length),
           "text outside the element changed");
    // The scripts and styles of the element come through unchanged, in order.
    qsizetype found = 0;
    // Each search starts behind the previous hit. Two equal scripts therefore need two copies in
    // the result, and swapped ones are noticed.
    for (const html::Span& s : html::spansWithin(element, html::kScriptOrStyle)) {
        found = cleaned.indexOf(QStringView(element).sliced(s.start, s.end - s.start), found);
        failIf(found < 0, "a script or style changed");
        found += s.end - s.start;
    }
    // The literal rule runs once for each of four prefixes, so it is kept to short elements.
    if (element.size() <= 4096) {
        for (const QString& prefix : {QStringLiteral("<font"), QStringLiteral("<p style="),
                                      QStringLiteral("<p class="), QStringLiteral("<span")})
            failIf(StripTagsLike(element, prefix) != oracle::stripTagsLikeLiteral(element, prefix),
                   "StripTagsLike differs from the literal rule");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    // Put together byte by byte, low byte first, so an input means the same selection on every
    // machine.
    const uint16_t startPart = uint16_t(data[0] | (data[1] << 8));
    const uint16_t lengthPart = uint16_t(data[2] | (data[3] << 8));
    const uint8_t choice = data[4];
    const QString before = documentFrom(data + 5, size - 5, choice & 0x80);
    const int n = int(before.size());
    // The remainder is taken by n + 1 so that the caret can also stand at the very end. With n =
    // 10, parts 25 and 20 give start 25 % 11 = 3 and length 20 % 8 = 4.
    const int start = n == 0 ? 0 : startPart % (n + 1);
    const int length = (n - start) == 0 ? 0 : lengthPart % (n - start + 1);
    const int language = (choice & 0x40) ? kGerman : kEnglish;
    static const int kCodes[] = {0, 1, 2, 3, 11, 12, 13, 21, 22, 23};
    // The low six bits choose the code. A choice of 0xC5 means raw UTF-16, German and index 5,
    // which is code 12.
    const int code = kCodes[(choice & 0x3f) % 10];

    TextBuffer editor(before);
    editor.select(start, length);
    ScriptedInteraction ui;
    AppState app;
    app.language = language;
    // Set for every command, but only the document type check relies on it.
    ui.setField(QStringLiteral("DType"), QString::number(code));
    CommandContext ctx{editor, ui, app};

    // The macro is a constant, so a build runs one branch. Each check compares with `before`,
    // since the command has already changed the editor.
    switch (BRELTO_CONVERSION) {
    case ReplaceUmlauts:
        Replace3Click(ctx);
        checkReplaceUmlauts(before, editor);
        break;
    case CharCode:
        MakeEntitie1Click(ctx);
        checkCharCode(before, start, length, editor, ui, language);
        break;
    case ToLower:
        UppertoLower1Click(ctx);
        checkCase(before, start, length, editor, false);
        break;
    case ToUpper:
        LowertoUpper1Click(ctx);
        checkCase(before, start, length, editor, true);
        break;
    case JsString:
        MakeStringVariable1Click(ctx);
        checkJsString(before, start, length, editor);
        break;
    case Doctype:
        Doctype1Click(ctx);
        checkDoctype(before, code, editor, ui);
        break;
    case Comment:
        Kommentar1Click(ctx);
        checkComment(before, start, length, editor);
        break;
    case RemoveFormat:
        RemoveFormat1Click(ctx);
        checkRemoveFormat(before, start, editor, ui, language);
        break;
    default:
        failIf(true, "unknown conversion");
    }

    failIf(editor.selStart() < 0 || editor.selLength() < 0 ||
               editor.selStart() + editor.selLength() > editor.textLength(),
           "selection outside the text");
    // The text decides, not whether an edit was made: a command that writes back the same text
    // must leave neither an undo step nor the modified mark.
    if (editor.text() == before) {
        failIf(editor.modified() || editor.undoDepth() != 0, "unchanged text marked as changed");
    } else {
        failIf(!editor.modified(), "changed text not marked modified");
        // The depth is tested before undo() takes the step away; a command that edits in two steps
        // fails here even if its result is right.
        failIf(editor.undoDepth() != 1, "not one undo step");
        editor.undo();
        failIf(editor.text() != before, "undo does not bring the document back");
    }
    return 0;
}
