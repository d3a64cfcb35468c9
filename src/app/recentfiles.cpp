#include "app/recentfiles.h"

#include "app/documents.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "kernel/language.h"
#include "kernel/textfile.h"
#include "lang/messages.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace brelto {
namespace {

constexpr qsizetype kMaxPathLength = 4096;

// A name or path read back from the file; junk (control characters, lengths no
// path has) makes the entry empty rather than a menu item that cannot work.
bool isPlausible(const QString& text) {
    if (text.size() > kMaxPathLength) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QString dataFolderOf(const AppState& app) {
    return app.dataFolder.isEmpty() ? dataFolderPath() : app.dataFolder;
}

// No file behind the document.
bool isUntitled(const AppState& app) {
    return app.fileName.trimmed().isEmpty() || app.fileName == message(0, app.language);
}

bool isBackupName(const QString& path) {
    return asciiLower(QFileInfo(path).fileName()).endsWith(QLatin1String(".bak"));
}

} // namespace

bool RecentFiles::hasAny() const {
    for (const RecentFile& e : entries)
        if (!e.isEmpty()) return true;
    return false;
}

QString recentFileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void AddRecentFile(RecentFiles& list, const QString& path) {
    // A line break in a name would shift every later line of the list file; such a
    // file still opens, it is only not listed.
    if (path.trimmed().isEmpty() || !isPlausible(path)) return;
    auto& e = list.entries;
    // Linux file names differ by case, so only the same spelling is the same file.
    for (const RecentFile& entry : e)
        if (entry.path == path) return;
    const RecentFile added{recentFileName(path), path};
    for (int i = kRecentFileCount - 1; i >= 0; --i) {
        if (e[size_t(i)].isEmpty()) {
            e[size_t(i)] = added;
            return;
        }
    }
    for (int i = kRecentFileCount - 1; i > 0; --i)
        e[size_t(i)] = e[size_t(i - 1)];
    e[0] = added;
}

void ClearRecentFiles(RecentFiles& list) {
    list = RecentFiles{};
}

QString recentFilesPath(const QString& dataFolder) {
    return dataFolder + QLatin1String("files.txt");
}

QString LoadRecentFiles(RecentFiles& list, const QString& path, int language) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    const ReadResult read = readTextFile(path);
    if (!read.ok) return read.errorIn(language);
    const QStringList lines = read.text.split(QLatin1String("\r\n"));
    RecentFiles loaded;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString name = lines.value(i);
        const QString file = lines.value(i + kRecentFileCount);
        if (isPlausible(name) && isPlausible(file)) loaded.entries[size_t(i)] = {name, file};
    }
    list = loaded;
    return {};
}

QString SaveRecentFiles(const RecentFiles& list, const QString& path) {
    QString text;
    for (const RecentFile& e : list.entries)
        text += e.name + QLatin1String("\r\n");
    for (const RecentFile& e : list.entries)
        text += e.path + QLatin1String("\r\n");
    // UTF-8, which holds every path Linux allows; lists written in Windows-1252
    // still read, since reading tells the two apart.
    TextFormat format;
    format.encoding = Encoding::Utf8;
    format.lineEnd = LineEnd::CrLf;
    return writeFileAtomic(path, encodeText(text, format), kEnglish, NewFileMode::OwnerOnly);
}

void openRecentFile(CommandContext& ctx, int index) {
    if (index < 0 || index >= kRecentFileCount) return;
    const RecentFile entry = ctx.app.state<RecentFiles>().entries[size_t(index)];
    if (entry.isEmpty() || !QFileInfo(entry.path).isFile()) return;
    if (mayDiscardDocument(ctx)) performFileOpen(ctx, entry.path);
    ctx.app.saveCancelled = false;
}

void DelLastClick(CommandContext& ctx) {
    const QString path = recentFilesPath(dataFolderOf(ctx.app));
    if (QFileInfo(path).isFile()) QFile::remove(path);
    ClearRecentFiles(ctx.app.state<RecentFiles>());
}

void Deletebackupfiles1Click(CommandContext& ctx) {
    const QString folder =
        isUntitled(ctx.app) ? QDir::homePath() : QFileInfo(ctx.app.fileName).absolutePath();
    // Backups are made as ".BAK"; the file system tells the cases apart.
    const int language = ctx.app.language;
    const QStringList picked = ctx.ui.chooseFilesToDelete(
        folder, QStringLiteral("Backup files (*.bak *.BAK)"), message(138, language),
        tr2(language, QStringLiteral("Löschen"), QStringLiteral("Delete")));
    // Only backups go, whatever else was typed into the chooser.
    QStringList files;
    QString names;
    for (const QString& path : picked) {
        const QFileInfo info(path);
        if (!info.isFile() || !isBackupName(path)) continue;
        files.append(info.absoluteFilePath());
        names += info.fileName() + u'\n';
    }
    if (files.isEmpty()) return;
    if (ctx.ui.questionWithCaption(message(53, language), names, Buttons::YesNo) != Answer::Yes)
        return;
    for (const QString& path : files)
        QFile::remove(path); // one that cannot go stays, without a word
}

} // namespace brelto
