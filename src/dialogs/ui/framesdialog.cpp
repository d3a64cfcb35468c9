/*
 * Shows the frameset and inline-frame settings of a model and writes back what the user typed.
 * Each dialog builds its widgets once, in the constructor, and can be shown again and again: run()
 * sets m_model for the length of one exec(), load() copies the model to the widgets and store()
 * copies the widgets to the model. Choosing a source file goes store, model call, load, so that
 * typed text is neither missed nor overwritten. OK and reject() store as well, before they call
 * the model and close.
 */
#include "dialogs/ui/framesdialog.h"

#include "dialogs/frames.h"
#include "kernel/interaction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 210;

// Sets the object name that control() searches for and returns the widget with its own type, so
// that creating, naming and assigning fit in one expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The field is reached through the caption's buddy, so setBuddy() has to come before the first
// call; a caption without one gets the tooltip alone.
void hint(QLabel* caption, const QString& text) {
    caption->setToolTip(text);
    if (caption->buddy()) caption->buddy()->setToolTip(text);
}

// A small drawing of a layout: the page with the frames' borders, as fractions of
// its width and height.
QPixmap layoutPicture(int frames) {
    // The border starts at (1, 1) and measures 62 by 46, which leaves room for the two-pixel pen.
    // A fraction f lands at 1 + 62 * f across or 1 + 46 * f down: down(0.5, 0, 1) draws at x = 32,
    // across(0.2) at y = 10.2.
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(1, 1, 62, 46);
    const auto across = [&p](double y, double x0 = 0, double x1 = 1) {
        p.drawLine(QPointF(1 + 62 * x0, 1 + 46 * y), QPointF(1 + 62 * x1, 1 + 46 * y));
    };
    const auto down = [&p](double x, double y0, double y1) {
        p.drawLine(QPointF(1 + 62 * x, 1 + 46 * y0), QPointF(1 + 62 * x, 1 + 46 * y1));
    };
    if (frames == 2) {
        down(0.5, 0, 1);
    } else if (frames == 3) {
        across(0.2);
        down(0.3, 0.2, 1);
    } else {
        // Strips at the top and bottom with two columns between them make four areas; a count
        // other than 2 or 3 lands here.
        across(0.2);
        across(0.8);
        down(0.4, 0.2, 0.8);
    }
    return pixmap;
}

QPushButton* dialogButton(QWidget* parent, const char* icon, const QString& name,
                          const QString& text = {}) {
    return named(new QPushButton(themedIcon(QLatin1String(icon)), text, parent), name);
}

// An equal text is left alone, because setText() moves the caret to the end and drops the
// selection and the undo history.
void keepText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

} // namespace

