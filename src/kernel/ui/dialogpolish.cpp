#include "kernel/ui/dialogpolish.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace brelto {
namespace {

// The caption without its mark; "&&" stays, since it shows a plain "&".
QString withoutMark(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') {
            out += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == u'&') {
            out += QLatin1String("&&");
            ++i;
        }
    }
    return out;
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Where the mark goes in an unmarked caption: the first free letter that starts a
// word, else any free letter; letters a US keyboard has before the others, so that
// Alt reaches them on every layout. -1 when every letter is taken.
qsizetype markPosition(const QString& plain, const QSet<QChar>& taken) {
    QList<qsizetype> wordStarts, others, foreign;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c == u'&') { // "&&": a plain "&", never a mark
            ++i;
            continue;
        }
        if (!c.isLetterOrNumber() || taken.contains(c.toLower())) continue;
        const bool wordStart = i == 0 || !plain.at(i - 1).isLetterOrNumber();
        if (!isAsciiLetterOrDigit(c))
            foreign.append(i);
        else if (wordStart)
            wordStarts.append(i);
        else
            others.append(i);
    }
    for (const QList<qsizetype>* list : {&wordStarts, &others, &foreign})
        if (!list->isEmpty()) return list->first();
    return -1;
}

// Letters that Alt already means in `window`: its Alt shortcuts and the marks of
// the controls that are not buttons.
QSet<QChar> reservedLetters(QWidget* window) {
    QSet<QChar> taken;
    auto addSequence = [&taken](const QKeySequence& sequence) {
        if (sequence.count() != 1) return;
        const QKeyCombination combination = sequence[0];
        if (combination.keyboardModifiers() != Qt::AltModifier) return;
        const int key = combination.key();
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            taken.insert(QChar(key).toLower());
    };
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (shortcut->isEnabled()) addSequence(shortcut->key());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.append(window);
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->window() != window) continue;
        for (const QAction* action : widget->actions())
            for (const QKeySequence& sequence : action->shortcuts())
                addSequence(sequence);
        QString marked;
        if (const auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            marked = label->text();
        else if (const auto* group = qobject_cast<QGroupBox*>(widget))
            marked = group->title();
        if (const QChar c = mnemonicOf(marked); !c.isNull()) taken.insert(c);
        if (const auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                if (const QChar c = mnemonicOf(tabs->tabText(i)); !c.isNull()) taken.insert(c);
    }
    return taken;
}

void fitTitle(QWidget* window) {
    if (qobject_cast<QMessageBox*>(window)) return; // it sizes itself for its title
    const int need = titleBarWidth(window);
    const QLayout* layout = window->layout();
    const bool layoutSetsMinimum = layout &&
                                   layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
                                   layout->sizeConstraint() != QLayout::SetNoConstraint;
    if (!layoutSetsMinimum && window->minimumWidth() < need)
        window->setMinimumWidth(std::min(need, window->maximumWidth()));
    if (window->width() < need)
        window->resize(std::min(need, window->maximumWidth()), window->height());
}

// Watches every dialog of the program: when one is shown, and when its captions
// change while it is open (a changed caption asks its layout for a new size).
class DialogPolish : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::LayoutRequest) return false;
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!qobject_cast<QDialog*>(window)) return false;
        if (type == QEvent::Show && widget == window) {
            polish(window);
        } else if (window->isVisible() && !m_pending.contains(window)) {
            m_pending.append(window);
            QTimer::singleShot(0, this, [this] { polishPending(); });
        }
        return false;
    }

private:
    static void polish(QWidget* window) {
        assignButtonMnemonics(window);
        fitTitle(window);
    }
    void polishPending() {
        const QList<QPointer<QWidget>> pending = std::exchange(m_pending, {});
        for (const QPointer<QWidget>& pointer : pending) {
            QWidget* window = pointer.data();
            if (window != nullptr && window->isVisible()) assignButtonMnemonics(window);
        }
    }

    QList<QPointer<QWidget>> m_pending;
};

} // namespace

QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&') continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

void assignButtonMnemonics(QWidget* window) {
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const bool kind = qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button) ||
                          qobject_cast<QRadioButton*>(button);
        if (kind && button->window() == window && button->isVisibleTo(window) &&
            !withoutMark(button->text()).trimmed().isEmpty())
            buttons.append(button);
    }
    // Push buttons are served first; the default button first of all.
    std::stable_sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        auto rank = [](QAbstractButton* button) {
            const auto* push = qobject_cast<QPushButton*>(button);
            return push ? (push->isDefault() ? 0 : 1) : 2;
        };
        return rank(a) < rank(b);
    });

    QSet<QChar> taken = reservedLetters(window);
    // A mark a caption brings along stays, unless another control has that letter.
    QList<QAbstractButton*> unmarked;
    for (QAbstractButton* button : std::as_const(buttons)) {
        const QChar own = mnemonicOf(button->text());
        if (!own.isNull() && !taken.contains(own))
            taken.insert(own);
        else
            unmarked.append(button);
    }
    for (QAbstractButton* button : std::as_const(unmarked)) {
        QString caption = withoutMark(button->text());
        const qsizetype at = markPosition(caption, taken);
        if (at >= 0) {
            taken.insert(caption.at(at).toLower());
            caption.insert(at, u'&');
        }
        if (caption != button->text()) button->setText(caption);
    }
}

int titleBarWidth(const QWidget* window) {
    // Window managers mostly draw the title in bold, a little larger than the text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // The window icon on the left, close, maximise and minimise on the right. Title
    // fonts differ between window managers, and most are wider than Qt's: a fifth more
    // room for the text keeps long titles whole under the common ones.
    return metrics.horizontalAdvance(window->windowTitle()) * 6 / 5 + 4 * bar + metrics.height();
}

void installDialogPolish(QApplication* app) {
    static QPointer<DialogPolish> installed;
    if (installed) return;
    installed = new DialogPolish(app);
    app->installEventFilter(installed);
}

} // namespace brelto
