/*
 * Shows three dialog models in Qt windows and carries the user's entries back into them. The
 * windows are built once and reused: run() ties a window to a model through m_model, copies the
 * model into the widgets, executes the dialog and unties it. Buttons that work on the model do
 * nothing outside a run. CssDialog and DivDialog hand execForModel a callback that fetches the
 * entries, while SpecialDialog::run calls accept() or reject() itself. Line ends are converted on
 * the way, since the sample area uses LF and its model CR LF.
 */
#include "styles/ui/styledialogs.h"

#include "kernel/interaction.h"
#include "kernel/language.h"
#include "kernel/ui/icons.h"
#include "styles/cssdialog.h"
#include "styles/divdialog.h"
#include "styles/specialchar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 140;

QString crlfToLf(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects bare LF, as toPlainText() gives it; text that already has CR LF would end up with CR CR
// LF.
QString lfToCrLf(QString text) {
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// Enter in a line edit presses OK, as the default button. Both clicks only end the dialog with a
// result; handing the entries to the model is left to run().
void addOkCancel(QDialog* dialog, QPushButton* ok, QPushButton* cancel) {
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// The property controls of the style dialog sit in four groups, in the order they
// are written; the index is the position in cssProperties().
struct Group {
    // Both ends count, so {5, 8} means four properties. Together the groups must cover 0 to 20
    // without a gap, because each index fills its own slot of m_properties and other methods use
    // the slots without a null check.
    int first, last;
};
constexpr Group kMiscGroup{0, 4};         // position ... margin
constexpr Group kBorderGroup{5, 8};       // border-width ... padding
constexpr Group kFontGroup{9, 15};        // font-family ... text-align
constexpr Group kBackgroundGroup{16, 20}; // background-image ... background-color

// The labels the dialog shows, which differ a little from the property written.
QString labelOf(int index) {
    const QString text = QString::fromUtf16(cssProperties()[size_t(index)].text);
    // The cases are positions in cssProperties(), so inserting or moving an entry there means
    // changing these numbers and the group ranges too.
    switch (index) {
    case 13:
        return QStringLiteral("color");
    case 17:
        return QStringLiteral("background-repeat");
    case 18:
        return QStringLiteral("background-position");
    case 19:
        return QStringLiteral("background-attachment");
    case 20:
        return QStringLiteral("background-color");
    default:
        return text;
    }
}

QString widgetText(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    return static_cast<const QLineEdit*>(w)->text();
}

void setWidgetText(QWidget* w, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The text may be missing from the list, so no row stays current beside it. The text goes
        // in last, since changing the index rewrites the edit line.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        return;
    }
    static_cast<QLineEdit*>(w)->setText(text);
}

void paintPanel(QLabel* panel, int color) {
    if (color == kNoColor) {
        panel->setStyleSheet(QString());
        return;
    }
    panel->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(Color2HTML(color)));
}

} // namespace

// ---- style dialog ----

