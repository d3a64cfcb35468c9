/*
 * Carries out the program's messages, questions, dialogs, file choosers, printing and help with Qt
 * widgets on top of one window. When an asker was given, it answers the questions, choosers and
 * print requests in place of real boxes. Dialogs with a model are found by name among the
 * registered views, so these have to be registered, or made by the deferred m_makeDialogs call,
 * before runDialog can show them. Button texts and help pages follow the language and help file
 * held in m_app at the time of the call.
 */
#include "app/ui/widgetinteraction.h"

#include "kernel/appstate.h"
#include "kernel/dialogmodel.h"
#include "kernel/ui/dialogview.h"
#include "lang/messages.h"
#include "tools/help.h"
#include "tools/ui/helpwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace brelto {
namespace {

const QString kCaption = QStringLiteral("Brelto");

// The marked letters answer a question box on their own (J, N, A or Y, N, C), as
// well as with Alt.
QString buttonText(Answer answer, int language) {
    switch (answer) {
    case Answer::Yes:
        return tr2(language, QStringLiteral("&Ja"), QStringLiteral("&Yes"));
    case Answer::No:
        return tr2(language, QStringLiteral("&Nein"), QStringLiteral("&No"));
    case Answer::Cancel:
        return tr2(language, QStringLiteral("&Abbrechen"), QStringLiteral("&Cancel"));
    case Answer::Ok:
        break;
    }
    return QStringLiteral("OK");
}

// The order matters: questionWithCaption makes the first answer the default button and the last
// one the Escape button and fallback. With YesNo, Enter therefore gives Yes and Escape gives No.
QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        break;
    }
    return {Answer::Yes, Answer::No, Answer::Cancel};
}

// Up to this size a message is a plain box; beyond it (the report of a check that
// repaired 100,000 tags, say) a box would grow past the screen, so the text goes into
// a scrolling field of a window that fits the screen.
constexpr int kPlainBoxLines = 30;
constexpr int kPlainBoxCharacters = 3000;

// Both limits must hold. Text of exactly 3000 UTF-16 units still fits, and so do 29 line breaks
// (30 lines), but a 30th break, even at the very end, moves the text to the scrolling window.
// Lines that the box wraps itself are not counted.
bool fitsPlainBox(const QString& text) {
    return text.size() <= kPlainBoxCharacters && text.count(u'\n') < kPlainBoxLines;
}

void showLongMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    // SP_CustomBase stands for "no icon" here: a plain message arrives with NoIcon, takes the
    // default branch and gets no icon label.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (icon) {
    case QMessageBox::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case QMessageBox::Warning:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case QMessageBox::Critical:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    default:
        break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel(&dialog);
        const int extent = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        iconLabel->setPixmap(dialog.style()->standardIcon(pixmap).pixmap(extent, extent));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
    }
    auto* view = new QPlainTextEdit(&dialog);
    view->setObjectName(QStringLiteral("messageText"));
    view->setReadOnly(true);
    view->setPlainText(text);
    row->addWidget(view, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);

    // The window takes at most three quarters of the free screen area. On 1920 x 1080 the caps win
    // and give 720 x 520; with the 800 x 600 fallback it becomes 600 x 450.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    dialog.resize(qMin(720, area.width() * 3 / 4), qMin(520, area.height() * 3 / 4));
    // Focus goes to the button and not to the text field, so that the keyboard can close the
    // window at once.
    ok->setFocus();
    dialog.exec();
}

// QMessageBox places its buttons by role in the platform's order, so their order on the screen can
// differ from that of answersOf. Code must go by the button pointers, not by positions.
QMessageBox::ButtonRole roleOf(Answer answer) {
    switch (answer) {
    case Answer::Ok:
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::RejectRole;
}

} // namespace

WidgetInteraction::WidgetInteraction(QWidget* window, const AppState& app, Interaction* asker)
    : m_window(window), m_app(app), m_asker(asker) {}

// Qt keeps override cursors on a stack for the whole application. Any still pushed by
// setBusy(true) are popped here, or the wait cursor would outlast this object.
WidgetInteraction::~WidgetInteraction() {
    while (m_busy > 0) {
        QApplication::restoreOverrideCursor();
        --m_busy;
    }
}

// The key is the view's own dialogName(), which must equal the model's dialogName() for runDialog
// to find the view.
void WidgetInteraction::registerDialog(DialogView* view) {
    m_dialogs.insert(view->dialogName(), view);
}

void WidgetInteraction::setFindDialogHandler(std::function<void(FindDialog)> handler) {
    m_showFind = std::move(handler);
}

