/*
 * Holds the state of the special-character dialog and inserts its result into the editor.
 * Sonderzeichen1Click prepares the dialog object, runs it and writes sCode into the document. A
 * character button fills only the code field Edit1, and OK then turns that field into sCode, so
 * the field decides what is inserted. The field and button functions offer the same state by name,
 * as text, without a widget.
 */
#include "styles/specialchar.h"

#include "convert/characters.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"

namespace brelto {

SpecialTexts specialTexts(int language) {
    const Tr2 t{language};
    return {t(u"Sonderzeichen", u"Special character"), t(u"Zeichencode", u"Key code"),
            t(u"Schliessen", u"Close")};
}

const std::array<SpecialButton, 24>& specialButtons() {
    // Captions double as lookup keys, so they must stay unique. The size is part of the type: with
    // fewer than 24 rows the rest would hold null pointers.
    static const std::array<SpecialButton, 24> all = {{
        {u"Ä", u"&Auml;"},   {u"Ö", u"&Ouml;"},   {u"Ü", u"&Uuml;"},   {u"ä", u"&auml;"},
        {u"ö", u"&ouml;"},   {u"ü", u"&uuml;"},   {u"ß", u"&szlig;"},  {u"È", u"&Egrave;"},
        {u"Ê", u"&Ecirc;"},  {u"É", u"&Eacute;"}, {u"è", u"&egrave;"}, {u"ê", u"&ecirc;"},
        {u"é", u"&eacute;"}, {u"Å", u"&Aring;"},  {u"Â", u"&Acirc;"},  {u"À", u"&Agrave;"},
        {u"å", u"&aring;"},  {u"â", u"&acirc;"},  {u"à", u"&agrave;"}, {u"§", u"&sect;"},
        {u"&", u"&amp;"},    {u"€", u"&euro;"},   {u"Ø", u"&Oslash;"}, {u"Space", u"&nbsp;"},
    }};
    return all;
}

void TFormSpecial::FormShow() {
    sCode.clear();
    Edit1.clear();
}

void TFormSpecial::BitBtnOkClick() {
    sCode = trimWhite(Edit1).toString();
}

bool TFormSpecial::characterClick(const QString& caption) {
    for (const SpecialButton& b : specialButtons()) {
        if (caption != QStringView(b.caption)) continue;
        Edit1 = QString::fromUtf16(b.entity);
        return true;
    }
    return false;
}

void TFormSpecial::BitBtn3Click() {
    // Cuts the selection to the text: with 10 units, start 8 and length 5 become 8 and 2, while
    // start 12 becomes 10 with length 0, which does nothing.
    const int start = std::clamp(SelStart, 0, int(SynMemo1.size()));
    const int length = std::clamp(SelLength, 0, int(SynMemo1.size()) - start);
    if (length == 0) return;
    // A selection that begins inside a surrogate pair stands for the whole character.
    int from = start;
    if (from > 0 && SynMemo1[from].isLowSurrogate() && SynMemo1[from - 1].isHighSurrogate()) --from;
    const QString reference = characterReference(QStringView(SynMemo1).sliced(from));
    sCode = reference;
    Edit1 = reference;
}

QStringList TFormSpecial::fieldNames() const {
    return {QStringLiteral("Language"), QStringLiteral("sCode"), QStringLiteral("Edit1"),
            QStringLiteral("SynMemo1"), QStringLiteral("SynMemo1.Sel")};
}

QString TFormSpecial::field(const QString& name) const {
    if (name == u"Language") return QString::number(Language);
    if (name == u"sCode") return sCode;
    if (name == u"Edit1") return Edit1;
    if (name == u"SynMemo1") return SynMemo1;
    if (name == u"SynMemo1.Sel") return QStringLiteral("%1,%2").arg(SelStart).arg(SelLength);
    return {};
}

bool TFormSpecial::setField(const QString& name, const QString& value) {
    if (name == u"Language") return parseInt(value, &Language);
    if (name == u"sCode") {
        sCode = value;
        return true;
    }
    if (name == u"Edit1") {
        Edit1 = value;
        return true;
    }
    if (name == u"SynMemo1") {
        SynMemo1 = value;
        // Old offsets could lie beyond the new text, so a caller sets the text first and the
        // selection after it.
        SelStart = SelLength = 0;
        return true;
    }
    if (name == u"SynMemo1.Sel") {
        const QStringList parts = value.split(u',');
        int start = 0, length = 0;
        if (parts.size() > 2 || !parseInt(parts[0], &start)) return false;
        if (parts.size() == 2 && !parseInt(parts[1], &length)) return false;
        // Subtracting start avoids an overflow of start + length. With 10 units "8,2" fits and
        // "8,3" fails, and a refused value leaves the old selection.
        if (start < 0 || length < 0 || start > SynMemo1.size() || length > SynMemo1.size() - start)
            return false;
        SelStart = start;
        SelLength = length;
        return true;
    }
    return false;
}

QStringList TFormSpecial::buttonNames() const {
    QStringList names;
    for (const SpecialButton& b : specialButtons())
        names << QString::fromUtf16(b.caption);
    names << QStringLiteral("BitBtn3");
    return names;
}

bool TFormSpecial::click(const QString& name, const QString& value) {
    if (!value.isEmpty()) return false;
    if (name == u"BitBtn3") {
        BitBtn3Click();
        return true;
    }
    return characterClick(name);
}

void Sonderzeichen1Click(CommandContext& ctx) {
    TFormSpecial& dialog = ctx.app.state<TFormSpecial>();
    dialog.Language = ctx.app.language;
    // Must come before runDialog, because the view copies Edit1 into its line edit as it opens.
    dialog.FormShow();
    const bool accepted = ctx.ui.runDialog(dialog);
    // The selected text stays in the document; the code goes in front of it.
    ctx.editor.setSelStart(ctx.editor.selStart());
    // Cancel, or OK with an empty code, inserts nothing.
    if (accepted && !dialog.sCode.isEmpty()) ctx.editor.replaceSelection(dialog.sCode);
}

} // namespace brelto
