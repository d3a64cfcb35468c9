#include "check/ui/findingspanel.h"

#include "kernel/language.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace brelto {

FindingsPanel::FindingsPanel(QWidget* parent) : QDockWidget(parent) {
    setObjectName(QStringLiteral("FindingsPanel"));
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FindingsList"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->installEventFilter(this);
    setWidget(m_list);
    // A click goes there at once, as Enter does; itemActivated alone would wait for a
    // double click on most desktops.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit chosen(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit chosen(m_list->indexOfTopLevelItem(item)); });
    setLanguage(kEnglish);
}

void FindingsPanel::fillRow(QTreeWidgetItem* item, const CheckFinding& finding) const {
    item->setText(0, QString::number(finding.line));
    item->setText(1, QString::number(finding.column));
    item->setText(2, findingText(finding.kind, finding.detail, m_language));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void FindingsPanel::setFindings(std::vector<CheckFinding> findings, int language) {
    m_findings = std::move(findings);
    m_language = language;
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_findings.size()));
    for (const CheckFinding& f : m_findings) {
        auto* item = new QTreeWidgetItem;
        fillRow(item, f);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    setLanguage(language);
}

void FindingsPanel::setLanguage(int language) {
    const bool relabel = language != m_language;
    m_language = language;
    setWindowTitle(tr2(language,
                       QStringLiteral("Befunde der Codeprüfung: %1 (F8 nächster, "
                                      "Umschalt+F8 voriger)"),
                       QStringLiteral("Findings of the code check: %1 (F8 next, Shift+F8 "
                                      "previous)"))
                       .arg(m_findings.size()));
    m_list->setHeaderLabels({tr2(language, QStringLiteral("Zeile"), QStringLiteral("Line")),
                             tr2(language, QStringLiteral("Spalte"), QStringLiteral("Column")),
                             tr2(language, QStringLiteral("Befund"), QStringLiteral("Finding"))});
    // The numbers' columns as wide as their heads in this language, or their numbers.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    if (!relabel) return;
    for (int i = 0; i < m_list->topLevelItemCount() && i < int(m_findings.size()); ++i)
        m_list->topLevelItem(i)->setText(
            2, findingText(m_findings[size_t(i)].kind, m_findings[size_t(i)].detail, language));
}

int FindingsPanel::current() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void FindingsPanel::step(int delta) {
    const int count = m_list->topLevelItemCount();
    if (count == 0 || delta == 0) return;
    const int from = current();
    const int to =
        from < 0 ? (delta > 0 ? 0 : count - 1) : ((from + delta) % count + count) % count;
    QTreeWidgetItem* item = m_list->topLevelItem(to);
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    emit chosen(to);
}

bool FindingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace brelto
