#include "app/ui/mainwindow.h"

#include "app/commands.h"

#include "app/diskchange.h"
#include "app/documents.h"
#include "app/recentfiles.h"
#include "app/ui/diskwatcher.h"
#include "app/ui/widgetinteraction.h"
#include "app/ui/windowrecovery.h"
#include "check/ui/findingspanel.h"
#include "dialogs/gui/picturereader.h"
#include "dialogs/ui/doctypedialog.h"
#include "dialogs/ui/elementdialogs.h"
#include "editor/editcommands.h"
#include "editor/ui/finddialog.h"
#include "editor/ui/scintillaops.h"
#include "editor/ui/scrollhint.h"
#include "editor/ui/sourceeditor.h"
#include "filesearch/filescommand.h"
#include "filesearch/ui/formfiles.h"
#include "forms/ui/formviews.h"
#include "kernel/ui/icons.h"
#include "lang/languagechoice.h"
#include "lang/messages.h"
#include "markup/ui/markupdialogs.h"
#include "markup/windowcontrols.h"
#include "settings/datafolder.h"
#include "settings/settingsfile.h"
#include "settings/setupmodel.h"
#include "settings/ui/setupdialog.h"
#include "styles/ui/styledialogs.h"
#include "tables/ui/newtabledialog.h"
#include "tables/ui/tableeditdialogs.h"
#include "tools/help.h"
#include "tools/ui/aboutbox.h"
#include "tools/ui/simpletextwindow.h"
#include "tools/updater.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <exception>

namespace brelto {
namespace {

// Menu titles that follow the language; every other title stays as designed.
struct MenuTitle {
    const char* path;
    int message;
};
constexpr MenuTitle kMenuTitles[] = {
    {"File", 129}, {"Edit", 130}, {"Help", 131}, {"Extras/Sprache", 179}};

// Alt and a letter open each menu of the menu bar: the first letter of its title that
// no other title has taken. Help is served first, so it gets its H as on every
// desktop; the others follow from left to right. Marks of an earlier language go
// first, so each language gets the same letters as when the program starts in it.
// A letter a command already answers with Alt (Alt+X for Exit) is never used: the two
// would cancel each other out.
void setMenuMnemonics(QMenuBar* bar) {
    QList<QMenu*> menus;
    for (QAction* action : bar->actions())
        if (QMenu* menu = action->menu()) menus.append(menu);
    std::stable_partition(menus.begin(), menus.end(), [](const QMenu* menu) {
        return menu->objectName() == QLatin1String("Help");
    });
    QSet<QChar> taken;
    for (const CommandDef& command : commandTable()) {
        const QLatin1StringView shortcut(command.shortcut);
        if (shortcut.size() == 5 && shortcut.startsWith(QLatin1String("Alt+")))
            taken.insert(QChar(shortcut.back()).toLower());
    }
    for (QMenu* menu : std::as_const(menus)) {
        QString title = menu->title().remove(u'&');
        for (qsizetype i = 0; i < title.size(); ++i) {
            const QChar c = title.at(i).toLower();
            if (!c.isLetterOrNumber() || taken.contains(c)) continue;
            taken.insert(c);
            title.insert(i, u'&');
            break;
        }
        menu->setTitle(title);
    }
}

struct MenuIcon {
    const char* path;
    const char* icon;
};
constexpr MenuIcon kMenuIcons[] = {{"HTML/Forms...", "form-form"},
                                   {"HTML/Frames...", "insert-frameset"},
                                   {"HTML/Table...", "table-new"},
                                   {"HTML/Format", "format-font"},
                                   {"HTML/Format/Headline", "format-heading"},
                                   {"Extras/Sprache", "preferences-desktop-locale"}};

// The language items carry no icon name in the table; they show their flag.
QString iconName(const CommandDef& command) {
    const QLatin1StringView id(command.id);
    if (id == QLatin1String("Englisch1Click")) return QStringLiteral("language-en");
    if (id == QLatin1String("Deutsch1Click")) return QStringLiteral("language-de");
    return QString::fromLatin1(command.icon);
}

struct NamedColor {
    const char* name;
    const char16_t* german;
    QRgb rgb;
};
// The standard colours of the colour list, black first (the initial choice). The
// list shows their names in the window's language; the colour itself is the value.
constexpr NamedColor kColors[] = {
    {"Black", u"Schwarz", 0x000000},   {"Maroon", u"Kastanienbraun", 0x800000},
    {"Green", u"Grün", 0x008000},      {"Olive", u"Oliv", 0x808000},
    {"Navy", u"Marineblau", 0x000080}, {"Purple", u"Violett", 0x800080},
    {"Teal", u"Blaugrün", 0x008080},   {"Gray", u"Grau", 0x808080},
    {"Silver", u"Silber", 0xC0C0C0},   {"Red", u"Rot", 0xFF0000},
    {"Lime", u"Hellgrün", 0x00FF00},   {"Yellow", u"Gelb", 0xFFFF00},
    {"Blue", u"Blau", 0x0000FF},       {"Fuchsia", u"Pink", 0xFF00FF},
    {"Aqua", u"Türkis", 0x00FFFF},     {"White", u"Weiß", 0xFFFFFF}};

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};

QIcon colorSwatch(QColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x88, 0x8a, 0x85));
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

