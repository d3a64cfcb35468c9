/*
 * Edits an image and its clickable map through a TFormImage model. For most controls act() stores
 * the typed fields, runs one handler of the model and calls load() to show the new state;
 * m_loading keeps the signals raised by load() itself from starting handlers. The decoded picture
 * stays in the view as m_picture. showPreview() draws the model's figures on a copy of it,
 * m_drawn, which PicturePreview displays while reporting the mouse in picture pixels. run() sets
 * m_model for one showing and clears it afterwards, and openClicked() brings in a new file.
 */
#include "dialogs/ui/imagedialog.h"

#include "dialogs/gui/mapdrawing.h"
#include "dialogs/gui/picturereader.h"
#include "dialogs/image.h"
#include "kernel/interaction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 200;

// "all" lists the four kinds; Linux names are case-sensitive, so upper-case
// extensions are offered too.
const QString kOpenFilter = QStringLiteral(
    "all(*.gif,*.jpg,*.bmp,*.png) (*.gif *.jpg *.jpeg *.bmp *.png *.GIF *.JPG *.JPEG *.BMP "
    "*.PNG);;JPG (*.jpg *.jpeg *.JPG *.JPEG);;GIF (*.gif *.GIF);;PNG (*.png *.PNG)");

// Answers the model's measuring with the picture the view has just decoded, so that
// a file is read once for both.
class DecodedMeasure : public PictureMeasure {
public:
    explicit DecodedMeasure(PictureInfo info) : m_info(info) {}
    // The path is ignored, because the object stands for one loaded file. It may be the model's
    // measure only while that same file is being opened.
    PictureInfo measure(const QString&) const override { return m_info; }

private:
    PictureInfo m_info;
};

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    return named(new QLineEdit(parent), name);
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* l = named(new QLabel(caption, parent), name);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// Sets a field's text only when it differs, so that the caret of a field being typed
// in stays where it is.
void showText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// The field is found through the caption's buddy, so label() must have linked the two before this
// is called.
void hint(QLabel* caption, const QString& text) {
    caption->setToolTip(text);
    if (caption->buddy()) caption->buddy()->setToolTip(text);
}

} // namespace

// Mouse tracking is left off, so Qt sends moves only while a button is held and moved() reports
// drags, not hovering.
PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image"));
    setCursor(Qt::CrossCursor);
}

// Takes two sizes: the widget becomes `size`, while `picture` is the pixel grid that toPicture()
// converts back to. The fixed size also tells the scroll area how far to scroll. update() is
// needed for a new image of unchanged size.
void PicturePreview::display(const QImage& shown, QSize size, QSize picture) {
    m_shown = shown;
    m_picture = picture;
    setFixedSize(size);
    update();
}

QPoint PicturePreview::toPicture(QPoint pos) const {
    // A stretched picture: back to its own pixels. Points outside are the model's to
    // take to the nearest edge.
    const auto scale = [](int v, int picture, int shown) {
        // Each axis has its own factor. For a picture 800 wide shown at 400, x = 100 gives 100 *
        // 800 / 400 = 200, and x = -1 from a drag past the edge gives -2. The product is formed in
        // 64 bits so that it can't overflow, and a shown size of 0 returns the value unchanged
        // instead of dividing by it.
        return shown > 0 && picture != shown ? int(qint64(v) * picture / shown) : v;
    };
    return {scale(pos.x(), m_picture.width(), width()),
            scale(pos.y(), m_picture.height(), height())};
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_shown.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // Scaled, if at all, pixel for pixel: the map's one-pixel lines stay visible.
    painter.drawImage(rect(), m_shown);
}

void PicturePreview::mousePressEvent(QMouseEvent* event) {
    emit pressed(toPicture(event->position().toPoint()));
}

void PicturePreview::mouseMoveEvent(QMouseEvent* event) {
    emit moved(toPicture(event->position().toPoint()));
}

