// The image, frameset and inline-frame dialogs as a user meets them: through the main
// window's commands with a real picture file, a circle drawn with the mouse on the
// preview, the save prompt before a frameset page replaces a changed document, the
// texts of both languages, help, and the keyboard.

#include "dialogs/ui/elementdialogs.h"
#include "dialogs/ui/framesdialog.h"
#include "dialogs/ui/imagedialog.h"

#include "app/ui/mainwindow.h"
#include "dialogs/frames.h"
#include "dialogs/gui/mapdrawing.h"
#include "dialogs/image.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the modal window of type T as soon as it is up, from the event loop
// that window runs.
template <class T> void whenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (T* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Picks `path` in the file chooser and accepts it. The chooser lists its folder on a
// thread of its own, and a listing that comes in after the choice can take it back,
// leaving the chooser open; so the choice is made again until the chooser closes.
void chooseFile(QFileDialog* chooser, const QString& path) {
    const auto choose = [chooser, path] {
        if (!chooser->isVisible()) return;
        if (auto* name = chooser->findChild<QLineEdit*>(u"fileNameEdit"_s)) name->setText(path);
        QMetaObject::invokeMethod(chooser, "accept");
    };
    auto* again = new QTimer(chooser);
    again->setInterval(50);
    QObject::connect(again, &QTimer::timeout, chooser, choose);
    again->start();
    choose();
}

// The dialogs go to the views of the test; the file choosers and questions are
// answered from the script; help topics are noted.
class ViewInteraction : public ScriptedInteraction {
public:
    std::vector<DialogView*> views;
    QList<int> helpTopics;
    bool runDialog(DialogModel& model) override {
        for (DialogView* view : views)
            if (view->dialogName() == model.dialogName()) return view->run(model);
        return ScriptedInteraction::runDialog(model);
    }
    void openHelp(int topic) override { helpTopics.append(topic); }
};

QImage testPicture() {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, 160));
    return image;
}

void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// By the caption as shown, without its mnemonic mark.
QPushButton* boxButton(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove(u'&') == text) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace

class TestImageDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void imageWithADrawnCircleFromTheMainWindow();
    void framesetAsksBeforeItReplacesAChangedDocument();
    void iframeFromTheMainWindow();
    void textsHelpAndKeyboard();
    void failedPictureAndStretch();

private:
    QTemporaryDir m_dir;
    QString m_picture;
};

void TestImageDialog::initTestCase() {
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toUtf8());
    setupIconTheme();
    m_picture = m_dir.filePath(u"map.png"_s);
    QVERIFY(testPicture().save(m_picture, "PNG"));
}

