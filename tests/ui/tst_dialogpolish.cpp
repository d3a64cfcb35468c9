// Every dialog in both languages: each button answers to Alt and a letter of its own,
// and the window is wide enough for its whole title.
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "kernel/language.h"
#include "kernel/ui/dialogpolish.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Takes the Alt+letter a button receives and keeps it, so a test can press every
// button's letter without the button doing its work.
class ShortcutCatcher : public QObject {
public:
    QList<QObject*> hit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        hit.append(watched);
        return true;
    }
};

Qt::Key keyOf(QChar letter) {
    const QChar upper = letter.toUpper();
    return Qt::Key(upper.unicode());
}

QString plain(const QString& caption) {
    return QString(caption).replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
}

// The checks every shown dialog must pass; `where` names it in a failure.
void checkDialog(QWidget* dialog, const QString& where) {
    QVERIFY2(dialog, qPrintable(where));
    QVERIFY2(dialog->isVisible(), qPrintable(where));
    dialog->activateWindow();
    QTRY_VERIFY2(QApplication::activeWindow() == dialog, qPrintable(where));

    // The title shows whole: the window is at least as wide as the title's text.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    QVERIFY2(dialog->width() >= title.horizontalAdvance(dialog->windowTitle()) + 40,
             qPrintable(where + u": "_s + dialog->windowTitle()));

    QSet<QChar> letters;
    QList<QAbstractButton*> marked;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->window() != dialog || !button->isVisible()) continue;
        if (plain(button->text()).trimmed().isEmpty()) continue;
        const QChar letter = mnemonicOf(button->text());
        // Every push button with a letter in its caption has one; check boxes and radio buttons
        // where one is left.
        const QString caption = plain(button->text());
        const bool hasLetter = std::any_of(caption.begin(), caption.end(),
                                           [](QChar c) { return c.isLetterOrNumber(); });
        if (qobject_cast<QPushButton*>(button) && hasLetter)
            QVERIFY2(!letter.isNull(), qPrintable(where + u": "_s + button->text()));
        if (letter.isNull()) continue;
        QVERIFY2(!letters.contains(letter),
                 qPrintable(where + u": second "_s + letter + u" in "_s + button->text()));
        letters.insert(letter);
        marked.append(button);
    }
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() && label->isVisible() && !mnemonicOf(label->text()).isNull())
            QVERIFY2(!letters.contains(mnemonicOf(label->text())),
                     qPrintable(where + u": label "_s + label->text()));

    // Alt and the letter reach the button (held back here, so nothing is pressed).
    ShortcutCatcher catcher;
    for (QAbstractButton* button : std::as_const(marked)) {
        if (!button->isEnabled()) continue;
        button->installEventFilter(&catcher);
        catcher.hit.clear();
        const QChar letter = mnemonicOf(button->text());
        if (letter.unicode() > 0x7f) continue; // a key the test keyboard cannot send
        QTest::keyClick(dialog, keyOf(letter), Qt::AltModifier);
        QVERIFY2(catcher.hit == QList<QObject*>{button},
                 qPrintable(where + u": Alt+"_s + letter + u" for "_s + button->text()));
        button->removeEventFilter(&catcher);
    }
}

// Runs `act` in the modal window that opens next, then closes whatever modal window
// is left, so a failed check cannot leave one open. Qt's own choosers take a moment
// to open.
void whenModal(const std::function<void(QWidget*)>& act, int tries = 50) {
    QTimer::singleShot(tries == 50 ? 0 : 20, [act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && tries > 0) return whenModal(act, tries - 1);
        act(modal);
        while (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
}

} // namespace

class TestDialogPolish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lettersAreUniqueAndKept();
    void everyDialogInBothLanguages_data();
    void everyDialogInBothLanguages();
    void captionChangedWhileOpen();
    void backupChooserIsForDeleting();

private:
    QTemporaryDir m_config;
};

void TestDialogPolish::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
    installDialogPolish(qApp);
}

