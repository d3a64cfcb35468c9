/*
 * Operates the find and replace dialogs through their own widgets and checks their captions in
 * both languages, the signals they send and where the keyboard starts. Widgets are looked up by
 * object name, so those names are part of what the tests rely on. Signal spies are attached before
 * the first click, and their argument lists show how fields and check boxes travel to the
 * receiver.
 */
#include "editor/ui/finddialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Matches type and object name together. A miss ends the whole run, because the callers use the
// pointer without a check.
template <typename T> T* child(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QLatin1String(name));
    if (!w) qFatal("no child %s", name);
    return w;
}

// Check boxes are abstract buttons as well, so their texts are included. Callers look for whole
// entries: "Suchen" does not match "Suchen nach:".
QStringList captions(QWidget& dialog) {
    QStringList out{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        out << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        out << button->text();
    return out;
}

// Every caption fits its widget once the layout has done its work.
void verifyNothingClipped(QWidget& dialog) {
    // Widths mean something only after the dialog is shown and laid out. A widget narrower than
    // its size hint would cut its caption.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w))
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    }
}

} // namespace

class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    void findCaptionsFollowLanguage();
    void findRequestCarriesFields();
    void replaceCaptionsFollowLanguage();
    void replaceRequestsCarryFields();
    void openReadyToType();
};

void TestFindDialog::findCaptionsFollowLanguage() {
    FindDialog dialog;
    QVERIFY(!dialog.isModal());
    dialog.setLanguage(0);
    const QStringList german = captions(dialog);
    for (const QString& text : {u"Suchen"_s, u"Suchen nach:"_s, u"Groß-/Kleinschreibung beachten"_s,
                                u"Nur ganze Wörter"_s, u"Abbrechen"_s})
        QVERIFY2(german.contains(text), qPrintable(text));
    // Measured while the German captions are in place, before the switch to English below.
    verifyNothingClipped(dialog);
    dialog.setLanguage(1);
    const QStringList english = captions(dialog);
    for (const QString& text :
         {u"Find"_s, u"Find what:"_s, u"Match case"_s, u"Whole word"_s, u"Cancel"_s})
        QVERIFY2(english.contains(text), qPrintable(text));
    // The old caption must be gone, not merely joined by the new one.
    QVERIFY(!english.contains(u"Suchen"_s));
}

void TestFindDialog::findRequestCarriesFields() {
    FindDialog dialog;
    dialog.show();
    // The arguments are the term, match case and whole word, in that order.
    QSignalSpy requests(&dialog, &FindDialog::findRequested);
    auto* find = child<QPushButton>(dialog, "find");
    QVERIFY(!find->isEnabled()); // nothing to look for yet
    QTest::keyClicks(child<QLineEdit>(dialog, "term"), u"td"_s);
    QVERIFY(find->isEnabled());
    child<QCheckBox>(dialog, "wholeWord")->click();
    find->click();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0), (QVariantList{u"td"_s, false, true}));

    // Both options are turned round from the first request, so values left over from it would
    // show.
    dialog.setMatchCase(true);
    dialog.setWholeWord(false);
    QTest::keyClick(child<QLineEdit>(dialog, "term"), Qt::Key_Return); // Find is the default button
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1), (QVariantList{u"td"_s, true, false}));
    QVERIFY(dialog.isVisible()); // the dialog stays open beside the editor

    child<QPushButton>(dialog, "cancel")->click();
    QVERIFY(!dialog.isVisible());
    // Cancel only hides the dialog and sends no request.
    QCOMPARE(requests.count(), 2);
}

void TestFindDialog::replaceCaptionsFollowLanguage() {
    ReplaceDialog dialog;
    QVERIFY(!dialog.isModal());
    dialog.setLanguage(0);
    const QStringList german = captions(dialog);
    for (const QString& text :
         {u"Ersetzen"_s, u"Suchen"_s, u"Suchen nach:"_s, u"Ersetzen durch:"_s,
          u"Groß-/Kleinschreibung beachten"_s, u"Alle ersetzen"_s, u"Abbrechen"_s})
        QVERIFY2(german.contains(text), qPrintable(text));
    verifyNothingClipped(dialog);
    dialog.setLanguage(1);
    const QStringList english = captions(dialog);
    for (const QString& text : {u"Replace"_s, u"Find"_s, u"Find what:"_s, u"Replace with:"_s,
                                u"Match case"_s, u"Replace all"_s, u"Cancel"_s})
        QVERIFY2(english.contains(text), qPrintable(text));
    // The two are match case and replace all.
    QVERIFY(dialog.findChildren<QCheckBox*>().size() == 2); // no whole-word option
}

void TestFindDialog::replaceRequestsCarryFields() {
    ReplaceDialog dialog;
    dialog.show();
    // The two buttons have separate signals: a find carries the term and match case, a replace
    // adds the replacement and, last, whether to replace all.
    QSignalSpy finds(&dialog, &ReplaceDialog::replaceFindRequested);
    QSignalSpy replaces(&dialog, &ReplaceDialog::replaceRequested);
    auto* find = child<QPushButton>(dialog, "find");
    auto* replace = child<QPushButton>(dialog, "replace");
    QVERIFY(!find->isEnabled());
    QVERIFY(!replace->isEnabled());

    QTest::keyClicks(child<QLineEdit>(dialog, "term"), u"TD"_s);
    QTest::keyClicks(child<QLineEdit>(dialog, "replacement"), u"th"_s);
    child<QCheckBox>(dialog, "matchCase")->click();
    find->click();
    QCOMPARE(finds.count(), 1);
    QCOMPARE(finds.at(0), (QVariantList{u"TD"_s, true}));
    replace->click();
    QCOMPARE(replaces.at(0), (QVariantList{u"TD"_s, u"th"_s, true, false}));
    child<QCheckBox>(dialog, "replaceAll")->click();
    // One option is changed by a click and the other by its setter, and both must show in the next
    // request.
    dialog.setMatchCase(false);
    replace->click();
    QCOMPARE(replaces.at(1), (QVariantList{u"TD"_s, u"th"_s, false, true}));

    dialog.clearFields();
    QCOMPARE(dialog.term(), QString());
    QCOMPARE(dialog.replacement(), QString());
    // Clearing the term has to disable the button again, as when the dialog was new.
    QVERIFY(!replace->isEnabled());
}

// Both dialogs open with the keyboard in the term field, its old text selected.
void TestFindDialog::openReadyToType() {
    FindDialog find;
    find.setTerm(QStringLiteral("old"));
    ReplaceDialog replace;
    // The casts give the list one common pointer type, so that both dialogs run through the same
    // steps.
    for (QDialog* dialog : {static_cast<QDialog*>(&find), static_cast<QDialog*>(&replace)}) {
        auto* term = child<QLineEdit>(*dialog, "term");
        // Puts the focus elsewhere first, so that finding it in the term field proves that showing
        // the dialog moved it there.
        child<QCheckBox>(*dialog, "matchCase")->setFocus();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->focusWidget(), term);
        // For the find dialog this is "old"; the replace dialog's term is empty, and so is its
        // selection.
        QCOMPARE(term->selectedText(), term->text());
        dialog->hide();
    }
}

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
