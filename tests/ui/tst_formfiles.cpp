/*
 * Drives the search and replace window over real files in temporary folders and compares the
 * files' bytes, the window's lists, its messages and its signals. Each test builds its own window,
 * hands run() a model that sets the language, then loads paths, fills in fields by name and
 * presses a button. The window is not modal: run() returns at once, and a search goes on after the
 * click that started it. A test therefore has to wait for runFinished before it looks at results,
 * which runAndWait() does; only the test that destroys the window in the middle of a run goes
 * without it.
 */
#include "filesearch/filescommand.h"
#include "filesearch/ui/formfiles.h"
#include "kernel/scriptedinteraction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Creates missing parent folders, so a name such as "sub/a.html" works, and returns the full path.
// A failure ends the whole program, since QVERIFY cannot be used in a function that returns a
// value.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write");
    return path;
}

// A file that cannot be opened reads as empty. The tests compare with content that is not empty,
// so a missing file shows up as a difference.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Presses a button and waits for the run it starts.
void runAndWait(TFormFiles& w, QPushButton* button) {
    // wait() counts just the signals that arrive while it waits. A run must therefore finish from
    // the event loop and not already inside click(), even when there is nothing to search.
    QSignalSpy finished(&w, &TFormFiles::runFinished);
    button->click();
    QVERIFY(finished.wait(10000));
}

} // namespace

class TestFormFiles : public QObject {
    Q_OBJECT
private slots:
    void loadStartAndShowTheRightFile();
    void previewAppliesTheTickedMatchesAndUndoTakesThemBack();
    void textsFollowTheLanguage();
    void aWindowTakenDownMidRunLeavesWholeFiles();
};

void TestFormFiles::loadStartAndShowTheRightFile() {
    QTemporaryDir dir;
    // Two of the three files contain "term", and two share the name a.html in different folders.
    const QString a = write(dir, u"a.html"_s, "the term");
    const QString data = write(dir, u"data.html"_s, "the term too");
    const QString other = write(dir, u"sub/a.html"_s, "nothing");
    ScriptedInteraction ui;
    TFormFiles w(nullptr, ui);
    FormFilesModel model;
    // 1 selects English and 0 German.
    model.Sprache = 1;
    // run() answers false at once, while the window stays open beside its caller.
    QVERIFY(!w.run(model));
    QVERIFY(w.isVisible() && !w.isModal());

    w.loadPaths({dir.path()});
    // Loading a folder takes in its subfolders too: the third entry is sub/a.html.
    QCOMPARE(w.searchList()->count(), 3);
    QCOMPARE(w.edit(u"Edit1"_s)->text(), u"3"_s);
    // Two files of the same name show their folder.
    QCOMPARE(w.searchList()->item(0)->toolTip(), a);
    QCOMPARE(w.searchList()->item(2)->toolTip(), other);

    // The capitals are on purpose: the files contain "term", so the search ignores case unless
    // told otherwise.
    w.edit(u"EditSearch"_s)->setText(u"TERM"_s);
    runAndWait(w, w.button(u"BitBtn3"_s));
    QCOMPARE(w.edit(u"EditTreffer"_s)->text(), u"2"_s);
    // Files with a match move from the search list to the result list: of 3 loaded files 2 move
    // and 1 stays.
    QCOMPARE(w.resultList()->count(), 2);
    QCOMPARE(w.searchList()->count(), 1);
    QCOMPARE(w.edit(u"Edit2"_s)->text(), u"2"_s);
    QVERIFY(ui.messages().isEmpty());

    // "Show file" opens exactly the chosen file, not the first name containing it.
    QSignalSpy shown(&w, &TFormFiles::showFileRequested);
    w.button(u"ButtonResultOpen"_s)->click();
    QCOMPARE(ui.messages().value(0), u"Please select a file an the result list."_s);
    w.resultList()->item(0)->setSelected(true);
    w.button(u"ButtonResultOpen"_s)->click();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), a);
    w.searchList()->item(0)->setSelected(true);
    w.button(u"ButtonSearchOpen"_s)->click();
    // The one file left in the search list is the one without a match, and its folder tells it
    // apart from the a.html shown before.
    QCOMPARE(shown.at(1).at(0).toString(), other);
    // A run with the window's defaults only searches; the file is unchanged.
    QCOMPARE(read(data), QByteArray("the term too"));
}

