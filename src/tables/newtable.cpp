/*
 * Turns the new-table dialog's fields into HTML text and inserts it at the start of the selection.
 * Table1Click prepares the long-lived TFormTable and shows it; OK runs validate, then
 * BuildTabelle, and leaves the result in Tabelle, which Table1Click reads back, where blank means
 * insert nothing. The text pieces are made once and used both to compute the length and to build,
 * so a table over the limit is refused before memory is taken. Scripts reach the same fields by
 * name through field and setField.
 */
#include "tables/newtable.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "markup/selection.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// `name="value" `, or nothing when the field is blank.
QString attributePart(const char16_t* name, const QString& field, bool trim) {
    if (isBlank(field)) return {};
    return QString::fromUtf16(name) + QStringLiteral("=\"") +
           (trim ? trimWhite(field).toString() : field) + QStringLiteral("\" ");
}

// Blank fields leave no attribute behind. With a new dialog's values this gives <TABLE
// cellspacing="0" cellpadding="0" border="0" >, the blank before the ">" coming from the last
// attribute.
QString tableTag(const TFormTable& m) {
    return QStringLiteral("<TABLE ") + attributePart(u"width", m.EditBreite, true) +
           attributePart(u"height", m.EditHoehe, true) +
           attributePart(u"cellspacing", m.EditSpacing, true) +
           attributePart(u"cellpadding", m.EditPadding, true) +
           attributePart(u"border", m.EditBorder, true) +
           attributePart(u"align", m.ComboBox1, true) +
           // The colour goes in as typed, blanks and all.
           attributePart(u"bgcolor", m.EditFarbe, false) + u'>';
}

QString cellText(const TFormTable& m) {
    return QStringLiteral("<TD ") + attributePart(u"align", m.ComboBox2, false) +
           attributePart(u"valign", m.ComboBox3, false) +
           attributePart(u"bgcolor", m.EditColor, false) +
           attributePart(u"width", m.EditWidth, false) +
           attributePart(u"height", m.EditHeight, false) + QStringLiteral(">&nbsp;</TD>") + kCrLf;
}

// A negative number passes validate, being a whole number, and becomes 0 here: "-3" rows give a
// table with no rows.
int countOf(const QString& field) {
    return qMax(0, wholeNumber(field).value_or(0));
}

// The text fields by name, as a script fills them; `Model` is TFormTable, const or not.
template <typename Model> auto textField(Model& m, const QString& name) -> decltype(&m.Tabelle) {
    struct Entry {
        const char* name;
        QString TFormTable::*member;
    };
    // Only QString members fit in this table; TLanguage and CheckBoxBehind are handled by name in
    // field and setField. A new text field needs an entry here and one in fieldNames.
    static const Entry kFields[] = {
        {"EditZeile", &TFormTable::EditZeile},     {"EditSpalte", &TFormTable::EditSpalte},
        {"EditBreite", &TFormTable::EditBreite},   {"EditHoehe", &TFormTable::EditHoehe},
        {"ComboBox1", &TFormTable::ComboBox1},     {"EditBorder", &TFormTable::EditBorder},
        {"EditPadding", &TFormTable::EditPadding}, {"EditSpacing", &TFormTable::EditSpacing},
        {"EditFarbe", &TFormTable::EditFarbe},     {"EditWidth", &TFormTable::EditWidth},
        {"EditHeight", &TFormTable::EditHeight},   {"ComboBox2", &TFormTable::ComboBox2},
        {"ComboBox3", &TFormTable::ComboBox3},     {"EditColor", &TFormTable::EditColor},
        {"EditColspan", &TFormTable::EditColspan}, {"EditRowspan", &TFormTable::EditRowspan},
        {"Tabelle", &TFormTable::Tabelle},
    };
    for (const Entry& e : kFields)
        if (name == QLatin1String(e.name)) return &(m.*e.member);
    return nullptr;
}

} // namespace

NewTableTexts newTableTexts(int language) {
    const Tr2 t{language};
    NewTableTexts texts;
    texts.caption = t(u"Tabelle", u"Table");
    texts.cancel = t(u"Abbrechen", u"Cancel");
    texts.checkBoxBehind = t(u"Hinter Auswahl einfügen", u"Insert behind selection");
    texts.rowsHint = t(u"Tabellenzeilen (TR)", u"Table rows (TR)");
    texts.colsHint = t(u"Tabellenzellen (TD)", u"Table data/cells (TD)");
    texts.widthHint = t(u"Tabellenbreite", u"Table width");
    texts.heightHint = t(u"Tabellenhöhe", u"Table height");
    texts.borderHint = t(u"Rahmenstärke", u"Table border width");
    texts.paddingHint = t(u"Zellenzwischenraum", u"Cellpadding");
    texts.spacingHint = t(u"Zellenabstand", u"Cellspacing");
    texts.cellWidthHint = t(u"Breite", u"Width");
    texts.cellHeightHint = t(u"Höhe", u"Height");
    texts.cellAlignHint = t(u"Ausrichtung", u"Alignment");
    texts.cellValignHint = t(u"Vertikale Ausrichtung", u"Vertical Alignment");
    texts.colspanHint = t(u"Spaltenbereich", u"Colspan");
    texts.rowspanHint = t(u"Zeilenbereich", u"Rowspan");
    texts.colorHint = t(u"Hintergrungfarbe wählen", u"Choose background color");
    texts.tooLarge = t(u"Die Tabelle wäre zu groß (mehr als 64 MB Text). Bitte weniger Zeilen "
                       u"oder Zellen angeben.",
                       u"The table would be too large (more than 64 MB of text). Please enter "
                       u"fewer rows or cells.");
    return texts;
}

