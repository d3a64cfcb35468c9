/*
 * Builds the modeless search and replace window and runs its searches, previews and replacements
 * on a worker thread. The slots that load files or start a search copy the widgets into m_session
 * with fromWidgets, the session does the work, and toWidgets shows its state again.
 * runInBackground locks the controls and starts the thread; the worker posts its results back to
 * the GUI thread, where finishRun joins it, refills the window and emits the signals. A preview
 * fills a tree of tickable matches, which applyPreview turns into m_selection for the run that
 * writes. The worker uses m_session without a lock, so the window must leave it alone meanwhile.
 */
#include "filesearch/ui/formfiles.h"

#include "filesearch/filecollect.h"
#include "filesearch/filescommand.h"
#include "filesearch/filestexts.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 60;
// The path and offset roles sit on column 0 of an item, the change roles on the text columns 1 and
// 2 of a preview line.
constexpr int kPathRole = Qt::UserRole;
constexpr int kOffsetRole = Qt::UserRole + 1;
constexpr qsizetype kMessageLines = 20;
constexpr int kChangeColumnRole = TFormFiles::ChangeColumnRole;
constexpr int kChangeLengthRole = TFormFiles::ChangeLengthRole;
constexpr int kChangeKindRole = TFormFiles::ChangeKindRole;
constexpr int kRemoved = 0;
constexpr int kInserted = 1;

QLineEdit* counterField(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setMaximumWidth(80);
    return e;
}

void fillList(QListWidget* list, const QList<filesearch::ListItem>& items) {
    list->clear();
    // Names are counted in a pass of their own, because the first of two equal names needs its
    // tooltip too and its twin may come much later in the list.
    QHash<QString, int> names;
    for (const filesearch::ListItem& item : items)
        ++names[item.name];
    for (const filesearch::ListItem& item : items) {
        auto* row = new QListWidgetItem(item.name, list);
        row->setData(kPathRole, item.path);
        // Two files of one name tell themselves apart by their folder.
        if (names.value(item.name) > 1) row->setToolTip(item.path);
    }
}

// Paints a preview line with its changed part on a coloured ground: what goes on red,
// what comes on green. The item's text stays the plain line, so copying and reading it
// aloud give the line itself.
class ChangeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only cells filled by setChange carry this role. The others, such as the file rows and
        // the line number column with its check box, get the standard painting.
        const QVariant column = index.data(kChangeColumnRole);
        if (!column.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text is kept aside and cleared in the option, so the style draws only the
        // background, the selection and the focus. Left in, the line would be painted twice, once
        // under the coloured mark.
        const QString line = opt.text;
        opt.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                               .adjusted(kTextMargin, 0, -kTextMargin, 0);
        // Both values are held inside the line, the start first because the room for the length
        // depends on it. For a line of 10 characters, column 12 and length 5 become 10 and 0;
        // column 8 and length 5 become 8 and 2.
        const qsizetype from = qBound<qsizetype>(0, column.toLongLong(), line.size());
        const qsizetype length =
            qBound<qsizetype>(0, index.data(kChangeLengthRole).toLongLong(), line.size() - from);
        const bool removed = index.data(kChangeKindRole).toInt() == kRemoved;
        const QFontMetrics metrics(opt.font);
        const int left = area.left() + metrics.horizontalAdvance(line.left(from));
        // An empty change (a deletion seen in the after line) still shows where it was.
        const int width =
            std::max(length ? metrics.horizontalAdvance(line.mid(from, length)) : 0, 2);

        // The view uses the same painter for its other cells, so the clip, pen and font set below
        // have to be taken back by the restore at the end.
        painter->save();
        painter->setClipRect(area);
        // The mark is as high as the font and centred like the text: in an area 20 high with a 14
        // high font it starts 3 below the top.
        const QRect mark(left, area.top() + (area.height() - metrics.height()) / 2, width,
                         metrics.height());
        painter->fillRect(mark, removed ? QColor(0xff, 0xb3, 0xb3) : QColor(0xb3, 0xf0, 0xb3));
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // The line is drawn in three pieces, before, inside and after the change, each starting
        // where the measured width of the former ends. Their starts must come from the same font
        // the painter uses, which is why both take opt.font.
        painter->drawText(area, flags, line.left(from));
        painter->setPen(Qt::black); // dark on the light marks in every palette
        painter->drawText(QRect(left, area.top(), area.right() - left, area.height()), flags,
                          line.mid(from, length));
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Measured from the text and not from `width`: the mark of an empty change is 2 pixels
        // wide, but the rest of the line must not move aside for it.
        const int rest = left + metrics.horizontalAdvance(line.mid(from, length));
        painter->drawText(QRect(rest, area.top(), std::max(area.right() - rest, 0), area.height()),
                          flags, line.mid(from + length));
        painter->restore();
    }

