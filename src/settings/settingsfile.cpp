#include "settings/settingsfile.h"

#include "kernel/appstate.h"
#include "kernel/textfile.h"
#include "lang/messages.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#ifndef BRELTO_SETTINGS_KEY
#error "BRELTO_SETTINGS_KEY comes from the build (src/CMakeLists.txt)"
#endif
static_assert(sizeof(BRELTO_SETTINGS_KEY) > 1, "the settings key must not be empty");

namespace brelto {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Far more than any settings file needs; keeps a stray huge file from being
// read into memory whole.
constexpr qint64 kMaxSettingsFileSize = qint64(64) * 1024 * 1024;
// No value of ours (paths included) is longer.
constexpr qsizetype kMaxValueLength = 4096;
// Font sizes outside this range would make the editor unusable.
constexpr int kMinFontPoints = 4;
constexpr int kMaxFontPoints = 200;

// Lines as a list of strings reads them: a break after the last line does not
// start another one.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.sliced(start));
    return lines;
}

QString withCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            out.append(QLatin1String("\r\n"));
        } else {
            out.append(c);
        }
    }
    return out;
}

bool hasByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith(kUtf8Mark) || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

// A charset name goes into the meta line of new documents as it stands.
bool isCharsetName(const QString& name) {
    if (name.size() > 64) return false;
    for (const QChar c : name)
        if (c == u'"' || c == u'<' || c == u'>' || c == u'\'') return false;
    return true;
}

class LineReader {
public:
    LineReader(const QStringList& lines, QList<int>* unusable)
        : m_lines(lines), m_unusable(unusable) {}

    // The line as stored; nullopt when it is missing or cannot be used.
    std::optional<QString> raw(int index) {
        if (index >= m_lines.size()) return std::nullopt;
        const QString& line = m_lines.at(index);
        if (!isUsableSettingValue(line)) {
            note(index);
            return std::nullopt;
        }
        return line;
    }
    std::optional<QString> trimmed(int index) {
        auto line = raw(index);
        if (line) *line = line->trimmed();
        return line;
    }
    // The integer a line holds; nullopt when it is missing or blank, and also
    // (noted) when it holds no integer.
    std::optional<int> integer(int index) {
        const auto line = trimmed(index);
        if (!line || line->isEmpty()) return std::nullopt;
        return toInteger(*line, index);
    }
    std::optional<int> toInteger(const QString& text, int index) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok) {
            note(index);
            return std::nullopt;
        }
        return value;
    }
    void note(int index) {
        if (!m_unusable->contains(index)) m_unusable->append(index);
    }

private:
    const QStringList& m_lines;
    QList<int>* m_unusable;
};

QString folderOf(const AppState& app) {
    return app.dataFolder.isEmpty() ? dataFolderPath() : app.dataFolder;
}

} // namespace

// A value we can use: no control characters (binary junk has them) and no
// longer than any real value.
bool isUsableSettingValue(const QString& line) {
    if (line.size() > kMaxValueLength) return false;
    for (const QChar c : line)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) return false;
    return true;
}

QByteArray settingsKey() {
    return QByteArray(BRELTO_SETTINGS_KEY);
}

QString settingsFilePath(const QString& dataFolder) {
    return dataFolder + QLatin1String("Html.ini");
}

bool IsEnciphered(const QString& text) {
    QString s1 = text;
    s1.remove(QLatin1String("\r\n"));
    s1.remove(u'\t');
    s1.remove(QLatin1String("kqo"), Qt::CaseInsensitive);
    s1.remove(u' ');
    QString s2;
    s2.reserve(s1.size());
    for (const QChar c : s1)
        if (c.unicode() > 32 && c.unicode() <= 126) s2.append(c);
    const qsizetype m = qRound64(double(s1.size()) / 1.4);
    return s2.size() != s1.size() && (s2.isEmpty() || s2.size() < m);
}

QByteArray EncipherText(const QByteArray& plain) {
    const QByteArray key = settingsKey();
    QByteArray out(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i)
        out[i] = char(quint8(quint8(plain.at(i)) + quint8(key.at(i % key.size()))));
    return out;
}

QByteArray DecipherText(const QByteArray& enciphered) {
    const QByteArray key = settingsKey();
    QByteArray out(enciphered.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < enciphered.size(); ++i)
        out[i] = char(quint8(quint8(enciphered.at(i)) - quint8(key.at(i % key.size()))));
    return out;
}

QString GetSemicolonField(const QString& s, int n) {
    qsizetype pos = 0;
    for (int field = 0; field <= n; ++field) {
        const qsizetype semicolon = s.indexOf(u';', pos);
        if (field == n)
            return (semicolon < 0 ? s.sliced(pos) : s.sliced(pos, semicolon - pos)).trimmed();
        if (semicolon < 0) break;
        pos = semicolon + 1;
    }
    return {};
}

