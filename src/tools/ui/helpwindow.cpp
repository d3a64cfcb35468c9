/*
 * A separate window that shows help pages in a text browser, with buttons for history and contents
 * and a search field. Callers pass showPage() the page to show and the contents page, which is
 * remembered for the home button. The browser's signals drive the rest: they enable the history
 * buttons and set the window title when the page changes. Searching works from the browser's text
 * cursor, so its position is the only search state.
 */
#include "tools/ui/helpwindow.h"

#include "kernel/language.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelto {

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Serves the "icon:NAME" pictures of the command reference: the path of such an address is the
    // bare name, and the size matches the 16 by 16 of the image tags. An unknown icon gives an
    // empty QVariant, meaning no resource. Other addresses are loaded in the usual way.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("icon")) {
        const QIcon icon = themedIcon(name.path());
        return icon.isNull() ? QVariant() : QVariant(icon.pixmap(16, 16));
    }
    return QTextBrowser::loadResource(type, name);
}

// Qt::Window gives it a frame of its own although it has a parent; the parent still deletes it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowIcon(themedIcon(QStringLiteral("help-browser")));
    resize(760, 560);

    m_bar = new QToolBar(this);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The actions start without text; setLanguage() supplies it at the end of the constructor.
    m_back = m_bar->addAction(themedIcon(QStringLiteral("go-previous")), QString());
    m_back->setShortcut(QKeySequence::Back);
    m_forward = m_bar->addAction(themedIcon(QStringLiteral("go-next")), QString());
    m_forward->setShortcut(QKeySequence::Forward);
    m_home = m_bar->addAction(themedIcon(QStringLiteral("go-home")), QString());
    m_bar->addSeparator();
    m_find = new QLineEdit(m_bar);
    m_find->setObjectName(QStringLiteral("HelpFind"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(220);
    m_bar->addWidget(m_find);
    m_findNext = m_bar->addAction(themedIcon(QStringLiteral("edit-find")), QString());
    // The other buttons show text beside the icon; this one shows the icon alone, and its text
    // remains as the tool tip.
    if (auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(m_findNext)))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Pages of the help open here; addresses outside it go to the desktop.
    m_browser->setOpenExternalLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_browser);

    // There is no history yet, and the browser announces the state only through the two signals
    // connected next.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this,
            [this] { m_browser->setSource(QUrl::fromLocalFile(m_contents)); });
    connect(m_find, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
    connect(m_findNext, &QAction::triggered, this, &HelpWindow::findNext);
    // The title comes from the page's own title element; a page without one leaves just the
    // program name.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Brelto")
                                       : title + QStringLiteral(" – Brelto"));
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        // Selecting the old search text lets the user type over it at once.
        m_find->setFocus();
        m_find->selectAll();
    });
    // English texts hold until a caller sets another language. This has to come last, as it uses
    // the actions and the search field made above.
    setLanguage(kEnglish);
}

void HelpWindow::setLanguage(int language) {
    const Tr2 t{language};
    m_back->setText(t(u"Zurück", u"Back"));
    m_forward->setText(t(u"Vor", u"Forward"));
    m_home->setText(t(u"Inhalt", u"Contents"));
    m_find->setPlaceholderText(t(u"Suchen", u"Find"));
    m_findNext->setText(t(u"Weitersuchen", u"Find next"));
}

void HelpWindow::showPage(const QString& page, const QString& contents) {
    // Stored before the page is loaded, so the home button already matches the page when it
    // appears.
    m_contents = contents;
    const QUrl url = QUrl::fromLocalFile(page);
    // Setting the address already shown would not read the file again, so the same page is
    // reloaded instead. The comparison includes an anchor: after a jump within the page the
    // addresses differ and setSource() goes back to the page itself.
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
}

QString HelpWindow::currentFile() const {
    // An anchor is not part of the result, and before the first page it is empty.
    return m_browser->source().toLocalFile();
}

bool HelpWindow::findNext() {
    const QString text = m_find->text();
    if (text.isEmpty()) return false;
    // A hit is selected and moves the cursor, so the next call goes on behind it. With a single
    // hit on the page, the second call finds nothing further, starts again at the top and selects
    // the same place.
    if (m_browser->find(text)) return true;
    // From the top again, leaving the cursor where it was when the page lacks it.
    const QTextCursor before = m_browser->textCursor();
    // Moving the cursor drops the selection, which is why the old cursor, selection included, is
    // put back when the search fails.
    m_browser->moveCursor(QTextCursor::Start);
    if (m_browser->find(text)) return true;
    m_browser->setTextCursor(before);
    return false;
}

} // namespace brelto