FramesDialog::FramesDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormFrames"));
    setWindowTitle(QStringLiteral("Frameset"));
    setModal(true);

    auto* typeBox = named(new QGroupBox(QStringLiteral("Typ"), this), QStringLiteral("GroupBox1"));
    auto* types = new QGridLayout(typeBox);
    // Column i offers i + 2 frames, so i = 0 makes Frames2 and i = 2 makes Frames4. The shared
    // parent typeBox makes the radio buttons exclude one another without a button group.
    for (int i = 0; i < 3; ++i) {
        auto* picture = new QLabel(typeBox);
        picture->setPixmap(layoutPicture(i + 2));
        picture->setAlignment(Qt::AlignCenter);
        m_layouts[size_t(i)] =
            named(new QRadioButton(QStringLiteral("%1 Frames").arg(i + 2), typeBox),
                  QStringLiteral("Frames%1").arg(i + 2));
        types->addWidget(picture, 0, i);
        types->addWidget(m_layouts[size_t(i)], 1, i, Qt::AlignHCenter);
    }
    m_borders = named(new QCheckBox(typeBox), QStringLiteral("Borders"));
    types->addWidget(m_borders, 0, 3, 2, 1);

    auto* frameGrid = new QGridLayout;
    // The arrays count from 0, the names and the model's OpenSourceFile() from 1. In the grid of
    // two columns k = 2 becomes Frame3 in row 1, column 0.
    for (int k = 0; k < 4; ++k) {
        FrameWidgets& f = m_frames[size_t(k)];
        const QString n = QString::number(k + 1);
        f.box =
            named(new QGroupBox(QStringLiteral("Frame") + n, this), QStringLiteral("Frame") + n);
        f.noresize =
            named(new QCheckBox(QStringLiteral("Noresize"), f.box), QStringLiteral("Noresize") + n);
        f.height = named(new QLineEdit(f.box), QStringLiteral("EditHeight") + n);
        f.width = named(new QLineEdit(f.box), QStringLiteral("EditWidth") + n);
        f.scrolling = named(new QComboBox(f.box), QStringLiteral("Scrolling") + n);
        f.scrolling->setEditable(true);
        // Other values may be typed, but Enter must not add them to the list.
        f.scrolling->setInsertPolicy(QComboBox::NoInsert);
        f.scrolling->addItems(TFormFrames::scrollingItems());
        f.sourceButton = dialogButton(f.box, "document-open", QStringLiteral("BtnSource") + n);
        // Buttons in a dialog are auto-default unless told otherwise and would take Enter while
        // focused; with this off, Enter goes to OK.
        f.sourceButton->setAutoDefault(false);
        f.source = named(new QLineEdit(f.box), QStringLiteral("Source") + n);
        f.heightLabel = new QLabel(QStringLiteral("MarginHeight"), f.box);
        f.heightLabel->setBuddy(f.height);
        f.widthLabel = new QLabel(QStringLiteral("MarginWidth"), f.box);
        f.widthLabel->setBuddy(f.width);
        f.scrollingLabel = new QLabel(QStringLiteral("Scrolling"), f.box);
        f.scrollingLabel->setBuddy(f.scrolling);
        auto* form = new QFormLayout(f.box);
        form->addRow(f.noresize);
        form->addRow(f.heightLabel, f.height);
        form->addRow(f.widthLabel, f.width);
        form->addRow(f.scrollingLabel, f.scrolling);
        form->addRow(f.sourceButton, f.source);
        frameGrid->addWidget(f.box, k / 2, k % 2);
        connect(f.sourceButton, &QPushButton::clicked, this, [this, k] {
            if (!m_model) return;
            // load() below refills all the fields from the model, so typing that was not stored
            // first would be lost.
            store();
            m_model->OpenSourceFile(k + 1, m_ui.chooseOpenFile(QString(), QString()));
            load();
        });
    }

    m_help = dialogButton(this, "help-contents", QStringLiteral("SpeedButton1"));
    m_ok = dialogButton(this, "dialog-ok", QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    m_cancel = dialogButton(this, "dialog-cancel", QStringLiteral("BitBtn2"));
    m_ok->setDefault(true);
    m_help->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        store();
        // Works on the values just stored, so it can't move above store().
        m_model->BasicFrameset();
        QDialog::accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &FramesDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addLayout(frameGrid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Tab runs through the type, then frame by frame, then the buttons. setTabOrder() links two
    // widgets at a time, so the list is chained from front to back.
    QList<QWidget*> order = {m_layouts[0], m_layouts[1], m_layouts[2], m_borders};
    for (const FrameWidgets& f : m_frames)
        order << f.noresize << f.height << f.width << f.scrolling << f.sourceButton << f.source;
    order << m_ok << m_cancel << m_help;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Comes last because it writes to widgets created throughout the constructor; run() repeats it
    // in the model's language.
    setTexts(kEnglish);
}

QString FramesDialog::dialogName() const {
    return QStringLiteral("TFormFrames");
}

void FramesDialog::setTexts(int language) {
    const FramesTexts t = framesTexts(language);
    m_borders->setText(t.borders);
    m_borders->setToolTip(t.bordersHint);
    m_cancel->setText(t.cancel);
    for (const FrameWidgets& f : m_frames) {
        f.noresize->setToolTip(t.noresizeHint);
        hint(f.heightLabel, t.marginHeightHint);
        hint(f.widthLabel, t.marginWidthHint);
        hint(f.scrollingLabel, t.scrollingHint);
        f.sourceButton->setText(t.source);
        f.sourceButton->setToolTip(t.sourceHint);
    }
}

void FramesDialog::load() {
    const TFormFrames& m = *m_model;
    // Checking one button clears the others, and Qt ignores unchecking the one that is checked. A
    // Layout of 3 therefore moves the mark to the middle button, while a value outside 2 to 4
    // leaves it where it was.
    for (int i = 0; i < 3; ++i)
        m_layouts[size_t(i)]->setChecked(m.Layout == i + 2);
    m_borders->setChecked(m.Borders);
    for (size_t k = 0; k < m_frames.size(); ++k) {
        const FrameWidgets& f = m_frames[k];
        const FrameFields& v = m.frames[k];
        f.noresize->setChecked(v.Noresize);
        keepText(f.height, v.EditHeight);
        keepText(f.width, v.EditWidth);
        // A value that is not in the list gives -1 and keeps the list position. The text is set
        // after the index, because setCurrentIndex() puts the item's own text into the field that
        // store() reads.
        const int item = f.scrolling->findText(v.Scrolling);
        if (item >= 0) f.scrolling->setCurrentIndex(item);
        f.scrolling->setEditText(v.Scrolling);
        keepText(f.source, v.Source);
    }
}

void FramesDialog::store() {
    TFormFrames& m = *m_model;
    // The first button stores 2, the last 4; with none checked, Layout keeps its value.
    for (int i = 0; i < 3; ++i)
        if (m_layouts[size_t(i)]->isChecked()) m.Layout = i + 2;
    m.Borders = m_borders->isChecked();
    for (size_t k = 0; k < m_frames.size(); ++k) {
        const FrameWidgets& f = m_frames[k];
        FrameFields& v = m.frames[k];
        v.Noresize = f.noresize->isChecked();
        v.EditHeight = f.height->text();
        v.EditWidth = f.width->text();
        v.Scrolling = f.scrolling->currentText();
        v.Source = f.source->text();
    }
}

// Returns true only after OK. A model of another type makes the reference cast throw std::bad_cast
// before anything is shown. exec() blocks while the button handlers work directly on the caller's
// model, so edits reach it before this returns.
bool FramesDialog::run(DialogModel& dialogModel) {
    m_model = &dynamic_cast<TFormFrames&>(dialogModel);
    setTexts(m_model->Sprache);
    load();
    // Captions change with the language, so the size is worked out after the texts are set.
    adjustSize();
    // The clamp keeps the index within 0 to 2: a Layout of 7 focuses the last button, one of 0 the
    // first.
    m_layouts[size_t(std::clamp(m_model->Layout, 2, 4) - 2)]->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    // The dialog outlives the showing, the model need not; the handlers test this pointer before
    // using it.
    m_model = nullptr;
    return accepted;
}

// Cancel, Esc and the window's close button all arrive here, as QDialog calls this virtual slot
// for the latter two. The model is told first, while m_model is still set; the base class then
// ends exec().
void FramesDialog::reject() {
    // Closing keeps what was typed, as OK does.
    if (m_model) {
        store();
        m_model->cancel();
    }
    QDialog::reject();
}

// F1 stops here. Other keys must reach the base class, which turns Esc into reject() and Enter
// into a click on the default button.
void FramesDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Built and wired in the same order as FramesDialog, with one group of fields instead of four.
IFrameDialog::IFrameDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormIFrame"));
    setWindowTitle(QStringLiteral("iFrame"));
    setModal(true);

    auto* box = named(new QGroupBox(QStringLiteral("iFrame"), this), QStringLiteral("GroupBox1"));
    m_editName = named(new QLineEdit(box), QStringLiteral("EditName"));
    m_editBreite = named(new QLineEdit(box), QStringLiteral("EditBreite"));
    m_editHohe = named(new QLineEdit(box), QStringLiteral("EditHohe"));
    m_editSource = named(new QLineEdit(box), QStringLiteral("EditSource"));
    m_sourceButton = dialogButton(box, "document-open", QStringLiteral("BtnSource"));
    m_sourceButton->setAutoDefault(false);
    m_labelName = new QLabel(QStringLiteral("Name"), box);
    m_labelName->setBuddy(m_editName);
    m_labelWidth = new QLabel(QStringLiteral("Width"), box);
    m_labelWidth->setBuddy(m_editBreite);
    m_labelHeight = new QLabel(QStringLiteral("Height"), box);
    m_labelHeight->setBuddy(m_editHohe);
    m_labelSource = new QLabel(box);
    m_labelSource->setBuddy(m_editSource);
    auto* source = new QHBoxLayout;
    source->addWidget(m_editSource, 1);
    source->addWidget(m_sourceButton);
    auto* form = new QFormLayout(box);
    form->addRow(m_labelName, m_editName);
    form->addRow(m_labelWidth, m_editBreite);
    form->addRow(m_labelHeight, m_editHohe);
    form->addRow(m_labelSource, source);
    m_editName->setMinimumWidth(260);

    m_help = dialogButton(this, "help-contents", QStringLiteral("SpeedButton1"));
    m_ok = dialogButton(this, "dialog-ok", QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    m_cancel = dialogButton(this, "dialog-cancel", QStringLiteral("BitBtn2"));
    m_ok->setDefault(true);
    m_help->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_sourceButton, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        // Saves the typing before the model takes the chosen path and load() shows the outcome.
        store();
        m_model->chooseSource(m_ui.chooseOpenFile(QString(), QString()));
        load();
    });
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        store();
        m_model->MakeFrame();
        QDialog::accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &IFrameDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    const QList<QWidget*> order = {m_editName,     m_editBreite, m_editHohe, m_editSource,
                                   m_sourceButton, m_ok,         m_cancel,   m_help};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    setTexts(kEnglish);
}

