/*
 * Runs a small plain-text editor dialog over a TFormText model that it is handed on each run().
 * The toolbar's file and wrap actions go through the model's click methods, while the editing
 * actions act straight on the text box. Text moves to the box in toWidgets() and back in
 * fromWidgets(), which also carry the modified flag and swap CR LF for LF. Both ways of closing,
 * reject() and the close event, ask through mayClose(), and m_asked keeps one closing from asking
 * twice.
 */
#include "tools/ui/simpletextwindow.h"

#include "kernel/interaction.h"
#include "kernel/ui/icons.h"
#include "tools/simpletext.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 70;

// Toolbar buttons left to right: their names and icons.
constexpr std::array<std::pair<const char*, const char*>, 12> kButtons = {{
    {"ToolButton1", "document-new"},
    {"ToolButton2", "document-open"},
    {"ToolButton3", "document-save"},
    {"ToolButton14", "edit-select-all"},
    {"ToolButton6", "edit-copy"},
    {"ToolButton5", "edit-paste"},
    {"ToolButton7", "edit-cut"},
    {"ToolButton4", "edit-undo"},
    {"ToolButton10", "edit-delete"},
    {"ToolButton12", "edit-copy"},
    {"ToolButton13", "format-word-wrap"},
    {"ToolButton11", "application-exit"},
}};

} // namespace

// Builds the widgets and their connections without a model. Until run() calls setTexts() with the
// model's language, the actions show their object names as text.
SimpleTextWindow::SimpleTextWindow(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormText"));
    setWindowTitle(QStringLiteral("Simple text"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(22, 22));
    for (size_t i = 0; i < kButtons.size(); ++i) {
        QAction* a = m_toolBar->addAction(themedIcon(QLatin1String(kButtons[i].second)),
                                          QLatin1String(kButtons[i].first));
        a->setObjectName(QLatin1String(kButtons[i].first));
        m_actions[i] = a;
    }
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_memo->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_memo, 1);
    resize(647, 464);

    // Wraps a step so that a click does nothing while m_model is still null, that is, before the
    // first run(). The steps capture nothing of the model and get the current one at each click.
    const auto withModel = [this](auto step) {
        return [this, step] {
            if (m_model) step(*m_model);
        };
    };
    // button() finds actions by object name, so these connections must come after the loop that
    // names them; an unknown name would give a null sender.
    connect(button(QStringLiteral("ToolButton1")), &QAction::triggered, this,
            withModel([this](TFormText& m) {
                m.NewClick(m_ui);
                // The box is refilled only if the model ended up empty; otherwise the user's text
                // stays as it is.
                if (m.Text.isEmpty()) toWidgets();
            }));
    connect(button(QStringLiteral("ToolButton2")), &QAction::triggered, this,
            withModel([this](TFormText& m) {
                if (m.OpenClick(m_ui)) toWidgets();
            }));
    connect(button(QStringLiteral("ToolButton3")), &QAction::triggered, this,
            withModel([this](TFormText& m) {
                // The box counts as unmodified only after a save that reports success, so a failed
                // one still leads to a question on closing.
                if (m.SaveClick(m_ui)) m_memo->document()->setModified(false);
            }));
    connect(button(QStringLiteral("ToolButton14")), &QAction::triggered, m_memo,
            &QPlainTextEdit::selectAll);
    connect(button(QStringLiteral("ToolButton6")), &QAction::triggered, m_memo,
            &QPlainTextEdit::copy);
    connect(button(QStringLiteral("ToolButton5")), &QAction::triggered, m_memo,
            &QPlainTextEdit::paste);
    connect(button(QStringLiteral("ToolButton7")), &QAction::triggered, m_memo,
            &QPlainTextEdit::cut);
    connect(button(QStringLiteral("ToolButton4")), &QAction::triggered, m_memo,
            &QPlainTextEdit::undo);
    // textCursor() returns a copy, but its edits reach the shared document. Unlike cut, this
    // leaves the clipboard alone.
    connect(button(QStringLiteral("ToolButton10")), &QAction::triggered, this,
            [this] { m_memo->textCursor().removeSelectedText(); });
    connect(button(QStringLiteral("ToolButton12")), &QAction::triggered, this, [this] {
        m_memo->selectAll();
        m_memo->copy();
    });
    connect(button(QStringLiteral("ToolButton13")), &QAction::triggered, this,
            withModel([this](TFormText& m) {
                m.WordWrapClick();
                applyWordWrap();
            }));
    connect(button(QStringLiteral("ToolButton11")), &QAction::triggered, this,
            &SimpleTextWindow::reject);
}