QByteArray encodeSettings(const QStringList& lines) {
    QStringList clean = lines;
    // A line break inside a value would move every later line.
    for (QString& line : clean) {
        line.replace(u'\r', u' ');
        line.replace(u'\n', u' ');
    }
    const QString text = clean.join(QLatin1String("\r\n"));
    TextFormat ansi;
    ansi.encoding = Encoding::Windows1252;
    ansi.lineEnd = LineEnd::CrLf;
    bool lossy = false;
    const QByteArray ansiBytes = encodeText(text, ansi, &lossy);
    if (!lossy) {
        // The reader tells plain from enciphered by a statistic, which values such as
        // a run of accented letters can fool once enciphered. Such a text goes the
        // way below, which the reader recognises without the statistic.
        const QByteArray stored = EncipherText(ansiBytes) + "\r\n";
        if (decodeSettings(stored) == splitLines(text)) return stored;
    }
    // Paths on Linux may hold any character; rather than store "?" for them, the
    // whole text goes as UTF-8, marked so that the reader knows.
    return EncipherText(kUtf8Mark + text.toUtf8()) + "\r\n";
}

QStringList decodeSettings(const QByteArray& fileBytes) {
    QByteArray body = fileBytes;
    if (body.endsWith("\r\n")) body.chop(2);
    const QByteArray deciphered = DecipherText(body);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Enciphered UTF-8 behind its mark is told by its structure alone: a plain
    // text deciphers to that only by a rare accident (and a mark in a plain file
    // never does, the key having no zero byte).
    if (deciphered.startsWith(kUtf8Mark)) {
        const QString text = utf8(QByteArrayView(deciphered).sliced(kUtf8Mark.size()));
        if (!utf8.hasError()) return splitLines(text);
    }
    if (hasByteOrderMark(fileBytes)) {
        const ReadResult read = decodeText(fileBytes);
        if (read.ok && !IsEnciphered(read.text)) return splitLines(read.text);
    }
    // One character per byte sorts plain from enciphered exactly as the
    // Windows-1252 text would.
    if (!IsEnciphered(withCrLf(QString::fromLatin1(fileBytes)))) {
        const ReadResult read = decodeText(fileBytes);
        return splitLines(read.ok ? read.text : decodeWindows1252(fileBytes));
    }
    if (deciphered.startsWith(kUtf8Mark)) {
        utf8.resetState();
        return splitLines(utf8(QByteArrayView(deciphered).sliced(kUtf8Mark.size())));
    }
    return splitLines(decodeWindows1252(deciphered));
}

SettingsFile readSettingsFile(const QString& path) {
    SettingsFile result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        result.ok = true;
        return result;
    }
    result.exists = true;
    if (!info.exists()) {
        result.error = QStringLiteral("It is a link to a file that does not exist.");
        result.errorGerman =
            QStringLiteral("Sie ist ein Verweis auf eine Datei, die es nicht gibt.");
        return result;
    }
    // Checked before opening: opening a pipe would wait for a writer.
    if (!info.isFile()) {
        result.error = info.isDir()
                           ? QStringLiteral("It is a folder, not a file.")
                           : QStringLiteral("It is not a regular file (a device, pipe or socket).");
        result.errorGerman = info.isDir() ? QStringLiteral("Das ist ein Ordner, keine Datei.")
                                          : QStringLiteral("Das ist keine gewöhnliche Datei "
                                                           "(sondern ein Gerät, eine Pipe oder "
                                                           "ein Socket).");
        return result;
    }
    if (info.size() > kMaxSettingsFileSize) {
        result.error = QStringLiteral("It is larger than 64 MiB, so it is not a settings file.");
        result.errorGerman = QStringLiteral("Sie ist größer als 64 MiB, also keine "
                                            "Einstellungsdatei.");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("It cannot be opened (%1).").arg(file.errorString());
        result.errorGerman =
            QStringLiteral("Sie kann nicht geöffnet werden (%1).").arg(file.errorString());
        return result;
    }
    const QByteArray bytes = file.read(kMaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("It cannot be read (%1).").arg(file.errorString());
        result.errorGerman =
            QStringLiteral("Sie kann nicht gelesen werden (%1).").arg(file.errorString());
        return result;
    }
    if (bytes.size() > kMaxSettingsFileSize) {
        result.error = QStringLiteral("It is larger than 64 MiB, so it is not a settings file.");
        result.errorGerman = QStringLiteral("Sie ist größer als 64 MiB, also keine "
                                            "Einstellungsdatei.");
        return result;
    }
    result.lines = decodeSettings(bytes);
    result.ok = true;
    return result;
}

QString writeSettingsFile(const QString& path, const QStringList& lines, int language) {
    // The file holds the FTP password: it is made private before any byte is in it,
    // and a replaced file only ever loses rights.
    return writeFileAtomic(path, encodeSettings(lines), language, NewFileMode::OwnerOnly);
}