private:
    static constexpr int kTextMargin = 3;
};

// A preview line keeps its change as column and length beside its plain text.
void setChange(QTreeWidgetItem* item, int column, qsizetype from, qsizetype length, int kind) {
    // The three roles belong together. The delegate takes the presence of the column role alone as
    // the sign that the other two are there.
    item->setData(column, kChangeColumnRole, qlonglong(from));
    item->setData(column, kChangeLengthRole, qlonglong(length));
    item->setData(column, kChangeKindRole, kind);
}

} // namespace

TFormFiles::TFormFiles(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormFiles"));
    setModal(false);

    // Qt's default tab order follows the order in which the widgets are created, and no other
    // order is set here, so moving these lines changes how the Tab key travels through the window.
    m_searchLabel = new QLabel(this);
    m_editSearch = new QLineEdit(this);
    m_replaceLabel = new QLabel(this);
    m_editReplace = new QLineEdit(this);
    m_options = new QGroupBox(this);
    m_checkCase = new QCheckBox(m_options);
    m_checkWord = new QCheckBox(m_options);
    m_checkSearch = new QCheckBox(m_options);
    m_checkAll = new QCheckBox(m_options);
    m_checkRegex = new QCheckBox(m_options);
    auto* optionsLayout = new QVBoxLayout(m_options);
    for (QCheckBox* c : {m_checkCase, m_checkWord, m_checkSearch, m_checkAll, m_checkRegex})
        optionsLayout->addWidget(c);
    m_trefferLabel = new QLabel(this);
    m_editTreffer = counterField(this);
    m_patternsLabel = new QLabel(this);
    // Joined by spaces because loadPaths splits the field again with splitPatterns. The field is
    // not part of the session, so "New" leaves it as the user typed it.
    m_patterns = new QLineEdit(filesearch::defaultPatterns().join(u' '), this);

    m_searchCaption = new QLabel(this);
    m_searchList = new QListWidget(this);
    m_searchList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files1 = new QLabel(QStringLiteral("Files"), this);
    m_edit1 = counterField(this);
    m_searchOpen = new QPushButton(this);
    m_remove = new QPushButton(QStringLiteral("-"), this);
    m_resultCaption = new QLabel(this);
    m_resultList = new QListWidget(this);
    m_files2 = new QLabel(QStringLiteral("Files"), this);
    m_edit2 = counterField(this);
    m_resultOpen = new QPushButton(this);
    m_backToSearch = new QPushButton(QStringLiteral("<<"), this);

    m_load = new QPushButton(this);
    m_loadFolder = new QPushButton(this);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_previewButton = new QPushButton(this);
    m_undo = new QPushButton(this);
    m_new = new QPushButton(this);
    m_close = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setEnabled(false);
    m_help = new QToolButton(this);
    m_help->setText(QStringLiteral("?"));
    m_progress = new QProgressBar(this);

    auto* grid = new QGridLayout;
    grid->addWidget(m_searchLabel, 0, 0);
    grid->addWidget(m_editSearch, 0, 1, 1, 3);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_editReplace, 1, 1, 1, 3);
    grid->addWidget(m_patternsLabel, 2, 0);
    grid->addWidget(m_patterns, 2, 1, 1, 3);
    grid->addWidget(m_options, 3, 0, 1, 2);
    grid->addWidget(m_trefferLabel, 3, 2, Qt::AlignTop);
    grid->addWidget(m_editTreffer, 3, 3, Qt::AlignTop);

    auto* searchSide = new QVBoxLayout;
    searchSide->addWidget(m_searchCaption);
    searchSide->addWidget(m_searchList);
    auto* searchRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_files1, m_edit1, m_searchOpen, m_remove})
        searchRow->addWidget(w);
    searchSide->addLayout(searchRow);
    auto* resultSide = new QVBoxLayout;
    resultSide->addWidget(m_resultCaption);
    resultSide->addWidget(m_resultList);
    auto* resultRow = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_files2, m_edit2, m_resultOpen, m_backToSearch})
        resultRow->addWidget(w);
    resultSide->addLayout(resultRow);
    auto* lists = new QHBoxLayout;
    lists->addLayout(searchSide);
    lists->addLayout(resultSide);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_load, m_loadFolder, m_start, m_previewButton, m_undo,
                                         m_new, m_cancelButton, m_close, m_help})
        buttons->addWidget(w);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lists);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    // A child dialog of its own and not modal, so the main window stays usable beside the preview.
    // closeEvent closes it together with the main window.
    m_preview = new QDialog(this);
    m_preview->setModal(false);
    m_previewTree = new QTreeWidget(m_preview);
    m_previewTree->setColumnCount(3);
    m_previewTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A view does not take ownership of its delegate; the tree as parent is what deletes it.
    m_previewTree->setItemDelegate(new ChangeDelegate(m_previewTree));
    m_previewApply = new QPushButton(m_preview);
    m_previewClose = new QPushButton(m_preview);
    auto* previewLayout = new QVBoxLayout(m_preview);
    previewLayout->addWidget(m_previewTree);
    auto* previewButtons = new QHBoxLayout;
    previewButtons->addStretch();
    previewButtons->addWidget(m_previewApply);
    previewButtons->addWidget(m_previewClose);
    previewLayout->addLayout(previewButtons);
    m_preview->resize(800, 500);

    connect(m_new, &QPushButton::clicked, this, &TFormFiles::newClicked);
    connect(m_load, &QPushButton::clicked, this, &TFormFiles::loadFilesClicked);
    connect(m_loadFolder, &QPushButton::clicked, this, &TFormFiles::loadFolderClicked);
    connect(m_start, &QPushButton::clicked, this, &TFormFiles::start);
    connect(m_previewButton, &QPushButton::clicked, this, &TFormFiles::preview);
    connect(m_undo, &QPushButton::clicked, this, &TFormFiles::undoLastReplace);
    connect(m_remove, &QPushButton::clicked, this, &TFormFiles::removeClicked);
    connect(m_backToSearch, &QPushButton::clicked, this, &TFormFiles::backToSearchClicked);
    connect(m_searchOpen, &QPushButton::clicked, this, [this] { showFile(m_searchList, true); });
    connect(m_resultOpen, &QPushButton::clicked, this, [this] { showFile(m_resultList, false); });
    connect(m_searchList, &QListWidget::itemDoubleClicked, this,
            [this] { showFile(m_searchList, true); });
    connect(m_resultList, &QListWidget::itemDoubleClicked, this,
            [this] { showFile(m_resultList, false); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // Only sets the flag. The run looks at it between files, so the file in work is still
    // finished, and the window is unlocked by finishRun and not here.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(m_help, &QToolButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });
    connect(m_previewApply, &QPushButton::clicked, this, &TFormFiles::applyPreview);
    connect(m_previewClose, &QPushButton::clicked, m_preview, &QDialog::close);
    // Comes last because it writes to the widgets of both windows, which must all exist by then.
    setTexts();
}

TFormFiles::~TFormFiles() {
    // The flag goes first so that the join waits for no more than the file in work. The join is
    // needed because the worker uses members of this object, and because destroying a std::thread
    // that is still joinable ends the program. Calls the worker queued for this object are dropped
    // by Qt when it is destroyed.
    m_cancel = true;
    if (m_worker) m_worker->join();
}

QString TFormFiles::dialogName() const {
    return QStringLiteral("TFormFiles");
}

bool TFormFiles::run(DialogModel& model) {
    // A model of another type leaves the folder and the language as they were.
    if (auto* m = dynamic_cast<FormFilesModel*>(&model)) {
        m_curDir = m->CurDir;
        m_session.language = m->Sprache;
    }
    // A window that is already visible gets no new show event from show(), so a changed language
    // would not reach its texts without this call.
    if (isVisible()) setTexts();
    show();
    raise();
    activateWindow();
    return false; // modeless: nothing comes back to the command
}

void TFormFiles::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setTexts();
    m_progress->setValue(0);
    m_editSearch->setFocus();
    // Showing the window starts it afresh, with the session reset and the widgets filled from it.
    // During a run this must not happen, since the worker is using the session.
    if (!running()) newClicked();
}

