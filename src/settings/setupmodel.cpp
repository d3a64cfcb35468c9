/*
 * Carries the settings dialog's values between the settings file, a SetupModel and the running
 * program. Settings2Click puts the current look into the model, loadSetup lays the file's lines
 * over it, and accept writes the model back through saveSetup. setupFromLines and setupLines are
 * the two directions of one line layout, so a change of order has to be made in both. The fields
 * can also be read and set as text by name. At the end LoadSettings reads the file again, so the
 * program takes its settings from what was stored and not from the model.
 */
#include "settings/setupmodel.h"

#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "settings/datafolder.h"
#include "settings/settingsfile.h"

#include <QDir>

namespace brelto {
namespace {

// A line of the file as the dialog reads it; junk reads as empty.
QString lineAt(const QStringList& lines, int index) {
    // value() gives an empty string for an index past the end, so a short file needs no length
    // check in the callers.
    const QString line = lines.value(index);
    return isUsableSettingValue(line) ? line : QString();
}

// An unknown word leaves `*out` alone, so setField can refuse it without changing the model. Case
// counts: "True" is refused.
bool parseBool(const QString& value, bool* out) {
    const QString v = value.trimmed();
    if (v == QLatin1String("true") || v == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (v == QLatin1String("false") || v == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

// A colour field holds nothing or a colour as the settings store it.
bool isColourText(const QString& value) {
    if (value.trimmed().isEmpty()) return true;
    bool ok = false;
    // Decimal only, and read as 64 bits so that a number too large for an int still meets the
    // range check: 16777215 passes, 16777216 and -1 do not.
    const qlonglong v = value.trimmed().toLongLong(&ok);
    return ok && v >= 0 && v <= 0xFFFFFF;
}

// An unset colour becomes an empty text, which keeps it apart from colour 0, written as "0".
QString colourText(const std::optional<int>& colour) {
    return colour ? QString::number(*colour) : QString();
}

// The text fields by name; the other fields are handled one by one.
QString SetupModel::*textField(const QString& name) {
    // The table holds pointers to members, not to values, so one static copy serves every model,
    // for reading and for writing.
    static const QList<QPair<QString, QString SetupModel::*>> fields = {
        {QStringLiteral("IniPath"), &SetupModel::IniPath},
        {QStringLiteral("Schrift"), &SetupModel::Schrift},
        {QStringLiteral("Sgroesse"), &SetupModel::Sgroesse},
        {QStringLiteral("Aufloesung"), &SetupModel::Aufloesung},
        {QStringLiteral("Edit1"), &SetupModel::Edit1},
        {QStringLiteral("Edit2"), &SetupModel::Edit2},
        {QStringLiteral("EditUser"), &SetupModel::EditUser},
        {QStringLiteral("MaskEditPass"), &SetupModel::MaskEditPass},
        {QStringLiteral("EditServer"), &SetupModel::EditServer},
        {QStringLiteral("EditBrowser"), &SetupModel::EditBrowser},
        {QStringLiteral("EditIdentifier"), &SetupModel::EditIdentifier},
        {QStringLiteral("EditParameter"), &SetupModel::EditParameter},
        {QStringLiteral("EditValue"), &SetupModel::EditValue},
        {QStringLiteral("EditComment"), &SetupModel::EditComment},
        {QStringLiteral("EditAnd"), &SetupModel::EditAnd},
        {QStringLiteral("EditClient"), &SetupModel::EditClient},
    };
    for (const auto& [fieldName, member] : fields)
        if (fieldName == name) return member;
    // Null tells field and setField to go on to the names that are not plain text.
    return nullptr;
}

bool isColourField(const QString& name) {
    return name == QLatin1String("EditIdentifier") || name == QLatin1String("EditParameter") ||
           name == QLatin1String("EditValue") || name == QLatin1String("EditComment") ||
           name == QLatin1String("EditAnd");
}

// "ReservedLines[1]" gives 1 and "ReservedLines[3]" gives -1, so a result from 0 up is a valid
// index into the three lines.
int reservedIndex(const QString& name) {
    for (int k = 0; k < 3; ++k)
        if (name == QStringLiteral("ReservedLines[%1]").arg(k)) return k;
    return -1;
}

} // namespace

// ComboISO is a position in this list, and charset() and region() fall back to its first entry, so
// the list must not be empty. Entries are found by name; regions repeat and cannot identify one.
const QList<SetupCharset>& setupCharsets() {
    static const QList<SetupCharset> charsets = {
        {QStringLiteral("ISO-8859-1"), QStringLiteral("West Europe")},
        {QStringLiteral("ISO-8859-13"), QStringLiteral("Baltic")},
        {QStringLiteral("ISO-8859-7"), QStringLiteral("Modern Greek")},
        {QStringLiteral("ISO-8859-2"), QStringLiteral("East Europe")},
        {QStringLiteral("ISO-8859-5"), QStringLiteral("Russian/Cyrillic")},
        {QStringLiteral("UTF-8"), QStringLiteral("UTF-8")},
        {QStringLiteral("Windows-1252"), QStringLiteral("West Europe")},
        {QStringLiteral("Windows-1251"), QStringLiteral("Russian/Cyrillic")},
        {QStringLiteral("Windows-1253"), QStringLiteral("Modern Greek")},
        {QStringLiteral("Windows-1250"), QStringLiteral("East Europe")},
        {QStringLiteral("Windows-1256"), QStringLiteral("Arabic/Persian")},
    };
    return charsets;
}

QStringList setupFontSizes() {
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
            QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28")};
}

QString defaultFtpClient() {
    // Opens an ftp:// location with the program the desktop chose for it.
    return QStringLiteral("xdg-open");
}

// Each name here needs an entry in textField or a branch in field and setField; otherwise it reads
// as empty and cannot be set.
QStringList SetupModel::fieldNames() const {
    return {QStringLiteral("IniPath"),
            QStringLiteral("PLanguage"),
            QStringLiteral("ZeilenNummern"),
            QStringLiteral("Schrift"),
            QStringLiteral("Sgroesse"),
            QStringLiteral("ReservedLines[0]"),
            QStringLiteral("ReservedLines[1]"),
            QStringLiteral("ReservedLines[2]"),
            QStringLiteral("Aufloesung"),
            QStringLiteral("Edit1"),
            QStringLiteral("Edit2"),
            QStringLiteral("EditUser"),
            QStringLiteral("MaskEditPass"),
            QStringLiteral("EditServer"),
            QStringLiteral("CheckAnonym"),
            QStringLiteral("ComboISO"),
            QStringLiteral("EditBrowser"),
            QStringLiteral("EditIdentifier"),
            QStringLiteral("EditParameter"),
            QStringLiteral("EditValue"),
            QStringLiteral("EditComment"),
            QStringLiteral("EditAnd"),
            QStringLiteral("EditClient")};
}

QString SetupModel::field(const QString& name) const {
    if (const auto member = textField(name)) return this->*member;
    if (name == QLatin1String("PLanguage")) return QString::number(PLanguage);
    if (name == QLatin1String("ZeilenNummern"))
        return ZeilenNummern ? QStringLiteral("true") : QStringLiteral("false");
    if (name == QLatin1String("CheckAnonym"))
        return CheckAnonym ? QStringLiteral("true") : QStringLiteral("false");
    // Read as the charset's name rather than its position, the same form that setField takes.
    if (name == QLatin1String("ComboISO")) return charset();
    if (const int k = reservedIndex(name); k >= 0) return ReservedLines[size_t(k)];
    // An unknown name reads just like an empty field; only setField tells the two apart, by
    // returning false.
    return {};
}

bool SetupModel::setField(const QString& name, const QString& value) {
    if (const auto member = textField(name)) {
        // Every value becomes one line of the settings file.
        if (value.contains(u'\r') || value.contains(u'\n')) return false;
        // Checked before the assignment, so a refused colour leaves the field as it was. The check
        // also keeps out semicolons, which would shift the colours that setupLines joins into one
        // line.
        if (isColourField(name) && !isColourText(value)) return false;
        this->*member = value;
        return true;
    }
    if (name == QLatin1String("PLanguage")) {
        bool ok = false;
        const int v = value.trimmed().toInt(&ok);
        // toInt gives 0 on failure, so the language is stored only once the number is known to be
        // good.
        if (ok) PLanguage = v;
        return ok;
    }
    if (name == QLatin1String("ZeilenNummern")) return parseBool(value, &ZeilenNummern);
    if (name == QLatin1String("CheckAnonym")) return parseBool(value, &CheckAnonym);
    if (name == QLatin1String("ComboISO")) {
        const QList<SetupCharset>& list = setupCharsets();
        // The name has to match exactly: "UTF-8" is found, "utf-8" is refused and the choice
        // stays.
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name == value) {
                ComboISO = i;
                return true;
            }
        return false;
    }
    if (const int k = reservedIndex(name); k >= 0) {
        if (value.contains(u'\r') || value.contains(u'\n')) return false;
        ReservedLines[size_t(k)] = value;
        return true;
    }
    return false;
}

// Schrift and Sgroesse take over the chosen font only after a successful write. On failure they
// stay as they were, and WriteError holds the reason for Settings2Click to show.
void SetupModel::accept() {
    WriteError = saveSetup(*this);
    if (!WriteError.isEmpty()) return;
    Schrift = Edit1;
    Sgroesse = Edit2;
}

QString SetupModel::charset() const {
    // value() returns the first entry for a position outside the list, -1 included, so setupLines
    // gets a listed name in any case.
    return setupCharsets().value(ComboISO, setupCharsets().first()).name;
}

QString SetupModel::region() const {
    return setupCharsets().value(ComboISO, setupCharsets().first()).region;
}

// Lays the file's lines over the model. For most fields a blank, missing or unusable line keeps
// what the caller put there, which is how the current look serves as the default. The login mode,
// charset, reserved lines, save encoding and FTP client are set in any case, even from an empty
// list.
void setupFromLines(SetupModel& m, const QStringList& lines) {
    auto keepUnlessEmpty = [&lines](int index, QString& target) {
        const QString line = lineAt(lines, index);
        // Blankness is judged on the trimmed text, but the line is stored as it stands, so spaces
        // around a password survive.
        if (!line.trimmed().isEmpty()) target = line;
    };
    keepUnlessEmpty(kLineFontName, m.Edit1);
    keepUnlessEmpty(kLineFontSize, m.Edit2);
    if (const QString line = lineAt(lines, kLineLineNumbers); !line.trimmed().isEmpty())
        m.ZeilenNummern = line != QLatin1String("false");
    keepUnlessEmpty(kLineFtpUser, m.EditUser);
    keepUnlessEmpty(kLineFtpPassword, m.MaskEditPass);
    keepUnlessEmpty(kLineFtpServer, m.EditServer);
    // Only the exact word turns the user login on; a blank line means anonymous.
    m.CheckAnonym = lineAt(lines, kLineFtpLogin) != QLatin1String("UserLogin");

    // Without a charset of its own the file means the one a new page gets anyway.
    const QList<SetupCharset>& list = setupCharsets();
    // The default charset is chosen first, so a blank line or a name the list lacks leaves it
    // selected. Position 0 serves if the default itself is not listed.
    m.ComboISO = 0;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name == kDefaultCharset) m.ComboISO = i;
    if (const QString line = lineAt(lines, kLineCharset); !line.isEmpty()) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name == line) m.ComboISO = i;
    }
    keepUnlessEmpty(kLineBrowser, m.EditBrowser);