void TestImageDialog::imageWithADrawnCircleFromTheMainWindow() {
    MainWindow window;
    window.createDialogs();
    window.show();
    QTRY_VERIFY(window.started());
    window.appState().language = kEnglish;
    EditorOps& editor = window.editorOps();
    editor.setText(u"<p>x</p>"_s);
    editor.select(3, 1);

    QAction* action = window.commandAction(u"Image1Click"_s);
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(u"Ctrl+Alt+M"_s));
    QVERIFY(window.toolBar(Toolbar::StandardBottom)->actions().contains(action));

    bool done = false;
    QImage shown;
    whenModal<ImageDialog>([&](ImageDialog* d) {
        QCOMPARE(d->windowTitle(), u"Image"_s);
        QCOMPARE(d->size(), QSize(780, 580));
        QCOMPARE(d->openButton()->text(), u"Open"_s);
        QCOMPARE(d->control<QLabel>(u"LabelWidth"_s)->text(), u"000"_s);
        QVERIFY(!d->control<QLineEdit>(u"Left"_s)->isEnabled());

        // The open button's file chooser, then the picture's measurements.
        whenModal<QFileDialog>([this](QFileDialog* chooser) { chooseFile(chooser, m_picture); });
        d->openButton()->click();
        QCOMPARE(d->control<QLabel>(u"LabelWidth"_s)->text(), u"40"_s);
        QCOMPARE(d->control<QLabel>(u"LabelHeight"_s)->text(), u"30"_s);
        QCOMPARE(d->control<QLineEdit>(u"EditFileonly"_s)->text(), u"map.png"_s);
        QCOMPARE(d->control<QLineEdit>(u"EditComplete"_s)->text(), m_picture);
        QCOMPARE(d->preview()->shownImage(), testPicture());

        // A circle, drawn in manual mode from its lower right corner up to the left.
        d->control<QCheckBox>(u"CheckMap"_s)->click();
        QVERIFY(d->control<QLineEdit>(u"Left"_s)->isEnabled());
        auto* shape = d->control<QComboBox>(u"ComboBox1"_s);
        shape->setFocus();
        QTest::keyClick(shape, Qt::Key_Down);
        QCOMPARE(shape->currentText(), u"circle"_s);
        QCOMPARE(d->control<QLabel>(u"LabelRadius"_s)->text(), u"Radius"_s);
        QVERIFY(d->control<QLineEdit>(u"Bottom"_s)->isHidden());
        d->control<QRadioButton>(u"RadioButton1"_s)->click();
        QWidget* preview = d->preview();
        QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(30, 25));
        QTest::mouseMove(preview, QPoint(20, 15));
        QTest::mouseMove(preview, QPoint(10, 5));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(d->control<QLineEdit>(u"Left"_s)->text(), u"20"_s);
        QCOMPARE(d->control<QLineEdit>(u"Top"_s)->text(), u"15"_s);
        QCOMPARE(d->control<QLineEdit>(u"Right"_s)->text(), u"10"_s);
        QCOMPARE(d->control<QLineEdit>(u"EditX"_s)->text(), u"30"_s);
        // The last rubber band stays: the circle inverted over the picture, nothing else.
        shown = d->preview()->shownImage();
        QCOMPARE(shown,
                 drawMapFigures(testPicture(), {{MapFigure::Kind::Ellipse, {{30, 25}, {10, 5}}}}));
        done = true;
        d->okButton()->click();
    });
    action->trigger();
    QVERIFY(done);
    QVERIFY(shown != testPicture());
    QCOMPARE(editor.text(),
             u"<p> <img src=\"map.png\"  border=\"0\" alt=\"My Image\" usemap=\"#MapName\">\r\n"
             u"<map name=\"MapName\">\r\n <area shape=\"circle\" coords=\"20,15,10\" "
             u"href=\"http://www.example.com/\" alt=\"Comment\" title=\"Title\"/></map>\r\n</p>"_s);
    // One step for Undo.
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(editor.text(), u"<p>x</p>"_s);
}

void TestImageDialog::framesetAsksBeforeItReplacesAChangedDocument() {
    MainWindow window;
    window.createDialogs();
    window.show();
    QTRY_VERIFY(window.started());
    window.appState().language = kEnglish;
    EditorOps& editor = window.editorOps();
    editor.setText(u"my work"_s);
    editor.setModified(true);
    QAction* action = window.commandAction(u"Frameset1Click"_s);
    QVERIFY(action && action->isEnabled());

    // Cancel at the save prompt keeps the document; the dialog keeps its choice.
    QString asked;
    whenModal<FramesDialog>([&](FramesDialog* d) {
        QVERIFY(d->control<QRadioButton>(u"Frames2"_s)->isChecked());
        d->control<QRadioButton>(u"Frames3"_s)->click();
        type(d->control<QLineEdit>(u"Source1"_s), u"top.htm"_s);
        whenModal<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        d->okButton()->click();
    });
    action->trigger();
    QCOMPARE(asked, message(21, kEnglish) + u" untitled.html"_s);
    QCOMPARE(editor.text(), u"my work"_s);
    QVERIFY(editor.modified());

    // No: the page becomes an untitled, modified document.
    whenModal<FramesDialog>([&](FramesDialog* d) {
        QVERIFY(d->control<QRadioButton>(u"Frames3"_s)->isChecked());
        QCOMPARE(d->control<QLineEdit>(u"Source1"_s)->text(), u"top.htm"_s);
        whenModal<QMessageBox>([](QMessageBox* box) { boxButton(box, u"No"_s)->click(); });
        d->okButton()->click();
    });
    action->trigger();
    QVERIFY(editor.text().startsWith(
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\""_s));
    QVERIFY(editor.text().contains(u"<frameset rows=\"20%,80%\""_s));
    QVERIFY(editor.text().contains(u"<frame src=\"top.htm\" name=\"Top\""_s));
    QVERIFY(editor.modified());
    QCOMPARE(window.appState().fileName, message(0, kEnglish));
}