CssDialog::CssDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    // Builds the controls once. The group titles, the check box text and the Cancel text stay
    // empty here and are filled by setTexts() at each run.
    setObjectName(QStringLiteral("TFormCss"));
    setWindowTitle(QStringLiteral("CSS "));
    setModal(true);

    m_editClass = new QLineEdit(this);
    m_editClass->setObjectName(QStringLiteral("EditClass"));
    m_radioClass = new QRadioButton(QStringLiteral("Class"), this);
    m_radioClass->setObjectName(QStringLiteral("RadioButton1"));
    m_radioId = new QRadioButton(QStringLiteral("ID"), this);
    m_radioId->setObjectName(QStringLiteral("RadioButton2"));
    auto* selector = new QHBoxLayout;
    selector->addWidget(m_editClass, 1);
    selector->addWidget(m_radioClass);
    selector->addWidget(m_radioId);

    const auto& all = cssProperties();
    // Makes one control for each property of a group and stores it under the property's index, the
    // same index that model.properties uses. A property with items gets an editable list, the
    // others a plain line edit. The new box goes back through `box` because setTexts() needs it
    // for the title.
    const auto makeGroup = [&](Group g, QGroupBox** box) {
        *box = new QGroupBox(this);
        auto* grid = new QGridLayout(*box);
        for (int i = g.first; i <= g.last; ++i) {
            const CssProperty& p = all[size_t(i)];
            QWidget* control = nullptr;
            if (p.items.isEmpty()) {
                control = new QLineEdit(*box);
            } else {
                auto* combo = new QComboBox(*box);
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->addItems(p.items);
                control = combo;
            }
            control->setObjectName(QLatin1String(p.name));
            m_properties[size_t(i)] = control;
            auto* label = new QLabel(labelOf(i), *box);
            label->setBuddy(control);
            // Rows start at 0 in each group: property 13 in the font group, which begins at 9,
            // lands in row 4.
            const int row = i - g.first;
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row, 1);
            if (i == 16) grid->addWidget(new QLabel(QStringLiteral(")"), *box), row, 2);
            // The colour fields have their button and preview panel beside them.
            int which = -1;
            // The number links three things: the slot in m_panels, the button's name and the case
            // in colorClicked(). At most one name matches, and -1 leaves the row without a button.
            if (QLatin1StringView(p.name) == u"EditFColor") which = 0;
            if (QLatin1StringView(p.name) == u"EditBgColor") which = 1;
            if (QLatin1StringView(p.name) == u"EditBColor") which = 2;
            if (which >= 0) {
                auto* button = new QToolButton(*box);
                button->setIcon(themedIcon(QStringLiteral("color-picker")));
                button->setObjectName(which == 0   ? QStringLiteral("BitBtn4")
                                      : which == 1 ? QStringLiteral("BitBtn3")
                                                   : QStringLiteral("BitBtn5"));
                connect(button, &QToolButton::clicked, this,
                        [this, which] { colorClicked(which); });
                auto* panel = new QLabel(*box);
                panel->setFixedSize(20, 20);
                panel->setFrameShape(QFrame::Box);
                m_panels[size_t(which)] = panel;
                grid->addWidget(button, row, 2);
                grid->addWidget(panel, row, 3);
            }
        }
        // The empty row below the last property takes the spare height, so the border group with 4
        // rows keeps its fields together beside the misc group with 5.
        grid->setRowStretch(g.last - g.first + 1, 1);
    };
    makeGroup(kMiscGroup, &m_misc);
    makeGroup(kBorderGroup, &m_border);
    makeGroup(kFontGroup, &m_font);
    makeGroup(kBackgroundGroup, &m_background);

    auto* links = new QGroupBox(QStringLiteral("Links"), this);
    auto* linkGrid = new QGridLayout(links);
    m_checkBox1 = new QCheckBox(links);
    m_checkBox1->setObjectName(QStringLiteral("CheckBox1"));
    linkGrid->addWidget(m_checkBox1, 0, 0, 1, 2);
    const QStringList linkLabels = {QStringLiteral("a:link"), QStringLiteral("a:visited"),
                                    QStringLiteral("a:focus"), QStringLiteral("a:hover"),
                                    QStringLiteral("a:active")};
    // The labels must stand in the order of cssLinkStyles(), whose names become the object names.
    // Row 0 holds the check box, so link i goes to row i + 1.
    for (int i = 0; i < 5; ++i) {
        m_links[size_t(i)] = new QLineEdit(links);
        m_links[size_t(i)]->setObjectName(QLatin1String(cssLinkStyles()[size_t(i)].name));
        auto* label = new QLabel(linkLabels[i], links);
        label->setBuddy(m_links[size_t(i)]);
        linkGrid->addWidget(label, i + 1, 0);
        linkGrid->addWidget(m_links[size_t(i)], i + 1, 1);
    }

    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_help = new QToolButton(this);
    m_help->setIcon(themedIcon(QStringLiteral("help-contents")));
    m_help->setText(QStringLiteral("?"));
    connect(m_help, &QToolButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });
    addOkCancel(this, m_ok, m_cancel);

    auto* groups = new QGridLayout;
    groups->addWidget(m_misc, 0, 0);
    groups->addWidget(m_border, 0, 1);
    groups->addWidget(m_font, 1, 0);
    groups->addWidget(m_background, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addLayout(groups);
    layout->addWidget(links);
    layout->addLayout(buttons);
}

QString CssDialog::dialogName() const {
    return QStringLiteral("TFormCss");
}

// Finds a control by its object name. For a list control the caller gets the line edit inside it,
// so both kinds can be used alike. An unknown name gives null.
QLineEdit* CssDialog::edit(const QString& name) const {
    if (name == u"EditClass") return m_editClass;
    for (QLineEdit* e : m_links)
        if (e->objectName() == name) return e;
    for (QWidget* w : m_properties) {
        if (w->objectName() != name) continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
        return static_cast<QLineEdit*>(w);
    }
    return nullptr;
}