QString toolTipOf(const CommandDef& command, int language) {
    const QString hint = hintOf(command, language);
    QString tip = hint.isEmpty() ? captionOf(command, language).simplified() : hint;
    tip.remove(QLatin1Char('&'));
    return tip;
}

} // namespace

QSize mainWindowSize(QSize screen) {
    int width = 727;
    int height = 488;
    if (screen.width() > 1000) {
        width = 1000;
        if (screen.height() > 700) height = 700;
    }
    if (screen.width() > 1200) width = 1150;
    if (screen.height() > 800) height = 800;
    return {width, height};
}

int selectFontIndex(const QStringList& items, const QString& name) {
    int remembered = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i] == name) return i;
        if (items[i].contains(name, Qt::CaseInsensitive)) remembered = i;
    }
    if (remembered >= 0) return remembered;
    return items.isEmpty() ? -1 : 0;
}

void selectFontInList(QComboBox* list, const QString& name) {
    QStringList items;
    items.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    list->setCurrentIndex(-1);
    list->setCurrentIndex(selectFontIndex(items, name));
}

QString statusPositionText(const QString& pattern, int line, int column) {
    QString out = pattern;
    for (int value : {line, column}) {
        const qsizetype at = out.indexOf(QLatin1String("%3d"));
        if (at < 0) break;
        out.replace(at, 3, QStringLiteral("%1").arg(value, 3));
    }
    return out;
}

