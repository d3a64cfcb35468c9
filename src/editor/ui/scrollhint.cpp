/*
 * Ties a floating label to a scroll bar's drag signals: pressing the thumb shows it, moves refresh
 * it, release hides it. Text, size and place are worked out anew from the value each signal
 * brings.
 */
#include "editor/ui/scrollhint.h"

#include "kernel/language.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace brelto {

// The bar is the parent of both this object and the label, so Qt deletes them with it.
ScrollHint::ScrollHint(QScrollBar* bar, std::function<int(int value)> lineOf)
    : QObject(bar), m_bar(bar), m_lineOf(std::move(lineOf)),
      // A tool-tip window: it floats over the editor, takes no focus and looks like
      // every other hint of the desktop.
      m_label(new QLabel(bar, Qt::ToolTip)) {
    m_label->setObjectName(QStringLiteral("scrollHint"));
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_label->setBackgroundRole(QPalette::ToolTipBase);
    m_label->setAutoFillBackground(true);
    m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label->setMargin(2);
    // sliderPressed carries no value, so the position is read from the bar.
    connect(bar, &QScrollBar::sliderPressed, this, [this] { show(m_bar->sliderPosition()); });
    connect(bar, &QScrollBar::sliderMoved, this, &ScrollHint::show);
    connect(bar, &QScrollBar::sliderReleased, this, &ScrollHint::hide);
}

ScrollHint::~ScrollHint() = default;

void ScrollHint::show(int value) {
    // Without a callback, values count lines from 0: 119 shows as 120.
    const int line = m_lineOf ? m_lineOf(value) : value + 1;
    m_label->setText(
        tr2(m_language, QStringLiteral("Zeile %1"), QStringLiteral("Line %1")).arg(line));
    // Must precede the move below, which uses the label's new width and height.
    m_label->adjustSize();
    // Left of the bar, level with the middle of the thumb.
    QStyleOptionSlider option;
    option.initFrom(m_bar);
    option.orientation = m_bar->orientation();
    option.minimum = m_bar->minimum();
    option.maximum = m_bar->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.singleStep = m_bar->singleStep();
    option.pageStep = m_bar->pageStep();
    option.upsideDown = m_bar->invertedAppearance();
    const QRect thumb = m_bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                       QStyle::SC_ScrollBarSlider, m_bar);
    // The label is a window, so it needs screen coordinates; with the bar at x 800 and a label 60
    // wide, it lands at 736.
    const QPoint anchor = m_bar->mapToGlobal(QPoint(0, thumb.center().y()));
    m_label->move(anchor.x() - m_label->width() - 4, anchor.y() - m_label->height() / 2);
    m_label->show();
}

void ScrollHint::hide() {
    m_label->hide();
}

} // namespace brelto
