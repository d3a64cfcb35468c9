#pragma once

#include "filesearch/filessession.h"
#include "kernel/ui/dialogview.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace brelto {

class Interaction;

// The multi-file search window, modeless. Runs work on a thread of their own with a
// progress bar and Cancel; the lists, counters and fields live in a FilesSession.
// The main window acts on the two signals.
class TFormFiles : public QDialog, public DialogView {
    Q_OBJECT
public:
    TFormFiles(QWidget* parent, Interaction& ui);
    ~TFormFiles() override;

    QString dialogName() const override;
    // Shows the window (modeless) for a FormFilesModel and returns at once.
    bool run(DialogModel& model) override;

    // The file chooser's result, as "Load files" and "Load folder..." take it.
    void loadPaths(const QStringList& paths);
    // "Start" / "Preview...": the run starts; runFinished() follows.
    void start();
    void preview();
    void applyPreview(); // replaces what the preview leaves ticked
    void undoLastReplace();
    bool running() const { return m_worker != nullptr; }

    filesearch::FilesSession& session() { return m_session; }
    QListWidget* searchList() const { return m_searchList; }
    QListWidget* resultList() const { return m_resultList; }
    QLineEdit* edit(const QString& name) const;
    QCheckBox* checkBox(const QString& name) const;
    QPushButton* button(const QString& name) const;
    // A preview line's change, on its before (column 1) and after (column 2) text:
    // where it starts and how long it is; painted on red before, on green after.
    static constexpr int ChangeColumnRole = Qt::UserRole + 2;
    static constexpr int ChangeLengthRole = Qt::UserRole + 3;
    static constexpr int ChangeKindRole = Qt::UserRole + 4;
    QTreeWidget* previewTree() const { return m_previewTree; }
    QDialog* previewDialog() const { return m_preview; }
    QProgressBar* progressBar() const { return m_progress; }

signals:
    void showFileRequested(const QString& path);
    void filesWritten(const QStringList& paths);
    void runFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class RunKind { Start, Preview, Apply };
    void setTexts();
    void fromWidgets();
    void toWidgets();
    void runInBackground(RunKind kind);
    void finishRun(RunKind kind, const QStringList& messages, const QStringList& written);
    void showMessages(const QStringList& messages);
    void newClicked();
    void loadFilesClicked();
    void loadFolderClicked();
    void removeClicked();
    void backToSearchClicked();
    void showFile(QListWidget* list, bool searchList);
    void setRunning(bool on);

    Interaction& m_ui;
    filesearch::FilesSession m_session;
    QString m_curDir;
    std::unique_ptr<std::thread> m_worker;
    std::atomic_bool m_cancel = false;
    std::vector<filesearch::FileReport> m_planned;
    filesearch::PlanSelection m_selection;

    QLineEdit* m_editSearch;
    QLineEdit* m_editReplace;
    QLineEdit* m_edit1;
    QLineEdit* m_edit2;
    QLineEdit* m_editTreffer;
    QLineEdit* m_patterns;
    QLabel* m_searchLabel;
    QLabel* m_replaceLabel;
    QLabel* m_trefferLabel;
    QLabel* m_files1;
    QLabel* m_files2;
    QLabel* m_patternsLabel;
    QLabel* m_searchCaption;
    QLabel* m_resultCaption;
    QGroupBox* m_options;
    QCheckBox* m_checkCase;
    QCheckBox* m_checkWord;
    QCheckBox* m_checkSearch;
    QCheckBox* m_checkAll;
    QCheckBox* m_checkRegex;
    QListWidget* m_searchList;
    QListWidget* m_resultList;
    QPushButton* m_searchOpen;
    QPushButton* m_resultOpen;
    QPushButton* m_remove;
    QPushButton* m_backToSearch;
    QPushButton* m_load;
    QPushButton* m_loadFolder;
    QPushButton* m_start;
    QPushButton* m_previewButton;
    QPushButton* m_undo;
    QPushButton* m_new;
    QPushButton* m_close;
    QPushButton* m_cancelButton;
    QToolButton* m_help;
    QProgressBar* m_progress;
    QDialog* m_preview;
    QTreeWidget* m_previewTree;
    QPushButton* m_previewApply;
    QPushButton* m_previewClose;
};

} // namespace brelto