QComboBox* CssDialog::combo(const QString& name) const {
    for (QWidget* w : m_properties)
        if (w->objectName() == name) return qobject_cast<QComboBox*>(w);
    return nullptr;
}

void CssDialog::setTexts(int language) {
    const CssTexts t = cssTexts(language);
    m_misc->setTitle(t.miscGroup);
    m_background->setTitle(t.backgroundGroup);
    m_font->setTitle(t.fontGroup);
    m_border->setTitle(t.borderGroup);
    m_checkBox1->setText(t.useLinkStyles);
    m_cancel->setText(t.cancel);
}

void CssDialog::toWidgets(const TFormCss& model) {
    m_editClass->setText(model.EditClass);
    m_radioClass->setChecked(model.RadioButton1);
    // Both buttons are set because a checked radio button of an exclusive group ignores
    // setChecked(false). If Class is checked and the model wants ID, only checking ID clears
    // Class.
    m_radioId->setChecked(!model.RadioButton1);
    for (size_t i = 0; i < m_properties.size(); ++i)
        setWidgetText(m_properties[i], model.properties[i]);
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->setText(model.linkStyles[i]);
    m_checkBox1->setChecked(model.CheckBox1);
    m_checkBox1->setEnabled(model.CheckBox1Enabled());
    paintPanel(m_panels[0], model.Panel2);
    paintPanel(m_panels[1], model.Panel1);
    paintPanel(m_panels[2], model.Panel3);
}

void CssDialog::fromWidgets(TFormCss& model) const {
    model.EditClass = m_editClass->text();
    model.RadioButton1 = m_radioClass->isChecked();
    for (size_t i = 0; i < m_properties.size(); ++i)
        model.properties[i] = widgetText(m_properties[i]);
    for (size_t i = 0; i < m_links.size(); ++i)
        model.linkStyles[i] = m_links[i]->text();
    // A tick in a disabled box counts as off; toWidgets() sets the tick and the enabled state
    // separately, so the two can occur together.
    model.CheckBox1 = m_checkBox1->isChecked() && model.CheckBox1Enabled();
}

void CssDialog::colorClicked(int which) {
    if (!m_model) return;
    // The entries go into the model first because toWidgets() rewrites the controls afterwards;
    // anything typed since the dialog opened would otherwise be lost. Without a chosen colour the
    // widgets stay as they are.
    fromWidgets(*m_model);
    const bool chosen = which == 0   ? m_model->BitBtn4Click(m_ui)
                        : which == 1 ? m_model->BitBtn3Click(m_ui)
                                     : m_model->BitBtn5Click(m_ui);
    if (chosen) toWidgets(*m_model);
}

// Shows the dialog for one model and returns the result of execForModel. A model of another class
// makes the reference cast throw std::bad_cast. The texts are set on each run because the window
// is reused and the language may have changed; adjustSize() comes after them, as their lengths
// affect the layout.
bool CssDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<TFormCss&>(dialogModel);
    m_model = &model;
    setTexts(model.Sprache);
    toWidgets(model);
    m_editClass->setFocus();
    adjustSize();
    const bool ok = execForModel(
        *this, model, [&] { fromWidgets(model); }, false);
    // The model belongs to the caller, so the pointer must not outlast this run; colorClicked()
    // returns at once while it is null.
    m_model = nullptr;
    return ok;
}

// F1 is used up here; other keys go on to QDialog, which closes on Escape and presses the default
// button on Enter.
void CssDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- DIV and SPAN ----