SettingsLoad LoadSettings(AppState& app, const QString& localeName) {
    RuntimeSettings& s = app.settings;
    s.ftpUser.clear();
    s.ftpPassword.clear();
    s.ftpServer.clear();
    s.ftpLoginMode = kFtpAnonymous;

    SettingsLoad load;
    const SettingsFile file = readSettingsFile(settingsFilePath(folderOf(app)));
    load.fileFound = file.exists;
    if (!file.exists || !file.ok) {
        load.error = file.error;
        load.errorGerman = file.errorGerman;
        app.language = languageWithoutSettings(localeName);
        return load;
    }

    LineReader in(file.lines, &load.unusableLines);
    if (const auto points = in.integer(kLineFontSize)) {
        if (*points >= kMinFontPoints && *points <= kMaxFontPoints)
            s.fontPointSize = *points;
        else
            in.note(kLineFontSize);
    }
    if (const auto line = in.raw(kLineLineNumbers))
        s.showLineNumbers = *line != QLatin1String("false");
    if (const auto line = in.raw(kLineFtpUser)) s.ftpUser = *line;
    if (const auto line = in.raw(kLineFtpPassword)) s.ftpPassword = *line;
    if (const auto line = in.raw(kLineFtpServer)) s.ftpServer = *line;
    if (const auto line = in.raw(kLineFtpLogin))
        s.ftpLoginMode = *line == QLatin1String("Anonymous") ? kFtpAnonymous : kFtpUserLogin;
    if (const auto line = in.raw(kLineCharset)) {
        if (line->trimmed().isEmpty()) {
            s.charset = kDefaultCharset;
        } else if (isCharsetName(*line)) {
            s.charset = *line;
        } else {
            s.charset = kDefaultCharset;
            in.note(kLineCharset);
        }
    }
    if (const auto line = in.raw(kLineBrowser)) s.browserPath = *line;
    if (const auto colour = in.integer(kLineKeywordColour)) s.colours.keyword = *colour;
    if (const auto colour = in.integer(kLineIdentifierColour)) s.colours.identifier = *colour;
    if (const auto line = in.raw(kLineOtherColours); line && !line->trimmed().isEmpty()) {
        std::optional<int>* targets[] = {&s.colours.value, &s.colours.comment, &s.colours.entity};
        for (int field = 0; field < 3; ++field) {
            const QString text = GetSemicolonField(*line, field);
            if (text.isEmpty()) continue;
            if (const auto colour = in.toInteger(text, kLineOtherColours))
                *targets[field] = *colour;
        }
    }
    // Carried as they are: their meaning is not ours to check.
    for (int k = 0; k < 3; ++k)
        if (kLineReserved + k < file.lines.size())
            s.reservedLines[size_t(k)] = file.lines.at(kLineReserved + k).trimmed();
    const auto language = in.integer(kLineLanguage);
    app.language = language ? *language : languageForEmptySetting(localeName);
    if (const auto line = in.trimmed(kLineSaveEncoding)) s.saveEncoding = *line;
    if (const auto line = in.trimmed(kLineFtpClient)) s.ftpClientPath = *line;
    if (const auto line = in.trimmed(kLineSettingsFlag))
        s.settingsFlag = *line != QLatin1String("false");
    std::sort(load.unusableLines.begin(), load.unusableLines.end());
    return load;
}

QString SaveSettings(const AppState& app) {
    const QString path = settingsFilePath(folderOf(app));
    const SettingsFile file = readSettingsFile(path);
    if (!file.ok)
        return tr2(app.language, QStringLiteral("%1 bleibt, wie sie ist: %2"),
                   QStringLiteral("%1 was left as it is: %2"))
            .arg(QDir::toNativeSeparators(path), tr2(app.language, file.errorGerman, file.error));
    QStringList lines = file.lines;
    if (!file.exists)
        lines = QStringList(kSettingsLineCount, QStringLiteral(" "));
    else if (lines.size() < kSettingsLineCount)
        while (lines.size() < kSettingsLineCount + 2)
            lines.append(QStringLiteral(" "));
    const RuntimeSettings& s = app.settings;
    // A new file keeps its single blanks there; only a file that was read hands on
    // what it held.
    if (file.exists) {
        lines[kLineReserved] = s.reservedLines[0];
        lines[kLineReserved + 1] = s.reservedLines[1];
    }
    lines[kLineLanguage] = QString::number(app.language);
    lines[kLineSaveEncoding] = s.saveEncoding;
    lines[kLineFtpClient] = s.ftpClientPath;
    lines[kLineSettingsFlag] = s.settingsFlag ? QStringLiteral("true") : QStringLiteral("false");
    return writeSettingsFile(path, lines, app.language);
}

QString settingsProblemText(const SettingsLoad& load, const QString& path, int language) {
    if (!load.error.isEmpty())
        return tr2(language,
                   QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden: %2 Es "
                                  "gelten die Vorgaben."),
                   QStringLiteral("The settings file %1 cannot be read: %2 The defaults apply."))
            .arg(path, tr2(language, load.errorGerman, load.error));
    if (load.unusableLines.isEmpty()) return {};
    QStringList numbers;
    for (const int index : load.unusableLines)
        numbers.append(QString::number(index + 1)); // as an editor counts lines
    return tr2(language,
               QStringLiteral("Einige Werte der Einstellungsdatei %1 sind unbrauchbar (Zeile %2) "
                              "und behalten ihre Vorgaben."),
               QStringLiteral("Some values of the settings file %1 cannot be used (line %2); "
                              "they keep their defaults."))
        .arg(path, numbers.join(QLatin1String(", ")));
}

} // namespace brelto