// Qt keeps sending the mouse to the widget where the button went down, so this point, like those
// of moved(), can lie outside the picture.
void PicturePreview::mouseReleaseEvent(QMouseEvent* event) {
    emit released(toPicture(event->position().toPoint()));
}

// Builds the widgets group by group, then the tab order, then the connections. Connecting after
// the lists are filled means that the filling starts no handler. setTexts() comes last because it
// writes to widgets from all the groups.
ImageDialog::ImageDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormImage"));
    setWindowTitle(QStringLiteral("Image"));
    setModal(true);
    setSizeGripEnabled(true);

    // The file: open button and the two path modes.
    m_open = named(new QPushButton(themedIcon(QStringLiteral("document-open")), QString(), this),
                   "BitBtn1");
    m_open->setAutoDefault(false);
    m_checkComplete = named(new QCheckBox(this), "CheckComplete");
    m_editComplete = lineEdit(this, "EditComplete");
    m_checkFileOnly = named(new QCheckBox(this), "CheckFileOnly");
    m_editFileonly = lineEdit(this, "EditFileonly");
    auto* paths = new QGridLayout;
    paths->addWidget(m_open, 0, 0, 1, 2, Qt::AlignLeft);
    paths->addWidget(m_checkComplete, 1, 0);
    paths->addWidget(m_editComplete, 1, 1);
    paths->addWidget(m_checkFileOnly, 2, 0);
    paths->addWidget(m_editFileonly, 2, 1);

    // The image map.
    m_mapBox = named(new QGroupBox(QStringLiteral("Image Map"), this), "GroupBox1");
    m_checkMap = named(new QCheckBox(m_mapBox), "CheckMap");
    m_mapName = lineEdit(m_mapBox, "MapName");
    m_labelName = label(m_mapBox, "LabelName", QStringLiteral("Name"), m_mapName);
    m_comboBox1 = named(new QComboBox(m_mapBox), "ComboBox1");
    m_comboBox1->setEditable(true);
    // Enter would otherwise add a typed shape to the list. Its items have to match
    // TFormImage::shapes() one for one, since the handler below uses the chosen index to look up
    // the name there.
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox1->addItems(TFormImage::shapes());
    m_labelShape = label(m_mapBox, "LabelShape", QStringLiteral("Shape"), m_comboBox1);
    m_left = lineEdit(m_mapBox, "Left");
    m_top = lineEdit(m_mapBox, "Top");
    m_right = lineEdit(m_mapBox, "Right");
    m_bottom = lineEdit(m_mapBox, "Bottom");
    m_labelCoords = label(m_mapBox, "LabelCoords", QString(), m_left);
    m_labelLeft = label(m_mapBox, "LabelLeft", QString(), m_left);
    m_labelTop = label(m_mapBox, "LabelTop", QString(), m_top);
    // This caption stands over the Right field. Its text comes from the model in load(), not from
    // setTexts() like those of its neighbours.
    m_labelRadius = label(m_mapBox, "LabelRadius", QString(), m_right);
    m_labelBottom = label(m_mapBox, "LabelBottom", QString(), m_bottom);
    m_alt = lineEdit(m_mapBox, "Alt");
    m_labelAlt = label(m_mapBox, "LabelAlt", QStringLiteral("Alt"), m_alt);
    m_title = lineEdit(m_mapBox, "Title");
    m_labelTitle = label(m_mapBox, "LabelTitle", QStringLiteral("Title"), m_title);
    m_href = lineEdit(m_mapBox, "Href");
    m_labelLink = label(m_mapBox, "LabelLink", QStringLiteral("Link"), m_href);
    for (QLineEdit* coordinate : {m_left, m_top, m_right, m_bottom})
        coordinate->setMinimumWidth(50);

    auto* coords = new QGridLayout;
    coords->addWidget(m_labelCoords, 1, 0);
    // Column 0 belongs to the common caption. Each pass puts a caption in row 0 and its field
    // below it, and the increment in the second call moves on, so Left takes column 1 and Bottom
    // column 4.
    int column = 1;
    for (auto [caption, field] :
         {std::pair{m_labelLeft, m_left}, std::pair{m_labelTop, m_top},
          std::pair{m_labelRadius, m_right}, std::pair{m_labelBottom, m_bottom}}) {
        coords->addWidget(caption, 0, column);
        coords->addWidget(field, 1, column++);
    }
    auto* mapForm = new QFormLayout;
    mapForm->addRow(m_labelName, m_mapName);
    mapForm->addRow(m_labelShape, m_comboBox1);
    auto* mapFields = new QFormLayout;
    mapFields->addRow(m_labelAlt, m_alt);
    mapFields->addRow(m_labelTitle, m_title);
    mapFields->addRow(m_labelLink, m_href);
    auto* mapLayout = new QVBoxLayout(m_mapBox);
    mapLayout->addWidget(m_checkMap);
    mapLayout->addLayout(mapForm);
    mapLayout->addLayout(coords);
    mapLayout->addLayout(mapFields);

    // What the picture measures.
    m_infoHeading = named(new QLabel(this), "LabelInfo");
    QFont bold = m_infoHeading->font();
    bold.setBold(true);
    m_infoHeading->setFont(bold);
    m_labelWidth = named(new QLabel(this), "LabelWidth");
    m_labelHeight = named(new QLabel(this), "LabelHeight");
    m_fileSizeCaption = named(new QLabel(this), "LabelFileSize");
    m_labelFSize = named(new QLabel(this), "LabelFSize");
    auto* pixels = new QHBoxLayout;
    pixels->addWidget(new QLabel(QStringLiteral("Pixel:"), this));
    pixels->addWidget(m_labelWidth);
    pixels->addWidget(new QLabel(QStringLiteral("x"), this));
    pixels->addWidget(m_labelHeight);
    pixels->addStretch();
    auto* size = new QHBoxLayout;
    size->addWidget(m_fileSizeCaption);
    size->addWidget(m_labelFSize);
    size->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(paths);
    left->addWidget(m_mapBox);
    left->addWidget(m_infoHeading);
    left->addLayout(pixels);
    left->addLayout(size);
    left->addStretch();
    // A layout has no fixed width of its own, so a plain widget carries it; the picture area gets
    // the rest of the window.
    auto* leftColumn = new QWidget(this);
    leftColumn->setLayout(left);
    leftColumn->setFixedWidth(330);
    left->setContentsMargins(0, 0, 0, 0);

    // The picture area with the preview.
    m_scrollBox = named(new QScrollArea(this), "ScrollBox1");
    // Created without a parent because setWidget() hands it to the scroll area, which then owns
    // it.
    m_preview = new PicturePreview;
    m_scrollBox->setWidget(m_preview);
    // The preview must keep the size display() gives it, as toPicture() takes its scale from that
    // size.
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Makes the viewport paint its palette's window colour, which showPreview() switches.
    m_scrollBox->viewport()->setAutoFillBackground(true);
    // eventFilter() needs the resize events to fit a stretched picture again.
    m_scrollBox->installEventFilter(this);
    m_scrollBox->setFocusPolicy(Qt::NoFocus);

    auto* top = new QHBoxLayout;
    top->addWidget(leftColumn);
    top->addWidget(m_scrollBox, 1);

    // The preview group: optical or manual, the slider, the last pressed point.
    m_previewBox = named(new QGroupBox(this), "GroupBox2");
    // The two radio buttons exclude each other because they share a parent. Switching makes both
    // emit toggled(), so their handlers below act only on the one turned on.
    m_checkBoxShow = named(new QRadioButton(m_previewBox), "CheckBoxShow");
    m_radioButton1 = named(new QRadioButton(m_previewBox), "RadioButton1");
    m_trackBar1 = named(new QSlider(Qt::Horizontal, m_previewBox), "TrackBar1");
    m_trackBar1->setMinimumWidth(160);
    m_editX = lineEdit(m_previewBox, "EditX");
    m_editY = lineEdit(m_previewBox, "EditY");
    for (QLineEdit* pos : {m_editX, m_editY}) {
        pos->setReadOnly(true);
        pos->setMaximumWidth(60);
    }
    auto* previewLayout = new QHBoxLayout(m_previewBox);
    previewLayout->addWidget(m_checkBoxShow);
    previewLayout->addWidget(m_radioButton1);
    previewLayout->addWidget(m_trackBar1, 1);
    previewLayout->addWidget(label(m_previewBox, "LabelPosX", QStringLiteral("Pos X:"), m_editX));
    previewLayout->addWidget(m_editX);
    previewLayout->addWidget(label(m_previewBox, "LabelPosY", QStringLiteral("Pos Y:"), m_editY));
    previewLayout->addWidget(m_editY);
    m_previewBox->installEventFilter(this);

    m_clear = named(
        new QPushButton(themedIcon(QStringLiteral("edit-clear")), QStringLiteral("Clear"), this),
        "BitBtn2");
    m_checkBox1 = named(new QCheckBox(this), "CheckBox1");
    m_help = named(new QPushButton(themedIcon(QStringLiteral("help-contents")), QString(), this),
                   "SpeedButton1");
    m_ok =
        named(new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this),
              "ButtonOnly");
    m_cancel = named(new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this),
                     "BitBtn3");
    m_ok->setDefault(true);
    // Keeps Enter on OK even while one of these has the focus.
    for (QPushButton* b : {m_clear, m_help, m_cancel})
        b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_previewBox, 1);
    bottom->addWidget(m_clear);
    bottom->addWidget(m_checkBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    // Keyboard order: the file, the map's fields top to bottom, the preview's
    // controls, then the buttons.
    const QList<QWidget*> order = {
        m_open,    m_checkComplete, m_editComplete, m_checkFileOnly, m_editFileonly, m_checkMap,
        m_mapName, m_comboBox1,     m_left,         m_top,           m_right,        m_bottom,
        m_alt,     m_title,         m_href,         m_checkBoxShow,  m_radioButton1, m_trackBar1,
        m_clear,   m_checkBox1,     m_ok,           m_cancel,        m_help};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Tab passes over the read-only position fields, but a click can still focus them to copy a
    // value.
    for (QLineEdit* pos : {m_editX, m_editY})
        pos->setFocusPolicy(Qt::ClickFocus);

    connect(m_open, &QPushButton::clicked, this, &ImageDialog::openClicked);
    // toggled() also fires when load() sets the box. Without the m_loading test the handler would
    // run again in the middle of a refresh and store fields that are only half updated.
    connect(m_checkComplete, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) act([on](TFormImage& m) { m.CheckCompleteClick(on); });
    });
    connect(m_checkFileOnly, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) act([on](TFormImage& m) { m.CheckFileOnlyClick(on); });
    });
    connect(m_checkMap, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) act([on](TFormImage& m) { m.CheckMapClick(on); });
    });
    // activated() comes only from a user's choice, and also when the current item is picked again,
    // so the model hears of that too.
    connect(m_comboBox1, &QComboBox::activated, this, [this](int index) {
        if (!m_loading)
            act([index](TFormImage& m) { m.ComboBox1Change(index, TFormImage::shapes()[index]); });
    });
    // A shape typed into the list is no item of it.
    connect(m_comboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited() is silent for text set by the program, so what load() puts in the box isn't
        // taken for typing.
        if (!m_loading) act([text](TFormImage& m) { m.ComboBox1Change(-1, text); });
    });
    // Both setRange() and setValue() in load() can raise this signal, hence the test.
    connect(m_trackBar1, &QSlider::valueChanged, this, [this](int position) {
        if (!m_loading) act([position](TFormImage& m) { m.TrackBar1Change(position); });
    });
    connect(m_checkBoxShow, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading) act([](TFormImage& m) { m.CheckBoxShowClick(); });
    });
    connect(m_radioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading) act([](TFormImage& m) { m.RadioButton1Click(); });
    });
    connect(m_checkBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) act([on](TFormImage& m) { m.CheckBox1Click(on); });
    });
    // Clicks and the preview's mouse signals are not raised by load(), so these connections need
    // no m_loading test.
    connect(m_clear, &QPushButton::clicked, this,
            [this] { act([](TFormImage& m) { m.BitBtn2Click(); }); });
    connect(m_preview, &PicturePreview::pressed, this,
            [this](QPoint at) { act([at](TFormImage& m) { m.ImageMouseDown(at); }); });
    connect(m_preview, &PicturePreview::moved, this,
            [this](QPoint at) { act([at](TFormImage& m) { m.ImageMouseMove(at); }); });
    connect(m_preview, &PicturePreview::released, this,
            [this](QPoint at) { act([at](TFormImage& m) { m.ImageMouseUp(at); }); });
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_model) return;
        // The last typing has to be in the model before ButtonOnlyClick() works with it.
        store();
        m_model->ButtonOnlyClick();
        QDialog::accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &ImageDialog::reject);

    setTexts(kEnglish);
}

