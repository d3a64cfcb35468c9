/*
 * Builds the opening tag of a DIV or SPAN from a form with class, ID, style and alignment, and
 * wraps the editor's selection in the element. insertBlock drives a showing: it sets the type and
 * language, calls FormShow, lends the form its command context, runs the dialog, then takes
 * HtmlCode and clears the input fields. While the context is lent, the form's buttons can fill the
 * style field from the style dialog or look up a rule in the document. Scripts reach the same code
 * through setField and click.
 */
#include "styles/divdialog.h"

#include "dialogs/attributetext.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "styles/cssdialog.h"
#include "tools/simpletext.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The style dialog as a script cancels it: its fields are filled as the user typed
// them, and then Cancel is pressed instead of OK.
class CancelledDialog : public DialogModel {
public:
    // Only a reference is kept, so the wrapped dialog must outlive this object. Button1Click meets
    // that by creating it on the stack for a single run.
    explicit CancelledDialog(DialogModel& dialog) : m_dialog(dialog) {}
    QString dialogName() const override { return m_dialog.dialogName(); }
    QStringList fieldNames() const override { return m_dialog.fieldNames(); }
    QString field(const QString& name) const override { return m_dialog.field(name); }
    bool setField(const QString& name, const QString& value) override {
        return m_dialog.setField(name, value);
    }
    QStringList buttonNames() const override { return m_dialog.buttonNames(); }
    bool click(const QString& name, const QString& value) override {
        return m_dialog.click(name, value);
    }
    // The one call that is not passed on as it came: OK ends in the wrapped dialog's reject(), so
    // the fields stay filled but its result is emptied.
    void accept() override { m_dialog.reject(); }
    void reject() override { m_dialog.reject(); }

private:
    DialogModel& m_dialog;
};

} // namespace

DivTexts divTexts(int language) {
    const Tr2 t{language};
    DivTexts x;
    x.cancel = t(u"Abbrechen", u"Cancel");
    x.notFound = t(u"Style im Dokument nicht gefunden. Prüfen Sie externe CSS Datei(en).",
                   u"Style not found in document. Check external CSS file(s).");
    x.cut = t(u"Es wurde mehr gefunden, als gezeigt werden kann: gezeigt werden die ersten %1 "
              u"Zeichen.",
              u"More was found than can be shown: the first %1 characters are shown.");
    return x;
}

// A blank name collects style blocks up to the limit. Any other name is a plain text search
// through the whole document, not a parse of its CSS. When nothing is found, the result keeps its
// defaults: not found, no text, not cut.
LookUpResult lookUpStyle(const QString& document, QChar prefix, const QString& name) {
    LookUpResult r;
    const QStringView trimmed = trimWhite(name);
    if (trimmed.isEmpty()) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype start = indexOfTerm(document, u"<style", from, false);
            if (start < 0) break;
            // A block without a closing tag ends the search, but the blocks collected before it
            // stay in the result.
            const qsizetype close = indexOfTerm(document, u"</style>", start, false);
            if (close < 0) break;
            // The closing tag is 8 characters long, and the 2 below counts the CR LF added after
            // the block. A block that starts at 10 with its closing tag at 40 ends at 48 and uses
            // 40 of the limit.
            const qsizetype end = close + 8;
            const qsizetype length = end - start + 2;
            // Tested before appending, so the text stays within the limit and holds whole blocks.
            // The first block that does not fit ends the search, even if a smaller one follows.
            if (r.text.size() + length > kMaxLookUpLength) {
                r.cut = true;
                break;
            }
            r.text += QStringView(document).sliced(start, end - start);
            r.text += kCrLf;
            // Going on behind the closing tag keeps the same block from being found again.
            from = end;
        }
        // A single block larger than the limit still shows its beginning.
        if (r.text.isEmpty() && r.cut) {
            // No text together with cut means that the very first block was too long, so searching
            // again from 0 finds that block. Its beginning is shown without the CR LF and may
            // break off inside a rule.
            const qsizetype start = indexOfTerm(document, u"<style", 0, false);
            r.text = document.mid(start, kMaxLookUpLength);
        }
        r.found = !r.text.isEmpty();
        return r;
    }
    const QString selector = prefix + trimmed.toString();
    const qsizetype start = document.indexOf(selector);
    if (start < 0) return r;
    // A selector with no closing brace after it counts as not found.
    const qsizetype brace = document.indexOf(u'}', start);
    if (brace < 0) return r;
    r.found = true;
    // The 1 takes the brace along: a selector at 100 and a brace at 129 give 30 characters.
    const qsizetype length = brace + 1 - start;
    r.cut = length > kMaxLookUpLength;
    r.text = document.mid(start, std::min(length, kMaxLookUpLength));
    return r;
}

QStringList TFormDIV::alignments() {
    return {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
            QStringLiteral("justify")};
}