DivDialog::DivDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormDIV"));
    setWindowTitle(QStringLiteral("Property"));
    setModal(true);

    m_tagName = new QLabel(this);
    m_tagName->setTextFormat(Qt::PlainText); // "<DIV>" is no markup to render
    QFont big = m_tagName->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_tagName->setFont(big);
    m_tagName->setStyleSheet(QStringLiteral("color: maroon;"));

    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_lookUp1 = new QPushButton(themedIcon(QStringLiteral("edit-find")), QString(), this);
    m_lookUp1->setObjectName(QStringLiteral("Edit1Lookup"));
    m_edit2 = new QLineEdit(this);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_lookUp2 = new QPushButton(themedIcon(QStringLiteral("edit-find")), QString(), this);
    m_lookUp2->setObjectName(QStringLiteral("Edit2Lookup"));
    m_comboBox1 = new QComboBox(this);
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_comboBox1->setEditable(true);
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox1->addItems(TFormDIV::alignments());
    m_button1 = new QPushButton(QStringLiteral("Style="), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_edit3 = new QLineEdit(this);
    m_edit3->setObjectName(QStringLiteral("Edit3"));
    m_edit3->setMinimumWidth(360);
    m_clear = new QPushButton(themedIcon(QStringLiteral("edit-clear")), QString(), this);
    m_clear->setObjectName(QStringLiteral("BitBtn3"));
    // Push buttons in a dialog are auto-default, so one that has the focus would take Enter for
    // itself. With this switched off, Enter goes to OK from these four too.
    for (QPushButton* b : {m_lookUp1, m_lookUp2, m_button1, m_clear})
        b->setAutoDefault(false);
    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    addOkCancel(this, m_ok, m_cancel);

    auto* grid = new QGridLayout;
    auto* classLabel = new QLabel(QStringLiteral("Class="), this);
    classLabel->setBuddy(m_edit1);
    auto* idLabel = new QLabel(QStringLiteral("ID="), this);
    idLabel->setBuddy(m_edit2);
    auto* alignLabel = new QLabel(QStringLiteral("text-align:"), this);
    alignLabel->setBuddy(m_comboBox1);
    grid->addWidget(classLabel, 0, 0);
    grid->addWidget(m_edit1, 0, 1);
    grid->addWidget(m_lookUp1, 0, 2);
    grid->addWidget(idLabel, 1, 0);
    grid->addWidget(m_edit2, 1, 1);
    grid->addWidget(m_lookUp2, 1, 2);
    grid->addWidget(alignLabel, 2, 0);
    grid->addWidget(m_comboBox1, 2, 1);
    grid->addWidget(m_button1, 3, 0);
    grid->addWidget(m_edit3, 3, 1);
    grid->addWidget(m_clear, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tagName);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Button1Click() works on the model, so the current entries go in first. Afterwards only the
    // style text is shown again.
    connect(m_button1, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        fromWidgets(*m_model);
        m_model->Button1Click();
        m_edit3->setText(m_model->Edit3);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_edit3->clear(); });
    // The look-ups run on the model, so they must get what is typed at this moment and not what
    // the dialog opened with.
    connect(m_lookUp1, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        fromWidgets(*m_model);
        m_model->Edit1LookupClick();
    });
    connect(m_lookUp2, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        fromWidgets(*m_model);
        m_model->Edit2LookupClick();
    });
}

QString DivDialog::dialogName() const {
    return QStringLiteral("TFormDIV");
}

void DivDialog::toWidgets(const TFormDIV& model) {
    m_tagName->setText(model.TagName);
    m_edit1->setText(model.Edit1);
    m_edit2->setText(model.Edit2);
    m_edit3->setText(model.Edit3);
    m_comboBox1->setCurrentIndex(-1);
    m_comboBox1->setEditText(model.ComboBox1);
    m_comboBox1->setEnabled(model.ComboBox1Enabled);
}

// TagName and ComboBox1Enabled are for display and are not read back. The alignment is read even
// when its list is disabled.
void DivDialog::fromWidgets(TFormDIV& model) const {
    model.Edit1 = m_edit1->text();
    model.Edit2 = m_edit2->text();
    model.Edit3 = m_edit3->text();
    model.ComboBox1 = m_comboBox1->currentText();
}

bool DivDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<TFormDIV&>(dialogModel);
    // Set before the dialog executes, so that the button handlers can reach the model, and cleared
    // once it ends.
    m_model = &model;
    m_cancel->setText(divTexts(model.Sprache).cancel);
    toWidgets(model);
    m_edit1->setFocus();
    adjustSize();
    const bool ok = execForModel(
        *this, model, [&] { fromWidgets(model); }, false);
    m_model = nullptr;
    return ok;
}

void DivDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- special characters ----

