// The three layout commands from the Edit menu of the window, on a page read from an
// LF file: the editor ends with what the in-memory editor gets, one Undo brings the
// page back, and a saved result keeps the file's LF line ends.

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "convert/linebreaks.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brelto;

namespace {

// The script block holds a > and line breaks of its own; savedResultKeepsLineEnds checks that
// inserting line breaks leaves that block as it was.
const char kPage[] = "<html>\n<body>\n<p>Sil-ben und Tren-nung,   up-to-date.</p>\n"
                     "<script>\nif (a > b) go();\n</script>\n</body>\n</html>\n";

} // namespace

class TestLineBreaks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsFromTheEditMenu_data();
    void commandsFromTheEditMenu();
    void savedResultKeepsLineEnds();

private:
    // Gives null when the menu or item is missing, the item is disabled, its command is unknown,
    // or its text differs from the caption for the window's language, so one QVERIFY on the result
    // covers them all.
    QAction* editMenuItem(const QString& id);

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QString m_path;
    // The window gets a plain pointer to this script, so the script must outlive it. Members are
    // destroyed in reverse order, which also takes the window first.
    std::unique_ptr<ScriptedInteraction> m_script;
    std::unique_ptr<MainWindow> m_window;
};

void TestLineBreaks::initTestCase() {
    QVERIFY(m_config.isValid() && m_files.isValid());
    // Set before any window is created, so that settings looked up under the XDG config path come
    // from the temporary folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

// Runs before each test function and each data row, so the page is written afresh and a result
// saved by one test cannot reach the next.
void TestLineBreaks::init() {
    m_path = m_files.filePath(QStringLiteral("page.html"));
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // sizeof counts the closing zero of the literal, which write() does not put in the file, hence
    // the minus one.
    QVERIFY(f.write(kPage) == qint64(sizeof kPage - 1));
    f.close();
    m_script = std::make_unique<ScriptedInteraction>();
    m_window = std::make_unique<MainWindow>(m_script.get());
    m_window->createDialogs();
    m_window->setStartupFile(m_path);
    m_window->show();
    QTRY_VERIFY(m_window->started());
    QCOMPARE(m_window->appState().fileName, m_path);
}

void TestLineBreaks::cleanup() {
    m_window.reset();
    m_script.reset();
}

// The item as the user finds it: in the Edit menu, enabled, with its caption.
QAction* TestLineBreaks::editMenuItem(const QString& id) {
    auto* edit = m_window->findChild<QMenu*>(QStringLiteral("Edit"));
    if (!edit) return nullptr;
    for (QAction* a : edit->actions()) {
        if (a->objectName() != id) continue;
        const CommandDef* def = findCommand(id);
        if (!def || !a->isEnabled() || a->text() != captionOf(*def, m_window->appState().language))
            return nullptr;
        return a;
    }
    return nullptr;
}

void TestLineBreaks::commandsFromTheEditMenu_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("remove-line-breaks") << QStringLiteral("NoLineFeed1Click");
    QTest::newRow("insert-line-breaks") << QStringLiteral("InsertLineFeeds1Click");
    QTest::newRow("remove-hyphenation") << QStringLiteral("RemoveHyphenation1Click");
}

void TestLineBreaks::commandsFromTheEditMenu() {
    QFETCH(QString, id);
    EditorOps& editor = m_window->editorOps();
    const QString before = editor.text();
    // The editor holds \r\n for each \n in the file, so the in-memory run below starts from the
    // editor's text and not from kPage.
    QCOMPARE(before, QString::fromUtf8(kPage).replace(u'\n', QStringLiteral("\r\n")));

    QAction* item = editMenuItem(id);
    QVERIFY(item);
    item->trigger();

    TextBuffer expected(before);
    ScriptedInteraction quiet;
    AppState app;
    // Both runs need the same language, or their messages could differ although the command did
    // the same work.
    app.language = m_window->appState().language;
    CommandContext ctx{expected, quiet, app};
    findCommand(id)->run(ctx);
    // Without this check a command that did nothing would pass, as two unchanged texts compare
    // equal.
    QVERIFY(expected.text() != before);
    QCOMPARE(editor.text(), expected.text());
    QCOMPARE(editor.selStart(), expected.selStart());
    QCOMPARE(m_script->messages(), quiet.messages());
    QVERIFY(editor.modified());

    m_window->commandAction(QStringLiteral("EditUndo"))->trigger();
    QCOMPARE(editor.text(), before);
}

void TestLineBreaks::savedResultKeepsLineEnds() {
    editMenuItem(QStringLiteral("InsertLineFeeds1Click"))->trigger();
    const QString text = m_window->editorOps().text();
    QVERIFY(text.contains(QStringLiteral("<p>\r\nSil-ben")));
    m_window->commandAction(QStringLiteral("FileSave"))->trigger();
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // The editor text had \r\n just above, so the conversion back to \n happens on saving.
    QVERIFY(!saved.contains('\r'));
    QVERIFY(saved.contains("<p>\nSil-ben"));
    QVERIFY(saved.contains("\n<script>\nif (a > b) go();\n</script>\n"));
}

QTEST_MAIN(TestLineBreaks)
#include "tst_linebreaks.moc"