QString TFormDIV::defaultStyle(int typ) {
    return typ == 1 ? QStringLiteral(
                          "font-family: Arial, Helvetica; font-weight: normal; font-size: 12px")
                    : QStringLiteral("width: 800px; margin: 0 auto");
}

// Typ must be set before this call, because the tag name and the default style follow from it.
void TFormDIV::FormShow() {
    HtmlCode.clear();
    ComboBox1Enabled = true;
    Edit1.clear();
    Edit2.clear();
    ComboBox1.clear();
    TagName = Typ == 1 ? QStringLiteral("<SPAN>") : QStringLiteral("<DIV>");
    Edit3 = defaultStyle(Typ);
}

// At most one of each prefix goes, in this order: "#.x" gives "x", but "##x" gives "#x".
QString blockName(const QString& text) {
    QStringView name = trimWhite(text);
    if (name.startsWith(u'#')) name = name.sliced(1);
    if (name.startsWith(u'.')) name = name.sliced(1);
    return name.toString();
}

QString BuildHtmlCode(const TFormDIV& d, QString* idOut, QString* clsOut) {
    const QString tag = d.Typ == 1 ? QStringLiteral("<span") : QStringLiteral("<div");
    const QString id = blockName(d.Edit2);
    const QString cls = blockName(d.Edit1);
    const QString style = trimWhite(d.Edit3).toString();
    const QString align = trimWhite(d.ComboBox1).toString();
    // BitBtn1Click passes pointers to the form's own Edit2 and Edit1. Writing to them is harmless
    // to the tag, as both were already copied and are not read from the form again.
    if (idOut) *idOut = id;
    if (clsOut) *clsOut = cls;
    QString out = tag;
    // An empty ID or class leaves out its attribute altogether. The typed text goes through
    // attributeText because it ends up between double quotes.
    if (!id.isEmpty()) out += QStringLiteral(" id=\"") + attributeText(id) + u'"';
    if (!cls.isEmpty()) out += QStringLiteral(" class=\"") + attributeText(cls) + u'"';
    // Text alignment has no effect on an inline element, so a span is also made a block when an
    // alignment is given.
    QString alignText;
    if (!align.isEmpty())
        alignText = (d.Typ == 1 ? QStringLiteral(" display:block; text-align: ")
                                : QStringLiteral(" text-align: ")) +
                    align;
    QString styleValue;
    // The semicolon is added only between two parts: "width: 5px" and "center" give "width: 5px;
    // text-align: center", the blank coming from alignText. If the style already ends in a
    // semicolon, the second one is just an empty declaration, which CSS allows.
    if (!style.isEmpty() && !alignText.isEmpty())
        styleValue = style + u';' + alignText;
    else
        styleValue = style.isEmpty() ? alignText : style;
    if (!styleValue.isEmpty())
        out += QStringLiteral(" style=\"") + attributeText(styleValue) + u'"';
    return out + u'>';
}

// With InfoOnly set, HtmlCode stays as it was, which is empty after FormShow, and so nothing is
// inserted.
void TFormDIV::BitBtn1Click() {
    if (InfoOnly) return;
    HTMClose = Typ == 1 ? QStringLiteral("</span>") : QStringLiteral("</div>");
    // BuildHtmlCode takes the ID before the class, hence Edit2 before Edit1. Both fields then show
    // the names without their prefixes.
    HtmlCode = BuildHtmlCode(*this, &Edit2, &Edit1);
}

// FormClose does not touch HtmlCode, so Cancel has to empty it here.
void TFormDIV::BitBtn2Click() {
    HtmlCode.clear();
    FormClose();
}

// This also runs after OK, so HtmlCode and HTMClose are left standing.
void TFormDIV::FormClose() {
    Edit1.clear();
    Edit2.clear();
    Edit3.clear();
    ComboBox1.clear();
}

void TFormDIV::Button1Click(bool cancel) {
    if (!context) return;
    // This is the object the style command uses too, so property values entered there can still be
    // in it. Mode and language are therefore set before every run.
    TFormCss& css = context->app.state<TFormCss>();
    css.Sprache = Sprache;
    css.OneLine = true;
    css.FormShow();
    if (cancel) {
        CancelledDialog cancelled(css);
        context->ui.runDialog(cancelled);
        return;
    }
    // OK replaces the whole style field, and with no property filled in it becomes empty.
    if (context->ui.runDialog(css)) Edit3 = css.MyStyle;
}

void TFormDIV::lookUp(QChar prefix, const QString& name) {
    if (!context) return;
    const LookUpResult found = lookUpStyle(context->editor.text(), prefix, name);
    const DivTexts texts = divTexts(Sprache);
    // Nothing found leaves the clipboard as it was.
    if (!found.found) {
        context->ui.message(texts.notFound, MessageKind::Information);
        return;
    }
    // The message names the limit, 1048576 characters. The clipboard and the text window then both
    // receive the shortened text.
    if (found.cut) context->ui.message(texts.cut.arg(kMaxLookUpLength), MessageKind::Information);
    context->editor.setClipboardText(found.text);
    showInSimpleText(*context, found.text);
}

