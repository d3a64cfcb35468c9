// The code check's findings in the window: the list under the editor after Check HTML,
// a click, Enter, F8 and Shift+F8 going to the places, the gutter markers, the language
// switch, Escape, and a check or a document that leaves none.

#include "app/ui/mainwindow.h"
#include "check/htmlcheck.h"
#include "check/ui/findingspanel.h"
#include "editor/editorops.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/appstate.h"
#include "kernel/language.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Five findings on lines 1, 5, 8 and 9 of the checked page; on line 8 an emoji (two
// UTF-16 units) stands in front of the place.
const char kPage[] = "<HTML>\r\n<HEAD>\r\n<TITLE>Seite</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                     "<P>Grüße 😀<B></B>x</P>\r\n<P ALIGN='\"c\"'>eins</P></TD>\r\n"
                     "</BODY>\r\n</HTML>\r\n";

// With BRELTO_SHOTS=FOLDER set, the test leaves pictures of the window there (the
// screenshots in docs/).
void saveShot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("BRELTO_SHOTS");
    if (folder.isEmpty()) return;
    QVERIFY(widget->grab().save(folder + u'/' + name + u".png"_s));
}

// The marker numbers on `line` (from 1) as a bit mask.
int markersOn(SourceEditor* editor, int line) {
    return int(editor->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                     static_cast<unsigned long>(line - 1)));
}

} // namespace

class TestFindings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkShowsTheListAndTheMarkers();
    void clickEnterAndF8GoToThePlaces();
    void placesFollowEditsSinceTheCheck();
    void languageSwitchRelabelsTheList();
    void escapeHidesAndF8ShowsAgain();
    void aCheckWithoutFindingsAndAnotherDocumentTakeThemAway();

private:
    void open(const QString& name, const QByteArray& bytes);
    void check();
    FindingsPanel* panel() const { return m_window->findingsPanel(); }
    // Where finding `index` puts the caret: its line, its column in UTF-16 units.
    LineColumn placeOf(int index) const;

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    std::unique_ptr<ScriptedInteraction> m_script;
    std::unique_ptr<MainWindow> m_window;
    std::vector<CheckFinding> m_expected;
};

