#pragma once

#include "dialogs/image.h"
#include "kernel/ui/dialogview.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace brelto {

class Interaction;

// The picture of the image dialog with the map's figures over it. Presses, moves and
// releases arrive in picture pixels, also when the picture is shown stretched.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // `shown` is what to paint (null: an empty white square), at
    // `size`; `picture` the picture's own size, for mapping the mouse.
    void display(const QImage& shown, QSize size, QSize picture);
    const QImage& shownImage() const { return m_shown; }
    QPoint toPicture(QPoint widgetPos) const;

signals:
    void pressed(QPoint at);
    void moved(QPoint at);
    void released(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_shown;
    QSize m_picture;
};

// The image dialog over TFormImage: every control runs the model's handler and then
// shows what the model holds; the preview draws the model's figures over the picture
// this view decoded. The open button chooses the file through `ui`, F1 and the help
// button open help through it.
class ImageDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    ImageDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the controls, by their member names.
    template <class W> W* control(const QString& name) const { return findChild<W*>(name); }
    PicturePreview* preview() const { return m_preview; }
    QScrollArea* pictureArea() const { return m_scrollBox; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* openButton() const { return m_open; }

public slots:
    // Escape and the frame's close: as Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts(int language);
    // Runs a handler of the model with what was typed stored first, then shows the
    // model in the widgets and the preview.
    void act(const std::function<void(TFormImage&)>& handler);
    void load();
    void store();
    void showPreview();
    void openClicked();

    Interaction& m_ui;
    TFormImage* m_model = nullptr;
    QImage m_picture; // the clean picture decoded in this showing
    QImage m_drawn;   // m_picture with m_drawnFigures drawn over it
    QList<MapFigure> m_drawnFigures;
    bool m_loading = false;

    QPushButton* m_open;
    QCheckBox* m_checkComplete;
    QLineEdit* m_editComplete;
    QCheckBox* m_checkFileOnly;
    QLineEdit* m_editFileonly;
    QGroupBox* m_mapBox;
    QCheckBox* m_checkMap;
    QLabel* m_labelName;
    QLineEdit* m_mapName;
    QLabel* m_labelShape;
    QComboBox* m_comboBox1;
    QLabel* m_labelCoords;
    QLabel* m_labelLeft;
    QLineEdit* m_left;
    QLabel* m_labelTop;
    QLineEdit* m_top;
    QLabel* m_labelRadius;
    QLineEdit* m_right;
    QLabel* m_labelBottom;
    QLineEdit* m_bottom;
    QLabel* m_labelAlt;
    QLineEdit* m_alt;
    QLabel* m_labelTitle;
    QLineEdit* m_title;
    QLabel* m_labelLink;
    QLineEdit* m_href;
    QLabel* m_infoHeading;
    QLabel* m_labelWidth;
    QLabel* m_labelHeight;
    QLabel* m_fileSizeCaption;
    QLabel* m_labelFSize;
    QScrollArea* m_scrollBox;
    PicturePreview* m_preview;
    QCheckBox* m_checkBox1;
    QGroupBox* m_previewBox;
    QRadioButton* m_checkBoxShow;
    QRadioButton* m_radioButton1;
    QSlider* m_trackBar1;
    QLineEdit* m_editX;
    QLineEdit* m_editY;
    QPushButton* m_clear;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