    // Works like keepUnlessEmpty but stores the trimmed text, as a colour is a number and blanks
    // around it mean nothing.
    auto colour = [](const QString& text, QString& target) {
        if (!text.trimmed().isEmpty()) target = text.trimmed();
    };
    colour(lineAt(lines, kLineKeywordColour), m.EditIdentifier);
    colour(lineAt(lines, kLineIdentifierColour), m.EditParameter);
    // Each part is judged alone: "255;;128" sets the value colour to 255 and the entity colour to
    // 128, while the comment colour keeps what the model held.
    const QString others = lineAt(lines, kLineOtherColours);
    colour(GetSemicolonField(others, 0), m.EditValue);
    colour(GetSemicolonField(others, 1), m.EditComment);
    colour(GetSemicolonField(others, 2), m.EditAnd);

    for (int k = 0; k < 3; ++k)
        m.ReservedLines[size_t(k)] = lineAt(lines, kLineReserved + k).trimmed();
    // A file without a language line leaves the language the window shows: a
    // first OK must not switch the user to another language.
    bool ok = false;
    const int language = lineAt(lines, kLineLanguage).trimmed().toInt(&ok);
    if (ok) m.PLanguage = language;
    // Taken over even when blank, because an empty save encoding is a choice of its own: the
    // document's own encoding.
    m.Aufloesung = lineAt(lines, kLineSaveEncoding).trimmed();
    m.EditClient = lineAt(lines, kLineFtpClient).trimmed();
    if (m.EditClient.isEmpty()) m.EditClient = defaultFtpClient();
}