void WidgetInteraction::message(const QString& text, MessageKind kind) {
    if (m_asker) {
        m_asker->message(text, kind);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MessageKind::Plain:
        break;
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    if (!fitsPlainBox(text)) {
        showLongMessage(m_window, icon, text);
        return;
    }
    QMessageBox box(icon, kCaption, text, QMessageBox::NoButton, m_window);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // With OK as the Escape button, Escape and the window's frame close the message too.
    box.setEscapeButton(ok);
    box.exec();
}

Answer WidgetInteraction::question(const QString& text, Buttons buttons) {
    if (m_asker) return m_asker->question(text, buttons);
    return questionWithCaption(kCaption, text, buttons);
}

Answer WidgetInteraction::questionWithCaption(const QString& caption, const QString& text,
                                              Buttons buttons) {
    if (m_asker) return m_asker->questionWithCaption(caption, text, buttons);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_window);
    const QList<Answer> answers = answersOf(buttons);
    QList<QPushButton*> pushButtons;
    for (Answer a : answers)
        pushButtons.append(box.addButton(buttonText(a, m_app.language), roleOf(a)));
    box.setDefaultButton(pushButtons.first());
    // Escape means the most cautious answer the box offers.
    box.setEscapeButton(pushButtons.last());
    box.exec();
    // pushButtons and answers run in parallel, so the index of the clicked button is also that of
    // its answer. In a Yes/No/Cancel box, No is index 1. If no listed button was clicked, indexOf
    // gives -1 and the last, most cautious answer is returned.
    const int index = pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    return index >= 0 ? answers[index] : answers.last();
}

bool WidgetInteraction::runDialog(DialogModel& model) {
    if (m_asker) return m_asker->runDialog(model);
    // The dialogs are made only when a name is asked for that has no view yet. std::exchange
    // empties m_makeDialogs before the call, so the function runs once, even if it leads back into
    // runDialog.
    if (m_makeDialogs && !m_dialogs.contains(model.dialogName()))
        std::exchange(m_makeDialogs, {})();
    DialogView* view = m_dialogs.value(model.dialogName());
    // A model without a view is rejected, so the caller sees the same result as for a cancelled
    // dialog.
    if (!view) {
        qWarning("No window for dialog %s", qPrintable(model.dialogName()));
        model.reject();
        return false;
    }
    return view->run(model);
}

