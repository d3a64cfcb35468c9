#pragma once

#include "dialogs/picture.h"
#include "kernel/dialogmodel.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace brelto {

class EditorOps;
class Interaction;
struct CommandContext;

// The image dialog's own texts in one language.
struct ImageTexts {
    QString pathLabel, pathHint;         // EditComplete
    QString fileOnlyLabel, fileOnlyHint; // EditFileonly
    QString coordsLabel, coordsHint;
    QString left, top, right, radius, bottom;
    QString altHint, titleHint, linkHint;
    QString infoHeading, fileSize;
    QString checkMap, stretch;
    QString previewGroup;
    QString optical, opticalHint, manual, manualHint;
    QString open, cancel, clearHint;
    QString invalidFormat; // the load error
};
ImageTexts imageTexts(int language);

// The default of Href: a sample absolute web address.
inline const QString kImageHrefDefault = QStringLiteral("http://www.example.com/");

// Coordinates further out than this are not drawn (and a box built from them sets no
// field): the fields keep what was typed, and no arithmetic on them can overflow.
inline constexpr qint64 kMaxDrawnCoordinate = 1000000;

// Half of n, rounded to the nearest whole number with halves going to the even one.
qint64 halfRounded(qint64 n);

// A figure drawn over the preview with the inverting pen. Drawing the same figure a
// second time restores the pixels under it, so the preview is the clean picture with
// every figure of `figures` drawn on it in turn.
struct MapFigure {
    enum class Kind { Rectangle, Ellipse, Line, Polyline };
    Kind kind = Kind::Rectangle;
    // Rectangle, Ellipse (the box it is inscribed in) and Line: the two corners or
    // ends, as drawn (not normalised). Polyline: every point in order.
    QList<QPoint> points;
    bool operator==(const MapFigure&) const = default;
};

// The circle fields for a box (l, t, r, b): the centre and the radius. nullopt when
// r and b are both 0 (nothing changes) or a value lies beyond kMaxDrawnCoordinate.
// The radius is half the shorter side, whichever corner the box was drawn from.
std::optional<std::array<qint64, 3>> circleFromBox(qint64 l, qint64 t, qint64 r, qint64 b);

// The slider's maximum for a picture: the shorter side for "rect", half of it for
// every other shape.
int sliderMaximum(int width, int height, const QString& shape);

// The size the stretched preview is scaled to inside a picture area of `area`: the
// area less 5 pixels each way. nullopt (show it unscaled) without a picture or when
// the area leaves less than one pixel.
std::optional<QSize> stretchedSize(QSize picture, QSize area);
// The picture area for a dialog of `dialog` size, and the top of the preview group.
QSize pictureArea(QSize dialog);
int previewGroupTop(int dialogHeight);

// The image dialog TFormImage. One object for the program's life: the path mode,
// the shape and the map's fields carry over; every showing resets the rest.
class TFormImage : public DialogModel {
public:
    QString ImageSrc;  // the finished markup; empty: nothing to insert
    QString Dateilong; // full path of the picture loaded in this showing
    int Sprache = 1;   // 0 German, anything else English
    bool UseText = false;

    QString EditComplete;
    QString EditFileonly;
    bool CheckComplete = false; // CheckFileOnly is always its opposite

    bool CheckMap = false;
    QString MapName = QStringLiteral("MapName");
    QString ComboBox1 = QStringLiteral("rect");
    int ComboBox1Index = 0; // -1: a typed shape
    QString Left = QStringLiteral("0");
    QString Top = QStringLiteral("0");
    QString Right = QStringLiteral("0"); // the radius for "circle"
    QString Bottom = QStringLiteral("0");
    QString Alt = QStringLiteral("Comment");
    QString Title = QStringLiteral("Title");
    QString Href = kImageHrefDefault;

    bool CheckBox1 = false; // stretch
    bool CheckBox1Enabled = true;
    int TrackBar1 = 0;
    int TrackBarMax = 20;
    bool TrackBarEnabled = false;
    bool OpticalEnabled = false; // CheckBoxShow
    bool BottomVisible = true;
    QString EditX, EditY;
    QString LabelWidth = QStringLiteral("000");
    QString LabelHeight = QStringLiteral("000");
    QString LabelFSize = QStringLiteral("000");

