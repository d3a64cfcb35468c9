#pragma once

#include "kernel/language.h"
#include "lang/languagechoice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace brelto {

struct AppState;

// "Html.ini" is a list of lines addressed by index, stored enciphered.
inline constexpr int kSettingsLineCount = 19;
enum SettingsLine : int {
    kLineFontName = 0,
    kLineFontSize = 1,    // points
    kLineLineNumbers = 2, // "true" / "false"
    kLineFtpUser = 3,
    kLineFtpPassword = 4,
    kLineFtpServer = 5,
    kLineFtpLogin = 6, // "Anonymous" / "UserLogin"
    kLineCharset = 7,
    kLineBrowser = 8,
    kLineKeywordColour = 9,
    kLineIdentifierColour = 10,
    kLineOtherColours = 11, // value;comment;entity
    kLineReserved = 12,     // 12, 13 and 14
    kLineLanguage = 15,
    kLineSaveEncoding = 16,
    kLineFtpClient = 17,
    kLineSettingsFlag = 18,
};

// The key of this build (BRELTO_SETTINGS_KEY).
QByteArray settingsKey();
QString settingsFilePath(const QString& dataFolder);

// True when `text` (the file as read, lines joined by CR LF) looks enciphered:
// few of its characters are printable ASCII.
bool IsEnciphered(const QString& text);
// Adds the key byte by byte, modulo 256; DecipherText subtracts it. Every byte
// value survives the round trip.
QByteArray EncipherText(const QByteArray& plain);
QByteArray DecipherText(const QByteArray& enciphered);
// Field `n` (from 0) of `s`, fields separated by ";", trimmed; empty when `s`
// has fewer fields.
QString GetSemicolonField(const QString& s, int n);
// False for junk: control characters or a length no value of ours has.
bool isUsableSettingValue(const QString& line);

// The bytes of a settings file holding `lines`: Windows-1252 (UTF-8 after a
// byte-order mark when a line needs characters that code page lacks),
// enciphered, ended by CR LF.
QByteArray encodeSettings(const QStringList& lines);
// The lines of a settings file's bytes, plain or enciphered.
QStringList decodeSettings(const QByteArray& fileBytes);

struct SettingsFile {
    bool exists = false;
    bool ok = false;     // read (or absent); false when it is there but cannot be read
    QStringList lines;   // empty when absent
    QString error;       // why it cannot be read, in plain words (English)
    QString errorGerman; // the same in German
};
// Reads and deciphers a settings file; the settings dialog reads through it too.
SettingsFile readSettingsFile(const QString& path);
// Replaces the file atomically with `lines`, readable by its owner only. The
// settings dialog writes through it too. Returns an error text or "".
QString writeSettingsFile(const QString& path, const QStringList& lines, int language = kEnglish);

struct SettingsLoad {
    bool fileFound = false;
    QList<int> unusableLines; // indices of lines whose values could not be used
    QString error;            // the file is there but cannot be read (English)
    QString errorGerman;      // the same in German
};
// Fills app.settings and app.language from the settings file in app.dataFolder.
// A value that cannot be used keeps its default and the rest is still read; the
// file itself is never changed. Applying the values is the window's part.
SettingsLoad LoadSettings(AppState& app, const QString& localeName = systemLocaleName());
// Rewrites the lines the main window owns and keeps every other line. A file
// that is there but cannot be read is left alone. Returns an error text or "".
QString SaveSettings(const AppState& app);
// What the user should be told after LoadSettings; empty when all was well.
QString settingsProblemText(const SettingsLoad& load, const QString& path, int language);

} // namespace brelto
