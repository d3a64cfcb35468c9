#include "app/recovery.h"

#include "app/diskchange.h"
#include "app/documents.h"
#include "editor/editcommands.h"
#include "editor/editorops.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "kernel/privatefolder.h"
#include "kernel/sizelimit.h"
#include "lang/messages.h"
#include "settings/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

constexpr QByteArrayView kMagic = "BreltoRecovery 1\n";
// A header is a few short lines; anything longer is not one of ours.
constexpr qsizetype kHeaderLimit = 64 * 1024;
// No editor document comes near this; a larger length is a damaged header.
constexpr qint64 kTextLimit = 4 * kMaxTextFileSizeLimit;
const QString kCopySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");

struct EncodingName {
    Encoding encoding;
    const char* name;
};
constexpr EncodingName kEncodings[] = {{Encoding::Utf8, "utf-8"},
                                       {Encoding::Utf16LE, "utf-16le"},
                                       {Encoding::Utf16BE, "utf-16be"},
                                       {Encoding::Windows1252, "windows-1252"},
                                       {Encoding::Named, "named"}};

// Percent-encoded, so that a path holding a line end or bytes that are no UTF-8
// survives a line of its own.
QByteArray pathValue(const QString& path) {
    return QFile::encodeName(path).toPercentEncoding("/");
}

QString pathOfValue(QByteArrayView value) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(value.toByteArray()));
}

QString lockPathOf(const QString& copyPath) {
    return copyPath.left(copyPath.size() - kCopySuffix.size()) + kLockSuffix;
}

// A new instance id: the process id, which tells a reader whose copy it is, and a
// random part, since process ids are used again.
QString newInstanceId() {
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id = QString::number(QCoreApplication::applicationPid()) + u'-';
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(digits[QRandomGenerator::global()->bounded(int(sizeof(digits) - 1))]);
    return id;
}

// QLockFile makes its file with the rights the umask leaves (0666 under umask 000);
// the folder is the user's alone, and the lock file is made so as well.
bool takeLock(QLockFile& lock) {
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return false;
    ::chmod(QFile::encodeName(lock.fileName()).constData(), 0600);
    return true;
}

// Whole file, but never more than `limit` bytes; nullopt when it cannot be read.
std::optional<QByteArray> readBytes(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace

QString recoveryFolderPath() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QString state = QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation);
#else
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base-directory rules ignore a relative path.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
#endif
    return QDir::cleanPath(state + QLatin1String("/brelto/recovery"));
}

QString recoveryFolderProblem(const QString& folder, uid_t uid, int language) {
    // `state/brelto/recovery`: the state folder is the first one of the user's own.
    return untrustedFolderReason(folder, QDir::cleanPath(folder + QLatin1String("/../..")), uid,
                                 language);
}

QString prepareRecoveryFolder(const QString& folder, int language) {
    const QString shown = QDir::toNativeSeparators(folder);
    // Looked at before anything is made in it, and again once it is all there.
    if (QString why = recoveryFolderProblem(folder, currentUser(), language); !why.isEmpty())
        return why;
    if (!makePrivatePath(folder))
        return tr2(language, QStringLiteral("%1 kann nicht angelegt werden."),
                   QStringLiteral("%1 cannot be created."))
            .arg(shown);
    if (QString why = recoveryFolderProblem(folder, currentUser(), language); !why.isEmpty())
        return why;
    // Nobody else may write to it by now; the copies are not theirs to read either.
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    if (::access(native.constData(), R_OK | W_OK | X_OK) != 0)
        return tr2(language, QStringLiteral("In %1 kann nicht geschrieben werden."),
                   QStringLiteral("%1 cannot be written."))
            .arg(shown);
    return {};
}

QByteArray encodeRecoveryCopy(const RecoveryHeader& header, QByteArrayView utf8Text) {
    QByteArray encoding = "utf-8";
    for (const EncodingName& e : kEncodings)
        if (e.encoding == header.format.encoding) encoding = e.name;
    QByteArray out;
    out.reserve(utf8Text.size() + 512);
    out.append(kMagic);
    out += "file=" + pathValue(header.documentPath) + '\n';
    out += "time=" + header.savedAt.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    out += "encoding=" + encoding + '\n';
    out += QByteArray("bom=") + (header.format.bom ? "1" : "0") + '\n';
    out += QByteArray("lineend=") + (header.format.lineEnd == LineEnd::CrLf ? "crlf" : "lf") + '\n';
    out += "charset=" + header.format.charsetName.toUtf8().toPercentEncoding() + '\n';
    out += "length=" + QByteArray::number(utf8Text.size()) + '\n';
    out += '\n';
    out.append(utf8Text);
    return out;
}