QString ImageDialog::dialogName() const {
    return QStringLiteral("TFormImage");
}

void ImageDialog::setTexts(int language) {
    const ImageTexts t = imageTexts(language);
    m_open->setText(t.open);
    m_cancel->setText(t.cancel);
    m_checkComplete->setText(t.pathLabel);
    m_checkComplete->setToolTip(t.pathHint);
    m_editComplete->setToolTip(t.pathHint);
    m_checkFileOnly->setText(t.fileOnlyLabel);
    m_checkFileOnly->setToolTip(t.fileOnlyHint);
    m_editFileonly->setToolTip(t.fileOnlyHint);
    m_labelCoords->setText(t.coordsLabel);
    m_labelCoords->setToolTip(t.coordsHint);
    m_labelLeft->setText(t.left);
    m_labelTop->setText(t.top);
    m_labelBottom->setText(t.bottom);
    hint(m_labelName, QStringLiteral("Name der Imagemap"));
    hint(m_labelShape, QStringLiteral("Form des Auswahlrahmens"));
    hint(m_labelAlt, t.altHint);
    hint(m_labelTitle, t.titleHint);
    hint(m_labelLink, t.linkHint);
    m_infoHeading->setText(t.infoHeading);
    m_fileSizeCaption->setText(t.fileSize);
    m_checkMap->setText(t.checkMap);
    m_checkBox1->setText(t.stretch);
    m_previewBox->setTitle(t.previewGroup);
    m_checkBoxShow->setText(t.optical);
    m_checkBoxShow->setToolTip(t.opticalHint);
    m_radioButton1->setText(t.manual);
    m_radioButton1->setToolTip(t.manualHint);
    m_clear->setToolTip(t.clearHint);
}