void TFormFiles::closeEvent(QCloseEvent* event) {
    if (running()) {
        m_cancel = true;
        // Waiting here on the GUI thread cannot deadlock, because the worker reaches this thread
        // only through queued calls and never waits for an answer. A blocking call added to the
        // worker would hang the window on closing. The finishRun it queued may still arrive
        // afterwards and then finds m_worker empty.
        m_worker->join();
        m_worker.reset();
        setRunning(false);
    }
    // The start folder for the choosers is forgotten until the next run() brings one.
    m_curDir.clear();
    m_preview->close();
    QDialog::closeEvent(event);
}

void TFormFiles::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    // Escape would hide the window in the middle of a run.
    if (event->key() == Qt::Key_Escape && running()) return;
    QDialog::keyPressEvent(event);
}

// Sets every text that depends on the language, the German wording given first and the English
// second. It may be called at any time and as often as needed, as it touches neither the user's
// input nor the lists. Fixed captions such as "Start" and "<<" are set once in the constructor.
void TFormFiles::setTexts() {
    const int l = m_session.language;
    const Tr2 t{l};
    setWindowTitle(t(u"Suchen/Ersetzen", u"Search/Replace"));
    m_options->setTitle(t(u"Suchen/Ersetzen Optionen", u"Search/Replace options"));
    m_searchLabel->setText(t(u"Suche nach...", u"Search for..."));
    m_replaceLabel->setText(t(u"Ersetzen mit...", u"Replace by..."));
    m_trefferLabel->setText(t(u"Treffer gesamt", u"Total matches"));
    m_checkCase->setText(t(u"Groß-/Kleinschreibung beachten", u"Case sensitive"));
    m_checkCase->setToolTip(t(u"Groß-/Keilnschreibung berücksichtigen", u"Case sensitive"));
    m_checkWord->setText(t(u"Nur ganzes Wort", u"Whole word"));
    m_checkWord->setToolTip(t(u"Nur komplettes Wort finden", u"Find whole word only"));
    m_checkSearch->setText(t(u"Nur suchen/nichts ersetzen", u"Search only/Do not replace"));
    m_checkSearch->setToolTip(
        t(u"Nur suchen. Keine Änderungen vornehmen. Wenn nicht angeklickt, wird ersetzt.",
          u"Search only. No changes will be made. If unchecked matches will be replaced."));
    m_checkAll->setText(t(u"Alle finden/ersetzen", u"Find/Replace all"));
    m_checkAll->setToolTip(t(u"Findet/Ersetzt alle Vorkommen des Suchbegriffs in den Dateien",
                             u"Find/Replace all matches"));
    m_checkRegex->setText(t(u"Reguläre Ausdrücke (\\1 im Ersatztext)",
                            u"Regular expressions (\\1 in the replacement)"));
    m_searchCaption->setText(t(u"Suchliste", u"Search list"));
    m_resultCaption->setText(t(u"Ergebnisliste", u"Result list"));
    for (QPushButton* b : {m_searchOpen, m_resultOpen}) {
        b->setText(t(u"Zeige Datei", u"Show file"));
        b->setToolTip(t(u"Öffnet die ausgewählte Datei im Editor",
                        u"Opens the selected file in source editor"));
    }
    m_load->setText(t(u"Dateien laden", u"Load files"));
    m_load->setToolTip(t(u"Lädt Dateien in die Suchliste", u"Load files to search list"));
    m_loadFolder->setText(t(u"Ordner laden...", u"Load folder..."));
    m_loadFolder->setToolTip(t(u"Lädt die passenden Dateien eines Ordners mit Unterordnern",
                               u"Loads the matching files of a folder and its subfolders"));
    m_patternsLabel->setText(t(u"Dateimuster", u"File patterns"));
    m_patterns->setToolTip(
        t(u"Welche Dateien \"Ordner laden...\" nimmt, durch Leerzeichen getrennt",
          u"Which files \"Load folder...\" takes, separated by spaces"));
    m_previewButton->setText(t(u"Vorschau...", u"Preview..."));
    m_previewButton->setToolTip(t(u"Zeigt, was ersetzt würde, ohne etwas zu ändern",
                                  u"Shows what would be replaced without changing anything"));
    m_undo->setText(t(u"Letztes Ersetzen rückgängig", u"Undo last replace"));
    m_undo->setToolTip(t(u"Stellt die Dateien wieder her, wie sie vor dem letzten Ersetzen waren",
                         u"Restores the files as they were before the last replace"));
    m_close->setText(t(u"Schliessen", u"Close"));
    m_close->setToolTip(t(u"Fenster schliessen", u"Close window"));
    m_new->setText(t(u"Neu", u"New"));
    m_new->setToolTip(t(u"Alle Einstellungen zurücksetzen ", u"Clear lists and reset to default"));
    m_cancelButton->setText(t(u"Abbrechen", u"Cancel"));
    m_cancelButton->setToolTip(t(u"Hält vor der nächsten Datei an; Erledigtes bleibt",
                                 u"Stops before the next file; what is done stays done"));
    m_remove->setToolTip(t(u"Datei aus Liste entfernen.", u"Remove file from list."));
    m_backToSearch->setToolTip(
        t(u"Dateien in die Suchliste zurückstellen", u"Set files back to search list"));
    m_preview->setWindowTitle(t(u"Vorschau", u"Preview"));
    m_previewTree->setHeaderLabels(
        {t(u"Datei / Zeile", u"File / line"), t(u"Vorher", u"Before"), t(u"Nachher", u"After")});
    m_previewApply->setText(t(u"Angehakte ersetzen", u"Replace ticked"));
    m_previewApply->setToolTip(
        t(u"Ersetzt nur die angehakten Treffer", u"Replaces only the ticked matches"));
    m_previewClose->setText(t(u"Schliessen", u"Close"));
}