MainWindow::MainWindow(Interaction* asker, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Brelto"));

    m_editor = new SourceEditor(this);
    m_editor->setObjectName(QStringLiteral("SynMemo1"));
    setCentralWidget(m_editor);
    m_ops = std::make_unique<ScintillaOps>(*m_editor);
    // The scroll bar counts display lines, which word wrap makes more than the text's.
    m_scrollHint = new ScrollHint(m_editor->verticalScrollBar(), [this](int value) {
        return int(m_editor->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                           static_cast<unsigned long>(std::max(0, value)))) +
               1;
    });
    m_interaction = std::make_unique<WidgetInteraction>(this, m_app, asker);
    m_interaction->setDialogMaker([this] { createDialogs(); });
    m_diskWatcher = new DiskWatcher(this, [this] { runCommand(checkFileOnDisk); });
    // The start-up language until the settings file provides one.
    m_app.language = languageWithoutSettings(systemLocaleName());
    // The image command measures pictures with the real decoders; the reader keeps no state.
    static const QtPictureMeasure pictures;
    m_app.state<PictureService>().measure = &pictures;

    buildActions();
    buildMenus();
    buildToolBars();
    buildContextMenu();
    buildStatusBar();
    buildFindingActions();
    applyLanguage();

    buildFindDialogs();

    connect(m_editor, &SourceEditor::caretMoved, this, &MainWindow::updateStatusBar);
    connect(m_editor, &SourceEditor::gutterClicked, this,
            [this](int line) { runCommand([line](CommandContext& c) { gutterClick(c, line); }); });
    connect(m_editor, &SourceEditor::fileDropped, this, &MainWindow::openDroppedFile);
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);

    // F1 opens the window's help topic wherever the focus is.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { m_interaction->openHelp(60); });

    setAcceptDrops(true);

    // The status bar and the buttons show the state before the first showing.
    afterCommand();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(mainWindowSize(screen->size()));
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    } else {
        resize(mainWindowSize({}));
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::enableRecovery(const QString& folder) {
    m_recovery = std::make_unique<WindowRecovery>(*this, folder);
}

EditorOps& MainWindow::editorOps() {
    return *m_ops;
}
Interaction& MainWindow::interaction() {
    return *m_interaction;
}

void MainWindow::createDialogs() {
    // Created once, in the program's fixed order, and reused until the end.
    if (!m_setupDialog) {
        m_setupDialog = new SetupDialog(this);
        m_setupDialog->setHelpHandler([this](int topic) { m_interaction->openHelp(topic); });
        m_interaction->registerDialog(m_setupDialog);
    }
    if (!m_docTypeDialog) {
        m_docTypeDialog = new DocTypeDialog(this);
        m_interaction->registerDialog(m_docTypeDialog);
        for (DialogView* view : createMarkupDialogs(this, *m_interaction))
            m_interaction->registerDialog(view);
        for (DialogView* view : createTableEditDialogs(this))
            m_interaction->registerDialog(view);
        m_interaction->registerDialog(new NewTableDialog(this, *m_interaction));
        for (DialogView* view : createElementDialogs(this, *m_interaction))
            m_interaction->registerDialog(view);
        for (DialogView* view : createFormDialogs(this, *m_interaction))
            m_interaction->registerDialog(view);
        for (DialogView* view : createStyleDialogs(this, *m_interaction))
            m_interaction->registerDialog(view);
        m_textWindow = new SimpleTextWindow(this, *m_interaction);
        m_interaction->registerDialog(m_textWindow);
        m_interaction->registerDialog(
            new AboutBox(this, [this] { m_interaction->openHelp(kHelpContents); }));
        auto* files = new TFormFiles(this, *m_interaction);
        m_interaction->registerDialog(files);
        connect(files, &TFormFiles::showFileRequested, this, [this](const QString& path) {
            runCommand([&](CommandContext& c) { showFileFromMultiReplace(c, path); });
        });
        connect(files, &TFormFiles::filesWritten, this, [this](const QStringList& paths) {
            runCommand([&](CommandContext& c) { reloadAfterMultiReplace(c, paths); });
        });
    }
}

void MainWindow::buildFindDialogs() {
    // Each dialog is made the first time it is asked for.
    m_interaction->setFindDialogHandler([this](Interaction::FindDialog which) {
        QDialog* dialog = nullptr;
        if (which == Interaction::FindDialog::Find) {
            makeFindDialog();
            m_findDialog->setLanguage(m_app.language);
            dialog = m_findDialog;
        } else {
            makeReplaceDialog();
            m_replaceDialog->setLanguage(m_app.language);
            m_replaceDialog->clearFields();
            dialog = m_replaceDialog;
        }
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}

void MainWindow::makeFindDialog() {
    if (m_findDialog) return;
    m_findDialog = new FindDialog(this);
    connect(m_findDialog, &FindDialog::findRequested, this,
            [this](const QString& term, bool matchCase, bool wholeWord) {
                // The editor shows the match selected and scrolled into view, while the
                // keyboard stays in the dialog: an Enter meant as "find next" must not
                // replace the match with a line break.
                runCommand([&](CommandContext& c) { findRequest(c, term, matchCase, wholeWord); });
            });
}

void MainWindow::makeReplaceDialog() {
    if (m_replaceDialog) return;
    m_replaceDialog = new ReplaceDialog(this);
    connect(m_replaceDialog, &ReplaceDialog::replaceFindRequested, this,
            [this](const QString& term, bool matchCase) {
                runCommand([&](CommandContext& c) { replaceFindRequest(c, term, matchCase); });
            });
    connect(m_replaceDialog, &ReplaceDialog::replaceRequested, this,
            [this](const QString& term, const QString& replacement, bool matchCase, bool all) {
                runCommand([&](CommandContext& c) {
                    replaceRequest(c, term, replacement, matchCase, all);
                });
            });
}

void MainWindow::buildActions() {
    for (const CommandDef& command : commandTable()) {
        auto* action = new QAction(themedIcon(iconName(command)), QString(), this);
        action->setObjectName(QString::fromLatin1(command.id));
        if (*command.shortcut)
            action->setShortcut(QKeySequence::fromString(QString::fromLatin1(command.shortcut),
                                                         QKeySequence::PortableText));
        if (command.run) {
            const Handler run = command.run;
            connect(action, &QAction::triggered, this,
                    [this, run] { runCommand([run](CommandContext& c) { run(c); }); });
        } else {
            // Built by a later feature: visible, but it must not pretend to work.
            action->setEnabled(false);
        }
        m_actions.insert(QString::fromLatin1(command.id), action);
    }
    m_wordWrapAction = m_actions.value(QStringLiteral("ToolButton3Click"));
    m_wordWrapAction->setCheckable(true);
}

QMenu* MainWindow::menuFor(const QString& path) {
    if (QMenu* menu = m_menus.value(path)) return menu;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString title = path.mid(slash + 1);
    QMenu* menu = nullptr;
    if (slash < 0) {
        menu = menuBar()->addMenu(title);
    } else {
        menu = menuFor(path.left(slash))->addMenu(title);
        for (const MenuIcon& mi : kMenuIcons)
            if (path == QLatin1String(mi.path))
                menu->setIcon(themedIcon(QString::fromLatin1(mi.icon)));
    }
    menu->setObjectName(path);
    m_menus.insert(path, menu);
    return menu;
}

void MainWindow::buildMenus() {
    for (const CommandDef& command : commandTable()) {
        if (!*command.menu) continue;
        QMenu* menu = menuFor(QString::fromLatin1(command.menu));
        if (command.separatorBefore && !menu->isEmpty()) menu->addSeparator();
        menu->addAction(m_actions.value(QString::fromLatin1(command.id)));
    }
    buildRecentFileItems();
}

void MainWindow::buildRecentFileItems() {
    // The recent files come last but one, just before the item that forgets them.
    QAction* forget = m_actions.value(QStringLiteral("DelLastClick"));
    QMenu* file = m_menus.value(QStringLiteral("File"));
    const QIcon icon = themedIcon(QStringLiteral("text-html"), QStringLiteral("text-x-generic"));
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* item = new QAction(icon, QString(), this);
        item->setObjectName(QStringLiteral("file%11").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this,
                [this, i] { runCommand([i](CommandContext& c) { openRecentFile(c, i); }); });
        file->insertAction(forget, item);
        m_recentItems[size_t(i)] = item;
    }
}

void MainWindow::refreshRecentFiles() {
    bool any = false;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const RecentFile& entry = m_app.state<RecentFiles>().entries[size_t(i)];
        QAction* item = m_recentItems[size_t(i)];
        const bool shown = !entry.isEmpty();
        if (shown) {
            // "&" in a file name is a letter, not a mnemonic.
            QString caption = entry.name;
            item->setText(caption.replace(u'&', QLatin1String("&&")));
            item->setStatusTip(entry.path);
            item->setToolTip(entry.path);
        }
        item->setVisible(shown);
        any = any || shown;
    }
    m_actions.value(QStringLiteral("DelLastClick"))->setVisible(any);
}

void MainWindow::buildToolBars() {
    auto makeBar = [this](const QString& name, Toolbar which) {
        auto* bar = new QToolBar(name, this);
        bar->setObjectName(name);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        std::vector<const CommandDef*> rows;
        for (const CommandDef& command : commandTable())
            if (command.toolbar == which) rows.push_back(&command);
        std::stable_sort(rows.begin(), rows.end(), [](const CommandDef* a, const CommandDef* b) {
            return a->toolbarOrder < b->toolbarOrder;
        });
        int previous = -1;
        for (const CommandDef* command : rows) {
            // A jump in the order numbers starts a new group of buttons.
            if (previous >= 0 && command->toolbarOrder - previous > 1) bar->addSeparator();
            bar->addAction(m_actions.value(QString::fromLatin1(command->id)));
            previous = command->toolbarOrder;
        }
        return bar;
    };

    m_standardTop = makeBar(QStringLiteral("StandardToolBar"), Toolbar::StandardTop);
    addToolBar(Qt::TopToolBarArea, m_standardTop);
    addToolBarBreak();
    m_standardBottom = makeBar(QStringLiteral("StandardToolBar2"), Toolbar::StandardBottom);
    m_standardBottom->addSeparator();

    m_fontList = new QFontComboBox(m_standardBottom);
    m_fontList->setObjectName(QStringLiteral("ComboFont1"));
    m_fontList->setMaximumWidth(180);
    m_standardBottom->addWidget(m_fontList);

    m_colorList = new QComboBox(m_standardBottom);
    m_colorList->setObjectName(QStringLiteral("ComboColor"));
    for (const NamedColor& c : kColors)
        m_colorList->addItem(colorSwatch(QColor(c.rgb)), QString::fromLatin1(c.name),
                             QColor(c.rgb));
    m_colorList->setCurrentIndex(0);
    m_standardBottom->addWidget(m_colorList);

    m_sizeList = new QComboBox(m_standardBottom);
    m_sizeList->setObjectName(QStringLiteral("EditSize"));
    m_sizeList->setEditable(true);
    m_sizeList->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kSizes)
        m_sizeList->addItem(QString::number(size));
    m_sizeList->setCurrentIndex(-1);
    m_sizeList->setMinimumContentsLength(3);
    m_standardBottom->addWidget(m_sizeList);
    addToolBar(Qt::TopToolBarArea, m_standardBottom);
    addToolBarBreak();

    m_tableBar = makeBar(QStringLiteral("ToolBar2"), Toolbar::Table);
    addToolBar(Qt::TopToolBarArea, m_tableBar);
}