// Covers only the text fields, because nothing reports their edits as they happen. The check
// boxes, the shape, the slider and the radio buttons reach the model through their own handlers,
// and the position fields are read-only.
void ImageDialog::store() {
    if (!m_model) return;
    TFormImage& m = *m_model;
    m.EditComplete = m_editComplete->text();
    m.EditFileonly = m_editFileonly->text();
    m.MapName = m_mapName->text();
    m.Left = m_left->text();
    m.Top = m_top->text();
    m.Right = m_right->text();
    m.Bottom = m_bottom->text();
    m.Alt = m_alt->text();
    m.Title = m_title->text();
    m.Href = m_href->text();
}

// Shows the whole state of the model, whichever part a handler changed. m_loading stays set until
// the last control is done; an early return in between would leave the dialog deaf to its
// controls.
void ImageDialog::load() {
    if (!m_model) return;
    const TFormImage& m = *m_model;
    m_loading = true;
    m_checkComplete->setChecked(m.CheckComplete);
    m_checkFileOnly->setChecked(m.CheckFileOnly());
    showText(m_editComplete, m.EditComplete);
    showText(m_editFileonly, m.EditFileonly);

    m_checkMap->setChecked(m.CheckMap);
    // Maroon while the map is on, navy while it is off.
    m_checkMap->setStyleSheet(m.CheckMap ? QStringLiteral("QCheckBox { color: #800000; }")
                                         : QStringLiteral("QCheckBox { color: #000080; }"));
    // These make sense only with a map. Alt and Title are not in the list and stay usable without
    // one.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_labelName, m_mapName, m_labelShape, m_comboBox1, m_labelCoords, m_labelLeft, m_left,
             m_labelTop, m_top, m_labelRadius, m_right, m_labelBottom, m_bottom, m_labelLink,
             m_href, m_clear, m_radioButton1})
        w->setEnabled(m.CheckMap);
    m_checkBoxShow->setEnabled(m.OpticalEnabled);
    m_trackBar1->setEnabled(m.TrackBarEnabled);
    showText(m_mapName, m.MapName);
    // Index before text: setCurrentIndex() overwrites the edit field with the item's name, and a
    // typed shape must win in the end. A negative index leaves the list position alone.
    if (m.ComboBox1Index >= 0 && m_comboBox1->currentIndex() != m.ComboBox1Index)
        m_comboBox1->setCurrentIndex(m.ComboBox1Index);
    if (m_comboBox1->currentText() != m.ComboBox1) m_comboBox1->setEditText(m.ComboBox1);
    m_labelRadius->setText(m.labelRadius());
    m_labelBottom->setVisible(m.BottomVisible);
    m_bottom->setVisible(m.BottomVisible);
    showText(m_left, m.Left);
    showText(m_top, m.Top);
    showText(m_right, m.Right);
    showText(m_bottom, m.Bottom);
    showText(m_alt, m.Alt);
    showText(m_title, m.Title);
    showText(m_href, m.Href);

    m_labelWidth->setText(m.LabelWidth);
    m_labelHeight->setText(m.LabelHeight);
    m_labelFSize->setText(m.LabelFSize);
    m_checkBoxShow->setChecked(!m.UseText);
    m_radioButton1->setChecked(m.UseText);
    // The range has to come first, since setValue() cuts to the current one: with an old maximum
    // of 100, a position of 300 would end up as 100.
    m_trackBar1->setRange(0, m.TrackBarMax);
    m_trackBar1->setValue(m.TrackBar1);
    showText(m_editX, m.EditX);
    showText(m_editY, m.EditY);
    m_checkBox1->setEnabled(m.CheckBox1Enabled);
    m_checkBox1->setChecked(m.CheckBox1);
    m_loading = false;
    showPreview();
}