void TestImageDialog::iframeFromTheMainWindow() {
    MainWindow window;
    window.createDialogs();
    window.show();
    QTRY_VERIFY(window.started());
    window.appState().language = kGerman;
    EditorOps& editor = window.editorOps();
    editor.setText(u"a word b"_s);
    editor.select(2, 4);
    whenModal<IFrameDialog>([](IFrameDialog* d) {
        QCOMPARE(d->cancelButton()->text(), u"Abbrechen"_s);
        QCOMPARE(d->control<QLineEdit>(u"EditName"_s)->text(), u"Inline Page"_s);
        type(d->control<QLineEdit>(u"EditName"_s), u"Nav"_s);
        type(d->control<QLineEdit>(u"EditSource"_s), u"nav.htm"_s);
        // Enter is OK.
        QTest::keyClick(d->control<QLineEdit>(u"EditSource"_s), Qt::Key_Return);
    });
    window.commandAction(u"iFrame1Click"_s)->trigger();
    QCOMPARE(editor.text(),
             u"a <iframe src=\"nav.htm\" width=\"400\" height=\"400\" name=\"Nav\">\r\n"
             u"<p>Your browser is unable to display inline frames:\r\n"
             u"Use a simple link instead:<a href=\"nav.htm\">Nav</a></p>\r\n</iframe>\r\nword b"_s);
}