std::optional<RecoveryHeader> parseRecoveryHeader(QByteArrayView bytes, qsizetype* textStart) {
    if (!bytes.startsWith(kMagic)) return std::nullopt;
    RecoveryHeader header;
    bool haveTime = false;
    bool haveLength = false;
    qsizetype at = kMagic.size();
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0 || end > kHeaderLimit) return std::nullopt; // cut short, or no header
        const QByteArrayView line = bytes.sliced(at, end - at);
        at = end + 1;
        if (line.isEmpty()) break;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) return std::nullopt;
        const QByteArrayView key = line.first(eq);
        const QByteArrayView value = line.sliced(eq + 1);
        if (key == "file") {
            header.documentPath = pathOfValue(value);
        } else if (key == "time") {
            header.savedAt = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
            haveTime = header.savedAt.isValid();
        } else if (key == "encoding") {
            for (const EncodingName& e : kEncodings)
                if (value == e.name) header.format.encoding = e.encoding;
        } else if (key == "bom") {
            header.format.bom = value == "1";
        } else if (key == "lineend") {
            header.format.lineEnd = value == "crlf" ? LineEnd::CrLf : LineEnd::Lf;
        } else if (key == "charset") {
            header.format.charsetName =
                QString::fromUtf8(QByteArray::fromPercentEncoding(value.toByteArray()));
        } else if (key == "length") {
            bool ok = false;
            header.textBytes = value.toLongLong(&ok);
            haveLength = ok && header.textBytes >= 0 && header.textBytes <= kTextLimit;
        }
    }
    if (!haveTime || !haveLength) return std::nullopt;
    // A named charset without its name cannot be written back; the file's own
    // format is better guessed as UTF-8.
    if (header.format.encoding == Encoding::Named && header.format.charsetName.isEmpty())
        header.format = TextFormat{};
    header.savedAt = header.savedAt.toUTC();
    if (textStart) *textStart = at;
    return header;
}

std::optional<QString> decodeRecoveryText(QByteArrayView bytes) {
    qsizetype start = 0;
    const std::optional<RecoveryHeader> header = parseRecoveryHeader(bytes, &start);
    if (!header || bytes.size() - start != header->textBytes) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes.sliced(start));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

RecoverySnapshot snapshotOf(const AppState& app, QByteArray utf8Text) {
    RecoverySnapshot snapshot;
    const bool untitled = app.fileName.trimmed().isEmpty() || app.fileName == message(0, kGerman) ||
                          app.fileName == message(0, kEnglish);
    if (!untitled) snapshot.documentPath = app.fileName;
    snapshot.format = app.format;
    snapshot.utf8Text = std::move(utf8Text);
    snapshot.language = app.language;
    return snapshot;
}

// ---- this instance's copy ----

RecoveryCopyFile::RecoveryCopyFile(QString folder)
    : m_folder(std::move(folder)), m_id(newInstanceId()) {}

RecoveryCopyFile::~RecoveryCopyFile() {
    // The lock goes last: until then no other instance takes the copy for a crashed one.
    if (m_lock) m_lock->unlock();
}

QString RecoveryCopyFile::path() const {
    return m_folder + u'/' + m_id + kCopySuffix;
}

QString RecoveryCopyFile::write(const RecoverySnapshot& snapshot, const QDateTime& savedAt) {
    // The folder was cleared while this instance ran: it starts again with a new lock.
    if (m_lock && !QFileInfo::exists(m_folder + u'/' + m_id + kLockSuffix)) m_lock.reset();
    if (!m_lock) {
        if (const QString problem = prepareRecoveryFolder(m_folder, snapshot.language);
            !problem.isEmpty())
            return problem;
        auto lock = std::make_unique<QLockFile>(m_folder + u'/' + m_id + kLockSuffix);
        if (!takeLock(*lock))
            return tr2(snapshot.language,
                       QStringLiteral("Die Sperrdatei kann nicht angelegt werden."),
                       QStringLiteral("Its lock file cannot be made."));
        m_lock = std::move(lock);
    } else if (QString why = recoveryFolderProblem(m_folder, currentUser(), snapshot.language);
               !why.isEmpty()) {
        // Opened to others while this instance ran: the text no longer goes there.
        return why;
    }
    RecoveryHeader header;
    header.documentPath = snapshot.documentPath;
    header.savedAt = savedAt;
    header.format = snapshot.format;
    return writeFileAtomic(path(), encodeRecoveryCopy(header, snapshot.utf8Text), snapshot.language,
                           NewFileMode::OwnerOnly);
}

void RecoveryCopyFile::remove() {
    if (m_lock) QFile::remove(path());
}