QToolBar* MainWindow::toolBar(Toolbar which) const {
    switch (which) {
    case Toolbar::StandardTop:
        return m_standardTop;
    case Toolbar::StandardBottom:
        return m_standardBottom;
    case Toolbar::Table:
        return m_tableBar;
    case Toolbar::None:
        break;
    }
    return nullptr;
}

void MainWindow::buildContextMenu() {
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PopupMenu2"));
    std::vector<const CommandDef*> rows;
    for (const CommandDef& command : commandTable())
        if (command.contextCaption >= 0) rows.push_back(&command);
    std::stable_sort(rows.begin(), rows.end(), [](const CommandDef* a, const CommandDef* b) {
        return a->contextCaption < b->contextCaption;
    });
    for (const CommandDef* command : rows) {
        QAction* menuAction = m_actions.value(QString::fromLatin1(command->id));
        // Its own item: the context menu has its own caption and no shortcut.
        auto* action = new QAction(menuAction->icon(), QString(), m_contextMenu);
        action->setEnabled(menuAction->isEnabled());
        connect(action, &QAction::triggered, menuAction, &QAction::trigger);
        m_contextMenu->addAction(action);
        m_contextActions.append({command, action});
    }

    m_contextMenu->addSeparator();
    m_setBookmarkMenu = m_contextMenu->addMenu(themedIcon(QStringLiteral("bookmark-set")), {});
    m_gotoBookmarkMenu = m_contextMenu->addMenu(themedIcon(QStringLiteral("bookmark-goto")), {});
    for (int n = 0; n < kBookmarkCount; ++n) {
        m_setBookmark[n] = m_setBookmarkMenu->addAction(QString());
        m_setBookmark[n]->setCheckable(true);
        connect(m_setBookmark[n], &QAction::triggered, this,
                [this, n] { runCommand([n](CommandContext& c) { setBookmarkAtCaret(c, n); }); });
        m_gotoBookmark[n] = m_gotoBookmarkMenu->addAction(QString());
        m_gotoBookmark[n]->setCheckable(true);
        connect(m_gotoBookmark[n], &QAction::triggered, this,
                [this, n] { runCommand([n](CommandContext& c) { gotoBookmark(c, n); }); });
    }
    m_clearBookmarks = m_contextMenu->addAction(themedIcon(QStringLiteral("bookmark-clear")), {});
    connect(m_clearBookmarks, &QAction::triggered, this,
            [this] { runCommand([](CommandContext& c) { clearAllBookmarksCommand(c); }); });
    connect(m_contextMenu, &QMenu::aboutToShow, this, &MainWindow::refreshBookmarkChecks);
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setAlignment((i == 1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        bar->addWidget(panel, i == 3 ? 1 : 0);
        m_panels[i] = panel;
    }
}

void MainWindow::fitStatusPanels() {
    // The designed widths, widened where this desktop's font needs more room for
    // the longest text a panel shows (the German row and column, "WW=off").
    const QFontMetrics metrics(m_panels[0]->font());
    const int frame = 2 * m_panels[0]->frameWidth() + 2 * metrics.horizontalAdvance(u' ');
    auto need = [&](const QString& text) { return metrics.horizontalAdvance(text) + frame; };
    const QString position = statusPositionText(message(2, m_app.language), 999, 999);
    m_panels[0]->setFixedWidth(std::max(120, need(position)));
    m_panels[1]->setFixedWidth(std::max(120, need(QStringLiteral("99999999"))));
    m_panels[2]->setFixedWidth(std::max(60, need(QStringLiteral("WW=off"))));
    // The last panel reaches to the window's edge: it holds the full path.
    m_panels[3]->setMinimumWidth(120);
}

void MainWindow::applyLanguage() {
    const int language = m_app.language;
    m_appliedLanguage = language;
    m_scrollHint->setLanguage(language);
    for (int i = 0; i < m_colorList->count() && i < int(std::size(kColors)); ++i)
        m_colorList->setItemText(i, tr2(language, QString::fromUtf16(kColors[i].german),
                                        QString::fromLatin1(kColors[i].name)));
    // Without Qt's translations installed the choosers stay in English; nothing else changes.
    QCoreApplication::removeTranslator(&m_qtTexts);
    if (language == kGerman && m_qtTexts.load(QStringLiteral("qtbase_de"),
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
    m_app.helpFile = helpContentsFile(QCoreApplication::applicationDirPath(), language);
    m_interaction->followHelpLanguage();
    for (const CommandDef& command : commandTable()) {
        QAction* action = m_actions.value(QString::fromLatin1(command.id));
        action->setText(captionOf(command, language));
        const QString hint = hintOf(command, language);
        action->setStatusTip(hint);
        action->setToolTip(toolTipOf(command, language));
    }
    for (const MenuTitle& title : kMenuTitles)
        if (QMenu* menu = m_menus.value(QString::fromLatin1(title.path)))
            menu->setTitle(message(title.message, language));
    setMenuMnemonics(menuBar());
    for (const auto& [command, action] : m_contextActions)
        action->setText(message(command->contextCaption, language));
    m_setBookmarkMenu->setTitle(message(210, language));
    m_gotoBookmarkMenu->setTitle(message(211, language));
    m_clearBookmarks->setText(message(212, language));
    fitStatusPanels();
    for (int n = 0; n < kBookmarkCount; ++n) {
        const QString caption = message(213, language) + QString::number(n);
        m_setBookmark[n]->setText(caption);
        m_gotoBookmark[n]->setText(caption);
    }
    m_nextFinding->setText(tr2(language, QStringLiteral("Nächster Befund der Codeprüfung"),
                               QStringLiteral("Next finding of the code check")));
    m_previousFinding->setText(tr2(language, QStringLiteral("Voriger Befund der Codeprüfung"),
                                   QStringLiteral("Previous finding of the code check")));
    if (m_findingsPanel) m_findingsPanel->setLanguage(language);
}

void MainWindow::buildFindingActions() {
    // Window actions, not document commands: they move through the list the window
    // shows. F8 and Shift+F8 are no command's keys (src/app/commands.cpp).
    const auto make = [this](const char* name, const QKeySequence& keys, int delta) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, delta] { stepFinding(delta); });
        return action;
    };
    m_nextFinding = make("NextFinding", QKeySequence(Qt::Key_F8), 1);
    m_previousFinding = make("PreviousFinding", QKeySequence(Qt::SHIFT | Qt::Key_F8), -1);
}

