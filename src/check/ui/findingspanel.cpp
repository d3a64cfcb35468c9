/*
 * Shows the findings of a check in a dock. A table model owns the findings and the current
 * language, and a tree view asks it for cell texts as it draws. A change of findings or language
 * goes into the model first; the title and column widths are then worked out from what the model
 * returns. Mouse, keyboard and step() all end in the signal chosen, whose number is a row and so
 * an index into findings().
 */
#include "check/ui/findingspanel.h"

#include "kernel/language.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

namespace brelto {

// The check's list as three columns; a sentence is made when a row is drawn, in the
// language the list shows.
class FindingsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Both members change between begin and end, so no view reads a half-changed model. The reset
    // also drops the view's current row and selection, so current() is -1 afterwards.
    void reset(std::vector<CheckFinding> findings, int language) {
        beginResetModel();
        m_findings = std::move(findings);
        m_language = language;
        endResetModel();
    }
    void setLanguage(int language) {
        if (language == m_language) return;
        m_language = language;
        // The numbers read the same in both languages, so besides the heads only column 2 has to
        // be drawn again.
        emit headerDataChanged(Qt::Horizontal, 0, 2);
        // An empty list has no last row: size - 1 would give row -1 and an invalid index.
        if (!m_findings.empty())
            emit dataChanged(index(0, 2), index(int(m_findings.size()) - 1, 2));
    }
    int language() const { return m_language; }
    const std::vector<CheckFinding>& findings() const { return m_findings; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The tree view asks for the children of each row too; 0 for a valid parent keeps the list
        // flat.
        return parent.isValid() ? 0 : int(m_findings.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const CheckFinding& f = m_findings[size_t(index.row())];
        if (role == Qt::TextAlignmentRole && index.column() < 2)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
        case 0:
            return f.line;
        case 1:
            return f.column;
        default:
            return findingText(f.kind, f.detail, m_language);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
        case 0:
            return tr2(m_language, QStringLiteral("Zeile"), QStringLiteral("Line"));
        case 1:
            return tr2(m_language, QStringLiteral("Spalte"), QStringLiteral("Column"));
        default:
            return tr2(m_language, QStringLiteral("Befund"), QStringLiteral("Finding"));
        }
    }

private:
    std::vector<CheckFinding> m_findings;
    int m_language = kEnglish;
};

FindingsPanel::FindingsPanel(QWidget* parent) : QDockWidget(parent) {
    // QMainWindow's saveState and restoreState recognise a dock by its object name, so a new name
    // would lose a saved position.
    setObjectName(QStringLiteral("FindingsPanel"));
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_model = new FindingsModel(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("FindingsList"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    // Lets the view take one row's height for all of them instead of measuring each row of a long
    // list.
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setStretchLastSection(true);
    m_list->installEventFilter(this);
    setWidget(m_list);
    // A click goes there at once, as Enter does; activated alone would wait for a
    // double click on most desktops.
    connect(m_list, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { emit chosen(index.row()); });
    connect(m_list, &QTreeView::activated, this,
            [this](const QModelIndex& index) { emit chosen(index.row()); });
    // Comes last because it reads both the model and the list. The model starts in English
    // already, so this only sets the title and widths.
    setLanguage(kEnglish);
}

FindingsPanel::~FindingsPanel() = default;

const std::vector<CheckFinding>& FindingsPanel::findings() const {
    return m_model->findings();
}

void FindingsPanel::setFindings(std::vector<CheckFinding> findings, int language) {
    m_model->reset(std::move(findings), language);
    // The model has this language by now and returns early; the call is needed for the count in
    // the title and for the widths.
    setLanguage(language);
}

void FindingsPanel::setLanguage(int language) {
    m_model->setLanguage(language);
    setWindowTitle(tr2(language,
                       QStringLiteral("Befunde der Codeprüfung: %1 (F8 nächster, "
                                      "Umschalt+F8 voriger)"),
                       QStringLiteral("Findings of the code check: %1 (F8 next, Shift+F8 "
                                      "previous)"))
                       .arg(findings().size()));
    // The numbers' columns as wide as their heads in this language or their widest
    // number, measured on the last row, which has the largest line.
    const QFontMetrics metrics = m_list->header()->fontMetrics();
    for (int column = 0; column < 2; ++column) {
        const QString widest =
            findings().empty() ? QString() : cellText(int(findings().size()) - 1, column);
        // Two more digits leave some room: a last line of 1234 is measured as "123400". The wider
        // of that and the head wins.
        const int text =
            qMax(metrics.horizontalAdvance(headText(column)),
                 m_list->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")));
        m_list->setColumnWidth(column, text + 2 * metrics.averageCharWidth() + 8);
    }
}

QString FindingsPanel::cellText(int row, int column) const {
    // A row outside the list gives an invalid index, for which data() returns nothing, so the text
    // is empty.
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

QString FindingsPanel::headText(int column) const {
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int FindingsPanel::current() const {
    const QModelIndex index = m_list->currentIndex();
    // The view can have a current row that is not selected; that does not count as chosen.
    return index.isValid() && m_list->selectionModel()->isRowSelected(index.row()) ? index.row()
                                                                                   : -1;
}

void FindingsPanel::step(int delta) {
    const int count = m_model->rowCount();
    if (count == 0 || delta == 0) return;
    const int from = current();
    // In C++ the remainder of a negative number is negative, hence the added count. With 5 rows,
    // -1 from row 0 gives -1 % 5 = -1, then 4, the last row; +1 from row 4 gives 0.
    const int to =
        from < 0 ? (delta > 0 ? 0 : count - 1) : ((from + delta) % count + count) % count;
    const QModelIndex index = m_model->index(to, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    // Setting the current index raises neither clicked nor activated, so the signal is sent here,
    // even when a single row leads back to itself.
    emit chosen(to);
}

bool FindingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // The key is used up here, so the list does not handle it as well.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace brelto
