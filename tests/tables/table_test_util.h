#pragma once

// Texts with their selection written into them, so a case reads as the user sees it:
// "|" is the caret, "[" and "]" enclose a selection. Table texts hold neither.

#include "../editor/editor_test_util.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "kernel/scriptedinteraction.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace brelto::tabletest {

struct Marked {
    QString text;
    int start = 0;
    int length = 0;
};

inline Marked parseMarked(const QString& marked) {
    Marked m;
    m.text = marked;
    const qsizetype caret = marked.indexOf(u'|');
    if (caret >= 0) {
        m.text.remove(caret, 1);
        m.start = int(caret);
        return m;
    }
    const qsizetype open = marked.indexOf(u'[');
    const qsizetype close = marked.indexOf(u']');
    if (open >= 0 && close > open) {
        m.text.remove(close, 1);
        m.text.remove(open, 1);
        m.start = int(open);
        m.length = int(close - open - 1);
    }
    return m;
}

inline QString marked(const QString& text, int start, int length) {
    QString out = text;
    if (length == 0) return out.insert(start, u'|');
    out.insert(start + length, u']');
    return out.insert(start, u'[');
}

inline QString marked(const EditorOps& editor) {
    return marked(editor.text(), editor.selStart(), editor.selLength());
}

// What the user gives the command: answers to questions, dialog fields, or Cancel.
struct Script {
    std::vector<Answer> answers;
    QList<QPair<QString, QString>> fields;
    bool cancelDialogs = false;
};

struct Outcome {
    QString marked;       // the text afterwards with its selection
    QStringList messages; // messages and questions, in order
    QStringList dialogs;  // the dialogs shown, by name
    int undoSteps = 0;    // edits of the text
};

// Runs `handler` on `input` (a marked text) in `app`, answering from `script`.
inline Outcome runOn(Handler handler, const QString& input, const Script& script, AppState& app) {
    const Marked m = parseMarked(input);
    TextBuffer editor(m.text);
    editor.select(m.start, m.length);
    ScriptedInteraction ui;
    for (Answer a : script.answers)
        ui.addAnswer(a);
    for (const auto& [name, value] : script.fields)
        ui.setField(name, value);
    ui.setCancelDialogs(script.cancelDialogs);
    CommandContext ctx{editor, ui, app};
    handler(ctx);
    Outcome out;
    out.marked = marked(editor);
    out.messages = ui.messages();
    for (const ScriptedInteraction::Shown& s : ui.shown())
        if (s.kind == u"dialog") out.dialogs.append(s.text);
    out.undoSteps = editor.undoDepth();
    return out;
}

inline Outcome runOn(Handler handler, const QString& input, const Script& script = {}) {
    AppState app;
    return runOn(handler, input, script, app);
}

} // namespace brelto::tabletest