void MainWindow::showCheckFindings(const std::vector<CheckFinding>& findings) {
    m_findingsFile = m_app.fileName;
    std::vector<int> lines;
    lines.reserve(findings.size());
    for (const CheckFinding& f : findings)
        lines.push_back(f.line);
    m_editor->showPlaceMarkers(lines);
    if (findings.empty() && !m_findingsPanel) return;
    if (!m_findingsPanel) {
        // Made on the first check that finds something: most sessions never need it.
        m_findingsPanel = new FindingsPanel(this);
        addDockWidget(Qt::BottomDockWidgetArea, m_findingsPanel);
        connect(m_findingsPanel, &FindingsPanel::chosen, this,
                [this](int index) { goToFinding(index, true); });
    }
    m_findingsPanel->setFindings(findings, m_app.language);
    m_findingsPanel->setVisible(!findings.empty());
}

void MainWindow::goToFinding(int index, bool focusEditor) {
    if (!m_findingsPanel || index < 0 || index >= int(m_findingsPanel->findings().size())) return;
    const CheckFinding& f = m_findingsPanel->findings()[size_t(index)];
    int line = m_editor->placeMarkerLine(size_t(index));
    if (line <= 0) line = f.line;
    // The column counts characters; the editor's count UTF-16 code units.
    const QString text = m_ops->line(line - 1);
    qsizetype unit = 0;
    for (int c = 1; c < f.column && unit < text.size(); ++c)
        unit += text[unit].isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
    m_ops->setCaret({line, int(unit) + 1});
    m_editor->ensureCursorVisible();
    if (focusEditor) m_editor->setFocus();
    updateStatusBar();
}