// ---- copies left behind ----

std::vector<LeftCopy> claimLeftCopies(const QString& folder, QString* problem, int language) {
    std::vector<LeftCopy> copies;
    const uid_t user = currentUser();
    // Also while the folder itself is still missing: a state folder others may write to
    // is told at the start, not only at the first edit.
    if (QString why = recoveryFolderProblem(folder, user, language); !why.isEmpty()) {
        if (problem) *problem = why;
        return copies;
    }
    const QFileInfo info(folder);
    if (!info.exists()) return copies;
    const QDir dir(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        if (problem)
            *problem = tr2(language, QStringLiteral("%1 kann nicht gelesen werden."),
                           QStringLiteral("%1 cannot be read."))
                           .arg(QDir::toNativeSeparators(folder));
        return copies;
    }
    const QFileInfoList entries =
        dir.entryInfoList({u'*' + kCopySuffix}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // Only the user's own text is offered as theirs (a file left from a time the
        // folder was open to others is not).
        if (!isPrivateFile(path, user)) continue;
        auto claim = std::make_shared<QLockFile>(lockPathOf(path));
        // Held by a running instance (or claimed by another one starting now).
        if (!takeLock(*claim)) continue;
        const std::optional<QByteArray> head = readBytes(path, kHeaderLimit);
        qsizetype start = 0;
        const std::optional<RecoveryHeader> header =
            head ? parseRecoveryHeader(*head, &start) : std::nullopt;
        // Cut short or running on: the size tells without reading the text.
        if (!header || entry.size() != start + header->textBytes) continue;
        copies.push_back({path, *header, std::move(claim)});
    }
    // An instance that was killed or crashed leaves its lock behind, with or without a
    // copy. A lock without a copy whose instance is gone holds nothing: taking it, which
    // only succeeds for a gone owner, and letting it go removes it.
    const QFileInfoList locks =
        dir.entryInfoList({u'*' + kLockSuffix}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : locks) {
        const QString path = entry.absoluteFilePath();
        if (QFileInfo::exists(path.left(path.size() - kLockSuffix.size()) + kCopySuffix)) continue;
        QLockFile gone(path);
        gone.setStaleLockTime(0);
        if (gone.tryLock(0)) gone.unlock();
    }
    std::stable_sort(copies.begin(), copies.end(), [](const LeftCopy& a, const LeftCopy& b) {
        return a.header.savedAt > b.header.savedAt;
    });
    return copies;
}

std::optional<QString> readLeftCopy(const LeftCopy& copy) {
    const std::optional<QByteArray> bytes = readBytes(copy.path, kTextLimit + kHeaderLimit);
    if (!bytes) return std::nullopt;
    return decodeRecoveryText(*bytes);
}

void removeLeftCopy(LeftCopy& copy) {
    QFile::remove(copy.path);
    if (copy.claim) copy.claim->unlock();
    copy.claim.reset();
}

// ---- the offer ----

QStringList RecoveryOffer::fieldNames() const {
    return {QStringLiteral("Language"), QStringLiteral("FileName"), QStringLiteral("Time"),
            QStringLiteral("Number"),   QStringLiteral("Count"),    QStringLiteral("Choice")};
}

QString RecoveryOffer::field(const QString& name) const {
    if (name == QLatin1String("Language")) return QString::number(Language);
    if (name == QLatin1String("FileName")) return FileName;
    if (name == QLatin1String("Time")) return Time;
    if (name == QLatin1String("Number")) return QString::number(Number);
    if (name == QLatin1String("Count")) return QString::number(Count);
    if (name == QLatin1String("Choice")) return QString::number(Choice);
    return {};
}

bool RecoveryOffer::setField(const QString& name, const QString& value) {
    if (name == QLatin1String("FileName")) {
        FileName = value;
        return true;
    }
    if (name == QLatin1String("Time")) {
        Time = value;
        return true;
    }
    int number = 0;
    if (!parseInt(value, &number)) return false;
    if (name == QLatin1String("Language"))
        Language = number;
    else if (name == QLatin1String("Number"))
        Number = number;
    else if (name == QLatin1String("Count"))
        Count = number;
    else if (name == QLatin1String("Choice") && number >= Later && number <= Discard)
        Choice = number;
    else
        return false;
    return true;
}

QString RecoveryOffer::title() const {
    return tr2(Language, QStringLiteral("Ungesicherte Änderungen wiederherstellen"),
               QStringLiteral("Restore unsaved changes"));
}