// Qt's toInt skips blanks around the number and reports failure for empty text, trailing
// characters and overflow: " 12 " gives 12, "12px" and "50%" give nullopt.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

namespace {

// The counts are 64-bit so that the products in tableLength and BuildTabelle are worked out in 64
// bits.
struct TableTexts {
    QString head, cell, rowOpen, rowClose, tail;
    qint64 rows, cells;
};

TableTexts tableTexts(const TFormTable& m) {
    return {tableTag(m) + kCrLf,
            cellText(m),
            QStringLiteral("<TR>") + kCrLf,
            QStringLiteral("</TR>") + kCrLf,
            QStringLiteral("</TABLE>") + kCrLf,
            countOf(m.EditZeile),
            countOf(m.EditSpalte)};
}

// Above kMaxTableTextLength the result only says "too long": it is not exact, and so
// nothing in it can overflow.
qint64 tableLength(const TableTexts& t) {
    const qint64 fixed = t.head.size() + t.tail.size();
    // Without rows the cell count has no effect, however large, and the division by t.rows below
    // is avoided.
    if (t.rows == 0) return fixed;
    const qint64 tooLong = kMaxTableTextLength + 1;
    // Dividing first keeps the product below from overflowing: past this line t.cells *
    // t.cell.size() is at most the limit.
    if (t.cells > 0 && t.cell.size() > kMaxTableTextLength / t.cells) return tooLong;
    const qint64 row =
        kCrLf.size() + t.rowOpen.size() + t.cells * t.cell.size() + t.rowClose.size();
    // The same check for the rows. With a 44-character cell, 10,000 cells make a row of 440,015,
    // while 10,000 rows leave room for only 6,710 each, so the table is too long.
    if (fixed > kMaxTableTextLength || row > (kMaxTableTextLength - fixed) / t.rows) return tooLong;
    // Must stay equal to what BuildTabelle appends. A new dialog's values with 2 rows of 3 cells:
    // 63 fixed, plus 2 times 15 + 3 * 44 = 147, makes 357.
    return fixed + t.rows * row;
}

} // namespace

qint64 TabelleLength(const TFormTable& m) {
    return tableLength(tableTexts(m));
}

std::optional<QString> BuildTabelle(const TFormTable& m) {
    const TableTexts t = tableTexts(m);
    // Refused before any of it is built.
    const qint64 length = tableLength(t);
    if (length > kMaxTableTextLength) return std::nullopt;

    // The rows were once put in front of each other one by one, each with a line
    // break in front of the block so far: all the line breaks come first, then all
    // the rows, built here in one pass.
    QString out;
    out.reserve(length);
    out += t.head;
    // Zero rows must skip this block: tableLength ignored the cell count in that case, so a row
    // built here could be of any size.
    if (t.rows > 0) {
        QString row = t.rowOpen;
        row.reserve(t.rowOpen.size() + t.cells * t.cell.size() + t.rowClose.size());
        for (qint64 c = 0; c < t.cells; ++c)
            row += t.cell;
        row += t.rowClose;
        for (qint64 r = 0; r < t.rows; ++r)
            out += kCrLf;
        for (qint64 r = 0; r < t.rows; ++r)
            out += row;
    }
    out += t.tail;
    return out;
}

// Suggestions only: setField stores any text for the combo boxes without comparing it with these
// lists.
QStringList TFormTable::tableAlignments() {
    return {QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right"),
            QStringLiteral("bleedleft"), QStringLiteral("bleedright")};
}

QStringList TFormTable::cellAlignments() {
    return {QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right"),
            QStringLiteral("justify")};
}

QStringList TFormTable::cellVAlignments() {
    return {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom"),
            QStringLiteral("baseline")};
}

// Must run before each showing, or a table left from the last use could pass Table1Click's check
// and be inserted again.
void TFormTable::FormShow() {
    Tabelle.clear();
}