    // The loaded picture's size; 0 by 0 when none is loaded in this showing.
    int W = 0;
    int H = 0;
    // One point per press on the preview since the last clear.
    QList<QPoint> points;
    QPoint bandStart, bandCurrent;
    bool dragging = false;
    // What the preview shows over the clean picture, in drawing order.
    QList<MapFigure> figures;

    // Where the load error goes, and what measures a chosen picture; the command
    // points them at its interaction and the graphics service for one showing.
    std::function<void(const QString&)> tell;
    const PictureMeasure* measure = nullptr;

    static QStringList shapes(); // the items of ComboBox1
    static int previewSizeWithoutPicture() { return 200; }

    bool CheckFileOnly() const { return !CheckComplete; }
    // The file chooser's folder and proposed name, from the path fields.
    struct OpenPreset {
        QString folder; // empty: the chooser's own choice
        QString name;
    };
    OpenPreset openPreset() const;
    bool hasPicture() const { return W > 0 && H > 0; }
    QString labelRadius() const; // the caption above Right

    void FormShow();
    void FormClose(); // every way the dialog closes
    // The open button after the file chooser returned `path` (empty: cancelled).
    // False when the picture could not be read; the message went to `tell`.
    bool BitBtn1Click(const QString& path);
    void ButtonOnlyClick(); // OK
    void BitBtn3Click();    // Cancel
    void BitBtn2Click();    // Clear
    void ComboBox1Change(int index, const QString& text);
    void TrackBar1Change(int position);
    void CheckMapClick(bool checked);
    void CheckCompleteClick(bool checked);
    void CheckFileOnlyClick(bool checked) { CheckCompleteClick(!checked); }
    void CheckBoxShowClick(); // optical
    void RadioButton1Click(); // manual
    void CheckBox1Click(bool checked) { CheckBox1 = checked; }
    // Mouse on the preview, in picture pixels; positions outside the picture are
    // taken at its nearest edge.
    void ImageMouseDown(QPoint at);
    void ImageMouseMove(QPoint at);
    void ImageMouseUp(QPoint at);
    void redraw();

    // "BitBtn2" (Clear), and "Image" with "X,Y" (a press and release there) or
    // "X1,Y1>X2,Y2" (a drag). False for a value it cannot take.
    QStringList buttonNames() const override;
    bool click(const QString& name, const QString& value) override;

    QString dialogName() const override { return QStringLiteral("TFormImage"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // Acts as the user on the control: its handler runs. A control that is disabled
    // or hidden takes nothing.
    bool setField(const QString& name, const QString& value) override;
    void accept() override { ButtonOnlyClick(); }
    QStringList resultFields() const override { return {QStringLiteral("ImageSrc")}; }
    void reject() override { BitBtn3Click(); }

private:
    QPoint clamped(QPoint at) const;
    void clearPicture();
    void setMapEnabled(bool on);
    void toggleFigure(const MapFigure& figure);
    std::optional<MapFigure> bandFigure() const;
};

// The markup OK builds from the dialog's fields; empty when there is nothing to
// insert (no source path, or an image map without complete coordinates).
QString BuildImageSrc(const TFormImage& dialog);
// The coords text of the image map; empty when incomplete.
QString ImageMapCoords(const TFormImage& dialog);

// The "Image..." command on the dialog object the program keeps: shows it in
// `language`, pictures measured by `measure` (none: every picture fails to load),
// and replaces the selection with a blank and the markup, as one undo step. Nothing
// happens when the dialog is cancelled or gives no markup.
void insertImage(TFormImage& dialog, EditorOps& editor, Interaction& ui, int language,
                 const PictureMeasure* measure);
// "Image..." (Ctrl+Alt+M and the tool button): insertImage on the kept dialog, in the
// window's language, measured by the program's PictureService.
void Image1Click(CommandContext& ctx);

} // namespace brelto