QString SimpleTextWindow::dialogName() const {
    return QStringLiteral("TFormText");
}

QAction* SimpleTextWindow::button(const QString& name) const {
    for (QAction* a : m_actions)
        if (a->objectName() == name) return a;
    return nullptr;
}

// Pairs hints and actions by index, so simpleTextHints() must list its texts in the order of
// kButtons.
void SimpleTextWindow::setTexts(int language) {
    const std::array<QString, 12> hints = simpleTextHints(language);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->setText(hints[i]);
        m_actions[i]->setToolTip(hints[i]);
    }
}

void SimpleTextWindow::toWidgets() {
    if (!m_model) return;
    QString text = m_model->Text;
    // The model keeps CR LF, the box plain LF: "a\r\nb" goes in as "a\nb", and fromWidgets() turns
    // it back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memo->setPlainText(text);
    // This must follow setPlainText(), which resets the document's modified flag and would lose
    // the model's.
    m_memo->document()->setModified(m_model->Modified);
    applyWordWrap();
}

void SimpleTextWindow::fromWidgets(TFormText& model) const {
    QString text = m_memo->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    model.Text = text;
    model.Modified = m_memo->document()->isModified();
}

void SimpleTextWindow::applyWordWrap() {
    const bool wrap = m_model && m_model->WordWrap;
    m_memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

bool SimpleTextWindow::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<TFormText&>(dialogModel);
    // The hook is installed once per model. It lets the model fetch the box's current text, but
    // only while the window is visible, so leftover text in a hidden window cannot overwrite the
    // model's.
    if (m_model != &model) {
        m_model = &model;
        model.pullFromWindow = [this](TFormText& m) {
            if (isVisible()) fromWidgets(m);
        };
    }
    setTexts(model.AppLanguage);
    // Read before anything is shown or hidden, because the steps below depend on the state at the
    // call.
    const bool open = isVisible();
    // The command has started the model afresh or handed it new text; an open window
    // under the menu only comes forward.
    if (!open || model.request == TFormText::Request::LookUp) toWidgets();
    model.Visible = true;
    if (model.request == TFormText::Request::Menu) {
        if (!open) {
            setModal(false);
            show();
        }
        raise();
        activateWindow();
        m_memo->setFocus();
        return true;
    }
    // A look-up's findings, shown over the dialog that looked them up: a window that
    // was open modeless is shown again as a modal one, so the user can work in it.
    if (open) hide();
    m_memo->setFocus();
    exec();
    // reject() and closeEvent() already clear the flag; this covers an exec() that ends without
    // passing through them, and repeating it changes nothing.
    hidden();
    return true;
}

// Brings the model up to date before CloseClick() decides, then copies its modified flag back to
// the box, since the click may have changed it. Without a model there is nothing to ask about.
bool SimpleTextWindow::mayClose() {
    if (!m_model) return true;
    fromWidgets(*m_model);
    const bool may = m_model->CloseClick(m_ui);
    m_memo->document()->setModified(m_model->Modified);
    return may;
}

void SimpleTextWindow::hidden() {
    if (m_model) m_model->Visible = false;
}

// A hidden window agrees without a question. A visible one asks once here, and m_asked then lets
// close() pass through closeEvent() and reject() without asking again.
bool SimpleTextWindow::queryClose() {
    if (!isVisible()) return true;
    if (!mayClose()) return false;
    // The text may go: it is dropped with the window.
    m_asked = true;
    close();
    m_asked = false;
    return true;
}

void SimpleTextWindow::reject() {
    if (!m_asked && !mayClose()) return;
    QDialog::reject();
    hidden();
}

// A refusal ignores the event, which keeps the window open. The earlier value of m_asked is put
// back afterwards, so a call from inside queryClose() leaves that method's own setting in force.
void SimpleTextWindow::closeEvent(QCloseEvent* event) {
    if (!m_asked && !mayClose()) {
        event->ignore();
        return;
    }
    const bool asked = m_asked;
    m_asked = true; // QDialog's own close handling calls reject()
    QDialog::closeEvent(event);
    m_asked = asked;
    hidden();
}

// F1 is taken here; other keys go on to QDialog, whose handling of Escape ends in reject() and so
// in the same question.
void SimpleTextWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brelto