// The position in the list is all that gives a value its meaning, so the order has to follow enum
// SettingsLine and the count has to stay kSettingsLineCount. The last line, kLineSettingsFlag, is
// written as "false" whatever the file held.
QStringList setupLines(const SetupModel& m) {
    QStringList lines;
    lines.reserve(kSettingsLineCount);
    // The three colours on one line keep both semicolons even when one is empty: 255, nothing and
    // 128 give "255;;128", which GetSemicolonField splits back into the same places.
    lines << m.Edit1 << m.Edit2
          << (m.ZeilenNummern ? QStringLiteral("true") : QStringLiteral("false")) << m.EditUser
          << m.MaskEditPass << m.EditServer
          << (m.CheckAnonym ? QStringLiteral("Anonymous") : QStringLiteral("UserLogin"))
          << m.charset() << m.EditBrowser << m.EditIdentifier << m.EditParameter
          << m.EditValue.trimmed() + u';' + m.EditComment.trimmed() + u';' + m.EditAnd.trimmed()
          << m.ReservedLines[0] << m.ReservedLines[1] << m.ReservedLines[2]
          << QString::number(m.PLanguage) << m.Aufloesung << m.EditClient.trimmed()
          << QStringLiteral("false");
    return lines;
}

QString loadSetup(SetupModel& model) {
    // Taken before the file is read, since its language line may replace PLanguage.
    model.ShownLanguage = model.PLanguage;
    // A new showing: what the last OK wrote is history.
    model.Schrift.clear();
    model.Sgroesse.clear();
    const SettingsFile file = readSettingsFile(settingsFilePath(model.IniPath));
    // An unreadable file counts as one without lines, so the dialog still gets a complete model.
    // An absent file is no error: readSettingsFile reports it as ok with no lines.
    setupFromLines(model, file.ok ? file.lines : QStringList());
    return file.error;
}