QString RecoveryOffer::explanation() const {
    QString text =
        tr2(Language,
            QStringLiteral("Brelto wurde beendet, ohne diese Änderungen zu speichern:\n\n%1\n"
                           "Stand: %2"),
            QStringLiteral("Brelto ended without saving these changes:\n\n%1\nas of %2"))
            .arg(FileName, Time);
    if (Count > 1)
        text += QStringLiteral("\n\n") +
                tr2(Language, QStringLiteral("(%1 von %2)"), QStringLiteral("(%1 of %2)"))
                    .arg(Number)
                    .arg(Count);
    return text;
}

QString RecoveryOffer::restoreText() const {
    return tr2(Language, QStringLiteral("&Wiederherstellen"), QStringLiteral("&Restore"));
}

QString RecoveryOffer::discardText() const {
    return tr2(Language, QStringLiteral("&Verwerfen"), QStringLiteral("&Discard"));
}

QString RecoveryOffer::laterText() const {
    return tr2(Language, QStringLiteral("&Später"), QStringLiteral("&Later"));
}

QString recoveryTimeText(const QDateTime& savedAt, int language) {
    return savedAt.toLocalTime().toString(language == kGerman
                                              ? QStringLiteral("dd.MM.yyyy HH:mm:ss")
                                              : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The restored text grew from the version of its file that was on disk when the copy
// was written. A file changed after that is another program's work: the next look at
// the disk offers it, and Save asks before overwriting it.
void rememberRestoredBase(CommandContext& ctx, const QString& path, const QDateTime& savedAt) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        rememberFileRead(ctx, path, FileStamp{});
        return;
    }
    const FileStamp now = stampOf(st);
    const bool olderThanCopy = now.changedNs <= savedAt.toMSecsSinceEpoch() * 1'000'000;
    FileStamp unknown;
    unknown.exists = true; // some version that matches none on disk
    rememberFileRead(ctx, path, olderThanCopy ? now : unknown);
}

// The copy's text as the document: unsaved, under its own file name. False (with the
// reason told) when it cannot be read, or the user keeps the current document.
bool restoreCopy(CommandContext& ctx, const LeftCopy& copy) {
    AppState& app = ctx.app;
    const std::optional<QString> text = readLeftCopy(copy);
    if (!text) {
        ctx.ui.message(tr2(app.language,
                           QStringLiteral("Die Wiederherstellungskopie %1 kann nicht gelesen "
                                          "werden; sie bleibt für den nächsten Start."),
                           QStringLiteral("The recovery copy %1 cannot be read; it stays "
                                          "for the next start."))
                           .arg(QDir::toNativeSeparators(copy.path)),
                       MessageKind::Error);
        return false;
    }
    if (!mayDiscardDocument(ctx)) return false;
    const QString& path = copy.header.documentPath;
    app.highlighter = path.isEmpty() ? Highlighter::Html : highlighterForPath(path);
    clearAllBookmarks(ctx.editor);
    const bool wrapSwitchedOff = fitWordWrapToSize(ctx, text->size());
    ctx.editor.setText(*text);
    ctx.editor.clearUndo();
    ctx.editor.setSelStart(0);
    setCurrentFile(ctx, path.isEmpty() ? message(0, app.language) : path);
    app.format = copy.header.format;
    if (!path.isEmpty()) rememberRestoredBase(ctx, path, copy.header.savedAt);
    ctx.editor.setModified(true);
    tellAboutLargeDocument(ctx, *text, wrapSwitchedOff);
    return true;
}

} // namespace

QString offerRecoveryCopies(CommandContext& ctx, const QString& folder,
                            const std::function<void()>& keepRestored) {
    QString problem;
    std::vector<LeftCopy> copies = claimLeftCopies(folder, &problem, ctx.app.language);
    RecoveryOffer& offer = ctx.app.state<RecoveryOffer>();
    for (size_t i = 0; i < copies.size(); ++i) {
        LeftCopy& copy = copies[i];
        offer.Language = ctx.app.language;
        offer.FileName = copy.header.documentPath.isEmpty()
                             ? message(0, ctx.app.language)
                             : QDir::toNativeSeparators(copy.header.documentPath);
        offer.Time = recoveryTimeText(copy.header.savedAt, ctx.app.language);
        offer.Number = int(i) + 1;
        offer.Count = int(copies.size());
        offer.Choice = RecoveryOffer::Restore;
        if (!ctx.ui.runDialog(offer)) offer.Choice = RecoveryOffer::Later;
        if (offer.Choice == RecoveryOffer::Discard) {
            removeLeftCopy(copy);
        } else if (offer.Choice == RecoveryOffer::Restore && restoreCopy(ctx, copy)) {
            if (keepRestored) keepRestored();
            removeLeftCopy(copy);
            break;
        }
    }
    return problem;
}

} // namespace brelto
