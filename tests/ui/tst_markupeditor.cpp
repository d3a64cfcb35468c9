// The markup commands in the window's editor: the same text as in brelto-cli's
// in-memory editor, and one undo takes each back.
#include "app/commands.h"
#include "editor/textbuffer.h"
#include "editor/ui/scintillaops.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "markup/windowcontrols.h"

#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

// Runs a list of markup commands twice for each of several selections, once on the plain in-memory
// buffer and once on the window's editor, and takes the buffer's text and selection as the
// expected result. Both sides start from the same text and selection and get fresh answers and
// state, so a difference can only come from the two editors. After each comparison a single undo
// must restore the starting text, which catches a command that records its change in several
// steps.
class TestMarkupEditor : public QObject {
    Q_OBJECT
private slots:
    void oneUndoStepAndTheCliResult();
};

void TestMarkupEditor::oneUndoStepAndTheCliResult() {
    // These are the names given to findCliCommand; one it does not know, or one without a run
    // function, stops the test with the name as its message.
    const QStringList commands = {u"bold"_s,
                                  u"italic"_s,
                                  u"underline"_s,
                                  u"strike"_s,
                                  u"sup"_s,
                                  u"sub"_s,
                                  u"h1"_s,
                                  u"h2"_s,
                                  u"h3"_s,
                                  u"h4"_s,
                                  u"h5"_s,
                                  u"h6"_s,
                                  u"align-left"_s,
                                  u"align-center"_s,
                                  u"align-justify"_s,
                                  u"align-right"_s,
                                  u"indent"_s,
                                  u"unordered-list"_s,
                                  u"ordered-list"_s,
                                  u"font"_s,
                                  u"line-break"_s,
                                  u"horizontal-line"_s,
                                  u"script"_s,
                                  u"color"_s,
                                  u"link"_s};
    struct Selection {
        int start, length;
    };
    const QString text = u"<p>Grüße \U0001F600 e\u0301 www.x.de</p>\r\n  \r\nzwei\r\nx@y.de"_s;
    // Offsets count QString units, and the text has 45 of them. In turn: a caret before the first
    // word, that word, the whole text, the web address at 15, the blank line with its line end,
    // the emoji, the mail address and the last plain word. The emoji at 9 is a surrogate pair, so
    // its length is 2; an editor that counts positions differently would show it here.
    const std::vector<Selection> selections = {
        {3, 0}, {3, 5}, {0, int(text.size())}, {15, 8}, {29, 4}, {9, 2}, {39, 6}, {33, 4}};

    SourceEditor editor;
    ScintillaOps ops(editor);
    for (const QString& name : commands) {
        const CommandDef* command = findCliCommand(name);
        QVERIFY2(command && command->run, qPrintable(name));
        for (const Selection& s : selections) {
            // Builds the answers and the state anew on each call, so nothing a command keeps from
            // one run can change the next. Taking EditorOps by reference lets the same lines drive
            // both editors.
            const auto runOn = [&](EditorOps& target) {
                ScriptedInteraction ui;
                ui.setField(u"Color"_s, u"#123456"_s);
                ui.setField(u"EditMyTitle"_s, u"T"_s);
                AppState app;
                app.state<WindowControls>().EditSize = u"12"_s;
                CommandContext ctx{target, ui, app};
                command->run(ctx);
            };
            TextBuffer buffer(text);
            buffer.select(s.start, s.length);
            runOn(buffer);

            ops.setText(text);
            // Drops the steps left from loading the text and from the previous round; otherwise
            // the undo below could take back something other than the command.
            ops.clearUndo();
            ops.select(s.start, s.length);
            runOn(ops);
            // Names the failing case, for example "bold at 3,5".
            const QString where = name + u" at %1,%2"_s.arg(s.start).arg(s.length);
            // Link and colour may find nothing to write; the others always write.
            if (name != u"link"_s) QVERIFY2(ops.text() != text, qPrintable(where));
            QVERIFY2(ops.text() == buffer.text(), qPrintable(where));
            QCOMPARE(ops.selStart(), buffer.selStart());
            QCOMPARE(ops.selLength(), buffer.selLength());
            // Just one undo: a command that wrote its opening and closing tag as separate steps
            // would leave one of them behind and fail the next check.
            ops.undo();
            QVERIFY2(ops.text() == text, qPrintable(where));
        }
    }
}

QTEST_MAIN(TestMarkupEditor)
#include "tst_markupeditor.moc"