// Takes over only what the user can enter. The lists and counters go one way, from the session to
// the widgets.
void TFormFiles::fromWidgets() {
    m_session.editSearch = m_editSearch->text();
    m_session.editReplace = m_editReplace->text();
    m_session.checkCase = m_checkCase->isChecked();
    m_session.checkWord = m_checkWord->isChecked();
    m_session.checkSearch = m_checkSearch->isChecked();
    m_session.checkAll = m_checkAll->isChecked();
    m_session.checkRegex = m_checkRegex->isChecked();
}

// Overwrites the input fields with what the session holds, so a caller that has to keep freshly
// typed text calls fromWidgets first, as loadPaths does. The lists are rebuilt from nothing, which
// drops their selection.
void TFormFiles::toWidgets() {
    m_editSearch->setText(m_session.editSearch);
    m_editReplace->setText(m_session.editReplace);
    m_checkCase->setChecked(m_session.checkCase);
    m_checkWord->setChecked(m_session.checkWord);
    m_checkSearch->setChecked(m_session.checkSearch);
    m_checkAll->setChecked(m_session.checkAll);
    m_checkRegex->setChecked(m_session.checkRegex);
    fillList(m_searchList, m_session.searchList);
    fillList(m_resultList, m_session.resultList);
    m_edit1->setText(QString::number(m_session.searchList.size()));
    // An empty matchField leaves the result count blank, so that it does not read as a search that
    // found 0 files.
    m_edit2->setText(m_session.matchField.isEmpty() ? QString()
                                                    : QString::number(m_session.resultList.size()));
    m_editTreffer->setText(m_session.matchField);
}