void TestFormFiles::previewAppliesTheTickedMatchesAndUndoTakesThemBack() {
    QTemporaryDir dir;
    // Three matches on two lines: one on the first line and two on the second.
    const QString p = write(dir, u"p.html"_s, "term\nterm term\n");
    ScriptedInteraction ui;
    TFormFiles w(nullptr, ui);
    FormFilesModel model;
    w.run(model);
    w.loadPaths({p});
    w.edit(u"EditSearch"_s)->setText(u"term"_s);
    w.edit(u"EditReplace"_s)->setText(u"word"_s);
    w.checkBox(u"CheckBoxAll"_s)->setChecked(true);

    // The preview changes nothing and lists each match with its line.
    runAndWait(w, w.button(u"Preview"_s));
    QCOMPARE(read(p), QByteArray("term\nterm term\n"));
    QVERIFY(w.previewDialog()->isVisible());
    QTreeWidget* tree = w.previewTree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* file = tree->topLevelItem(0);
    QCOMPARE(file->childCount(), 3);
    QCOMPARE(file->child(2)->text(0), u"2"_s);
    QTreeWidgetItem* last = file->child(2);
    QCOMPARE(last->text(1), u"term term"_s);
    // Each row shows its own match replaced and nothing else: the first "term" of this line stays,
    // although it has a row of its own.
    QCOMPARE(last->text(2), u"term word"_s);
    // The change begins at 5, after "term " with its 4 letters and a space, and is 4 long, the
    // length of "word".
    QCOMPARE(last->data(1, TFormFiles::ChangeColumnRole).toInt(), 5);
    QCOMPARE(last->data(2, TFormFiles::ChangeLengthRole).toInt(), 4);
    // The changed parts are painted: red ground on the before, green on the after.
    QVERIFY(QTest::qWaitForWindowExposed(w.previewDialog()));
    // The picture holds just what the viewport shows, so the tree is widened first to bring the
    // before and after columns into it.
    tree->resize(600, tree->height());
    const QImage shot = tree->viewport()->grab().toImage();
    // One pixel of exactly the given colour is enough. Smoothed letters mix colours at their
    // edges, but the ground between them keeps the pure value.
    const auto has = [&shot](const QColor& colour) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == colour) return true;
        return false;
    };
    QVERIFY(has(QColor(0xff, 0xb3, 0xb3)));
    QVERIFY(has(QColor(0xb3, 0xf0, 0xb3)));
    // The box for searching only is still ticked, yet PreviewApply below writes: the preview has
    // its own way to the files.
    QVERIFY(w.checkBox(u"CheckBoxSearch"_s)->isChecked());

    // Untick the middle match and apply.
    file->child(1)->setCheckState(0, Qt::Unchecked);
    QSignalSpy written(&w, &TFormFiles::filesWritten);
    runAndWait(w, w.button(u"PreviewApply"_s));
    // The unticked middle match is the first "term" of the second line, so that one stays while
    // the matches before and after it change.
    QCOMPARE(read(p), QByteArray("word\nterm word\n"));
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).toStringList(), QStringList{p});

    // No wait is needed here: the files are restored by the time click() returns.
    w.button(u"Undo"_s)->click();
    QCOMPARE(read(p), QByteArray("term\nterm term\n"));
    QCOMPARE(ui.messages().last(), u"1 files restored."_s);
}

