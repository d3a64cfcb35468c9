#include "app/ui/windowrecovery.h"

#include "app/recovery.h"
#include "app/recoverykeeper.h"
#include "app/ui/mainwindow.h"
#include "app/ui/recoverydialog.h"
#include "app/ui/widgetinteraction.h"
#include "editor/ui/sourceeditor.h"

#include <QStatusBar>

namespace brelto {
namespace {

// The editor's text as Scintilla holds it (UTF-8, the document's CR LF line ends):
// one copy of its bytes, so the user-interface thread does no converting.
QByteArray editorBytes(SourceEditor& editor) {
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* bytes = reinterpret_cast<const char*>(
        editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray(bytes, length);
}

} // namespace

WindowRecovery::WindowRecovery(MainWindow& window, const QString& folder)
    : m_window(window), m_folder(folder), m_dialog(std::make_unique<RecoveryDialog>(&window)) {
    m_keeper =
        std::make_unique<RecoveryKeeper>(folder, [&window]() -> std::optional<RecoverySnapshot> {
            if (!window.editorOps().modified()) return std::nullopt;
            return snapshotOf(window.appState(), editorBytes(*window.editor()));
        });
    SourceEditor* editor = window.editor();
    // The editor reports a change just before it is made (see SourceEditor); the copy
    // is taken well after it.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, m_keeper.get(),
            [keeper = m_keeper.get()](int, int type) {
                if (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT |
                            QsciScintillaBase::SC_MOD_BEFOREDELETE))
                    keeper->documentEdited();
            });
    // The editor's own flag says "saved" also where the document still counts as
    // changed (a new page from the template), so the document's flag decides.
    connect(editor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (!modified && !m_window.editorOps().modified()) m_keeper->documentClean();
    });
    connect(m_keeper.get(), &RecoveryKeeper::writeFailed, this, [this](const QString& reason) {
        tellOnce(tr2(m_window.appState().language,
                     QStringLiteral("Keine Wiederherstellungskopie möglich: %1"),
                     QStringLiteral("No recovery copy can be kept: %1"))
                     .arg(reason));
    });
    static_cast<WidgetInteraction&>(window.interaction()).registerDialog(m_dialog.get());
}

// The window goes without the close the user answers (the session ends, say): the
// last edits reach the copy first, and the copy stays.
WindowRecovery::~WindowRecovery() {
    if (m_keeper->editWaiting()) m_keeper->updateNow();
}

void WindowRecovery::offerLeftCopies(CommandContext& ctx) {
    const QString problem = offerRecoveryCopies(ctx, m_folder, [this] { m_keeper->updateNow(); });
    if (!problem.isEmpty())
        tellOnce(tr2(ctx.app.language,
                     QStringLiteral("Keine Wiederherstellungskopien, weder angeboten noch "
                                    "angelegt: %1"),
                     QStringLiteral("No recovery copies are offered or kept: %1"))
                     .arg(problem));
}

void WindowRecovery::windowClosed() {
    m_keeper->discard();
}

void WindowRecovery::tellOnce(const QString& problem) {
    if (m_told) return;
    m_told = true;
    m_window.statusBar()->showMessage(problem, 15000);
}

} // namespace brelto