std::optional<QString> WidgetInteraction::inputText(const QString& title, const QString& prompt,
                                                    const QString& preset) {
    if (m_asker) return m_asker->inputText(title, prompt, preset);
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(
        tr2(m_app.language, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Cancelling gives nullopt, while OK on an empty field gives an empty string; callers can tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString WidgetInteraction::chooseOpenFile(const QString& folder, const QString& filter) {
    if (m_asker) return m_asker->chooseOpenFile(folder, filter);
    return QFileDialog::getOpenFileName(m_window, QString(), folder, filter);
}

QStringList WidgetInteraction::chooseOpenFiles(const QString& folder, const QString& filter) {
    if (m_asker) return m_asker->chooseOpenFiles(folder, filter);
    // getOpenFileNames returns only files that exist.
    return QFileDialog::getOpenFileNames(m_window, QString(), folder, filter);
}

QStringList WidgetInteraction::chooseFilesToDelete(const QString& folder, const QString& filter,
                                                   const QString& title,
                                                   const QString& acceptLabel) {
    if (m_asker) return m_asker->chooseFilesToDelete(folder, filter, title, acceptLabel);
    QFileDialog dialog(m_window, title, folder, filter);
    dialog.setObjectName(QStringLiteral("deleteChooser"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    // Qt's chooser sets its own caption on the button as it opens; ours goes on after.
    QTimer::singleShot(0, &dialog, [&dialog, acceptLabel] {
        // This runs inside exec(), whose event loop delivers the zero timer once the chooser is
        // opening. The dialog is also the timer's context object, so the call is dropped if the
        // dialog is gone.
        dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QString WidgetInteraction::chooseSaveFile(const QString& folder, const QString& name,
                                          const QString& filter) {
    if (m_asker) return m_asker->chooseSaveFile(folder, name, filter);
    // Folder "/a" and name "b.htm" start the chooser at "/a/b.htm". Without a folder the name
    // stands alone, and without a name the chooser just opens in the folder.
    QString start = folder;
    if (!name.isEmpty()) start = folder.isEmpty() ? name : QDir(folder).filePath(name);
    // The save command asks about overwriting itself, in its own words.
    return QFileDialog::getSaveFileName(m_window, QString(), start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void WidgetInteraction::showFindDialog(FindDialog which) {
    // This request goes to the handler even when there is an asker, and does nothing until a
    // handler has been set.
    if (m_showFind) m_showFind(which);
}

// The result is false both when the user cancels the print dialog and when printing fails.
bool WidgetInteraction::print(const QString& jobTitle, const QString& text) {
    if (m_asker) return m_asker->print(jobTitle, text);
    QPrinter printer(QPrinter::HighResolution);
    // The job title is shown in print queues: one line of sensible length.
    QString title = jobTitle.simplified();
    if (title.size() > 200) title = title.left(200);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, m_window);
    if (dialog.exec() != QDialog::Accepted) return false;
    setBusy(true);
    const bool ok = printPlainText(printer, text);
    setBusy(false);
    return ok;
}

void WidgetInteraction::openHelp(int topic) {
    // The asker is only told of the topic; unlike in the other methods, control then goes on to
    // the real help page.
    if (m_asker) m_asker->openHelp(topic);
    // The help of the current language lies in the folder of its contents page.
    const QString contents = m_app.helpFile;
    const QString page = QFileInfo(contents).dir().filePath(helpPageOfTopic(topic));
    if (!QFileInfo(page).isFile()) {
        // The qualified name is needed because the member message() hides the free function that
        // looks up message texts.
        message(brelto::message(22, m_app.language) + u' ' + page, MessageKind::Error);
        return;
    }
    // A modal dialog blocks every window but its own: the help then belongs to it,
    // so F1 in a dialog gives a help window that can be read and scrolled.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = m_window;
    if (!m_help) m_help = new HelpWindow(owner);
    // setParent with flags hides the window and resets its flags. Qt::Window keeps it a window of
    // its own instead of a part of the owner, and the show() below brings it back.
    if (m_help->parentWidget() != owner) m_help->setParent(owner, Qt::Window);
    m_help->setLanguage(m_app.language);
    m_help->showPage(page, contents);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

// An open help window stays on its topic: the file name of the current page is looked up in the
// new language's folder, and the contents page is shown if there is no such file. A hidden window
// is left alone, since openHelp sets language and page anyway.
void WidgetInteraction::followHelpLanguage() {
    if (!m_help || !m_help->isVisible()) return;
    const QString page =
        QFileInfo(m_app.helpFile).dir().filePath(QFileInfo(m_help->currentFile()).fileName());
    m_help->setLanguage(m_app.language);
    m_help->showPage(QFileInfo(page).isFile() ? page : m_app.helpFile, m_app.helpFile);
}

void WidgetInteraction::closeWindow() {
    // close() sends a close event, which the window may still refuse.
    if (m_window) m_window->close();
}

// Calls nest: each true pushes a cursor and needs its own false. A surplus false is ignored, so it
// cannot pop an override cursor that was set elsewhere.
void WidgetInteraction::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busy;
    } else if (m_busy > 0) {
        QApplication::restoreOverrideCursor();
        --m_busy;
    }
}

// Lays the text out as one tall document cut into pages of the printable height, then draws one
// slice per sheet. Returns false if painting cannot begin, a new page fails or the painter does
// not end properly.
bool printPlainText(QPrinter& printer, const QString& text) {
    printer.setFullPage(true); // painter coordinates from the paper's corner
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    // At 600 dpi, perCm is 236 and half is 118, and the font size below becomes 69 pixels (11 *
    // 600 / 96 = 68.75).
    const int dpi = printer.resolution();
    const int perCm = qRound(dpi / 2.54);
    QPageLayout layout = printer.pageLayout();
    // Only this copy of the layout gets the minimum margins; it serves to find the area the
    // printer can reach. Within that area the text keeps 1 cm free on the left and half a
    // centimetre on the other sides.
    layout.setMargins(layout.minimumMargins());
    const QRect printable = layout.paintRectPixels(dpi);
    const int half = qRound(perCm * 0.5);
    const QRect area = printable.adjusted(perCm, half, -half, -half);

    QTextDocument doc;
    // Text is measured with the printer's metrics, so that line widths match the pixel units of
    // the page area.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    QFont font(QStringLiteral("Arial"));
    // 11 pixels on the screen the text was written on, at the printer's resolution.
    font.setPixelSize(qMax(1, qRound(11.0 * dpi / 96.0)));
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    // A word wider than the line is broken anywhere instead of running past the right margin.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text);
    // The colour is merged after the text is set, because the selection covers only what is
    // already in the document.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat navy;
    navy.setForeground(QColor(0x00, 0x00, 0x80));
    all.mergeCharFormat(navy);
    doc.setPageSize(area.size());

    const int pages = doc.pageCount();
    const qreal pageHeight = area.height();
    for (int page = 0; page < pages; ++page) {
        // The printer starts on its first page, so a new one is requested only from the second on.
        if (page > 0 && !printer.newPage()) return false;
        painter.save();
        painter.translate(area.left(), area.top() - page * pageHeight);
        doc.drawContents(&painter, QRectF(0, page * pageHeight, area.width(), pageHeight));
        painter.restore();
    }
    return painter.end();
}

} // namespace brelto