// Width and height are not checked, so "50%" goes into the tag as typed. A blank border, padding
// or spacing stays blank and its attribute is left out.
void TFormTable::validate() {
    if (!wholeNumber(EditZeile)) EditZeile = QStringLiteral("1");
    if (!wholeNumber(EditSpalte)) EditSpalte = QStringLiteral("1");
    for (QString* f : {&EditBorder, &EditPadding, &EditSpacing})
        if (!isBlank(*f) && !wholeNumber(*f)) *f = QStringLiteral("0");
}

bool TFormTable::BitBtn1Click() {
    validate();
    std::optional<QString> table = BuildTabelle(*this);
    if (!table) {
        // accept() drops the false returned here, so the empty Tabelle is what tells Table1Click
        // that there is nothing to insert.
        Tabelle.clear();
        if (tell) tell(newTableTexts(TLanguage).tooLarge);
        return false;
    }
    Tabelle = std::move(*table);
    return true;
}

// Sets the table's colour, Button1Click that of the cells. Cancelling leaves the field as it was.
bool TFormTable::Button2Click(Interaction& ui) {
    if (!ui.runDialog(ColorDialog1)) return false;
    EditFarbe = ColorDialog1.Color;
    return true;
}

bool TFormTable::Button1Click(Interaction& ui) {
    if (!ui.runDialog(ColorDialog1)) return false;
    EditColor = ColorDialog1.Color;
    return true;
}

QStringList TFormTable::fieldNames() const {
    return {QStringLiteral("Tabelle"),       QStringLiteral("TLanguage"),
            QStringLiteral("EditZeile"),     QStringLiteral("EditSpalte"),
            QStringLiteral("EditBreite"),    QStringLiteral("EditHoehe"),
            QStringLiteral("ComboBox1"),     QStringLiteral("EditBorder"),
            QStringLiteral("EditPadding"),   QStringLiteral("EditSpacing"),
            QStringLiteral("EditFarbe"),     QStringLiteral("EditWidth"),
            QStringLiteral("EditHeight"),    QStringLiteral("ComboBox2"),
            QStringLiteral("ComboBox3"),     QStringLiteral("EditColor"),
            QStringLiteral("EditColspan"),   QStringLiteral("EditRowspan"),
            QStringLiteral("CheckBoxBehind")};
}

// An unknown name gives the same empty string as an empty field.
QString TFormTable::field(const QString& name) const {
    if (name == QLatin1String("TLanguage")) return QString::number(TLanguage);
    if (name == QLatin1String("CheckBoxBehind"))
        return CheckBoxBehind ? QStringLiteral("1") : QStringLiteral("0");
    if (const QString* f = textField(*this, name)) return *f;
    return {};
}

// Numbers in text fields are not checked here; validate repairs them at OK. A TLanguage that is no
// whole number is refused and the old value kept.
bool TFormTable::setField(const QString& name, const QString& value) {
    if (name == QLatin1String("TLanguage")) {
        const std::optional<int> v = wholeNumber(value);
        if (!v) return false;
        TLanguage = *v;
        return true;
    }
    // Shown disabled: the user cannot change them.
    if (name == QLatin1String("EditColspan") || name == QLatin1String("EditRowspan") ||
        name == QLatin1String("CheckBoxBehind"))
        return false;
    QString* f = textField(*this, name);
    if (!f) return false;
    *f = value;
    return true;
}

namespace {

// Lends the dialog a message route for one showing. The dialog outlives the command, and the
// lambda holds `ui` by reference, so the destructor must empty `tell` on every way out. Copying is
// barred because the copy's destructor would cut the route early.
class TellThrough {
public:
    TellThrough(TFormTable& dialog, Interaction& ui) : m_dialog(dialog) {
        m_dialog.tell = [&ui](const QString& text) { ui.message(text, MessageKind::Plain); };
    }
    ~TellThrough() { m_dialog.tell = {}; }
    TellThrough(const TellThrough&) = delete;
    TellThrough& operator=(const TellThrough&) = delete;

private:
    TFormTable& m_dialog;
};

} // namespace

void Table1Click(CommandContext& ctx) {
    TFormTable& dialog = ctx.app.state<TFormTable>();
    // Happens before the dialog is shown, so the selection is collapsed even when the user
    // cancels.
    collapseSelection(ctx.editor);
    dialog.TLanguage = ctx.app.language;
    dialog.NewTable = true;
    dialog.FormShow();
    bool accepted = false;
    {
        const TellThrough tell(dialog, ctx.ui);
        accepted = ctx.ui.runDialog(dialog);
    }
    // Both tests are needed: an accepted dialog can still have an empty Tabelle when the table was
    // too large.
    if (!accepted || isBlank(dialog.Tabelle)) return;
    // The selected text stays behind the table.
    ctx.editor.replaceSelection(asciiLower(dialog.Tabelle));
}

} // namespace brelto
