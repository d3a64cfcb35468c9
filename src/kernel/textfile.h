#pragma once

#include "kernel/filestamp.h"
#include "kernel/language.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace brelto {

// Named: any other charset by its name (charsetName), written for a new document
// whose template declares that charset; reading never gives it.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252, Named };
enum class LineEnd { CrLf, Lf };

// How a document is stored on disk, so that saving writes it back the same way.
struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    LineEnd lineEnd = LineEnd::Lf; // a new document is saved with LF
    QString charsetName = {};      // for Encoding::Named
    bool operator==(const TextFormat&) const = default;
};

struct ReadResult {
    bool ok = false;
    QString text; // line ends are CR LF in memory
    TextFormat format;
    QString error;       // why it failed, in plain words (English); empty when ok
    QString errorGerman; // the same in German
    FileStamp stamp;     // the file as it was read (readTextFile only)
    QString errorIn(int language) const { return language == kGerman ? errorGerman : error; }
};

// Decodes file bytes as Open does: a byte-order mark selects UTF-8 or UTF-16 LE/BE;
// without one, valid UTF-8 is UTF-8, anything else Windows-1252.
ReadResult decodeText(const QByteArray& bytes);
// The format that stores text in the charset a document declares: UTF-8 (no mark),
// Windows-1252 for "Windows-1252" and "ISO-8859-1" (browsers read the latter as the
// former), any other name through the system's converters.
TextFormat formatForCharset(const QString& charset);
// Reads a regular local file; folders, devices, binary data and files larger than
// textFileSizeLimit() (kernel/sizelimit.h) are refused with a reason.
ReadResult readTextFile(const QString& path);

// Reads `fd` to its end into `bytes`, starting with room for `expected` bytes and one
// more (so that a file which grew since its size was taken shows it), and stopping once
// more than `limit` bytes have come, so that an endless source is never held whole.
// 0, or the errno of the read that failed (with what came before it in `bytes`).
int readToEnd(int fd, qsizetype expected, qsizetype limit, QByteArray* bytes);

// Reads a stream (a pipe, a terminal) to its end, but never more than one byte past
// textFileSizeLimit(), so that decodeText refuses an endless stream without holding it.
// False, with the system's reason, when reading fails.
bool readStream(int fd, QByteArray* bytes, QString* error);

// Windows-1252 bytes as text, one character per byte; encodeText with
// Encoding::Windows1252 gives the same bytes back.
QString decodeWindows1252(const QByteArray& bytes);

// Encodes CR LF text in `format` (its line ends and mark). `lossy` is set when a
// character could not be stored and was written as "?".
QByteArray encodeText(const QString& text, const TextFormat& format, bool* lossy = nullptr);
// The mode of a file that writeFileAtomic creates. A replaced file keeps its own.
enum class NewFileMode {
    Umask,     // 0666 less the umask, as every program creates documents
    OwnerOnly, // 0600 whatever the umask; a replaced file also loses every right of others
};

// Writes through a temporary file in the same folder that replaces `path` only when
// every byte is written and synced to disk; the folder is synced after the rename.
// On failure the old file is untouched and no temporary file is left. A symbolic
// link is followed: the file it names is replaced and the link stays. Returns the
// reason in `language` (the system's, such as "No space left on device"), or "".
QString writeFileAtomic(const QString& path, const QByteArray& bytes, int language = kEnglish,
                        NewFileMode newFileMode = NewFileMode::Umask);
// Writes many files as writeFileAtomic writes one, but puts them on disk together: a
// run that changes a thousand files then waits for the disk a few times instead of
// twice per file. stage() writes the new bytes of a file into a temporary file beside
// it; commit() syncs every staged file (with one sync of the file system, or file by
// file when other programs have much waiting to be written), then renames each over
// its target, then syncs the folders. A target is never replaced before its new bytes
// are on disk; a file that fails at any step keeps its old content and leaves no
// temporary file behind, and the others of the batch are not held back by it.
class AtomicWriteBatch {
public:
    explicit AtomicWriteBatch(int language = kEnglish) : m_language(language) {}
    // What is staged and not committed is discarded.
    ~AtomicWriteBatch();
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // The new bytes of `path` (a symbolic link is followed, as writeFileAtomic does) in
    // a temporary file beside it. "" when staged; otherwise the reason, as writeFileAtomic
    // gives it, and nothing of this file is left.
    QString stage(const QString& path, const QByteArray& bytes);
    // The same with the new bytes handed over a piece at a time: `produce` passes each
    // piece to the sink it is given, which returns false once a write failed, and
    // returns false itself to give up (nothing of the file is then left either). A large
    // file's new content is then never held whole.
    using ByteSink = std::function<bool(QByteArrayView piece)>;
    QString stage(const QString& path, const std::function<bool(const ByteSink&)>& produce);
    qsizetype count() const { return m_entries.size(); }
    qsizetype stagedBytes() const { return m_bytes; }
    // Puts every staged file in place. One entry per stage() that succeeded, in that
    // order: "" when that file now holds its new bytes, else why it still holds its old.
    // The batch is empty afterwards.
    QStringList commit();
    // Removes every temporary file; no target is touched.
    void discard();

    // Data other programs have waiting to be written up to which a batch syncs whole
    // file systems rather than file by file.
    static constexpr qint64 kOthersDirtyLimit = qint64(64) * 1024 * 1024;

private:
    struct Entry {
        QByteArray target;
        QByteArray temporary;
        int fd = -1;
        dev_t device = 0;
    };
    QList<Entry> m_entries;
    qsizetype m_bytes = 0;
    int m_language;
};

// A rename gives `path` a new file and parts it from the old one's other hard links.
// Each of `others` that still names the old file (`device`, `inode`) is made a name of
// the new one again, in one rename each (symbolic links followed); returns those that
// could not be, which keep the old bytes.
QStringList rejoinHardLinks(const QString& path, const QStringList& others, dev_t device,
                            ino_t inode);

// The temporary files that a run of AtomicWriteBatch killed beyond catching (kill -9, a
// power cut) left in `folders`. Their names carry the staging process's id, and that
// process holds a lock on each until it is renamed; a file of this user that no one
// holds and whose process is gone is removed, one whose process id is taken by a running
// process is only named. Nobody else's file is touched.
struct BatchSweep {
    QStringList removed;
    QStringList leftAlone;
};
BatchSweep sweepBatchTemporaries(const QStringList& folders);

// The reason writeFileAtomic gives for the system error `error`.
QString writeErrorText(int error, int language);

// The system calls writeFileAtomic makes on the temporary file. Tests put their own
// in place to act out a full disk or an exceeded quota at any of them; a call left
// empty is the system's.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const char* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(int fd)> syncfs; // the file system an AtomicWriteBatch is put on
};
// Puts `calls` in place for as long as it lives.
class ScopedFileWriteCalls {
public:
    explicit ScopedFileWriteCalls(FileWriteCalls calls);
    ~ScopedFileWriteCalls();
    ScopedFileWriteCalls(const ScopedFileWriteCalls&) = delete;
    ScopedFileWriteCalls& operator=(const ScopedFileWriteCalls&) = delete;

private:
    FileWriteCalls m_previous;
};

} // namespace brelto