void TFormFiles::newClicked() {
    m_session.reset();
    toWidgets();
    m_progress->setValue(0);
}

// The common way in for single files and folders. fromWidgets comes first, or the toWidgets below
// would put older options over what the user has just typed.
void TFormFiles::loadPaths(const QStringList& paths) {
    fromWidgets();
    filesearch::CollectOptions options;
    const QStringList patterns = filesearch::splitPatterns(m_patterns->text());
    // An emptied pattern field keeps the default patterns of CollectOptions instead of passing on
    // an empty list.
    if (!patterns.isEmpty()) options.patterns = patterns;
    const filesearch::Collected c = filesearch::collectFiles(paths, options, m_session.language);
    m_session.load(c.files, c.fromFolder);
    toWidgets();
    showMessages(c.messages);
}

void TFormFiles::loadFilesClicked() {
    // A cancelled chooser leaves the loaded files as they were (not an empty run list
    // behind a full search list).
    const QStringList files = m_ui.chooseOpenFiles(m_curDir.trimmed(), QStringLiteral("All (*)"));
    if (!files.isEmpty()) loadPaths(files);
}

void TFormFiles::loadFolderClicked() {
    const QString folder = QFileDialog::getExistingDirectory(
        this,
        tr2(m_session.language, QStringLiteral("Ordner laden"), QStringLiteral("Load folder")),
        m_curDir.trimmed());
    if (!folder.isEmpty()) loadPaths({folder});
}

