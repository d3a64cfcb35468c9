// Check HTML in the window, as a user meets it: open a messy page, run the command
// from the HTML menu, read the report, undo.

#include "app/ui/mainwindow.h"
#include "check/htmlcheck.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brelto;

namespace {

// Notes whether the busy pointer was still up when a box was shown.
class Script : public ScriptedInteraction {
public:
    void message(const QString& text, MessageKind kind) override {
        busyAtMessage.append(QApplication::overrideCursor() != nullptr);
        kinds.append(kind);
        ScriptedInteraction::message(text, kind);
    }
    QList<bool> busyAtMessage;
    QList<MessageKind> kinds;
};

// A page as old editors and office programs left them: capitals, unquoted values,
// attributes across lines, Office paragraphs, empty and unclosed formatting, scripts
// and styles, and text beyond Latin-1.
const char kMessyPage[] =
    "<HTML>\r\n<HEAD>\r\n<TITLE>Über uns – Grüße 😀\r\n"
    "<META NAME=\"generator\" CONTENT=\"Old Office\">\r\n"
    "<STYLE>P.MsoNormal { FONT-SIZE: 12pt }</STYLE>\r\n"
    "<SCRIPT LANGUAGE=JavaScript>function Go(U) { if (a < b) location = U; }</SCRIPT>\r\n"
    "</HEAD>\r\n<BODY BGCOLOR=#FFFFFF\r\n  TEXT=#000000>\r\n"
    "<P CLASS=MsoNormal><FONT FACE=Arial SIZE=2><B>Willkommen</B></FONT><o:p></o:p></P>\r\n"
    "<TABLE BORDER=0 CELLPADDING=0><TR><TD VALIGN=top>\r\n"
    "<IMG SRC=\"Bild.GIF\" WIDTH=10\r\nHEIGHT=20 ALT=Bild><BR>\r\n"
    "<DIV ALIGN=center>Straße 😀 <STRONG></STRONG><SPAN>&nbsp;</SPAN>&NBSP;\r\n"
    "<H2></H2><A HREF=\"seite.html\" onMouseOver=\"Go('x')\">weiter</A>\r\n"
    "</TD></TR></TABLE></TD>\r\n</BODY>\r\n</HTML>\r\n";

} // namespace

class TestCheckHtml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkThenUndo();
    void otherFilesAreRefused();

private:
    void open(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    std::unique_ptr<Script> m_script;
    std::unique_ptr<MainWindow> m_window;
};

void TestCheckHtml::initTestCase() {
    QVERIFY(m_config.isValid() && m_files.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestCheckHtml::init() {
    m_script = std::make_unique<Script>();
    m_window = std::make_unique<MainWindow>(m_script.get());
    m_window->createDialogs();
}

void TestCheckHtml::cleanup() {
    m_window.reset();
    m_script.reset();
}

void TestCheckHtml::open(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    m_window->setStartupFile(path);
    m_window->show();
    QTRY_VERIFY(m_window->started());
    QCOMPARE(m_window->appState().fileName, path);
}

void TestCheckHtml::checkThenUndo() {
    open(QStringLiteral("messy.html"), QByteArray(kMessyPage));
    EditorOps& editor = m_window->editorOps();
    const QString before = editor.text();
    QCOMPARE(before, QString::fromUtf8(kMessyPage));

    // Every selection the editor shows on the way, as the desktop's selection gets it.
    QList<int> selections;
    SourceEditor* control = m_window->editor();
    connect(control, &QsciScintilla::copyAvailable, this, [&](bool any) {
        if (any) selections.append(int(control->selectedText().size()));
    });
    QAction* check = m_window->commandAction(QStringLiteral("Paragraph1Click"));
    QVERIFY(check);
    QVERIFY(check->isEnabled());
    check->trigger();

    // The window's editor ends with what the in-memory editor gets.
    TextBuffer expected(before);
    ScriptedInteraction quiet;
    AppState app;
    app.fileName = m_window->appState().fileName;
    CommandContext ctx{expected, quiet, app};
    Paragraph1Click(ctx);
    QCOMPARE(editor.text(), expected.text());
    QCOMPARE(editor.selStart(), expected.selStart());
    QCOMPARE(editor.selLength(), expected.selLength());
    QVERIFY(editor.text().contains(QStringLiteral("Straße 😀")));
    QVERIFY(editor.modified());
    // Only the text the command leaves selected was ever selected: the page it replaced
    // (megabytes, in a large one) never went to the desktop's selection.
    for (int length : std::as_const(selections))
        QVERIFY2(length <= expected.selLength(), qPrintable(QString::number(length)));

    // One information box with the report, after the busy pointer went back.
    QCOMPARE(m_script->messages().size(), 1);
    QCOMPARE(m_script->messages().front(), quiet.messages().front());
    QVERIFY(m_script->messages().front().startsWith(QStringLiteral("Code check finished.")));
    QCOMPARE(m_script->kinds, QList<MessageKind>{MessageKind::Information});
    QCOMPARE(m_script->busyAtMessage, QList<bool>{false});
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // One Undo brings the page back, with the text the check changed selected.
    m_window->commandAction(QStringLiteral("EditUndo"))->trigger();
    expected.undo();
    QCOMPARE(editor.text(), before);
    QCOMPARE(editor.selStart(), expected.selStart());
    QCOMPARE(editor.selLength(), expected.selLength());
    QVERIFY(expected.selLength() > 0);
}

void TestCheckHtml::otherFilesAreRefused() {
    open(QStringLiteral("notes.txt"), QByteArray(kMessyPage));
    EditorOps& editor = m_window->editorOps();
    const QString before = editor.text();
    m_window->commandAction(QStringLiteral("Paragraph1Click"))->trigger();
    QCOMPARE(m_script->messages(), QStringList{message(216, m_window->appState().language)});
    QCOMPARE(editor.text(), before);
    QVERIFY(!editor.modified());
}

QTEST_MAIN(TestCheckHtml)
#include "tst_checkhtml.moc"
