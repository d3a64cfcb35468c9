// The settings dialog's window: its texts, its controls and its layout.
#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "settings/settingsfile.h"
#include "settings/setupmodel.h"
#include "settings/ui/setupdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace brelto;

// Opens the settings dialog over a model, works its controls as a user would, and checks the
// texts, the model and the settings file afterwards. The dialog blocks while it is open, so show()
// queues the user's steps before running it and cancels whatever is still open at the end. Steps
// that open a further window call whenModal() before the click, for the same reason. init() gives
// each test a new dialog, a new model and no settings file, while the folder and the timer that
// closes message boxes are shared by all tests.
class TestSetupDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textsFollowTheLanguageOnEveryShow();
    void controlsFillTheModel();
    void colourButtonPaintsTheSwatch();
    void browseButtonsFillThePath();
    void okThatCannotWriteKeepsTheDialogOpen();
    void nothingIsClipped_data();
    void nothingIsClipped();

private:
    // Shows the dialog for the model; `user` runs while it is open.
    bool show(const std::function<void()>& user);
    // Runs `user` once the next modal window is open.
    static void whenModal(QObject* context, const std::function<void(QWidget*)>& user);

    // One folder for the whole run, so a test that leaves something other than a plain settings
    // file there must clear it away itself.
    QTemporaryDir m_dir;
    std::unique_ptr<SetupDialog> m_dialog;
    SetupModel m_model;
    QList<int> m_help;
    QStringList m_boxes;
    QTimer m_boxWatch;
};

void TestSetupDialog::initTestCase() {
    QVERIFY(m_dir.isValid());
    setupIconTheme();
    // Boxes the dialog shows itself: noted and closed.
    m_boxWatch.setInterval(50);
    // Runs inside the box's own event loop and so ends it. File and colour dialogs fail the cast
    // and are left to whenModal().
    connect(&m_boxWatch, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_boxes.append(box->text());
            box->accept();
        }
    });
    m_boxWatch.start();
}

void TestSetupDialog::init() {
    m_dialog = std::make_unique<SetupDialog>();
    m_dialog->setHelpHandler([this](int topic) { m_help.append(topic); });
    m_model = SetupModel{};
    // The path is a folder prefix and needs its closing slash.
    m_model.IniPath = m_dir.path() + u'/';
    QFile::remove(settingsFilePath(m_model.IniPath));
    m_help.clear();
    m_boxes.clear();
}

void TestSetupDialog::whenModal(QObject* context, const std::function<void(QWidget*)>& user) {
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    // The settings dialog is usually the active modal window already. Remembering it makes the
    // poll wait for a window opened on top of it.
    QWidget* before = QApplication::activeModalWidget();
    connect(poll, &QTimer::timeout, context, [poll, before, user] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before) return;
        // Deletion is put off until control is back in the event loop. Stopping the timer before
        // the callback keeps it from firing again if the callback runs events itself.
        poll->deleteLater();
        poll->stop();
        user(modal);
    });
    poll->start();
}

bool TestSetupDialog::show(const std::function<void()>& user) {
    // The zero timer fires once run() has entered the dialog's event loop. A failed check in
    // `user` returns from `user` alone, so the Cancel below still closes the dialog and the test
    // cannot hang.
    QTimer::singleShot(0, m_dialog.get(), [this, user] {
        QVERIFY(m_dialog->isVisible());
        user();
        if (m_dialog->isVisible()) m_dialog->cancelButton()->click();
    });
    return m_dialog->run(m_model);
}

