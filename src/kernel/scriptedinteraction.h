#pragma once

#include "kernel/interaction.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <deque>

namespace brelto {

// Answers questions and dialogs from a script and records everything shown, in
// order: brelto-cli's --answer/--field/--cancel-dialog, and the tests.
class ScriptedInteraction : public Interaction {
public:
    struct Shown {
        QString kind; // "message", "question", "dialog", "input", "open-file", "save-file"
        QString text;
    };

    void addAnswer(Answer answer) { m_answers.push_back(answer); }
    void addInput(const QString& text) { m_inputs.push_back(text); }
    void addFile(const QString& path) { m_files.push_back(path); }
    void setField(const QString& name, const QString& value) {
        m_dialogInputs.append({false, name, value});
    }
    // A button of a dialog, pressed in turn with the fields, in the order given.
    void addClick(const QString& name, const QString& value) {
        m_dialogInputs.append({true, name, value});
    }
    void setCancelDialogs(bool cancel) { m_cancelDialogs = cancel; }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const; // texts of messages and questions, in order
    // Set when a question found no scripted answer (brelto-cli exits 3).
    bool unanswered() const { return m_unanswered; }
    // A --field that no dialog knew, with the reason; empty when all fitted.
    QString fieldError() const { return m_fieldError; }

    void message(const QString& text, MessageKind kind) override;
    Answer question(const QString& text, Buttons buttons) override;
    bool runDialog(DialogModel& model) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt,
                                     const QString& preset) override;
    QString chooseOpenFile(const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& folder, const QString& name,
                           const QString& filter) override;

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_inputs;
    std::deque<QString> m_files;
    struct Input {
        bool click = false;
        QString name;
        QString value;
    };
    QList<Input> m_dialogInputs;
    bool m_cancelDialogs = false;
    int m_depth = 0; // dialogs being shown, one inside the other
    bool m_unanswered = false;
    QString m_fieldError;
    QList<Shown> m_shown;
};

} // namespace brelto
