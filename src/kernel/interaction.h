#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brelto {

class DialogModel;

enum class MessageKind { Plain, Information, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Everything a command asks or tells the user. The window shows real boxes and
// dialogs; brelto-cli and the tests answer from a script and record what was shown.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual void message(const QString& text, MessageKind kind) = 0;
    virtual Answer question(const QString& text, Buttons buttons) = 0;
    // A question under a caption of its own instead of the program's name. Where no
    // caption is shown, it leads the text.
    virtual Answer questionWithCaption(const QString& caption, const QString& text,
                                       Buttons buttons) {
        return question(caption + QLatin1String("\n\n") + text, buttons);
    }
    // Shows a dialog for `model`: fields in, fields out. True when accepted.
    virtual bool runDialog(DialogModel& model) = 0;
    // A one-line input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& title, const QString& prompt,
                                             const QString& preset) = 0;
    // File choosers; an empty result means the user cancelled.
    virtual QString chooseOpenFile(const QString& folder, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& folder, const QString& name,
                                   const QString& filter) = 0;
    // Several existing files at once; empty when cancelled. Where no chooser for
    // several is offered, one file through chooseOpenFile.
    virtual QStringList chooseOpenFiles(const QString& folder, const QString& filter) {
        const QString file = chooseOpenFile(folder, filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    // Several existing files the user picks for deletion: the chooser carries `title`
    // and its accept button `acceptLabel`, so it does not read "Open".
    virtual QStringList chooseFilesToDelete(const QString& folder, const QString& filter,
                                            const QString& /*title*/,
                                            const QString& /*acceptLabel*/) {
        return chooseOpenFiles(folder, filter);
    }

    // Window facilities. Without a window (brelto-cli, core tests) they do nothing.
    enum class FindDialog { Find, Replace };
    virtual void showFindDialog(FindDialog) {}
    // Prints `text` after the print dialog; false when cancelled or failed.
    virtual bool print(const QString& /*jobTitle*/, const QString& /*text*/) { return false; }
    virtual void openHelp(int /*topic*/) {}
    // Asks the main window to close (its close sequence still runs).
    virtual void closeWindow() {}
    virtual void setBusy(bool /*busy*/) {}
};

// The busy pointer for as long as it lives, for the commands that work through a
// whole large document.
class BusyPointer {
public:
    explicit BusyPointer(Interaction& ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyPointer() { m_ui.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Interaction& m_ui;
};

} // namespace brelto