void MainWindow::stepFinding(int delta) {
    if (!m_findingsPanel || m_findingsPanel->findings().empty()) return;
    m_findingsPanel->show();
    // The editor keeps the focus: F8 walks the list while typing goes on.
    const QSignalBlocker quiet(m_findingsPanel);
    m_findingsPanel->step(delta);
    goToFinding(m_findingsPanel->current(), false);
}

void MainWindow::updateStatusBar() {
    const LineColumn caret = m_ops->caret();
    m_panels[0]->setText(statusPositionText(message(2, m_app.language), caret.line, caret.column));
    const int start = m_ops->selStart();
    if (start >= 0) m_panels[1]->setText(QString::number(start));
    m_panels[2]->setText(m_app.statusWordWrap);
    m_panels[3]->setText(m_app.fileName);
}

QString MainWindow::statusPanelText(int panel) const {
    if (panel < 0 || panel >= int(m_panels.size())) return {};
    return m_panels[panel]->text();
}

void MainWindow::runCommand(const Command& command) {
    CommandContext context{*m_ops, *m_interaction, m_app};
    copyToolbarLists(m_app.state<WindowControls>(), *m_fontList, *m_colorList, *m_sizeList);
    try {
        command(context);
    } catch (const std::exception& e) {
        // Nothing else handled it: say what went wrong and keep running.
        m_interaction->message(QString::fromLocal8Bit(e.what()), MessageKind::Error);
    }
    afterCommand();
}