// SIGTERM, SIGHUP and SIGINT end the program's event loop (QuitOnSignals), which takes the
// window down: its run stops before the next file, every file is wholly old or new, and
// no temporary file is left.
void TestFormFiles::aWindowTakenDownMidRunLeavesWholeFiles() {
    QTemporaryDir dir;
    // Both versions are 200 times 5, so 1000 bytes long. A half-written file cannot pass for
    // either, because it would be shorter or mix the two words.
    const QByteArray old = QByteArray("term ").repeated(200);
    const QByteArray now = QByteArray("word ").repeated(200);
    // So many files keep the run busy long enough for the test to catch it at work.
    for (int i = 0; i < 1500; ++i)
        write(dir, u"f%1.html"_s.arg(i), old);
    ScriptedInteraction ui;
    // Held by pointer so that the test can destroy the window while its run is going on.
    auto w = std::make_unique<TFormFiles>(nullptr, ui);
    FormFilesModel model;
    w->run(model);
    w->loadPaths({dir.path()});
    w->edit(u"EditSearch"_s)->setText(u"term"_s);
    w->edit(u"EditReplace"_s)->setText(u"word"_s);
    w->checkBox(u"CheckBoxSearch"_s)->setChecked(false);
    w->checkBox(u"CheckBoxAll"_s)->setChecked(true);
    w->button(u"BitBtn3"_s)->click();
    // A temporary file is the sign that the run is writing. QDir::Hidden is needed because names
    // that begin with a dot are otherwise left out on Unix.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(dir.path()).entryList({u".*.tmp"_s}, QDir::Files | QDir::Hidden).isEmpty(), 10000);
    // The checks follow at once, so the run must have ended by the time the destructor returns.
    w.reset();
    QCOMPARE(QDir(dir.path()).entryList({u".*.tmp"_s}, QDir::Files | QDir::Hidden), QStringList());
    for (int i = 0; i < 1500; ++i) {
        const QByteArray bytes = read(dir.filePath(u"f%1.html"_s.arg(i)));
        // How many files were replaced depends on timing, so either version is accepted for each
        // file.
        QVERIFY(bytes == old || bytes == now);
    }
}

void TestFormFiles::textsFollowTheLanguage() {
    ScriptedInteraction ui;
    TFormFiles w(nullptr, ui);
    FormFilesModel model;
    model.Sprache = 0;
    w.run(model);
    QCOMPARE(w.windowTitle(), u"Suchen/Ersetzen"_s);
    QCOMPARE(w.button(u"BitBtn1"_s)->text(), u"Dateien laden"_s);
    QCOMPARE(w.checkBox(u"CheckBoxSearch"_s)->text(), u"Nur suchen/nichts ersetzen"_s);
    QVERIFY(w.checkBox(u"CheckBoxSearch"_s)->isChecked());
    QVERIFY(!w.checkBox(u"CheckBoxRegex"_s)->isChecked());
    // Start without files and without a search text: the window's two messages.
    runAndWait(w, w.button(u"BitBtn3"_s));
    QCOMPARE(ui.messages().value(0),
             u"Bitte Dateien laden, um die Suche zu starten.\nBitte Suchtext angeben."_s);
    // The same window is closed and shown again, so its texts must be set at each run() and not
    // just when it is built.
    w.close();
    model.Sprache = 1;
    w.run(model);
    QCOMPARE(w.windowTitle(), u"Search/Replace"_s);
    QCOMPARE(w.button(u"LoadFolder"_s)->text(), u"Load folder..."_s);

    // No text is left in the other language: each caption and hint changes with it,
    // except those that read the same in both.
    const auto texts = [&w] {
        // Two entries for each child widget, caption and hint; both may be empty. The widgets stay
        // the same between the two calls, so equal positions belong to the same widget.
        QStringList all;
        for (const QWidget* child : w.findChildren<QWidget*>()) {
            QString text;
            if (const auto* b = qobject_cast<const QAbstractButton*>(child)) text = b->text();
            if (const auto* l = qobject_cast<const QLabel*>(child)) text = l->text();
            all << text << child->toolTip();
        }
        return all;
    };
    const QStringList english = texts();
    model.Sprache = 0;
    // The window is still open here: run() changes the language of a visible window as well.
    w.run(model);
    const QStringList german = texts();
    QCOMPARE(german.size(), english.size());
    // The empty string covers the widgets that have no caption or no hint.
    const QStringList same{u"Start"_s, u"?"_s, u"Files"_s, u"-"_s, u"<<"_s, u""_s};
    for (qsizetype i = 0; i < german.size(); ++i)
        if (!same.contains(english.at(i)))
            QVERIFY2(german.at(i) != english.at(i), qPrintable(english.at(i)));
}

QTEST_MAIN(TestFormFiles)
#include "tst_formfiles.moc"