void TFormFiles::removeClicked() {
    // fillList adds the rows in the order of searchList, so a row number is also the index in the
    // session's list. Sorting the widget would break this and remove the wrong files.
    QList<int> rows;
    for (const QListWidgetItem* item : m_searchList->selectedItems())
        rows << m_searchList->row(item);
    if (rows.isEmpty()) return;
    m_session.removeFromSearchList(rows);
    toWidgets();
}

void TFormFiles::backToSearchClicked() {
    m_session.backToSearch();
    toWidgets();
}

// `search` only picks the message for an empty selection. With several rows selected just the
// first is opened, by its full path, since the name shown may occur more than once.
void TFormFiles::showFile(QListWidget* list, bool search) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        showMessages({search ? filesearch::texts::noSelectionSearchList(m_session.language)
                             : filesearch::texts::noSelectionResultList(m_session.language)});
        return;
    }
    emit showFileRequested(selected.front()->data(kPathRole).toString());
}

void TFormFiles::start() {
    fromWidgets();
    runInBackground(RunKind::Start);
}

void TFormFiles::preview() {
    fromWidgets();
    runInBackground(RunKind::Preview);
}

// Turns the ticks of the preview into m_selection and starts the run that writes. Unlike start and
// preview it does not read the widgets, so the run uses the options the session already holds.
void TFormFiles::applyPreview() {
    m_selection.clear();
    for (int i = 0; i < m_previewTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* file = m_previewTree->topLevelItem(i);
        // A file's box follows its matches. With one of three unticked it is partially checked, so
        // the file is taken and that match's offset goes into `excluded`; with all three unticked
        // it is unchecked and the file is left out altogether.
        if (file->checkState(0) == Qt::Unchecked) continue;
        filesearch::PlanChoice choice;
        // The offsets mean something only in the very bytes the preview read, so the digest
        // travels with them to tell whether the file is still the same.
        choice.digest = m_planned[size_t(i)].digest;
        for (int k = 0; k < file->childCount(); ++k)
            if (file->child(k)->checkState(0) == Qt::Unchecked)
                choice.excluded.insert(file->child(k)->data(0, kOffsetRole).toLongLong());
        m_selection.insert(file->data(0, kPathRole).toString(), choice);
    }
    m_preview->close();
    runInBackground(RunKind::Apply);
}