QStringList TFormDIV::fieldNames() const {
    return {QStringLiteral("Sprache"),  QStringLiteral("Typ"),      QStringLiteral("HtmlCode"),
            QStringLiteral("HTMClose"), QStringLiteral("InfoOnly"), QStringLiteral("Edit1"),
            QStringLiteral("Edit2"),    QStringLiteral("Edit3"),    QStringLiteral("ComboBox1")};
}

QString TFormDIV::field(const QString& name) const {
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"Typ") return QString::number(Typ);
    if (name == u"HtmlCode") return HtmlCode;
    if (name == u"HTMClose") return HTMClose;
    if (name == u"InfoOnly") return InfoOnly ? QStringLiteral("true") : QStringLiteral("false");
    if (name == u"Edit1") return Edit1;
    if (name == u"Edit2") return Edit2;
    if (name == u"Edit3") return Edit3;
    if (name == u"ComboBox1") return ComboBox1;
    return {};
}

bool TFormDIV::setField(const QString& name, const QString& value) {
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"Typ") {
        // Parsed into a local so that a number out of range leaves Typ unchanged. TagName and the
        // default style do not follow a change made here; FormShow sets them.
        int typ = 0;
        if (!parseInt(value, &typ) || typ < 0 || typ > 1) return false;
        Typ = typ;
        return true;
    }
    if (name == u"InfoOnly") {
        const QString v = asciiLower(trimWhite(value).toString());
        // Checking the four accepted words first makes a misspelt value a refusal instead of a
        // silent false.
        if (v != u"true" && v != u"false" && v != u"1" && v != u"0") return false;
        InfoOnly = v == u"true" || v == u"1";
        return true;
    }
    if (name == u"ComboBox1") {
        if (!ComboBox1Enabled) return false;
        // "#2" picks "center" and "#4" is refused, as the four items count from 0. Text without
        // "#" is stored as typed, even if it is not in the list.
        if (value.startsWith(u'#')) {
            bool ok = false;
            const int index = value.mid(1).toInt(&ok);
            if (!ok || index < 0 || index >= alignments().size()) return false;
            ComboBox1 = alignments().at(index);
        } else {
            ComboBox1 = value;
        }
        return true;
    }
    // The remaining fields take any text; an unknown name leaves the pointer null and is refused.
    QString* f = name == u"HtmlCode"   ? &HtmlCode
                 : name == u"HTMClose" ? &HTMClose
                 : name == u"Edit1"    ? &Edit1
                 : name == u"Edit2"    ? &Edit2
                 : name == u"Edit3"    ? &Edit3
                                       : nullptr;
    if (!f) return false;
    *f = value;
    return true;
}

QStringList TFormDIV::buttonNames() const {
    return {QStringLiteral("Button1"), QStringLiteral("BitBtn3"), QStringLiteral("Edit1Lookup"),
            QStringLiteral("Edit2Lookup")};
}

bool TFormDIV::click(const QString& name, const QString& value) {
    // Button1 is the only button that takes a value, so it is handled before the test that refuses
    // values for the others.
    if (name == u"Button1") {
        if (!value.isEmpty() && value != u"cancel") return false;
        Button1Click(value == u"cancel");
        return true;
    }
    if (!value.isEmpty()) return false;
    if (name == u"BitBtn3")
        BitBtn3Click();
    else if (name == u"Edit1Lookup")
        Edit1LookupClick();
    else if (name == u"Edit2Lookup")
        Edit2LookupClick();
    else
        return false;
    // True means that the button exists and its value was accepted, not that a look-up found
    // something.
    return true;
}

namespace {

void insertBlock(CommandContext& ctx, int typ) {
    TFormDIV& dialog = ctx.app.state<TFormDIV>();
    dialog.Typ = typ;
    // One object serves both commands, and a script may have changed these fields, so they are set
    // again for each showing.
    dialog.InfoOnly = false;
    dialog.Sprache = ctx.app.language;
    dialog.FormShow();
    // The form outlives this call but the context may not, so the pointer is lent for the dialog's
    // run only and taken back right after it.
    dialog.context = &ctx;
    const bool accepted = ctx.ui.runDialog(dialog);
    dialog.context = nullptr;
    const QString code = dialog.HtmlCode;
    dialog.FormClose();
    // An accepted dialog can still have no code, for instance when InfoOnly was switched on while
    // it was open.
    if (!accepted || isBlank(code)) return;
    // The selected text goes back between the two tags; with nothing selected they stand side by
    // side.
    ctx.editor.replaceSelection(code + ctx.editor.selectedText() +
                                (typ == 1 ? QStringLiteral("</span>") : QStringLiteral("</div>")));
}

} // namespace

void Div1Click(CommandContext& ctx) {
    insertBlock(ctx, 0);
}

void Span1Click(CommandContext& ctx) {
    insertBlock(ctx, 1);
}

} // namespace brelto
