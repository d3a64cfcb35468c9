#pragma once

#include "kernel/interaction.h"

#include <QHash>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace brelto {

struct AppState;
class DialogView;
class HelpWindow;

// The interaction port of the window: real message boxes, dialogs, input boxes,
// file choosers and printing, in the current language.
class WidgetInteraction : public Interaction {
public:
    // `window` parents every box. When `asker` is given, it answers everything the
    // user would be asked (messages, questions, dialogs, input, file choosers,
    // printing, help) instead of real boxes, so tests can drive the window; the
    // window facilities (find dialogs, closing, busy cursor) stay real.
    WidgetInteraction(QWidget* window, const AppState& app, Interaction* asker = nullptr);
    ~WidgetInteraction() override;

    // Dialog views are created once and found by their model's name.
    void registerDialog(DialogView* view);
    // Creates the dialog views when the first dialog is asked for, so that the
    // start-up does not wait for windows that may never be shown.
    void setDialogMaker(std::function<void()> make) { m_makeDialogs = std::move(make); }
    void setFindDialogHandler(std::function<void(FindDialog)> handler);

    void message(const QString& text, MessageKind kind) override;
    Answer question(const QString& text, Buttons buttons) override;
    Answer questionWithCaption(const QString& caption, const QString& text,
                               Buttons buttons) override;
    bool runDialog(DialogModel& model) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt,
                                     const QString& preset) override;
    QString chooseOpenFile(const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& folder, const QString& name,
                           const QString& filter) override;
    QStringList chooseOpenFiles(const QString& folder, const QString& filter) override;
    QStringList chooseFilesToDelete(const QString& folder, const QString& filter,
                                    const QString& title, const QString& acceptLabel) override;
    void showFindDialog(FindDialog which) override;
    bool print(const QString& jobTitle, const QString& text) override;
    // Shows the help page of `topic` in the current language in the help window, also
    // when a script answers everything else; message 22 when the page is missing.
    void openHelp(int topic) override;
    // The help window, when one was opened, shows its page in the current language.
    void followHelpLanguage();
    HelpWindow* helpWindow() const { return m_help; }
    void closeWindow() override;
    void setBusy(bool busy) override;

private:
    QWidget* m_window;
    const AppState& m_app;
    Interaction* m_asker;
    QHash<QString, DialogView*> m_dialogs;
    std::function<void()> m_makeDialogs;
    std::function<void(FindDialog)> m_showFind;
    int m_busy = 0;
    HelpWindow* m_help = nullptr;
};

// Prints `text` as plain text on `printer` (Arial, navy, 11 pixels at screen
// resolution; margins 1 cm left, 0.5 cm right, top and bottom, measured from the
// printable area). False when the printer cannot be started.
bool printPlainText(QPrinter& printer, const QString& text);

} // namespace brelto
