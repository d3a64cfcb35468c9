#pragma once

#include "kernel/commands.h"
#include "kernel/dialogmodel.h"
#include "kernel/textfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

class QLockFile;

namespace brelto {

// Recovery copies: while the document has unsaved changes, its text is kept in a file
// of the user's state folder, so that a crash, a kill or a power cut loses at most the
// last few seconds of typing. Each running instance has one copy, named by its own id,
// and holds a lock file of the same name for as long as it runs; a copy whose lock is
// no longer held was left behind and is offered back at the next start.

// `$XDG_STATE_HOME/brelto/recovery`, or `~/.local/state/brelto/recovery` when the
// variable is unset or not an absolute path. No trailing slash.
QString recoveryFolderPath();
// Why `folder` cannot hold the copies of user `uid`, in `language`; "" when it can (or
// does not exist yet). The copies hold what the user typed, and a copy in the folder is
// offered back as the user's own text: the folder, the two above it (the state folder
// and its `brelto`) and everything above those are checked as `untrustedFolderReason`
// says, and a folder that fails is refused, never repaired.
QString recoveryFolderProblem(const QString& folder, uid_t uid, int language = kEnglish);
// Creates the folder and its missing parents, private to the user (0700); an existing
// folder of ours that others may read is closed. "" when it is usable, else the reason
// (recoveryFolderProblem's among them).
QString prepareRecoveryFolder(const QString& folder, int language = kEnglish);

// What a copy holds besides the text.
struct RecoveryHeader {
    QString documentPath; // empty for a document that never had a file
    QDateTime savedAt;    // UTC
    TextFormat format;    // how the document's file is stored, for the next save
    qint64 textBytes = 0; // the UTF-8 text after the header
};

// A copy's bytes: a first line naming the format, lines "key=value", an empty line,
// then the text (CR LF line ends, as in the editor) in UTF-8. `header.textBytes` is
// taken from `utf8Text`.
QByteArray encodeRecoveryCopy(const RecoveryHeader& header, QByteArrayView utf8Text);
// The header of a copy's first bytes, and where its text starts; nullopt for anything
// that is not a complete header of a copy. Keys it does not know are passed over.
std::optional<RecoveryHeader> parseRecoveryHeader(QByteArrayView bytes, qsizetype* textStart);
// The text of a whole copy; nullopt when the bytes are not a copy, are cut short or run
// on past the text, or the text is not UTF-8.
std::optional<QString> decodeRecoveryText(QByteArrayView bytes);

// What the editor hands over for a copy: taken on the user-interface thread, written
// on another.
struct RecoverySnapshot {
    QString documentPath; // empty: no file yet
    TextFormat format;
    QByteArray utf8Text;
    int language = kEnglish; // of the reasons a failed write gives
};

// This instance's own copy. Its first write creates the folder and takes the lock
// (so an instance that never has unsaved changes leaves no trace); the lock is
// released, and its file removed, when the object goes. Not thread-safe: one thread
// at a time.
class RecoveryCopyFile {
public:
    explicit RecoveryCopyFile(QString folder);
    ~RecoveryCopyFile();
    RecoveryCopyFile(const RecoveryCopyFile&) = delete;
    RecoveryCopyFile& operator=(const RecoveryCopyFile&) = delete;

    QString path() const;
    // Replaces the copy atomically (owner-only). "" when written, else the reason.
    QString write(const RecoverySnapshot& snapshot, const QDateTime& savedAt);
    void remove();

private:
    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
};

// A copy whose instance no longer runs, claimed by this one: its lock is held, so no
// other instance offers it at the same time. The claim ends with the object.
struct LeftCopy {
    QString path;
    RecoveryHeader header;
    std::shared_ptr<QLockFile> claim;
};

// The copies left behind in `folder`, newest first. Files that are not copies (junk,
// cut short, unreadable, other kinds of file) are passed over and left where they are,
// and so is a copy that is not the user's own or that others may write to. `problem` is
// set, in `language`, when the folder exists but cannot be read, or is refused (see
// recoveryFolderProblem): then nothing is offered.
std::vector<LeftCopy> claimLeftCopies(const QString& folder, QString* problem = nullptr,
                                      int language = kEnglish);
// The copy's text, read again in full; nullopt when it can no longer be read.
std::optional<QString> readLeftCopy(const LeftCopy& copy);
// Deletes the copy and ends the claim.
void removeLeftCopy(LeftCopy& copy);

// The question for one copy left behind: Restore, Discard, or decide later (the
// copy stays for the next start).
class RecoveryOffer : public DialogModel {
public:
    enum Choice { Later = 0, Restore = 1, Discard = 2 };
    int Language = kEnglish;
    QString FileName; // the document's path, or the untitled name
    QString Time;     // when the copy was written, as the user reads it
    int Number = 1;   // this copy of Count
    int Count = 1;
    int Choice = Restore;

    QString dialogName() const override { return QStringLiteral("RecoveryOffer"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    QStringList resultFields() const override { return {QStringLiteral("Choice")}; }
    // Closed without a choice (Escape, the frame): the copy stays.
    void reject() override { Choice = Later; }

    // The texts of the dialog in `Language`.
    QString title() const;
    QString explanation() const;
    QString restoreText() const;
    QString discardText() const;
    QString laterText() const;
};

// When a copy was written, in local time, as the user reads it in `language`.
QString recoveryTimeText(const QDateTime& savedAt, int language);

// Offers every copy left behind in `folder`, newest first, through the interaction.
// Discard deletes a copy; Later keeps it. Restore makes its text the document: unsaved
// (modified), under its file name, in its file's format; the copies not yet asked
// about then stay for the next start, since the window holds one document.
// `keepRestored` runs after a restore and before the old copy is deleted (the window
// writes its own copy of the restored text there). Returns the folder problem, if any.
QString offerRecoveryCopies(CommandContext& ctx, const QString& folder,
                            const std::function<void()>& keepRestored = {});

// The document of `app` with the editor's text as UTF-8, for its copy.
RecoverySnapshot snapshotOf(const AppState& app, QByteArray utf8Text);

} // namespace brelto