void TestSetupDialog::textsFollowTheLanguageOnEveryShow() {
    m_model.ShownLanguage = kGerman;
    show([this] {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(m_dialog->numbersOn()->text(), QStringLiteral("An"));
        QCOMPARE(m_dialog->anonymousCheck()->text(), QStringLiteral("Anonym"));
        QCOMPARE(m_dialog->cancelButton()->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(m_dialog->browserButton()->toolTip(), QStringLiteral("Durchsuchen"));
        QCOMPARE(m_dialog->colourButton(0)->toolTip(), QStringLiteral("Farbe auswählen"));
        // The region name replaces "Standard" at once.
        QCOMPARE(m_dialog->regionLabel()->text(), QStringLiteral("West Europe"));
        QStringList labels;
        for (QLabel* label : m_dialog->findChildren<QLabel*>())
            labels.append(label->text());
        for (const char16_t* text :
             {u"Schriftgrösse", u"Schlüsselwort", u"Werte", u"Kommentar", u"Passwort",
              u"Externer Browser", u"User", u"Server", u"Ftp-Client", u"Parameter", u"Entities"})
            QVERIFY2(labels.contains(QString::fromUtf16(text)), qPrintable(labels.join(u',')));
        m_dialog->activateWindow();
        // Key presses go to the focus widget, and there is one to rely on just when the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        QTest::keyClick(m_dialog->focusWidget(), Qt::Key_F1);
        m_dialog->helpButton()->click();
    });
    // F1 and the help button each ask for topic 90, once.
    QCOMPARE(m_help, (QList<int>{90, 90}));

    // The same dialog object is shown again, so the texts must be set at each showing and not just
    // when it is built.
    m_model.ShownLanguage = 2; // any value but 0 is English
    show([this] {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(m_dialog->numbersOff()->text(), QStringLiteral("Off"));
        QCOMPARE(m_dialog->anonymousCheck()->text(), QStringLiteral("Anonymous"));
        QCOMPARE(m_dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(m_dialog->browserButton()->toolTip(), QStringLiteral("Open path"));
        // In English the two browse buttons differ: the client's tip is expected to stay German.
        QCOMPARE(m_dialog->clientButton()->toolTip(), QStringLiteral("Durchsuchen"));
    });
}

void TestSetupDialog::controlsFillTheModel() {
    m_model.Edit1 = QStringLiteral("Courier New");
    m_model.Edit2 = QStringLiteral("10");
    m_model.EditClient = defaultFtpClient();
    const bool ok = show([this] {
        QVERIFY(!m_dialog->userEdit()->isEnabled()); // anonymous: no user, no password
        m_dialog->anonymousCheck()->click();
        QVERIFY(m_dialog->userEdit()->isEnabled() && m_dialog->passwordEdit()->isEnabled());
        QCOMPARE(m_dialog->passwordEdit()->echoMode(), QLineEdit::Password);
        m_dialog->userEdit()->setText(QStringLiteral("joe"));
        m_dialog->passwordEdit()->setText(QStringLiteral("pw"));
        m_dialog->serverEdit()->setText(QStringLiteral("ftp.example.org"));
        // Entry 7 is Windows-1251. Its region name shows at once, and the name of the character
        // set is what ends up in the file.
        m_dialog->charsetList()->setCurrentIndex(7);
        QCOMPARE(m_dialog->regionLabel()->text(), QStringLiteral("Russian/Cyrillic"));
        m_dialog->fontSizeList()->setCurrentText(QStringLiteral("24"));
        m_dialog->numbersOff()->click();
        m_dialog->okButton()->click();
    });
    QVERIFY(ok);
    const QStringList lines = readSettingsFile(settingsFilePath(m_model.IniPath)).lines;
    QCOMPARE(lines.size(), kSettingsLineCount);
    // The first eight lines in file order: font, size, line numbers, user, password, server, kind
    // of login and character set. Clicking the anonymous box off is what makes the seventh
    // "UserLogin".
    QCOMPARE(
        lines.mid(0, 8),
        (QStringList{QStringLiteral("Courier New"), QStringLiteral("24"), QStringLiteral("false"),
                     QStringLiteral("joe"), QStringLiteral("pw"), QStringLiteral("ftp.example.org"),
                     QStringLiteral("UserLogin"), QStringLiteral("Windows-1251")}));
    QCOMPARE(m_model.Sgroesse, QStringLiteral("24"));

    // The next showing starts from the file.
    m_model.EditUser.clear();
    // The user name was emptied just before, so the "joe" checked below can only have come from
    // the file.
    loadSetup(m_model);
    show([this] {
        QCOMPARE(m_dialog->userEdit()->text(), QStringLiteral("joe"));
        QVERIFY(!m_dialog->anonymousCheck()->isChecked());
        QVERIFY(m_dialog->numbersOff()->isChecked());
        QCOMPARE(m_dialog->charsetList()->currentText(), QStringLiteral("Windows-1251"));
        QCOMPARE(m_dialog->fontSizeList()->currentText(), QStringLiteral("24"));
    });
}

void TestSetupDialog::colourButtonPaintsTheSwatch() {
    m_model.EditComment = QStringLiteral("32768");
    show([this] {
        QFrame* swatch = m_dialog->colourSwatch(3);
        // 32768 is 0x008000. Red is the lowest byte, so this reads as red 0, green 128, blue 0.
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 128, 0));
        // An empty field shows the button face.
        QCOMPARE(m_dialog->colourSwatch(0)->palette().color(QPalette::Window),
                 m_dialog->palette().color(QPalette::Button));

        // Must be set up before the click, which does not return until the colour dialog is
        // closed.
        whenModal(m_dialog.get(), [](QWidget* modal) {
            auto* colours = qobject_cast<QColorDialog*>(modal);
            QVERIFY(colours);
            QCOMPARE(colours->currentColor(), QColor(0, 128, 0)); // starts from the field
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
        });
        m_dialog->colourButton(3)->click();
        // The colour (0x12, 0x34, 0x56) is stored with its bytes the other way round, as 0x563412,
        // which is 5649426 in decimal.
        QCOMPARE(m_dialog->colourEdit(3)->text(), QString::number(0x563412));
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));

        // Cancelling the colour dialog changes nothing.
        whenModal(m_dialog.get(), [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        m_dialog->colourButton(3)->click();
        QCOMPARE(m_dialog->colourEdit(3)->text(), QString::number(0x563412));
    });
    // show() ended with Cancel here, yet the model has the new colour: cancelling skips the
    // saving, not the copying of the fields.
    QCOMPARE(m_model.EditComment, QString::number(0x563412)); // fields keep what was left
}

