/*
 * Builds two modeless search dialogs that gather input and hand it on as signals, without
 * searching or changing any text themselves. Each constructor creates the widgets, lays them out,
 * wires the signals, then sets English captions and the first button state. From then on every
 * change of the term, typed or set by code, passes through updateButtons(), so a request is sent
 * by a click only while the term is not empty. The values travel inside the signal, read from the
 * widgets at the moment of the click.
 */
#include "editor/ui/finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelto {

namespace {

// Only 0 selects German; any other number, such as 1 or -1, falls through to English, so no value
// leaves a caption empty.
QString pick(int language, const char16_t* german, const char16_t* english) {
    return QString::fromUtf16(language == 0 ? german : english);
}

// The buttons stand in a column on the right, the fields on the left.
QVBoxLayout* buttonColumn(std::initializer_list<QPushButton*> buttons) {
    // Created without a parent: addLayout() in the constructors makes it a child of the dialog's
    // layout, which then owns it. The buttons already belong to the dialog.
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    // The stretch takes the spare height below the last button, so the buttons stay together at
    // the top when the dialog grows.
    column->addStretch();
    return column;
}

} // namespace

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), m_termLabel(new QLabel(this)), m_term(new QLineEdit(this)),
      m_matchCase(new QCheckBox(this)), m_wholeWord(new QCheckBox(this)),
      m_find(new QPushButton(this)), m_cancel(new QPushButton(this)) {
    setModal(false);
    // Object names stay the same in both languages, so findChild() and style sheets can rely on
    // them where captions change.
    setObjectName(QStringLiteral("findDialog"));
    m_term->setObjectName(QStringLiteral("term"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_find->setObjectName(QStringLiteral("find"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_termLabel->setBuddy(m_term);
    // Enter in the term field presses this button; while it is disabled, Enter does nothing.
    m_find->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(m_termLabel, 0, 0);
    fields->addWidget(m_term, 0, 1);
    fields->addWidget(m_wholeWord, 1, 0, 1, 2);
    fields->addWidget(m_matchCase, 2, 0, 1, 2);
    // Row 3 holds no widget and absorbs extra height, keeping the three rows above it close
    // together.
    fields->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttonColumn({m_find, m_cancel}));
    m_term->setMinimumWidth(m_term->fontMetrics().averageCharWidth() * 28);

    // textChanged, unlike textEdited, also fires for setText(), so setTerm() updates the button
    // too.
    connect(m_term, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    // The dialog stays open after a click, so the same term can be requested again and again;
    // Cancel hides it through reject().
    connect(m_find, &QPushButton::clicked, this,
            [this] { emit findRequested(term(), matchCase(), wholeWord()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLanguage(1);
    // The field starts empty and has emitted no textChanged yet, so the disabled state must be set
    // here once.
    updateButtons();
}

void FindDialog::setLanguage(int language) {
    setWindowTitle(pick(language, u"Suchen", u"Find"));
    m_termLabel->setText(pick(language, u"Suchen nach:", u"Find what:"));
    m_matchCase->setText(pick(language, u"Groß-/Kleinschreibung beachten", u"Match case"));
    m_wholeWord->setText(pick(language, u"Nur ganze Wörter", u"Whole word"));
    m_find->setText(pick(language, u"Suchen", u"Find"));
    m_cancel->setText(pick(language, u"Abbrechen", u"Cancel"));
    // Captions differ in length between the languages, so the size is fitted again; this also
    // discards a size the user had dragged.
    adjustSize();
}

// Opened or brought back, the dialog is ready to type a term.
void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_term->setFocus();
    // With the old term selected, the first key typed replaces it, while Enter searches for it
    // again.
    m_term->selectAll();
}

void FindDialog::updateButtons() {
    // Only a term of length 0 disables Find; a single space counts as a term, since nothing is
    // trimmed.
    m_find->setEnabled(!m_term->text().isEmpty());
}

QString FindDialog::term() const {
    return m_term->text();
}
void FindDialog::setTerm(const QString& term) {
    m_term->setText(term);
}
bool FindDialog::matchCase() const {
    return m_matchCase->isChecked();
}
void FindDialog::setMatchCase(bool on) {
    m_matchCase->setChecked(on);
}
bool FindDialog::wholeWord() const {
    return m_wholeWord->isChecked();
}
void FindDialog::setWholeWord(bool on) {
    m_wholeWord->setChecked(on);
}

// Qt's default Tab order follows the order in which the children are created: term, replacement,
// the two options, then Find, Replace and Cancel.
ReplaceDialog::ReplaceDialog(QWidget* parent)
    : QDialog(parent), m_termLabel(new QLabel(this)), m_term(new QLineEdit(this)),
      m_replacementLabel(new QLabel(this)), m_replacement(new QLineEdit(this)),
      m_matchCase(new QCheckBox(this)), m_replaceAll(new QCheckBox(this)),
      m_find(new QPushButton(this)), m_replace(new QPushButton(this)),
      m_cancel(new QPushButton(this)) {
    setModal(false);
    setObjectName(QStringLiteral("replaceDialog"));
    m_term->setObjectName(QStringLiteral("term"));
    m_replacement->setObjectName(QStringLiteral("replacement"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    m_find->setObjectName(QStringLiteral("find"));
    m_replace->setObjectName(QStringLiteral("replace"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_termLabel->setBuddy(m_term);
    m_replacementLabel->setBuddy(m_replacement);
    m_find->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(m_termLabel, 0, 0);
    fields->addWidget(m_term, 0, 1);
    fields->addWidget(m_replacementLabel, 1, 0);
    fields->addWidget(m_replacement, 1, 1);
    fields->addWidget(m_matchCase, 2, 0, 1, 2);
    fields->addWidget(m_replaceAll, 3, 0, 1, 2);
    fields->setRowStretch(4, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttonColumn({m_find, m_replace, m_cancel}));
    m_term->setMinimumWidth(m_term->fontMetrics().averageCharWidth() * 28);

    connect(m_term, &QLineEdit::textChanged, this, &ReplaceDialog::updateButtons);
    connect(m_find, &QPushButton::clicked, this,
            [this] { emit replaceFindRequested(term(), matchCase()); });
    // One button serves both kinds of replacement; the receiver tells them apart by the last
    // argument, taken from the check box.
    connect(m_replace, &QPushButton::clicked, this,
            [this] { emit replaceRequested(term(), replacement(), matchCase(), replaceAll()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLanguage(1);
    updateButtons();
}

void ReplaceDialog::setLanguage(int language) {
    setWindowTitle(pick(language, u"Ersetzen", u"Replace"));
    m_termLabel->setText(pick(language, u"Suchen nach:", u"Find what:"));
    m_replacementLabel->setText(pick(language, u"Ersetzen durch:", u"Replace with:"));
    m_matchCase->setText(pick(language, u"Groß-/Kleinschreibung beachten", u"Match case"));
    m_replaceAll->setText(pick(language, u"Alle ersetzen", u"Replace all"));
    m_find->setText(pick(language, u"Suchen", u"Find"));
    m_replace->setText(pick(language, u"Ersetzen", u"Replace"));
    m_cancel->setText(pick(language, u"Abbrechen", u"Cancel"));
    adjustSize();
}

// An empty term finds nothing, and replacing every empty match would never end.
void ReplaceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the term even if the replacement field had it when the dialog was hidden.
    m_term->setFocus();
    m_term->selectAll();
}

// The replacement plays no part here: it may be empty, and replaceRequested then carries an empty
// string.
void ReplaceDialog::updateButtons() {
    const bool hasTerm = !m_term->text().isEmpty();
    m_find->setEnabled(hasTerm);
    m_replace->setEnabled(hasTerm);
}

void ReplaceDialog::clearFields() {
    // Clearing a filled term emits textChanged, which disables Find and Replace; both check boxes
    // keep their state.
    m_term->clear();
    m_replacement->clear();
}

QString ReplaceDialog::term() const {
    return m_term->text();
}
void ReplaceDialog::setTerm(const QString& term) {
    m_term->setText(term);
}
QString ReplaceDialog::replacement() const {
    return m_replacement->text();
}
void ReplaceDialog::setReplacement(const QString& replacement) {
    m_replacement->setText(replacement);
}
bool ReplaceDialog::matchCase() const {
    return m_matchCase->isChecked();
}
void ReplaceDialog::setMatchCase(bool on) {
    m_matchCase->setChecked(on);
}
bool ReplaceDialog::replaceAll() const {
    return m_replaceAll->isChecked();
}
void ReplaceDialog::setReplaceAll(bool on) {
    m_replaceAll->setChecked(on);
}

} // namespace brelto