void ImageDialog::showPreview() {
    // Both sides must agree: the model has accepted a picture and the view holds its pixels.
    // Otherwise an empty white square is shown.
    const bool picture = m_model && m_model->hasPicture() && !m_picture.isNull();
    // White without a picture, the button face around one.
    QPalette palette = m_scrollBox->viewport()->palette();
    palette.setColor(QPalette::Window,
                     picture ? this->palette().color(QPalette::Button) : QColor(Qt::white));
    m_scrollBox->viewport()->setPalette(palette);
    if (!picture) {
        const int side = TFormImage::previewSizeWithoutPicture();
        m_preview->display(QImage(), QSize(side, side), QSize(side, side));
        return;
    }
    // Drawing copies the whole picture: a large photo is copied only when a figure
    // changed, not for every other control.
    if (m_drawn.isNull() || m_drawnFigures != m_model->figures) {
        m_drawn = drawMapFigures(m_picture, m_model->figures);
        m_drawnFigures = m_model->figures;
    }
    const QImage& drawn = m_drawn;
    QSize shownSize = drawn.size();
    if (m_model->CheckBox1) {
        // maximumViewportSize() is the room without scroll bars, so bars that happen to be visible
        // don't make the result smaller. If stretchedSize() gives no size, the picture keeps its
        // own.
        if (const std::optional<QSize> stretched =
                stretchedSize(drawn.size(), m_scrollBox->maximumViewportSize()))
            shownSize = *stretched;
    }
    m_preview->display(drawn, shownSize, drawn.size());
}

