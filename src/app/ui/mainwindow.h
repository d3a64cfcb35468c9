#pragma once

#include "app/recentfiles.h"
#include "check/htmlcheck.h"
#include "editor/editorops.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"

#include <QHash>
#include <QMainWindow>
#include <QTranslator>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QToolBar;

namespace brelto {

class DiskWatcher;
class DocTypeDialog;
class FindDialog;
class FindingsPanel;
class ReplaceDialog;
class ScintillaOps;
class ScrollHint;
class SetupDialog;
class SimpleTextWindow;
class SourceEditor;
class WidgetInteraction;
class WindowRecovery;

// The size of the main window for a screen of `screen` pixels: the designed
// 727 x 488, grown to 1000 x 700 and then 1150 x 800 on screens that have room.
QSize mainWindowSize(QSize screen);

// The item a font list selects for `name`: the first exact (case-sensitive) match,
// else the last item containing `name` in any case, else the first item; -1 when
// the list is empty.
int selectFontIndex(const QStringList& items, const QString& name);
void selectFontInList(QComboBox* list, const QString& name);

// Status panel 0: `pattern` (message 2) with its two "%3d" filled in.
QString statusPositionText(const QString& pattern, int line, int column);

// The one window of the program: the source editor with the menus, toolbars,
// context menu and status bar built from the command table.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `asker`, when given, answers every question instead of real boxes (tests).
    explicit MainWindow(Interaction* asker = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialogs, created once and reused; call right after the window.
    void createDialogs();
    // The first command-line argument, opened on the first showing.
    void setStartupFile(const QString& path) { m_startupFile = path; }
    // Keeps recovery copies of unsaved changes in `folder` and offers those left behind
    // at the start; call before the window is shown. Off unless called.
    void enableRecovery(const QString& folder);
    WindowRecovery* recovery() const { return m_recovery.get(); }

    // Sets every caption and hint in the current language.
    void applyLanguage();
    void updateStatusBar();
    // A file dropped on the window or the editor.
    void openDroppedFile(const QString& path);

    AppState& appState() { return m_app; }
    SourceEditor* editor() const { return m_editor; }
    ScrollHint* scrollHint() const { return m_scrollHint; }
    EditorOps& editorOps();
    Interaction& interaction();
    QAction* commandAction(const QString& id) const { return m_actions.value(id); }
    QMenu* editorContextMenu() const { return m_contextMenu; }
    QAction* setBookmarkAction(int n) const { return m_setBookmark[n]; }
    // The recent-file items of the File menu, entry 0 first.
    QAction* recentFileAction(int i) const { return m_recentItems[size_t(i)]; }
    SetupDialog* setupDialog() const { return m_setupDialog; }
    SimpleTextWindow* textWindow() const { return m_textWindow; }
    QAction* gotoBookmarkAction(int n) const { return m_gotoBookmark[n]; }
    QToolBar* toolBar(Toolbar which) const;
    QFontComboBox* fontList() const { return m_fontList; }
    QComboBox* colorList() const { return m_colorList; }
    QComboBox* sizeList() const { return m_sizeList; }
    // The find and replace dialogs; null until first shown.
    FindDialog* findDialog() const { return m_findDialog; }
    DiskWatcher* diskWatcher() const { return m_diskWatcher; }
    ReplaceDialog* replaceDialog() const { return m_replaceDialog; }
    QString statusPanelText(int panel) const;
    // The list of the last code check's findings; null until a check found something.
    FindingsPanel* findingsPanel() const { return m_findingsPanel; }
    // F8 and Shift+F8: the next and the previous finding.
    QAction* nextFindingAction() const { return m_nextFinding; }
    QAction* previousFindingAction() const { return m_previousFinding; }
    // True once the first-show sequence has run.
    bool started() const { return m_started; }

signals:
    // Emitted when the first-show sequence has finished.
    void startupFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Command = std::function<void(CommandContext&)>;

    void buildFindDialogs();
    void makeFindDialog();
    void makeReplaceDialog();
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildContextMenu();
    void buildStatusBar();
    void fitStatusPanels();
    QMenu* menuFor(const QString& path);
    void runCommand(const Command& command);
    void afterCommand();
    void refreshBookmarkChecks();
    void firstShow();
    void openStartupFile();
    void buildRecentFileItems();
    void refreshRecentFiles();
    // Shows the settings' font size, line numbers and colours where they changed.
    void applySettings();
    // Close steps: the settings right after the save prompt, then the settings
    // and the recent-file list as the window goes.
    void saveSettingsAfterPrompt();
    void formClose();
    // Shows message 22 for an existing path that is not a regular file.
    bool refuseNonRegularFile(const QString& path);
    void setEditorTextMargins();
    void buildFindingActions();
    // The findings of a check that just ran in the list and the gutter; none hides the
    // list.
    void showCheckFindings(const std::vector<CheckFinding>& findings);
    // The caret to finding `index`, where its marker is now (edits since the check
    // moved it); the editor takes the focus when `focusEditor`.
    void goToFinding(int index, bool focusEditor);
    void stepFinding(int delta);

    AppState m_app;
    SourceEditor* m_editor = nullptr;
    ScrollHint* m_scrollHint = nullptr;
    std::unique_ptr<ScintillaOps> m_ops;
    std::unique_ptr<WidgetInteraction> m_interaction;
    std::unique_ptr<WindowRecovery> m_recovery;
    DiskWatcher* m_diskWatcher = nullptr;

    QHash<QString, QAction*> m_actions; // by command id
    QHash<QString, QMenu*> m_menus;     // by menu path
    QList<QPair<const CommandDef*, QAction*>> m_contextActions;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_setBookmarkMenu = nullptr;
    QMenu* m_gotoBookmarkMenu = nullptr;
    QAction* m_clearBookmarks = nullptr;
    std::array<QAction*, kBookmarkCount> m_setBookmark{};
    std::array<QAction*, kBookmarkCount> m_gotoBookmark{};
    QToolBar* m_standardTop = nullptr;
    QToolBar* m_standardBottom = nullptr;
    QToolBar* m_tableBar = nullptr;
    QFontComboBox* m_fontList = nullptr;
    QComboBox* m_colorList = nullptr;
    QComboBox* m_sizeList = nullptr;
    std::array<QLabel*, 4> m_panels{};

    std::array<QAction*, kRecentFileCount> m_recentItems{};

    QAction* m_wordWrapAction = nullptr;
    FindDialog* m_findDialog = nullptr;
    ReplaceDialog* m_replaceDialog = nullptr;
    DocTypeDialog* m_docTypeDialog = nullptr;
    SetupDialog* m_setupDialog = nullptr;
    SimpleTextWindow* m_textWindow = nullptr;
    QString m_startupFile;
    FindingsPanel* m_findingsPanel = nullptr;
    QAction* m_nextFinding = nullptr;
    QAction* m_previousFinding = nullptr;
    int m_checkRuns = 0;    // the check runs the list has followed
    QString m_findingsFile; // the document the findings belong to
    int m_appliedLanguage = -1;
    // Qt's own texts (file choosers, standard context menus) in the program's language.
    QTranslator m_qtTexts;
    // What the editor shows of the settings.
    int m_appliedFontPoints = 0;
    HighlightColours m_appliedColours;
    // Set once the settings file was read: only then are it and the recent-file
    // list written at close, so a run that never read them cannot overwrite them.
    bool m_settingsLoaded = false;
    bool m_shown = false;
    bool m_started = false;
};

} // namespace brelto