SpecialDialog::SpecialDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormSpecial"));
    setModal(true);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    for (const SpecialButton& b : specialButtons()) {
        const QString caption = QString::fromUtf16(b.caption);
        auto* button = new QToolButton(this);
        // "&" would be taken for the mark of a shortcut letter.
        button->setText(caption == u"&" ? QStringLiteral("&&") : caption);
        // The object name keeps the plain caption: the button that shows "&&" is still found as
        // "&", the key characterClick() expects.
        button->setObjectName(caption);
        button->setToolTip(QString::fromUtf16(b.entity));
        // The model looks the caption up and fills its Edit1, and the line edit then shows that
        // value.
        connect(button, &QToolButton::clicked, this, [this, caption] {
            if (!m_model) return;
            m_model->characterClick(caption);
            m_edit1->setText(m_model->Edit1);
        });
        m_buttons.push_back(button);
        toolbar->addWidget(button);
    }
    toolbar->addStretch();

    m_codeLabel = new QLabel(this);
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_codeLabel->setBuddy(m_edit1);
    m_bitBtn3 = new QPushButton(this);
    m_bitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    m_bitBtn3->setToolTip(QStringLiteral("Create character"));
    m_bitBtn3->setAutoDefault(false);
    m_synMemo1 = new QPlainTextEdit(this);
    m_synMemo1->setObjectName(QStringLiteral("SynMemo1"));
    // Tab leaves the area instead of typing a tab character, so the keyboard can reach the
    // buttons.
    m_synMemo1->setTabChangesFocus(true);
    m_synMemo1->setFixedHeight(m_synMemo1->fontMetrics().lineSpacing() * 4);
    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOk"));
    m_close = new QPushButton(themedIcon(QStringLiteral("window-close")), QString(), this);
    m_close->setObjectName(QStringLiteral("BitBtn2"));
    addOkCancel(this, m_ok, m_close);
    connect(m_bitBtn3, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        // BitBtn3Click() reads the text and the selection from the model, so both must be copied
        // before it runs.
        sampleToModel(*m_model);
        m_model->BitBtn3Click();
        m_edit1->setText(m_model->Edit1);
    });

    auto* code = new QHBoxLayout;
    code->addWidget(m_codeLabel);
    code->addWidget(m_edit1, 1);
    code->addWidget(m_bitBtn3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(code);
    layout->addWidget(m_synMemo1);
    layout->addLayout(buttons);
}

QString SpecialDialog::dialogName() const {
    return QStringLiteral("TFormSpecial");
}

QToolButton* SpecialDialog::characterButton(const QString& caption) const {
    for (QToolButton* b : m_buttons)
        if (b->objectName() == caption) return b;
    return nullptr;
}

void SpecialDialog::sampleToModel(TFormSpecial& model) const {
    const QString plain = m_synMemo1->toPlainText();
    const QTextCursor cursor = m_synMemo1->textCursor();
    // The area's positions count a line end as one; the model's CR LF text as two.
    const auto crlfOffset = [&plain](int pos) {
        // Adds one for each line end before pos. In the default sample the first row has 23 units,
        // so the second row starts at 24 here and at 25 in the model.
        return pos +
               int(QStringView(plain).first(std::min<qsizetype>(pos, plain.size())).count(u'\n'));
    };
    model.SynMemo1 = lfToCrLf(plain);
    model.SelStart = crlfOffset(cursor.selectionStart());
    // Both ends are converted before subtracting, so a line end inside the selection counts as
    // two. In a text of "a", a line end and "b", selecting 1 to 3 gives start 1 and length 3.
    model.SelLength = crlfOffset(cursor.selectionEnd()) - model.SelStart;
}

bool SpecialDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<TFormSpecial&>(dialogModel);
    m_model = &model;
    const SpecialTexts t = specialTexts(model.Language);
    setWindowTitle(t.caption);
    m_codeLabel->setText(t.keyCode);
    m_bitBtn3->setText(t.keyCode);
    m_close->setText(t.close);
    m_edit1->setText(model.Edit1);
    // Setting the text resets the cursor, the selection and the undo history, so an unchanged
    // sample is left alone and keeps them from the last show. The comparison is made in CR LF
    // form, the form of the model.
    if (lfToCrLf(m_synMemo1->toPlainText()) != model.SynMemo1)
        m_synMemo1->setPlainText(crlfToLf(model.SynMemo1));
    m_edit1->setFocus();
    adjustSize();
    const bool ok = exec() == QDialog::Accepted;
    m_model = nullptr;
    // The sample area keeps what the user typed, however the dialog ends.
    model.SynMemo1 = lfToCrLf(m_synMemo1->toPlainText());
    if (!ok) {
        // Cancelling clears sCode, which the key-code button may already have filled, so nothing
        // is left to insert.
        model.reject();
        return false;
    }
    // Must come before accept(), which trims this field into sCode.
    model.Edit1 = m_edit1->text();
    model.accept();
    return true;
}

void SpecialDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// A parent window deletes its child dialogs, so the returned pointers do not own them and must not
// be used after it is gone.
std::vector<DialogView*> createStyleDialogs(QWidget* window, Interaction& ui) {
    return {new CssDialog(window, ui), new DivDialog(window, ui), new SpecialDialog(window, ui)};
}

} // namespace brelto
