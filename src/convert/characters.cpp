#include "convert/characters.h"

#include "convert/htmlscan.h"
#include "editor/editorops.h"
#include "editor/textrewrite.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

namespace brelto {
namespace {

// The entity of a character of the table, or null. The table's rows are applied one
// after the other to the whole text, but no entity holds a character of the table, so
// one pass that looks each character up gives the same text.
const char16_t* entityOf(char16_t c) {
    switch (c) {
    case u'€':
        return u"&euro;";
    case u'©':
        return u"&copy;";
    case u'®':
        return u"&reg;";
    case u'Ä':
        return u"&Auml;";
    case u'Ü':
        return u"&Uuml;";
    case u'Ö':
        return u"&Ouml;";
    case u'ä':
        return u"&auml;";
    case u'ü':
        return u"&uuml;";
    case u'ö':
        return u"&ouml;";
    case u'ß':
        return u"&szlig;";
    default:
        return nullptr;
    }
}

// Replaces the selection with `text` when that changes anything: a command that finds
// nothing to change leaves the document unmodified and the selection standing.
void replaceSelectionIfChanged(EditorOps& editor, const QString& selected, const QString& text) {
    if (text != selected) editor.replaceSelection(text);
}

} // namespace

QString replaceUmlauts(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && !entityOf(text[first].unicode()))
        ++first;
    if (first == text.size()) return text;

    // A script shows "&auml;" as it is written, and a style's selectors and strings
    // would no longer match: their characters stay.
    const std::vector<html::Span> kept = html::spansWithin(text, html::kScriptOrStyle);
    auto nextKept = kept.begin();
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t* entity = entityOf(text[i].unicode());
        if (!entity) continue;
        while (nextKept != kept.end() && nextKept->end <= i)
            ++nextKept;
        if (nextKept != kept.end() && nextKept->start <= i) {
            i = nextKept->end - 1;
            continue;
        }
        if (out.isEmpty()) out.reserve(text.size() + text.size() / 8 + 8);
        out.append(QStringView(text).sliced(copied, i - copied)).append(QStringView(entity));
        copied = i + 1;
    }
    if (copied == 0) return text;
    out.append(QStringView(text).sliced(copied));
    return out;
}

QString characterReference(QStringView text) {
    if (text.isEmpty()) return {};
    char32_t code = text[0].unicode();
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        code = QChar::surrogateToUcs4(text[0], text[1]);
    return QStringLiteral("&#") + QString::number(quint32(code)) + u';';
}

QString asciiUpper(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        dst[i] = (u >= u'a' && u <= u'z') ? QChar(char16_t(u - (u'a' - u'A'))) : text[i];
    }
    return out;
}

void Replace3Click(CommandContext& ctx) {
    QString before = ctx.editor.text();
    const QString after = replaceUmlauts(before);
    if (rewriteChangedSpan(ctx.editor, std::move(before), after)) ctx.editor.setSelStart(0);
}

void MakeEntitie1Click(CommandContext& ctx) {
    const QString selected = ctx.editor.selectedText();
    if (selected.isEmpty()) {
        ctx.ui.message(message(38, ctx.app.language), MessageKind::Information);
        return;
    }
    replaceSelectionIfChanged(ctx.editor, selected, characterReference(selected));
}

void UppertoLower1Click(CommandContext& ctx) {
    const QString selected = ctx.editor.selectedText();
    replaceSelectionIfChanged(ctx.editor, selected, asciiLower(selected));
}

void LowertoUpper1Click(CommandContext& ctx) {
    const QString selected = ctx.editor.selectedText();
    replaceSelectionIfChanged(ctx.editor, selected, asciiUpper(selected));
}

} // namespace brelto