void TFormFiles::undoLastReplace() {
    QStringList restored;
    const QStringList messages = m_session.undoLastRun(&restored);
    showMessages(messages);
    // Taking a run back changes files on disk just as a replacement does, so it is announced by
    // the same signal.
    if (!restored.isEmpty()) emit filesWritten(restored);
}

// Switches off what could change the session or the selection under the worker. m_previewApply is
// among them because applyPreview refills m_selection, which an Apply run reads through a pointer,
// before runInBackground gets to its running() check. Cancel is the one button that works the
// other way round.
void TFormFiles::setRunning(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_load, m_loadFolder, m_start, m_previewButton, m_undo, m_new, m_close, m_remove,
             m_backToSearch, m_searchOpen, m_resultOpen, m_editSearch, m_editReplace, m_options,
             m_patterns, m_searchList, m_resultList, m_previewApply})
        w->setEnabled(!on);
    m_cancelButton->setEnabled(on);
}

void TFormFiles::runInBackground(RunKind kind) {
    if (running()) return;
    // The flag keeps its value after a cancelled run, so it has to be cleared before the thread
    // starts or the new run would stop at once.
    m_cancel = false;
    m_progress->setValue(0);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows an endless
    // busy animation.
    m_progress->setMaximum(int(qMax<qsizetype>(1, m_session.loaded.size())));
    setRunning(true);
    // A preview and its application are replace runs whatever the search-only box says.
    const bool searchOnly = m_session.checkSearch;
    if (kind != RunKind::Start) m_session.checkSearch = false;
    // The thread outlives this call, so `kind` and `searchOnly` are captured by value, while
    // everything reached through `this` must stay alive until the join.
    m_worker = std::make_unique<std::thread>([this, kind, searchOnly] {
        filesearch::StartHooks hooks;
        hooks.cancel = &m_cancel;
        hooks.keepUndo = kind != RunKind::Preview;
        hooks.dryRun = kind == RunKind::Preview;
        hooks.collectChanges = kind == RunKind::Preview;
        // Points to a member, which lives as long as the run does. Null stands for every file and
        // every match.
        hooks.selection = kind == RunKind::Apply ? &m_selection : nullptr;
        std::vector<filesearch::FileReport> planned;
        QStringList written;
        // Runs on the worker thread and collects into its local variables, so no lock is needed;
        // the GUI thread gets them only once the run is over. Files without a change are not kept,
        // so the preview does not list them.
        hooks.onFile = [&](const filesearch::FileReport& r) {
            if (r.written) written << r.path;
            if (kind == RunKind::Preview && !r.changes.isEmpty()) planned.push_back(r);
        };
        // Also called on the worker thread. Widgets may be touched only on the GUI thread, so the
        // new value is queued there, with `done` copied because the call is run later.
        hooks.progress = [this](qsizetype done, qsizetype) {
            QMetaObject::invokeMethod(
                this, [this, done] { m_progress->setValue(int(done)); }, Qt::QueuedConnection);
        };
        const QStringList messages = m_session.start(hooks);
        // Must happen before finishRun is queued: its toWidgets writes checkSearch to the check
        // box, and the user would otherwise find "search only" unticked after a preview.
        m_session.checkSearch = searchOnly;
        QMetaObject::invokeMethod(
            this,
            [this, kind, messages, written, planned = std::move(planned)]() mutable {
                m_planned = std::move(planned);
                finishRun(kind, messages, written);
            },
            Qt::QueuedConnection);
    });
}