// The one route for a user's change into the model. store() must run first: if 30 was typed into
// Left and a box is then ticked, the handler sees the 30, and load() shows it again instead of an
// older value. Without a model nothing happens.
void ImageDialog::act(const std::function<void(TFormImage&)>& handler) {
    if (!m_model) return;
    store();
    handler(*m_model);
    load();
}

void ImageDialog::openClicked() {
    if (!m_model) return;
    store();
    const TFormImage::OpenPreset preset = m_model->openPreset();
    QString start = preset.folder;
    // Folder "img" and name "a.png" start the chooser at "img/a.png". A name without a folder is
    // used alone, and a folder without a name opens just the folder.
    if (!preset.name.isEmpty())
        start = preset.folder.isEmpty() ? preset.name : QDir(preset.folder).filePath(preset.name);
    const QString path = m_ui.chooseOpenFile(start, kOpenFilter);
    if (path.isEmpty()) return; // cancelled: nothing changes

    const LoadedPicture loaded = loadPicture(path);
    // Set before act() below, whose load() already draws the preview from it. A file that can't be
    // decoded leaves a null image.
    m_picture = loaded.info.ok ? loaded.image : QImage();
    // The copy must be dropped by hand: showPreview() compares only the figures, and if these are
    // unchanged it would go on showing the old picture.
    m_drawn = QImage();
    const DecodedMeasure decoded(loaded.info);
    // The model measures through a pointer, which is lent the decoded result for this one call.
    // `decoded` is a local object, so the former service has to be back in place before the
    // function ends.
    const PictureMeasure* service = m_model->measure;
    m_model->measure = &decoded;
    act([&path](TFormImage& m) { m.BitBtn1Click(path); });
    m_model->measure = service;
    // The model did not take the file, so its pixels are let go and the preview turns white.
    if (!m_model->hasPicture()) {
        m_picture = m_drawn = QImage();
        showPreview();
    }
}