void MainWindow::afterCommand() {
    if (m_editor->highlighter() != m_app.highlighter) m_editor->setHighlighter(m_app.highlighter);
    m_editor->setCopiedLineEndsLf(m_app.format.lineEnd == LineEnd::Lf);
    // The language items only change the value: the window shows the new texts.
    if (m_app.language != m_appliedLanguage) applyLanguage();
    applySettings();
    refreshRecentFiles();
    m_diskWatcher->follow(m_app.fileName);
    // The word-wrap button shows pressed while the lines wrap.
    m_wordWrapAction->setChecked(m_ops->wordWrap());
    updateStatusBar();
    refreshBookmarkChecks();
    // A check that ran shows its findings; another document takes them away.
    const CheckFindings& found = m_app.state<CheckFindings>();
    if (found.runs != m_checkRuns) {
        m_checkRuns = found.runs;
        showCheckFindings(found.list);
    } else if (m_findingsPanel && !m_findingsPanel->findings().empty() &&
               m_app.fileName != m_findingsFile) {
        showCheckFindings({});
    }
}

void MainWindow::applySettings() {
    const RuntimeSettings& s = m_app.settings;
    if (s.fontPointSize > 0 && s.fontPointSize != m_appliedFontPoints) {
        m_editor->setFontPointSize(s.fontPointSize);
        m_appliedFontPoints = s.fontPointSize;
    }
    if (s.showLineNumbers != m_editor->showLineNumbers())
        m_editor->setShowLineNumbers(s.showLineNumbers);
    if (s.colours != m_appliedColours) {
        const std::pair<const std::optional<int>*, HighlightColour> colours[] = {
            {&s.colours.keyword, HighlightColour::Keyword},
            {&s.colours.identifier, HighlightColour::Identifier},
            {&s.colours.value, HighlightColour::Value},
            {&s.colours.comment, HighlightColour::Comment},
            {&s.colours.entity, HighlightColour::Entity}};
        for (const auto& [value, which] : colours) {
            if (!value->has_value()) continue; // the highlighter keeps its own
            // A value that is no colour (a hand-edited file) changes nothing.
            if (const auto colour = colourOfSettingsValue(**value))
                m_editor->setHighlightColour(which, *colour);
        }
        m_appliedColours = s.colours;
    }
    // The settings dialog starts from what the editor shows.
    EditorLook& look = m_app.settings.editorLook;
    const QFont font = m_editor->editorFont();
    look.fontName = font.family();
    look.fontPoints = qRound(font.pointSizeF());
    look.colours.keyword =
        settingsValueOfColour(m_editor->highlightColour(HighlightColour::Keyword));
    look.colours.identifier =
        settingsValueOfColour(m_editor->highlightColour(HighlightColour::Identifier));
    look.colours.value = settingsValueOfColour(m_editor->highlightColour(HighlightColour::Value));
    look.colours.comment =
        settingsValueOfColour(m_editor->highlightColour(HighlightColour::Comment));
    look.colours.entity = settingsValueOfColour(m_editor->highlightColour(HighlightColour::Entity));
}

void MainWindow::refreshBookmarkChecks() {
    // Both submenus check the items of the bookmarks that are set.
    for (int n = 0; n < kBookmarkCount; ++n) {
        const bool set = m_ops->bookmark(n).set;
        m_setBookmark[n]->setChecked(set);
        m_gotoBookmark[n]->setChecked(set);
    }
}

bool MainWindow::refuseNonRegularFile(const QString& path) {
    const QFileInfo info(path);
    // Only regular files can be opened; a folder, pipe or device would block or fail.
    if (!info.exists() || info.isFile()) return false;
    const QString reason =
        info.isDir() ? QStringLiteral("It is a folder, not a file.")
                     : QStringLiteral("It is not a regular file (a device, pipe or socket).");
    m_interaction->message(message(22, m_app.language) + path + u'\n' + reason, MessageKind::Error);
    return true;
}