QString IFrameDialog::dialogName() const {
    return QStringLiteral("TFormIFrame");
}

// The source button is no label's buddy, so hint() misses it and it gets its tooltip separately.
void IFrameDialog::setTexts(int language) {
    const IFrameTexts t = iframeTexts(language);
    hint(m_labelName, t.nameHint);
    hint(m_labelWidth, t.widthHint);
    hint(m_labelHeight, t.heightHint);
    m_labelSource->setText(t.sourceLabel);
    hint(m_labelSource, t.sourceHint);
    m_sourceButton->setToolTip(t.sourceHint);
    m_cancel->setText(t.cancel);
}

// Needs m_model to be set, as store() does. Both handle the same four fields; one left out of
// either would no longer survive until the next showing.
void IFrameDialog::load() {
    const TFormIFrame& m = *m_model;
    keepText(m_editName, m.EditName);
    keepText(m_editBreite, m.EditBreite);
    keepText(m_editHohe, m.EditHohe);
    keepText(m_editSource, m.EditSource);
}

void IFrameDialog::store() {
    TFormIFrame& m = *m_model;
    m.EditName = m_editName->text();
    m.EditBreite = m_editBreite->text();
    m.EditHohe = m_editHohe->text();
    m.EditSource = m_editSource->text();
}

// Follows the same steps as FramesDialog::run(), including the throw for a model of the wrong
// type.
bool IFrameDialog::run(DialogModel& dialogModel) {
    m_model = &dynamic_cast<TFormIFrame&>(dialogModel);
    setTexts(m_model->Sprache);
    load();
    adjustSize();
    m_editName->setFocus();
    // With the whole name selected, typing replaces it.
    m_editName->selectAll();
    const bool accepted = exec() == QDialog::Accepted;
    m_model = nullptr;
    return accepted;
}

// The inner call is the model's own reject(), which sees the typed values because store() ran
// before it; only the base class call closes the dialog.
void IFrameDialog::reject() {
    if (m_model) {
        store();
        m_model->reject();
    }
    QDialog::reject();
}

void IFrameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brelto