// Shows the dialog for one model and returns true only after OK; a model of another type throws
// std::bad_cast at the cast. The handlers change the caller's model directly while exec() blocks.
bool ImageDialog::run(DialogModel& dialogModel) {
    m_model = &dynamic_cast<TFormImage&>(dialogModel);
    // The command has shown the model (FormShow): no picture in this showing yet.
    m_picture = m_drawn = QImage();
    setTexts(m_model->Sprache);
    // A window left maximized by the last showing returns to normal first, so that the size set
    // next takes effect.
    setWindowState(Qt::WindowNoState);
    resize(780, 580);
    load();
    m_open->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    // From here the handlers find no model and do nothing. Dropping the images frees their memory
    // while the dialog waits, hidden, for its next showing.
    m_model = nullptr;
    m_picture = m_drawn = QImage();
    return accepted;
}

// Reached by Cancel, by Esc and by closing the window. The typed fields are stored here too, and
// BitBtn3Click() runs before the base class ends exec().
void ImageDialog::reject() {
    if (m_model) {
        store();
        m_model->BitBtn3Click();
    }
    QDialog::reject();
}

void ImageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ImageDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only a stretched picture depends on the room available; at its own size a resize changes
    // nothing in it.
    if (watched == m_scrollBox && event->type() == QEvent::Resize && m_model && m_model->CheckBox1)
        showPreview();
    // A click on the preview group sets the coordinates from the slider again.
    if (watched == m_previewBox && event->type() == QEvent::MouseButtonPress && m_model)
        act([](TFormImage& m) { m.TrackBar1Change(m.TrackBar1); });
    // The event is passed on, not swallowed, so the watched widgets still handle it themselves.
    return QDialog::eventFilter(watched, event);
}

} // namespace brelto