void TestImageDialog::textsHelpAndKeyboard() {
    ViewInteraction ui;
    ui.views = createElementDialogs(nullptr, ui);
    AppState app;
    TextBuffer editor(u"x"_s);
    CommandContext ctx{editor, ui, app};

    // German texts on the next showing, help on F1 and the button; Escape cancels.
    for (const int language : {kEnglish, kGerman}) {
        app.language = language;
        const ImageTexts t = imageTexts(language);
        whenModal<ImageDialog>([&](ImageDialog* d) {
            QCOMPARE(d->openButton()->text(), t.open);
            QCOMPARE(d->cancelButton()->text(), t.cancel);
            QCOMPARE(d->control<QCheckBox>(u"CheckMap"_s)->text(), t.checkMap);
            QCOMPARE(d->control<QCheckBox>(u"CheckBox1"_s)->text(), t.stretch);
            QCOMPARE(d->control<QGroupBox>(u"GroupBox2"_s)->title(), t.previewGroup);
            QCOMPARE(d->control<QRadioButton>(u"CheckBoxShow"_s)->toolTip(), t.opticalHint);
            QCOMPARE(d->control<QLabel>(u"LabelRadius"_s)->text(), t.right);
            QCOMPARE(d->control<QLabel>(u"LabelInfo"_s)->text(), t.infoHeading);
            QCOMPARE(d->control<QPushButton>(u"BitBtn2"_s)->toolTip(), t.clearHint);
            QCOMPARE(QApplication::focusWidget(), d->openButton());
            QTest::keyClick(d, Qt::Key_F1);
            d->helpButton()->click();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        Image1Click(ctx);
        QCOMPARE(editor.text(), u"x"_s);
    }
    QCOMPARE(ui.helpTopics, (QList<int>{200, 200, 200, 200}));

    // Frameset: German texts, the source button's file name, Tab through the fields,
    // Escape keeps what was typed, Enter builds the page.
    ui.helpTopics.clear();
    ui.addFile(u"/site/left.htm"_s);
    whenModal<FramesDialog>([](FramesDialog* d) {
        QCOMPARE(d->control<QCheckBox>(u"Borders"_s)->text(), u"Rahmen"_s);
        QCOMPARE(d->control<QPushButton>(u"BtnSource2"_s)->text(), u"Quelle"_s);
        QCOMPARE(d->control<QCheckBox>(u"Noresize1"_s)->toolTip(),
                 u"Grösse kann nicht verändert werden"_s);
        d->control<QPushButton>(u"BtnSource2"_s)->click();
        QCOMPARE(d->control<QLineEdit>(u"Source2"_s)->text(), u"left.htm"_s);
        d->control<QCheckBox>(u"Noresize1"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->control<QLineEdit>(u"EditHeight1"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"9"_s);
        QTest::keyClick(d, Qt::Key_F1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(showFrameset(app.state<TFormFrames>(), ui, kGerman).isEmpty());
    QCOMPARE(app.state<TFormFrames>().frames[1].Source, u"left.htm"_s);
    QCOMPARE(app.state<TFormFrames>().frames[0].EditHeight, u"9"_s);
    whenModal<FramesDialog>([](FramesDialog* d) {
        // Enter in a list that takes typing is OK too.
        QComboBox* scrolling = d->control<QComboBox>(u"Scrolling1"_s);
        scrolling->setFocus();
        QTest::keyClick(scrolling->lineEdit(), Qt::Key_Return);
    });
    const QString page = showFrameset(app.state<TFormFrames>(), ui, kGerman);
    QVERIFY(page.contains(u"marginheight=\"9\""_s));
    QVERIFY(page.contains(u"Wird angezeigt, wenn der Browser keine Frames darstellen kann."_s));
    QCOMPARE(ui.helpTopics, QList<int>{210});

    // Inline frame: the file button and help.
    ui.addFile(u"/site/sub/inner.htm"_s);
    whenModal<IFrameDialog>([](IFrameDialog* d) {
        QCOMPARE(d->control<QLineEdit>(u"EditSource"_s)->toolTip(), u"Resource/Url"_s);
        d->sourceButton()->click();
        QCOMPARE(d->control<QLineEdit>(u"EditSource"_s)->text(), u"inner.htm"_s);
        d->helpButton()->click();
        d->okButton()->click();
    });
    app.language = kEnglish;
    iFrame1Click(ctx);
    QVERIFY(editor.text().startsWith(u"<iframe src=\"inner.htm\""_s));
    QCOMPARE(ui.helpTopics, (QList<int>{210, 210}));
    for (DialogView* view : ui.views)
        delete dynamic_cast<QDialog*>(view);
}

void TestImageDialog::failedPictureAndStretch() {
    ViewInteraction ui;
    ui.views = createElementDialogs(nullptr, ui);
    AppState app;
    app.state<PictureService>().measure = nullptr; // the view decodes for itself
    TextBuffer editor(u"x"_s);
    CommandContext ctx{editor, ui, app};
    const QString broken = m_dir.filePath(u"broken.png"_s);
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    ui.addFile(m_picture);
    ui.addFile(broken);
    whenModal<ImageDialog>([](ImageDialog* d) {
        d->openButton()->click();
        // Stretched: the picture fills the area less 5 pixels each way, and the mouse
        // still lands on picture pixels.
        d->control<QCheckBox>(u"CheckBox1"_s)->click();
        const QSize area = d->pictureArea()->maximumViewportSize();
        QCOMPARE(d->preview()->size(), area - QSize(5, 5));
        QCOMPARE(d->preview()->toPicture(QPoint(d->preview()->width() - 1, 0)), QPoint(39, 0));
        // The map turns stretching off.
        d->control<QCheckBox>(u"CheckMap"_s)->click();
        QVERIFY(!d->control<QCheckBox>(u"CheckBox1"_s)->isEnabled());
        QCOMPARE(d->preview()->size(), QSize(40, 30));
        // A file that does not decode: the message, no picture, empty path fields.
        d->openButton()->click();
        QCOMPARE(d->control<QLabel>(u"LabelWidth"_s)->text(), u"000"_s);
        QVERIFY(d->control<QLineEdit>(u"EditFileonly"_s)->text().isEmpty());
        QVERIFY(d->preview()->shownImage().isNull());
        QCOMPARE(d->preview()->size(), QSize(200, 200));
        d->okButton()->click();
    });
    Image1Click(ctx);
    QCOMPARE(ui.messages(), QStringList{u"Invalid image format"_s});
    QCOMPARE(editor.text(), u"x"_s);
    for (DialogView* view : ui.views)
        delete dynamic_cast<QDialog*>(view);
}

QTEST_MAIN(TestImageDialog)
#include "tst_imagedialog.moc"