void TestSetupDialog::browseButtonsFillThePath() {
    const QString program = m_dir.filePath(QStringLiteral("browser"));
    // An empty file is enough: the path just has to exist when the file dialog accepts it.
    QFile f(program);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    show([this, program] {
        for (QToolButton* button : {m_dialog->browserButton(), m_dialog->clientButton()}) {
            whenModal(m_dialog.get(), [program](QWidget* modal) {
                auto* files = qobject_cast<QFileDialog*>(modal);
                QVERIFY(files);
                // Typed as a full path: no waiting for the folder listing.
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(program);
                // QFileDialog::accept() is protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(files, "accept");
            });
            button->click();
        }
        QCOMPARE(m_dialog->browserEdit()->text(), program);
        QCOMPARE(m_dialog->clientEdit()->text(), program);
    });
}

void TestSetupDialog::okThatCannotWriteKeepsTheDialogOpen() {
    // A folder with the settings file's name makes the save fail.
    QVERIFY(QDir().mkpath(settingsFilePath(m_model.IniPath)));
    m_model.ShownLanguage = kEnglish;
    const bool ok = show([this] {
        m_dialog->serverEdit()->setText(QStringLiteral("typed"));
        m_dialog->okButton()->click();
        // Waits for the box watcher, which notes the text and closes the box on its next tick.
        QTRY_COMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().startsWith(QStringLiteral("The settings cannot be saved: ")));
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->serverEdit()->text(), QStringLiteral("typed"));
    });
    // The dialog was still open after the failed OK, so show() cancelled it.
    QVERIFY(!ok);
    QVERIFY(QFileInfo(settingsFilePath(m_model.IniPath)).isDir());
    // init() removes a file, not a folder, so without this the tests that follow could not save.
    // rmdir also fails if anything was left inside.
    QVERIFY(QDir().rmdir(settingsFilePath(m_model.IniPath)));
}

void TestSetupDialog::nothingIsClipped_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("German") << kGerman;
    QTest::newRow("English") << kEnglish;
}

void TestSetupDialog::nothingIsClipped() {
    QFETCH(int, language);
    m_model.ShownLanguage = language;
    m_model.EditBrowser = QStringLiteral("/usr/bin/firefox");
    // 16777215 is 0xFFFFFF, the largest colour value, and at eight digits the longest text a
    // colour field has to show.
    m_model.EditIdentifier = QStringLiteral("16777215");
    show([this, language] {
        QStringList clipped;
        for (QWidget* w : m_dialog->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                              qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w);
            // Collects all the names with actual and needed width instead of stopping at the
            // first, so one run lists everything that is too narrow in that language.
            if (text && w->width() < w->minimumSizeHint().width())
                clipped.append(w->objectName() + u':' + QString::number(w->width()) + u'<' +
                               QString::number(w->minimumSizeHint().width()));
        }
        for (int i = 0; i < SetupDialog::kColourCount; ++i) {
            QLineEdit* edit = m_dialog->colourEdit(i);
            // An edit field's size hint does not depend on its text, so the width of the longest
            // number is measured against the field directly.
            if (edit->fontMetrics().horizontalAdvance(QStringLiteral("16777215")) >
                edit->contentsRect().width())
                clipped.append(edit->objectName());
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u' ')));
        // A picture to look at, when asked for.
        const QString shots = qEnvironmentVariable("BRELTO_SHOT_DIR");
        // Taken while the dialog is still open. The result of save() is not checked, so a picture
        // that cannot be written does not fail the test.
        if (!shots.isEmpty())
            m_dialog->grab().save(QDir(shots).filePath(language == kGerman
                                                           ? QStringLiteral("setup-de.png")
                                                           : QStringLiteral("setup-en.png")));
    });
}

QTEST_MAIN(TestSetupDialog)
#include "tst_settingsdialog.moc"