void TFormFiles::finishRun(RunKind kind, const QStringList& messages, const QStringList& written) {
    // closeEvent may have joined the worker and reset it while this call was still waiting in the
    // queue. Otherwise the join here is short, as queuing this call was the last thing the thread
    // did.
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
    setRunning(false);
    toWidgets();
    if (kind == RunKind::Preview) {
        m_previewTree->clear();
        // applyPreview looks up a file's digest by its row, so the items are added in the order of
        // m_planned. Sorting or filtering the tree would pair files with the digests of others.
        for (const filesearch::FileReport& r : m_planned) {
            auto* file = new QTreeWidgetItem(m_previewTree, {r.path});
            file->setData(0, kPathRole, r.path);
            // With ItemIsAutoTristate a click on the file ticks or unticks all its matches, and
            // the file's own box is worked out from theirs.
            file->setFlags(file->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            file->setCheckState(0, Qt::Checked);
            for (const filesearch::MatchChange& c : r.changes) {
                auto* match =
                    new QTreeWidgetItem(file, {QString::number(c.line), c.before, c.after});
                // The column serves both texts, since they differ only from the match onwards.
                // With "foo" replaced by "count" in "int foo;" the mark is at column 4 in each, 3
                // characters long before and 5 after.
                setChange(match, 1, c.column, c.length, kRemoved);
                setChange(match, 2, c.column, c.afterLength, kInserted);
                match->setData(0, kOffsetRole, qlonglong(c.offset));
                match->setFlags(match->flags() | Qt::ItemIsUserCheckable);
                match->setCheckState(0, Qt::Checked);
            }
            file->setExpanded(true);
        }
        m_preview->show();
        m_preview->raise();
    }
    showMessages(messages);
    // The signals come after the window is up to date and unlocked, so a receiver may use it
    // again. runFinished is sent for each kind of run, also when nothing was written.
    if (!written.isEmpty()) emit filesWritten(written);
    emit runFinished();
}

// Shows all messages in one box, cut to a length that fits the screen: 25 messages give the first
// 20 and a line "... (+5)", while exactly 20 are shown without such a line.
void TFormFiles::showMessages(const QStringList& messages) {
    if (messages.isEmpty()) return;
    QStringList lines = messages.mid(0, kMessageLines);
    if (messages.size() > kMessageLines)
        lines << QStringLiteral("... (+%1)").arg(messages.size() - kMessageLines);
    m_ui.message(lines.join(u'\n'), MessageKind::Plain);
}

// Finds a field by a fixed name that depends neither on the language nor on the member's name. The
// comparison is case sensitive, and an unknown name gives null, which the caller has to check.
QLineEdit* TFormFiles::edit(const QString& name) const {
    if (name == u"EditSearch") return m_editSearch;
    if (name == u"EditReplace") return m_editReplace;
    if (name == u"Edit1") return m_edit1;
    if (name == u"Edit2") return m_edit2;
    if (name == u"EditTreffer") return m_editTreffer;
    if (name == u"Patterns") return m_patterns;
    return nullptr;
}

QCheckBox* TFormFiles::checkBox(const QString& name) const {
    if (name == u"CheckBoxCase") return m_checkCase;
    if (name == u"CheckBoxWord") return m_checkWord;
    if (name == u"CheckBoxSearch") return m_checkSearch;
    if (name == u"CheckBoxAll") return m_checkAll;
    if (name == u"CheckBoxRegex") return m_checkRegex;
    return nullptr;
}

// These names are not set as object names on the buttons, so findChild would not find them; this
// list is the only link. The numbers do not follow the layout: BitBtn5 is the remove button and
// BitBtn2 closes the window.
QPushButton* TFormFiles::button(const QString& name) const {
    if (name == u"BitBtn1") return m_load;
    if (name == u"LoadFolder") return m_loadFolder;
    if (name == u"BitBtn3") return m_start;
    if (name == u"Preview") return m_previewButton;
    if (name == u"Undo") return m_undo;
    if (name == u"BitBtn4") return m_new;
    if (name == u"BitBtn5") return m_remove;
    if (name == u"BtnBackToSearch") return m_backToSearch;
    if (name == u"ButtonSearchOpen") return m_searchOpen;
    if (name == u"ButtonResultOpen") return m_resultOpen;
    if (name == u"BitBtn2") return m_close;
    if (name == u"Cancel") return m_cancelButton;
    if (name == u"PreviewApply") return m_previewApply;
    return nullptr;
}

} // namespace brelto
