#include "kernel/scriptedinteraction.h"

#include "kernel/dialogmodel.h"

namespace brelto {

QStringList ScriptedInteraction::messages() const {
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("message") || s.kind == QLatin1String("question"))
            out.append(s.text);
    return out;
}

void ScriptedInteraction::message(const QString& text, MessageKind) {
    m_shown.append({QStringLiteral("message"), text});
}

Answer ScriptedInteraction::question(const QString& text, Buttons buttons) {
    m_shown.append({QStringLiteral("question"), text});
    if (m_answers.empty()) {
        // Nobody can answer: the safe choice is to change nothing.
        m_unanswered = true;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool ScriptedInteraction::runDialog(DialogModel& model) {
    m_shown.append({QStringLiteral("dialog"), model.dialogName()});
    bool resultSet = false;
    const QStringList results = model.resultFields();
    // DIALOGCLASS.NAME names a field of one dialog only, such as one that this
    // dialog opens; it waits for that dialog to be shown.
    const QString ownPrefix = model.dialogName() + u'.';
    // A dialog that another one opens takes only the inputs named for it: the plain
    // names are the outer dialog's, which may have controls of the same names.
    const bool nested = m_depth > 0;
    // Cancel is the command's own dialog's button: one that a click opens from it is
    // answered as that click says.
    const bool cancel = m_cancelDialogs && !nested;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_depth);
    for (const Input& input : m_dialogInputs) {
        if (nested && !input.name.startsWith(ownPrefix)) continue;
        const QString name =
            input.name.startsWith(ownPrefix) ? input.name.mid(ownPrefix.size()) : input.name;
        // A name this dialog does not have belongs to another dialog the same command
        // may show.
        if (!(input.click ? model.buttonNames() : model.fieldNames()).contains(name)) continue;
        if (!(input.click ? model.click(name, input.value) : model.setField(name, input.value))) {
            m_fieldError = (input.click ? QStringLiteral("button %1 cannot take %2")
                                        : QStringLiteral("invalid value for field %1: %2"))
                               .arg(input.name, input.value);
            model.reject();
            return false;
        }
        if (!input.click && results.contains(name)) resultSet = true;
    }
    // As in the window, Cancel comes after everything typed and clicked: a look-up
    // has run, and a dialog that keeps its input after Cancel keeps it.
    if (cancel) {
        model.reject();
        return false;
    }
    if (!resultSet) model.accept();
    return true;
}

std::optional<QString> ScriptedInteraction::inputText(const QString& title, const QString& prompt,
                                                      const QString&) {
    m_shown.append({QStringLiteral("input"), title + QLatin1String(": ") + prompt});
    if (m_inputs.empty()) return std::nullopt;
    QString s = m_inputs.front();
    m_inputs.pop_front();
    return s;
}

QString ScriptedInteraction::chooseOpenFile(const QString& folder, const QString&) {
    m_shown.append({QStringLiteral("open-file"), folder});
    if (m_files.empty()) return {};
    QString s = m_files.front();
    m_files.pop_front();
    return s;
}

QString ScriptedInteraction::chooseSaveFile(const QString& folder, const QString& name,
                                            const QString&) {
    m_shown.append({QStringLiteral("save-file"), folder + QLatin1Char('|') + name});
    if (m_files.empty()) return {};
    QString s = m_files.front();
    m_files.pop_front();
    return s;
}

} // namespace brelto