// Replaces the whole file from the model without reading it first, unlike SaveSettings, which
// keeps the lines it does not own. IniPath is joined to the file name as it stands, so it has to
// end with a slash.
QString saveSetup(const SetupModel& model) {
    return writeSettingsFile(settingsFilePath(model.IniPath), setupLines(model));
}

void Settings2Click(CommandContext& ctx) {
    AppState& app = ctx.app;
    SetupModel& model = app.state<SetupModel>();
    // Kept aside because LoadSettings below sets app.language even when it finds no file, and the
    // messages and the last line still need the old one.
    const int language = app.language;
    model.PLanguage = language;
    const EditorLook& look = app.settings.editorLook;
    // The keyword colour belongs to EditIdentifier and the identifier colour to EditParameter, the
    // same pairing as in setupFromLines. These values go in before loadSetup so that the file
    // replaces only those it has.
    model.EditIdentifier = colourText(look.colours.keyword);
    model.EditParameter = colourText(look.colours.identifier);
    model.EditValue = colourText(look.colours.value);
    model.EditComment = colourText(look.colours.comment);
    model.EditAnd = colourText(look.colours.entity);
    model.Edit1 = look.fontName;
    // A size of zero or less shows as an empty field, not as "0".
    model.Edit2 = look.fontPoints > 0 ? QString::number(look.fontPoints) : QString();
    model.IniPath = app.dataFolder.isEmpty() ? dataFolderPath() : app.dataFolder;
    // Cleared so that the check after the dialog reports a failed write of this showing only.
    model.WriteError.clear();

    const QString path = QDir::toNativeSeparators(settingsFilePath(model.IniPath));
    // A file that cannot be read only brings a warning; the dialog opens all the same with the
    // values set above.
    if (const QString error = loadSetup(model); !error.isEmpty())
        ctx.ui.message(tr2(language,
                           QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden: %2"),
                           QStringLiteral("The settings file %1 cannot be read: %2"))
                           .arg(path, error),
                       MessageKind::Warning);
    // accept shows no message itself but leaves its error in the model, so a failed write is
    // reported here, once the dialog has closed.
    if (ctx.ui.runDialog(model) && !model.WriteError.isEmpty())
        ctx.ui.message(tr2(language,
                           QStringLiteral("Die Einstellungen können nicht in %1 gespeichert "
                                          "werden: %2"),
                           QStringLiteral("The settings cannot be saved to %1: %2"))
                           .arg(path, model.WriteError),
                       MessageKind::Error);

    // OK or Cancel: the window shows what the file now says.
    const SettingsLoad load = LoadSettings(app);
    // Without a readable file nothing was stored: a language chosen in this
    // session stays.
    if (!load.fileFound || !load.error.isEmpty()) app.language = language;
}

} // namespace brelto
