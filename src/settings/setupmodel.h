#pragma once

#include "kernel/dialogmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace brelto {

struct CommandContext;

// One entry of the charset list of the settings dialog.
struct SetupCharset {
    QString name;   // as it goes into the meta line of new documents
    QString region; // shown beside the list, the same in both languages
};
// The eleven charsets in the order of the list.
const QList<SetupCharset>& setupCharsets();
// The sizes the font size list offers.
QStringList setupFontSizes();

// The settings dialog TFormSetup: every control that holds a line of the
// settings file, by the control's name, and the dialog's public fields.
class SetupModel : public DialogModel {
public:
    QString IniPath;   // folder of the settings file, with a trailing slash
    int PLanguage = 1; // language of the captions; also written as the language line
    bool ZeilenNummern = true;
    QString Schrift; // font name and size as written by the last OK
    QString Sgroesse;
    std::array<QString, 3> ReservedLines; // lines 12 to 14, carried from read to write
    QString Aufloesung;                   // the save-encoding line, carried

    QString Edit1; // font name; not shown, carried
    QString Edit2; // font size in points
    QString EditUser;
    QString MaskEditPass;
    QString EditServer;
    bool CheckAnonym = true; // checked: anonymous login, user and password unused
    int ComboISO = 0;        // index into setupCharsets()
    QString EditBrowser;
    QString EditIdentifier; // colours as decimal 0x00BBGGRR values, empty: not chosen
    QString EditParameter;
    QString EditValue;
    QString EditComment;
    QString EditAnd;
    QString EditClient;

    // Why the last OK could not write the file; empty when it did.
    QString WriteError;
    // The language the dialog shows its texts in: PLanguage as the window set it,
    // before the file's language line replaced it.
    int ShownLanguage = 1;

    QString dialogName() const override { return QStringLiteral("TFormSetup"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    // OK: writes all nineteen lines to the settings file. A failure leaves the
    // old file as it was and is kept in WriteError.
    void accept() override;
    void reject() override { WriteError.clear(); }

    QString charset() const;
    QString region() const;
};

// The program the dialog offers for the FTP location when the file names none.
QString defaultFtpClient();

// Fills the dialog's controls from the lines of a settings file, as every
// showing does: a line empty after trimming leaves the control as it was (the
// value the caller put there, or the one of the previous showing). `lines` is
// empty when there is no file.
void setupFromLines(SetupModel& model, const QStringList& lines);
// The nineteen lines OK writes.
QStringList setupLines(const SetupModel& model);

// Reads the settings file in model.IniPath into the model (see setupFromLines).
// Returns why the file cannot be read, or "" (also when there is none).
QString loadSetup(SetupModel& model);
// Writes setupLines(model) atomically to the file in model.IniPath, readable by
// its owner only. Returns an error text or "".
QString saveSetup(const SetupModel& model);

// "Einstellungen": fills the dialog from the editor as it looks now and from
// the settings file, shows it, and afterwards (OK or Cancel) reloads the
// settings; the window then shows them.
void Settings2Click(CommandContext& ctx);

} // namespace brelto