void MainWindow::openDroppedFile(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    // Refused before the save prompt: there is nothing to open instead.
    if (refuseNonRegularFile(path)) return;
    runCommand([path](CommandContext& c) {
        if (mayDiscardDocument(c)) performFileOpen(c, path);
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // After the window is on the screen, so a large file does not keep it hidden.
    QTimer::singleShot(0, this, &MainWindow::firstShow);
}

void MainWindow::firstShow() {
    // Once the window shows: the desktop asks for the icon's pictures at once, and the
    // first look-up in the icon theme costs more than the rest of the window.
    setWindowIcon(themedIcon(QStringLiteral("brelto")));
    UpdaterState& updater = m_app.state<UpdaterState>();
    updater.target.clear();
    updater.mode.clear();
    m_app.settings.ftpClientPath.clear();
    m_app.settings.saveEncoding.clear();
    ClearRecentFiles(m_app.state<RecentFiles>());
    runCommand([](CommandContext& c) { clearAllBookmarks(c.editor); });

    m_app.dataFolder = dataFolderPath();
    QString error;
    if (!ensureDataFolder(&error)) {
        // Without its data folder the program keeps running, but the rest of the
        // start-up (settings, language, the command-line file) does not happen.
        m_interaction->message(error, MessageKind::Error);
        return;
    }
    const SettingsLoad load = LoadSettings(m_app);
    m_settingsLoaded = true;
    const QString problem = settingsProblemText(
        load, QDir::toNativeSeparators(settingsFilePath(m_app.dataFolder)), m_app.language);
    // Told once the window speaks the settings' language, so the box matches the menus.
    applyLanguage();
    applySettings();
    updateStatusBar();
    if (!problem.isEmpty()) m_interaction->message(problem, MessageKind::Warning);
    m_editor->setFocus();
    openStartupFile();
    QString font = QStringLiteral("Arial");
    // Arial is seldom installed on Linux: then the font the system puts in its place.
    if (m_fontList->findText(font, Qt::MatchContains) < 0) font = QFontInfo(QFont(font)).family();
    selectFontInList(m_fontList, font);

    // The stored list replaces the one in memory, so a file opened from the
    // command line stays listed only when there was no stored list yet.
    const QString listPath = recentFilesPath(m_app.dataFolder);
    const QString listError = LoadRecentFiles(m_app.state<RecentFiles>(), listPath, m_app.language);
    if (!listError.isEmpty())
        m_interaction->message(
            tr2(m_app.language,
                QStringLiteral("Die Liste der letzten Dateien %1 kann nicht gelesen werden: %2"),
                QStringLiteral("The list of recent files %1 cannot be read: %2"))
                .arg(QDir::toNativeSeparators(listPath), listError),
            MessageKind::Warning);
    refreshRecentFiles();
    m_editor->setShowLineNumbers(m_app.settings.showLineNumbers);
    if (m_recovery) runCommand([this](CommandContext& c) { m_recovery->offerLeftCopies(c); });
    runCommand([](CommandContext& c) { AutoUpdateCheck(c); });
    m_started = true;
    emit startupFinished();
}

void MainWindow::openStartupFile() {
    if (m_startupFile.isEmpty()) return;
    const QFileInfo info(m_startupFile);
    if (!info.exists()) return; // not a file: started without one
    const QString path = info.absoluteFilePath();
    if (refuseNonRegularFile(path)) return;
    runCommand([path](CommandContext& c) { performFileOpen(c, path); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A changed text in the simple text editor is asked about first.
    if (m_textWindow && !m_textWindow->queryClose()) {
        event->ignore();
        return;
    }
    bool mayClose = false;
    bool hasText = false;
    runCommand([&mayClose, &hasText](CommandContext& c) {
        const QString text = c.editor.text();
        hasText =
            std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() > u' '; });
        mayClose = formCloseQuery(c);
    });
    // After the save prompt the settings are written, whatever its answer.
    if (hasText) saveSettingsAfterPrompt();
    if (!mayClose) {
        event->ignore();
        return;
    }
    formClose();
    // Answered: the changes are saved or deliberately dropped.
    if (m_recovery) m_recovery->windowClosed();
    event->accept();
}

void MainWindow::saveSettingsAfterPrompt() {
    if (!m_settingsLoaded) return;
    // A settings file that cannot be written must not keep the program open: the
    // user hears of it, and the window closes all the same.
    const QString error = SaveSettings(m_app);
    if (!error.isEmpty())
        m_interaction->message(tr2(m_app.language,
                                   QStringLiteral("Die Einstellungen können nicht gespeichert "
                                                  "werden: %1"),
                                   QStringLiteral("The settings cannot be saved: %1"))
                                   .arg(error),
                               MessageKind::Warning);
}

void MainWindow::formClose() {
    if (!m_settingsLoaded) return;
    // The last writes; closing goes on whatever happens to them.
    SaveSettings(m_app);
    SaveRecentFiles(m_app.state<RecentFiles>(), recentFilesPath(m_app.dataFolder));
}

void MainWindow::setEditorTextMargins() {
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL, 6L);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINRIGHT, 0UL, 6L);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    setEditorTextMargins();
    updateStatusBar();
    m_editor->updateRightMargin();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // Only the first file of a drop is opened.
    openDroppedFile(urls.first().toLocalFile());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_editor || watched == m_editor->viewport()) &&
        event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        m_contextMenu->popup(menuEvent->globalPos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace brelto