void TestFindings::initTestCase() {
    QVERIFY(m_config.isValid() && m_files.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestFindings::init() {
    m_script = std::make_unique<ScriptedInteraction>();
    m_window = std::make_unique<MainWindow>(m_script.get());
    m_window->createDialogs();
    m_window->resize(900, 560);
}

void TestFindings::cleanup() {
    m_window.reset();
    m_script.reset();
}

void TestFindings::open(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    m_window->setStartupFile(path);
    m_window->show();
    QTRY_VERIFY(m_window->started());
    QCOMPARE(m_window->appState().fileName, path);
}

void TestFindings::check() {
    const QString before = m_window->editorOps().text();
    m_expected = checkHtmlText(before, m_window->appState().language).findings;
    m_window->commandAction(u"Paragraph1Click"_s)->trigger();
}

LineColumn TestFindings::placeOf(int index) const {
    const CheckFinding& f = m_expected[size_t(index)];
    const QString line = m_window->editorOps().line(f.line - 1);
    int unit = 0;
    for (int c = 1; c < f.column; ++c)
        unit += line[unit].isHighSurrogate() ? 2 : 1;
    return {f.line, unit + 1};
}

void TestFindings::checkShowsTheListAndTheMarkers() {
    open(u"page.html"_s, QByteArray(kPage));
    QVERIFY(!panel()); // nothing made before a check finds something
    check();
    QCOMPARE(m_expected.size(), 5u);
    QVERIFY(panel() && panel()->isVisible());
    QCOMPARE(m_window->dockWidgetArea(panel()), Qt::BottomDockWidgetArea);
    QCOMPARE(panel()->list()->model()->rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const CheckFinding& f = m_expected[size_t(i)];
        QCOMPARE(panel()->cellText(i, 0), QString::number(f.line));
        QCOMPARE(panel()->cellText(i, 1), QString::number(f.column));
        QCOMPARE(panel()->cellText(i, 2), f.text);
        // A marker on the finding's line, beside no bookmark.
        QCOMPARE(markersOn(m_window->editor(), f.line), 1 << kBookmarkCount);
    }
    QCOMPARE(markersOn(m_window->editor(), 2), 0);
    QVERIFY(panel()->windowTitle().contains(u"5"_s));
    // The report box is still the one box the check shows.
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(m_script->messages().front().startsWith(u"Code check finished."_s));
    saveShot(m_window.get(), u"findings-en"_s);
}

void TestFindings::clickEnterAndF8GoToThePlaces() {
    open(u"page.html"_s, QByteArray(kPage));
    check();
    EditorOps& editor = m_window->editorOps();
    QTreeView* list = panel()->list();

    // A click on the finding behind the emoji: its column counts the emoji once.
    const int emoji = 2;
    QCOMPARE(m_expected[emoji].kind, u"removed-empty-element"_s);
    QVERIFY(placeOf(emoji).column == m_expected[emoji].column + 1);
    const QRect row = list->visualRect(list->model()->index(emoji, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(editor.caret(), placeOf(emoji));
    QTRY_VERIFY(m_window->editor()->hasFocus());

    // Enter on a chosen row.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(4, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(editor.caret(), placeOf(4));

    // F8 and Shift+F8 from the editor walk the list round its ends; the editor keeps
    // the focus.
    m_window->editor()->setFocus();
    QTRY_VERIFY(m_window->editor()->hasFocus());
    QTest::keyClick(m_window->editor(), Qt::Key_F8); // behind the last: the first
    QCOMPARE(panel()->current(), 0);
    QCOMPARE(editor.caret(), placeOf(0));
    QTest::keyClick(m_window->editor(), Qt::Key_F8);
    QCOMPARE(editor.caret(), placeOf(1));
    QTest::keyClick(m_window->editor(), Qt::Key_F8, Qt::ShiftModifier);
    QTest::keyClick(m_window->editor(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(panel()->current(), 4);
    QCOMPARE(editor.caret(), placeOf(4));
    QVERIFY(m_window->editor()->hasFocus());
    QCOMPARE(m_window->nextFindingAction()->shortcut(), QKeySequence(Qt::Key_F8));
}

void TestFindings::placesFollowEditsSinceTheCheck() {
    open(u"page.html"_s, QByteArray(kPage));
    check();
    EditorOps& editor = m_window->editorOps();
    const LineColumn place = placeOf(2);
    // Two lines typed in at the top: every place and marker moves down by two.
    editor.setCaret({1, 1});
    editor.replaceSelection(u"<!-- a -->\r\n<!-- b -->\r\n"_s);
    m_window->editor()->setFocus();
    QTest::keyClick(m_window->editor(), Qt::Key_F8);
    QTest::keyClick(m_window->editor(), Qt::Key_F8);
    QTest::keyClick(m_window->editor(), Qt::Key_F8);
    const LineColumn moved = editor.caret();
    QCOMPARE(moved.line, place.line + 2);
    QCOMPARE(moved.column, place.column);
    QCOMPARE(markersOn(m_window->editor(), m_expected[2].line + 2), 1 << kBookmarkCount);
}

void TestFindings::languageSwitchRelabelsTheList() {
    open(u"page.html"_s, QByteArray(kPage));
    check();
    QCOMPARE(panel()->headText(0), u"Line"_s);
    const QString english = panel()->windowTitle();

    m_window->appState().language = kGerman;
    m_window->applyLanguage();
    QCOMPARE(panel()->headText(0), u"Zeile"_s);
    QCOMPARE(panel()->headText(2), u"Befund"_s);
    QVERIFY(panel()->windowTitle() != english);
    QVERIFY(panel()->windowTitle().startsWith(u"Befunde der Codeprüfung"_s));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(panel()->cellText(i, 2),
                 findingText(m_expected[size_t(i)].kind, m_expected[size_t(i)].detail, kGerman));
    QCOMPARE(m_window->nextFindingAction()->text(), u"Nächster Befund der Codeprüfung"_s);
    saveShot(m_window.get(), u"findings-de"_s);

    m_window->appState().language = kEnglish;
    m_window->applyLanguage();
    QCOMPARE(panel()->windowTitle(), english);
    QCOMPARE(panel()->cellText(0, 2), m_expected[0].text);
}

void TestFindings::escapeHidesAndF8ShowsAgain() {
    open(u"page.html"_s, QByteArray(kPage));
    check();
    QTreeView* list = panel()->list();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!panel()->isVisible());
    // Hidden, the markers stay, and F8 brings the list back at its next finding.
    QCOMPARE(markersOn(m_window->editor(), m_expected[0].line), 1 << kBookmarkCount);
    m_window->editor()->setFocus();
    QTest::keyClick(m_window->editor(), Qt::Key_F8);
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->current(), 0);
}

void TestFindings::aCheckWithoutFindingsAndAnotherDocumentTakeThemAway() {
    open(u"page.html"_s, QByteArray(kPage));
    check();
    QVERIFY(panel()->isVisible());
    // The page the check wrote has nothing more to report: list and markers go.
    check();
    QVERIFY(m_expected.empty());
    QVERIFY(!panel()->isVisible());
    QCOMPARE(panel()->list()->model()->rowCount(), 0);
    for (int line = 1; line <= m_window->editorOps().lineCount(); ++line)
        QCOMPARE(markersOn(m_window->editor(), line), 0);
    m_window->editor()->setFocus();
    QTest::keyClick(m_window->editor(), Qt::Key_F8); // nothing to go to
    QVERIFY(!panel()->isVisible());

    // Findings belong to their document: a new one takes them away.
    m_window->editorOps().setText(QString::fromUtf8(kPage));
    check();
    QVERIFY(panel()->isVisible());
    m_window->editorOps().setModified(false); // no question before the new document
    m_window->commandAction(u"FileNew"_s)->trigger();
    QVERIFY(m_window->appState().fileName != m_files.filePath(u"page.html"_s));
    QVERIFY(!panel()->isVisible());
}

QTEST_MAIN(TestFindings)
#include "tst_findings.moc"