// A dialog of our own making: a label and an Alt shortcut take letters first, a
// marked caption keeps its letter, "&&" stays a plain ampersand.
void TestDialogPolish::lettersAreUniqueAndKept() {
    QCOMPARE(mnemonicOf(u"&Abbrechen"_s), u'a');
    QCOMPARE(mnemonicOf(u"Save && &Close"_s), u'c');
    QCOMPARE(mnemonicOf(u"A && B"_s), QChar());
    QCOMPARE(mnemonicOf(u"end&"_s), QChar());

    QDialog dialog;
    dialog.setWindowTitle(u"Sicherungsdatei(en) löschen und aufräumen"_s);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(u"&Name:"_s, &dialog);
    auto* field = new QLineEdit(&dialog);
    label->setBuddy(field);
    auto* shortcut = new QShortcut(QKeySequence(u"Alt+O"_s), &dialog);
    Q_UNUSED(shortcut);
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    auto* no = new QPushButton(u"&Nein"_s, &dialog); // clashes with the label: moves
    auto* apply = new QPushButton(u"Übernehmen"_s, &dialog);
    auto* both = new QPushButton(u"Suchen && Ersetzen"_s, &dialog);
    auto* yes = new QPushButton(u"&Ja"_s, &dialog);
    auto* hidden = new QPushButton(u"Versteckt"_s, &dialog);
    hidden->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{label, field, ok, no, apply, both, yes})
        layout->addWidget(w);
    dialog.show();

    QCOMPARE(ok->text(), u"O&K"_s);
    QCOMPARE(yes->text(), u"&Ja"_s);
    QCOMPARE(no->text(), u"N&ein"_s);
    QCOMPARE(apply->text(), u"Ü&bernehmen"_s);
    QCOMPARE(both->text(), u"&Suchen && Ersetzen"_s);
    QCOMPARE(hidden->text(), u"Versteckt"_s);
    QVERIFY(dialog.width() >= titleBarWidth(&dialog));
    checkDialog(&dialog, u"own dialog"_s);

    // Shown again after its captions were set anew: the same letters.
    ok->setText(u"OK"_s);
    no->setText(u"&Nein"_s);
    dialog.hide();
    dialog.show();
    QCOMPARE(ok->text(), u"O&K"_s);
    QCOMPARE(no->text(), u"N&ein"_s);
}

void TestDialogPolish::everyDialogInBothLanguages_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    const QString table = u"x<table><tr><td>ab</td></tr></table>"_s;
    const QString div = u"x<div>a<span>b</span></div>"_s;
    struct Row {
        const char* command;
        QString text;
        int caret;
    };
    const Row rows[] = {
        {"Table1Click", {}, 0},
        {"Settings2Click", {}, 0},
        {"Image1Click", {}, 0},
        {"Frameset1Click", {}, 0},
        {"iFrame1Click", {}, 0},
        {"Link1Click", {}, 0},
        {"Form1Click", {}, 0},
        {"Inputbox1Click", {}, 0},
        {"Object1Click", {}, 0},
        {"Font2Click", {}, 0},
        {"Div1Click", {}, 0},
        {"Sonderzeichen1Click", {}, 0},
        {"HelpAbout", {}, 0},
        {"ToolButtonShowDivClick", div, 14},
        {"InsertColumn1Click", table, 17},
    };
    for (const Row& row : rows)
        for (int language : {kGerman, kEnglish})
            QTest::addRow("%s-%s", row.command, language == kGerman ? "de" : "en")
                << QString::fromLatin1(row.command) << row.text << row.caret;
}

