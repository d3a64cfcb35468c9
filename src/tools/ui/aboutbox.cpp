/*
 * Shows the About box and offers two ways into the help, the program icon and a link. The
 * constructor builds the widgets and layout once, and run() fills in the language and version from
 * the model for each showing, then waits for the user and passes the outcome back to the model.
 * Clicks on the icon and the link are caught by one event filter, which calls the function given
 * at construction.
 */
#include "tools/ui/aboutbox.h"

#include "kernel/language.h"
#include "kernel/ui/icons.h"
#include "tools/help.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelto {

// The labels that depend on language or version stay empty here; run() fills them. The widgets
// have the dialog as parent and are deleted with it.
AboutBox::AboutBox(QWidget* parent, std::function<void()> openContents)
    : QDialog(parent), m_openContents(std::move(openContents)) {
    setObjectName(QStringLiteral("TAboutBox"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ProgramIcon"));
    m_icon->setPixmap(themedIcon(QStringLiteral("brelto")).pixmap(64, 64));
    m_icon->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events itself.
    m_icon->installEventFilter(this);

    m_title = new QLabel(QStringLiteral("Brelto"), this);
    QFont big = m_title->font();
    // The title follows the label's own font: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("LabelVersion"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_release = new QLabel(this);
    m_release->setObjectName(QStringLiteral("LabelRelease"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("Label6"));
    m_description->setWordWrap(true);
    m_licence = new QLabel(this);
    m_licence->setObjectName(QStringLiteral("LabelLicence"));
    m_licence->setWordWrap(true);
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("Label5"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setTextFormat(Qt::RichText);
    m_link->installEventFilter(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    // Enter closes the box through this button.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The texts stand to the right of the icon and take the spare width through their stretch
    // factor of 1. In the button row the stretch comes first and pushes OK to the right edge.
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_version);
    texts->addWidget(m_release);
    texts->addSpacing(8);
    texts->addWidget(m_description);
    texts->addWidget(m_licence);
    texts->addWidget(m_link);
    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

// Called at each showing, so a language changed in between takes effect without building the
// dialog again.
void AboutBox::setLanguage(int language) {
    const Tr2 t{language};
    setWindowTitle(t(u"Info", u"About"));
    // QT_VERSION_STR is the Qt version the program was compiled with, which can differ from the
    // library loaded at run time.
    m_release->setText(t(u"Für Linux, mit Qt %1", u"For Linux, built with Qt %1")
                           .arg(QStringLiteral(QT_VERSION_STR)));
    m_description->setText(t(u"Ein Editor für HTML- und XHTML-Quelltext.",
                             u"An editor for HTML and XHTML source text."));
    m_licence->setText(t(u"Freie Software unter der GNU General Public License, Version 3 oder "
                         u"später; ohne jede Gewährleistung.",
                         u"Free software under the GNU General Public License, version 3 or "
                         u"later; without any warranty."));
    // The address only makes the label look and behave like a link. The filter reacts to a click
    // anywhere on the label and never reads the address.
    m_link->setText(QStringLiteral("<a href=\"help:contents\">") +
                    t(u"Hilfe und Dokumentation", u"Help and documentation") +
                    QStringLiteral("</a>"));
}

bool AboutBox::run(DialogModel& model) {
    // The cast is not checked at run time: the model must be a TAboutBox, which is the model with
    // the same dialog name as this view.
    auto& box = static_cast<TAboutBox&>(model);
    setLanguage(box.ALanguage);
    const Tr2 t{box.ALanguage};
    m_version->setText(t(u"Version %1", u"Version %1").arg(box.LabelVersion));
    m_ok->setFocus();
    // exec() blocks until the box is closed. OK gives Accepted; Escape or the window's close
    // button gives Rejected, and the model is told which before run() returns.
    const bool ok = exec() == QDialog::Accepted;
    ok ? model.accept() : model.reject();
    return ok;
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Reacts to the release of the left button; presses and other buttons go the normal way.
    if ((watched == m_icon || watched == m_link) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // An empty std::function throws when called, so a box built without one simply does
        // nothing on a click.
        if (m_openContents) m_openContents();
        // True ends the handling here, so the label does not get the release as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brelto