void TestDialogPolish::everyDialogInBothLanguages() {
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(int, caret);
    const int language =
        QString::fromLatin1(QTest::currentDataTag()).endsWith(u"-de"_s) ? kGerman : kEnglish;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.commandAction(language == kGerman ? u"Deutsch1Click"_s : u"Englisch1Click"_s)->trigger();
    if (!text.isEmpty()) {
        window.editorOps().setText(text);
        window.editorOps().setSelStart(caret);
    }
    QAction* action = window.commandAction(command);
    QVERIFY(action);
    bool seen = false;
    whenModal([&](QWidget* dialog) {
        seen = true;
        checkDialog(dialog, command);
    });
    action->trigger();
    QVERIFY2(seen, "no dialog opened");
    window.editorOps().setModified(false);
}

// The find dialog, open while its language changes, and the multi-file window keep
// their letters; so does a question box.
void TestDialogPolish::captionChangedWhileOpen() {
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.commandAction(u"Deutsch1Click"_s)->trigger();
    window.commandAction(u"Replace1Click"_s)->trigger();
    QDialog* replace = window.findChild<QDialog*>(u"replaceDialog"_s);
    QVERIFY(replace && replace->isVisible());
    checkDialog(replace, u"replace-de"_s);
    window.commandAction(u"Englisch1Click"_s)->trigger();
    window.commandAction(u"Replace1Click"_s)->trigger();
    QTRY_VERIFY(!mnemonicOf(replace->findChild<QPushButton*>(u"cancel"_s)->text()).isNull());
    QCOMPARE(plain(replace->findChild<QPushButton*>(u"cancel"_s)->text()), u"Cancel"_s);
    checkDialog(replace, u"replace-en"_s);
    replace->close();

    window.commandAction(u"MultiReplace1Click"_s)->trigger();
    QDialog* files = nullptr;
    QTRY_VERIFY((files = [&window]() -> QDialog* {
        for (QDialog* d : window.findChildren<QDialog*>())
            if (d->isVisible()) return d;
        return nullptr;
    }()));
    checkDialog(files, u"multi-file"_s);
    files->close();

    window.editorOps().setText(u"changed"_s);
    window.editorOps().setModified(true);
    whenModal([](QWidget* box) { checkDialog(box, u"question"_s); });
    window.commandAction(u"FileNew"_s)->trigger();
    window.editorOps().setModified(false);
}

// The backup clean-up: a chooser titled and buttoned for deleting, then the question
// under message 53 with the picked names as its text.
void TestDialogPolish::backupChooserIsForDeleting() {
    QTemporaryDir folder;
    const QString backup = folder.filePath(u"page.BAK"_s);
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    for (int language : {kGerman, kEnglish}) {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.commandAction(language == kGerman ? u"Deutsch1Click"_s : u"Englisch1Click"_s)
            ->trigger();
        QString title, accept, caption, text;
        whenModal([&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            QVERIFY(chooser);
            title = chooser->windowTitle();
            checkDialog(chooser, u"backup chooser"_s);
            // With a file picked (a folder's name turns the button into Qt's "Open").
            chooser->setDirectory(folder.path());
            auto* name = chooser->findChild<QLineEdit*>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(u"page.BAK"_s);
            QTRY_COMPARE(chooser->selectedFiles(), QStringList{backup});
            QTRY_COMPARE(plain(chooser->labelText(QFileDialog::Accept)),
                         language == kGerman ? u"Löschen"_s : u"Delete"_s);
            accept = plain(chooser->labelText(QFileDialog::Accept));
            whenModal([&](QWidget* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                QVERIFY(question);
                caption = question->windowTitle();
                text = question->text();
                checkDialog(question, u"backup question"_s);
            });
            QMetaObject::invokeMethod(chooser, "accept");
        });
        window.commandAction(u"Deletebackupfiles1Click"_s)->trigger();
        QCOMPARE(title, message(138, language));
        QCOMPARE(accept, language == kGerman ? u"Löschen"_s : u"Delete"_s);
        QCOMPARE(caption, message(53, language));
        QCOMPARE(text, u"page.BAK\n"_s);
        QVERIFY(QFile::exists(backup)); // the box was closed: No
    }
}

QTEST_MAIN(TestDialogPolish)
#include "tst_dialogpolish.moc"
