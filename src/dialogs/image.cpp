/*
 * Collects a picture, its texts and an optional clickable area in a dialog and turns them into an
 * img element, with a map behind it if wanted. Choosing a file measures it and sets the slider's
 * range; the slider, the typed fields or the mouse then supply coordinates, with UseText telling
 * slider mode from text mode. The preview is kept as a list of figures, which redraw rebuilds from
 * those values and dragging changes in place. Accepting must build the element before the file
 * fields are emptied, and insertImage then puts it into the editor.
 */
#include "dialogs/image.h"

#include "dialogs/attributetext.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brelto {
namespace {

// The shape names double as list items, as the keys that the drawing code compares with and as the
// value written into the area's shape attribute.
const QString kCrLf = QStringLiteral("\r\n");
const QString kRect = QStringLiteral("rect");
const QString kCircle = QStringLiteral("circle");
const QString kPoly = QStringLiteral("poly");

// The limit itself still counts as drawable, in both directions.
bool beyondDrawn(qint64 v) {
    return v > kMaxDrawnCoordinate || v < -kMaxDrawnCoordinate;
}

// A coordinate field read as a whole number, blanks around it allowed; nullopt for
// anything else, a number too large for 64 bits included.
std::optional<qint64> coordinate(const QString& field) {
    bool ok = false;
    const qint64 v = trimWhite(field).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A third outcome, nullopt, marks text that is no switch value, so that setField can refuse it
// without changing anything.
std::optional<bool> checkValue(const QString& value) {
    const QString v = asciiLower(trimWhite(value).toString());
    if (v == u"true" || v == u"1") return true;
    if (v == u"false" || v == u"0") return false;
    return std::nullopt;
}

// Splits at the first comma and allows blanks around both numbers: "12, 34" gives (12, 34).
// "1,2,3" fails, because "2,3" is not a number.
std::optional<QPoint> pointValue(QStringView text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0) return std::nullopt;
    bool okX = false, okY = false;
    const int x = trimWhite(text.first(comma)).toInt(&okX, 10);
    const int y = trimWhite(text.sliced(comma + 1)).toInt(&okY, 10);
    if (!okX || !okY) return std::nullopt;
    return QPoint(x, y);
}

} // namespace

ImageTexts imageTexts(int language) {
    const Tr2 t{language};
    ImageTexts x;
    x.pathLabel = t(u"Pfad einschliessen", u"Include path");
    x.pathHint = t(u"Komplette Pfadangabe im Dateinamen angeben", u"Include path in filename");
    x.fileOnlyLabel = t(u"Nur Dateiname", u"Filename only");
    x.fileOnlyHint = t(u"Dateiname ohne Pfadangaben einfügen", u"Filename only, no path included");
    x.coordsLabel = t(u"Koord.", u"Coords");
    x.coordsHint = t(u"Koordinaten des Auswahlrahmens", u"Coords of the active link borders");
    x.left = t(u"Links", u"Left");
    x.top = t(u"Oben", u"Top");
    x.right = t(u"Rechts", u"Right");
    x.radius = QStringLiteral("Radius");
    x.bottom = t(u"Unten", u"Bottom");
    x.altHint = t(u"Alternativtext", u"Alt text");
    x.titleHint = t(u"Hinweistext", u"title text");
    x.linkHint = t(u"Url für den Link", u"Enter Url");
    x.infoHeading = t(u"Grafikinfo", u"Image info");
    x.fileSize = t(u"Dateigrösse", u"File size");
    x.checkMap = t(u"Image Map erstellen", u"Create image map");
    x.stretch = t(u"Grafik strecken", u"Stretch graphics");
    x.previewGroup = t(u"Vorschau Image Map", u"Preview image map");
    x.optical = t(u"Optisch", u"Optical");
    x.opticalHint =
        t(u"Mit Schieberegler Koordinaten optisch einstellen", u"Use slider to set coords");
    x.manual = t(u"Manuell", u"Manual");
    x.manualHint = t(u"Koordinaten manuell eingeben", u"Enter coords manual");
    x.open = t(u"Öffnen", u"Open");
    x.cancel = t(u"Abbrechen", u"Cancel");
    x.clearHint = t(u"Image Map entfernen", u"Clear image map");
    x.invalidFormat = t(u"Ungültiges Grafikformat", u"Invalid image format");
    return x;
}

// Only the last extension counts, in either case: "a.b.PNG" gives "png". Unknown extensions and
// names without one end up as "bmp".
QByteArray pictureFormatFor(const QString& path) {
    const QString suffix = asciiLower(QFileInfo(path).suffix());
    if (suffix == u"gif") return QByteArrayLiteral("gif");
    if (suffix == u"jpg" || suffix == u"jpeg") return QByteArrayLiteral("jpeg");
    if (suffix == u"png") return QByteArrayLiteral("png");
    return QByteArrayLiteral("bmp");
}

// With the usual rounding mode llrint takes halves to the even neighbour: 5 gives 2, 7 gives 4.
qint64 halfRounded(qint64 n) {
    // Exact in a double for every value the dialog computes with (well below 2^53).
    return std::llrint(double(n) / 2.0);
}

// Gives centre x, centre y and radius for a box from (l, t) to (r, b). The box 10, 20 to 110, 80
// is 100 wide and 60 high, so the centre is (60, 50) and the radius 30, half the shorter side. A
// second corner of 0, 0 counts as not set, as the fields read after a clear.
std::optional<std::array<qint64, 3>> circleFromBox(qint64 l, qint64 t, qint64 r, qint64 b) {
    if (r == 0 && b == 0) return std::nullopt;
    // Checked before the subtractions, so that huge typed numbers can't overflow them.
    for (qint64 v : {l, t, r, b})
        if (beyondDrawn(v)) return std::nullopt;
    const qint64 w = r - l;
    const qint64 h = b - t;
    // A box drawn up or to the left has negative sides; a negative radius would be
    // dropped by every browser, so the radius comes from the sides' lengths.
    return std::array<qint64, 3>{l + halfRounded(w), b - halfRounded(h),
                                 halfRounded(std::min(std::llabs(w), std::llabs(h)))};
}

// The slider moves the figure's edges inwards. A 400 x 300 picture gives a rectangle the range 0
// to 300; the other shapes stop at half the shorter side, 150, where a circle's radius reaches 0.
int sliderMaximum(int width, int height, const QString& shape) {
    const int shorter = std::min(width, height);
    return shape == kRect ? shorter : int(halfRounded(shorter));
}

// The result depends on the area alone: an area of 105 x 85 gives 100 x 80 for a picture of any
// valid size, so proportions are not kept. The picture's size is needed only to rule out an empty
// one.
std::optional<QSize> stretchedSize(QSize picture, QSize area) {
    const QSize target(area.width() - 5, area.height() - 5);
    if (picture.width() < 1 || picture.height() < 1 || target.width() < 1 || target.height() < 1)
        return std::nullopt;
    return target;
}

// A dialog of 940 x 620 leaves 600 x 400. A small dialog can give zero or negative sides, which
// stretchedSize answers with nullopt.
QSize pictureArea(QSize dialog) {
    return {dialog.width() - 340, dialog.height() - 220};
}

int previewGroupTop(int dialogHeight) {
    return dialogHeight - 170;
}

QStringList TFormImage::shapes() {
    return {kRect, kCircle, kPoly};
}

// For a circle, index 1, the field Right holds the radius, so its label has to change with the
// shape.
QString TFormImage::labelRadius() const {
    const ImageTexts texts = imageTexts(Sprache);
    return ComboBox1Index == 1 ? texts.radius : texts.right;
}

// The full path is preferred because it also supplies the folder; the bare name is used only when
// there is no path.
TFormImage::OpenPreset TFormImage::openPreset() const {
    OpenPreset preset;
    if (!EditComplete.isEmpty()) {
        const QFileInfo info(EditComplete);
        // A folder that no longer exists is left out, while the file name is still offered.
        if (QFileInfo(info.path()).isDir()) preset.folder = info.path();
        preset.name = info.fileName();
    } else if (!isBlank(EditFileonly)) {
        preset.name = QFileInfo(EditFileonly).fileName();
    }
    return preset;
}

// Prepares the kept object for a new showing. ImageSrc has to be empty, since insertImage takes
// any text in it as a result. Switching the map off also clears the coordinates and resets Alt and
// Title, while MapName, Href and the chosen shape stay from the last time.
void TFormImage::FormShow() {
    points.clear();
    ImageSrc.clear();
    Dateilong.clear();
    UseText = false;
    dragging = false;
    CheckMapClick(false);
    clearPicture();
    CheckBox1 = false;
}

// Empties the fields that BuildImageSrc takes the source from, so the element must be built before
// this runs.
void TFormImage::FormClose() {
    EditComplete.clear();
    EditFileonly.clear();
}

// The figures go with the picture, because they were laid out for its size.
void TFormImage::clearPicture() {
    W = H = 0;
    LabelWidth = LabelHeight = LabelFSize = QStringLiteral("000");
    figures.clear();
}

bool TFormImage::BitBtn1Click(const QString& path) {
    if (path.isEmpty()) return true; // the chooser was cancelled
    Dateilong = path;
    EditComplete = path;
    EditFileonly = QFileInfo(path).fileName();
    // Without a measuring object the default PictureInfo is used, and the choice ends in the same
    // branch as an unreadable file.
    const PictureInfo info = measure ? measure->measure(path) : PictureInfo{};
    if (!info.ok || info.width < 1 || info.height < 1) {
        // Nothing of the previous picture may stay behind: a later Clear, redraw or
        // OK would otherwise work on a picture the fields no longer name.
        if (tell) tell(imageTexts(Sprache).invalidFormat);
        Dateilong.clear();
        EditComplete.clear();
        EditFileonly.clear();
        clearPicture();
        return false;
    }
    LabelFSize = QString::number(info.fileSize) + QStringLiteral(" Bytes");
    W = info.width;
    H = info.height;
    LabelWidth = QString::number(W);
    LabelHeight = QString::number(H);
    // The old slider position may lie outside the new range: with a rectangle, position 200
    // becomes 150 on a 300 x 150 picture.
    TrackBarMax = sliderMaximum(W, H, ComboBox1);
    TrackBar1 = std::clamp(TrackBar1, 0, TrackBarMax);
    figures.clear();
    return true;
}

void TFormImage::ButtonOnlyClick() {
    // Comes first, because FormClose empties the file fields that it reads.
    ImageSrc = BuildImageSrc(*this);
    FormClose();
}

void TFormImage::BitBtn3Click() {
    ImageSrc.clear();
    FormClose();
}

// The coordinates go back to "0" rather than to empty text; ImageMapCoords reads a Right of "0" as
// "no area". The slider is set directly, since TrackBar1Change would write new coordinates into
// the fields.
void TFormImage::BitBtn2Click() {
    points.clear();
    TrackBar1 = 0;
    figures.clear();
    Left = Top = Right = Bottom = QStringLiteral("0");
    EditX.clear();
    EditY.clear();
}

// Index 0 is the rectangle, 1 the circle and 2 the polygon; typed text comes with -1 and locks the
// slider as the polygon does. The shape is stored before anything else, because redraw goes by its
// text. Coordinates of the old shape mean nothing for the new one and are cleared.
void TFormImage::ComboBox1Change(int index, const QString& text) {
    ComboBox1Index = index;
    ComboBox1 = text;
    BitBtn2Click();
    TrackBarEnabled = true;
    OpticalEnabled = true;
    // A circle needs only centre and radius, so the fourth field is hidden and setField refuses
    // it.
    BottomVisible = index != 1;
    if (index == 1) {
        TrackBarMax = int(halfRounded(std::min(W, H)));
        TrackBar1 = std::clamp(TrackBar1, 0, TrackBarMax);
    } else if (index != 0) {
        // A single slider can't describe a polygon, so text mode is forced and the way back to
        // slider mode is locked.
        TrackBarEnabled = false;
        if (!UseText) RadioButton1Click();
        OpticalEnabled = false;
    }
}

// The position is an inset from the picture's edges. At 50 on a 400 x 300 picture the rectangle is
// 50, 50, 350, 250, and the circle has its centre at 200, 150 and a radius of 150 - 50 = 100.
void TFormImage::TrackBar1Change(int position) {
    TrackBar1 = std::clamp(position, 0, TrackBarMax);
    // Without a picture the position is kept, but there is no size to work out coordinates from.
    if (!hasPicture()) return;
    const int p = TrackBar1;
    if (ComboBox1 == kRect) {
        Left = Top = QString::number(p);
        Right = QString::number(qint64(W) - p);
        Bottom = QString::number(qint64(H) - p);
    } else if (ComboBox1 == kCircle) {
        Left = QString::number(halfRounded(W));
        Top = QString::number(halfRounded(H));
        Right = QString::number(halfRounded(std::min(W, H)) - p);
    }
    if (!UseText) redraw();
}

void TFormImage::setMapEnabled(bool on) {
    TrackBarEnabled = on;
    OpticalEnabled = on;
}

// The map and CheckBox1 exclude each other, so switching the map on clears and locks that box.
// Either direction discards the coordinates and puts the default texts into Alt and Title, so
// values meant to last must be set after the switch.
void TFormImage::CheckMapClick(bool checked) {
    CheckMap = checked;
    if (checked) {
        CheckBox1 = false;
        CheckBox1Enabled = false;
    } else {
        CheckBox1Enabled = true;
    }
    points.clear();
    BitBtn2Click();
    setMapEnabled(checked);
    TrackBar1 = 0;
    Alt = QStringLiteral("Comment");
    Title = QStringLiteral("Title");
}

void TFormImage::CheckCompleteClick(bool checked) {
    CheckComplete = checked;
}

// The slider stands at 0 after the clear, so for a rectangle or circle the redraw shows a figure
// over the whole picture.
void TFormImage::CheckBoxShowClick() {
    BitBtn2Click();
    UseText = false;
    redraw();
}

// All four coordinates are "0" after the clear, which makes a figure of a single point;
// toggleFigure drops it and the preview starts empty.
void TFormImage::RadioButton1Click() {
    UseText = true;
    BitBtn2Click();
    redraw();
}

QPoint TFormImage::clamped(QPoint at) const {
    // Without a picture the preview is an empty square of its own.
    const int w = hasPicture() ? W : previewSizeWithoutPicture();
    const int h = hasPicture() ? H : previewSizeWithoutPicture();
    // The last column is w - 1, so a picture 400 wide allows 0 to 399. std::clamp needs an upper
    // bound not below 0, so w and h must be at least 1.
    return {std::clamp(at.x(), 0, w - 1), std::clamp(at.y(), 0, h - 1)};
}

// An empty point list is dropped too, because all_of is true for an empty range and front() is
// then not called.
void TFormImage::toggleFigure(const MapFigure& figure) {
    // A figure of one point covers no pixel (the rubber band before the first move).
    if (std::all_of(figure.points.begin(), figure.points.end(),
                    [&figure](QPoint p) { return p == figure.points.front(); }))
        return;
    // The inverting pen: a figure drawn again erases itself. Inversions of pixels
    // commute, so taking out the earlier copy leaves the same pixels.
    const qsizetype at = figures.indexOf(figure);
    if (at >= 0)
        figures.removeAt(at);
    else
        figures.append(figure);
}

// The figure that follows the mouse. A polygon shows only the side now being drawn, from the last
// click to the pointer. Any other shape text has no band, and ImageMouseMove then does nothing.
std::optional<MapFigure> TFormImage::bandFigure() const {
    using Kind = MapFigure::Kind;
    if (ComboBox1 == kRect) return MapFigure{Kind::Rectangle, {bandStart, bandCurrent}};
    if (ComboBox1 == kCircle) return MapFigure{Kind::Ellipse, {bandStart, bandCurrent}};
    if (ComboBox1 == kPoly) return MapFigure{Kind::Line, {bandStart, bandCurrent}};
    return std::nullopt;
}

void TFormImage::ImageMouseDown(QPoint at) {
    if (!CheckMap) return;
    at = clamped(at);
    EditX = QString::number(at.x());
    EditY = QString::number(at.y());
    // Recorded for each shape: the polygon's coordinates are made from this list, and the other
    // shapes need its length to tell a first click from a later one.
    points.append(at);
    bandStart = bandCurrent = at;
    // Dragging belongs to text mode; in slider mode a press only records the point and redraws.
    if (UseText) dragging = true;
    if (ComboBox1 == kRect || ComboBox1 == kCircle) {
        // The first press sets one corner. A later one sets the opposite corner, so two clicks do
        // the work of a drag.
        if (points.size() == 1) {
            Left = EditX;
            Top = EditY;
        } else {
            Right = EditX;
            Bottom = EditY;
            if (!UseText) redraw();
        }
    } else if (!UseText) {
        redraw();
    }
}

// The old band is taken out before bandCurrent changes, because toggleFigure finds it by comparing
// points; in the other order the old band would stay in the preview.
void TFormImage::ImageMouseMove(QPoint at) {
    if (!CheckMap || !dragging) return;
    const std::optional<MapFigure> before = bandFigure();
    if (!before) return;
    at = clamped(at);
    // Without a picture there is nothing to draw the band on; the fields still follow.
    if (hasPicture()) toggleFigure(*before);
    bandCurrent = at;
    // Has a value here, since the shape is the same one that gave `before` its value.
    if (hasPicture()) toggleFigure(*bandFigure());
    // Only the rectangle's fields follow the pointer. A circle's are worked out once, on release,
    // and a polygon needs only the clicked points.
    if (ComboBox1 == kRect) {
        Right = QString::number(at.x());
        Bottom = QString::number(at.y());
    }
}

void TFormImage::ImageMouseUp(QPoint at) {
    if (!CheckMap || !dragging) return;
    dragging = false;
    if (ComboBox1 != kCircle) return;
    at = clamped(at);
    // Until the conversion below succeeds, the fields hold the corners of the box.
    Right = QString::number(at.x());
    Bottom = QString::number(at.y());
    const std::optional<qint64> l = coordinate(Left), t = coordinate(Top);
    if (!l || !t) return;
    // A drag from 10, 20 to 110, 80 ends with Left 60, Top 50 and Right 30. Without a result the
    // corners stay in the fields.
    if (const auto circle = circleFromBox(*l, *t, at.x(), at.y())) {
        Left = QString::number((*circle)[0]);
        Top = QString::number((*circle)[1]);
        Right = QString::number((*circle)[2]);
    }
}

// Rebuilds the figures from scratch, so toggleFigure starts with an empty list and can only add
// here. The source is the clicked points for a polygon, the typed fields in text mode and the
// slider otherwise.
void TFormImage::redraw() {
    using Kind = MapFigure::Kind;
    figures.clear();
    if (!hasPicture()) return;
    if (ComboBox1 == kPoly) {
        if (points.size() >= 2) toggleFigure(MapFigure{Kind::Polyline, points});
        return;
    }
    qint64 l = TrackBar1, t = TrackBar1, r = qint64(W) - TrackBar1, b = qint64(H) - TrackBar1;
    if (UseText) {
        const std::optional<qint64> fl = coordinate(Left), ft = coordinate(Top),
                                    fr = coordinate(Right), fb = coordinate(Bottom);
        // A field that is no number leaves the preview empty instead of drawing from a partial
        // box.
        if (!fl || !ft || !fr || !fb) return;
        l = *fl, t = *ft, r = *fr, b = *fb;
    }
    // Must precede the casts to int below, as typed values are read as 64-bit numbers.
    for (qint64 v : {l, t, r, b})
        if (beyondDrawn(v)) return;
    const QList<QPoint> box = {QPoint(int(l), int(t)), QPoint(int(r), int(b))};
    if (ComboBox1 == kRect) {
        toggleFigure(MapFigure{Kind::Rectangle, box});
        return;
    }
    // The ellipse is drawn in the full box, but the fields get a circle, whose radius is half the
    // shorter side. On a 400 x 300 picture with the slider at 50 the box is 50, 50 to 350, 250,
    // and the fields become 200, 150 and 100.
    toggleFigure(MapFigure{Kind::Ellipse, box});
    if (const auto circle = circleFromBox(l, t, r, b)) {
        Left = QString::number((*circle)[0]);
        Top = QString::number((*circle)[1]);
        Right = QString::number((*circle)[2]);
    }
}

QStringList TFormImage::buttonNames() const {
    return {QStringLiteral("BitBtn2"), QStringLiteral("Image")};
}

// Plays a button press or a mouse action given as text. For the image "10,20" is a click and
// "10,20>110,80" a drag. Both points are parsed before a handler runs, so malformed text changes
// nothing.
bool TFormImage::click(const QString& name, const QString& value) {
    if (name == u"BitBtn2") {
        if (!value.isEmpty() || !CheckMap) return false;
        BitBtn2Click();
        return true;
    }
    if (name == u"Image") {
        const qsizetype arrow = value.indexOf(u'>');
        const QStringView v(value);
        const std::optional<QPoint> from = pointValue(arrow < 0 ? v : v.first(arrow));
        const std::optional<QPoint> to = arrow < 0 ? from : pointValue(v.sliced(arrow + 1));
        if (!from || !to) return false;
        ImageMouseDown(*from);
        // A plain click has no move, so no rubber band is drawn for it; press and release share
        // one point.
        if (arrow >= 0) ImageMouseMove(*to);
        ImageMouseUp(*to);
        return true;
    }
    return false;
}

QStringList TFormImage::fieldNames() const {
    return {QStringLiteral("ImageSrc"),      QStringLiteral("Sprache"),
            QStringLiteral("Dateilong"),     QStringLiteral("EditComplete"),
            QStringLiteral("EditFileonly"),  QStringLiteral("CheckComplete"),
            QStringLiteral("CheckFileOnly"), QStringLiteral("CheckMap"),
            QStringLiteral("MapName"),       QStringLiteral("ComboBox1"),
            QStringLiteral("Left"),          QStringLiteral("Top"),
            QStringLiteral("Right"),         QStringLiteral("Bottom"),
            QStringLiteral("Alt"),           QStringLiteral("Title"),
            QStringLiteral("Href"),          QStringLiteral("CheckBoxShow"),
            QStringLiteral("RadioButton1"),  QStringLiteral("TrackBar1"),
            QStringLiteral("CheckBox1")};
}

QString TFormImage::field(const QString& name) const {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    if (name == u"ImageSrc") return ImageSrc;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"Dateilong") return Dateilong;
    if (name == u"EditComplete") return EditComplete;
    if (name == u"EditFileonly") return EditFileonly;
    if (name == u"CheckComplete") return flag(CheckComplete);
    if (name == u"CheckFileOnly") return flag(CheckFileOnly());
    if (name == u"CheckMap") return flag(CheckMap);
    if (name == u"MapName") return MapName;
    if (name == u"ComboBox1") return ComboBox1;
    if (name == u"Left") return Left;
    if (name == u"Top") return Top;
    if (name == u"Right") return Right;
    if (name == u"Bottom") return Bottom;
    if (name == u"Alt") return Alt;
    if (name == u"Title") return Title;
    if (name == u"Href") return Href;
    // CheckBoxShow and RadioButton1 are the two sides of UseText, so exactly one of them reads as
    // "true".
    if (name == u"CheckBoxShow") return flag(!UseText);
    if (name == u"RadioButton1") return flag(UseText);
    if (name == u"TrackBar1") return QString::number(TrackBar1);
    if (name == u"CheckBox1") return flag(CheckBox1);
    // From here on the names are readable but not listed by fieldNames, and setField refuses them.
    if (name == u"EditX") return EditX;
    if (name == u"EditY") return EditY;
    if (name == u"LabelWidth") return LabelWidth;
    if (name == u"LabelHeight") return LabelHeight;
    if (name == u"LabelFSize") return LabelFSize;
    return {};
}

bool TFormImage::setField(const QString& name, const QString& value) {
    if (name == u"ImageSrc") {
        ImageSrc = value;
        return true;
    }
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"Dateilong") {
        // Goes through the chooser's handler, so the picture is measured as if picked by hand.
        // Empty text is passed on as it is, because the handler takes it for a cancelled choice. A
        // picture that can't be used shows in Dateilong being empty afterwards.
        BitBtn1Click(value.isEmpty() ? value : QFileInfo(value).absoluteFilePath());
        return true;
    }
    if (name == u"EditComplete" || name == u"EditFileonly") {
        (name == u"EditComplete" ? EditComplete : EditFileonly) = value;
        return true;
    }
    if (name == u"Alt" || name == u"Title") {
        (name == u"Alt" ? Alt : Title) = value;
        return true;
    }
    if (name == u"CheckComplete" || name == u"CheckFileOnly" || name == u"CheckMap" ||
        name == u"CheckBox1") {
        const std::optional<bool> on = checkValue(value);
        if (!on) return false;
        // The handlers run only on a real change. CheckMapClick in particular would wipe the
        // coordinates, Alt and Title if the same state were set again.
        if (name == u"CheckComplete") {
            if (*on != CheckComplete) CheckCompleteClick(*on);
        } else if (name == u"CheckFileOnly") {
            if (*on != CheckFileOnly()) CheckFileOnlyClick(*on);
        } else if (name == u"CheckMap") {
            if (*on != CheckMap) CheckMapClick(*on);
        } else {
            if (!CheckBox1Enabled) return false;
            if (*on != CheckBox1) CheckBox1Click(*on);
        }
        return true;
    }

    // The rest belongs to the image map and is disabled while the map is off.
    if (!CheckMap) return false;
    if (name == u"MapName" || name == u"Left" || name == u"Top" || name == u"Right" ||
        name == u"Href") {
        QString& f = name == u"MapName" ? MapName
                     : name == u"Left"  ? Left
                     : name == u"Top"   ? Top
                     : name == u"Right" ? Right
                                        : Href;
        f = value;
        return true;
    }
    if (name == u"Bottom") {
        if (!BottomVisible) return false;
        Bottom = value;
        return true;
    }
    if (name == u"ComboBox1") {
        // "#2" picks the third shape, the polygon, by position. Other text is taken as typed, with
        // -1 as its index.
        if (value.startsWith(u'#')) {
            bool ok = false;
            const int index = value.mid(1).toInt(&ok, 10);
            if (!ok || index < 0 || index >= shapes().size()) return false;
            ComboBox1Change(index, shapes().at(index));
        } else {
            ComboBox1Change(-1, value);
        }
        return true;
    }
    if (name == u"CheckBoxShow" || name == u"RadioButton1") {
        const std::optional<bool> on = checkValue(value);
        if (!on || !*on) return false; // a radio button is chosen, not unchosen
        // Choosing the active mode again does nothing, because both handlers begin by clearing the
        // coordinates.
        if (name == u"CheckBoxShow") {
            if (!OpticalEnabled) return false;
            if (UseText) CheckBoxShowClick();
        } else if (!UseText) {
            RadioButton1Click();
        }
        return true;
    }
    if (name == u"TrackBar1") {
        int position = 0;
        if (!TrackBarEnabled || !parseInt(value, &position)) return false;
        position = std::clamp(position, 0, TrackBarMax);
        // Writing the present position is accepted but must not recompute the fields, which may
        // have been typed over since.
        if (position != TrackBar1) TrackBar1Change(position);
        return true;
    }
    return false;
}

// Gives "60,50,30" for a circle, "10,20,110,80" for a rectangle, and for other shapes the clicked
// points in order: (1,2) and (3,4) become "1,2,3,4". Empty text means there is no area to write.
QString ImageMapCoords(const TFormImage& d) {
    if (d.ComboBox1 != kPoly) {
        // A Right of "0" is what a clear leaves behind, and for a circle it is also a radius of
        // nothing.
        if (isBlank(d.Left) || isBlank(d.Top) || isBlank(d.Right) || trimWhite(d.Right) == u"0")
            return {};
    }
    QString coords;
    if (d.ComboBox1 == kCircle) {
        coords = d.Left + u',' + d.Top + u',' + d.Right;
    } else if (d.ComboBox1 == kRect) {
        coords = d.Left + u',' + d.Top + u',' + d.Right + u',' + d.Bottom;
    } else {
        QStringList numbers;
        for (const QPoint& p : d.points)
            numbers << QString::number(p.x()) << QString::number(p.y());
        coords = numbers.join(u',');
    }
    return isBlank(coords) ? QString() : coords;
}

// Empty text is the one sign of failure: no source, or a map without an area. insertImage then
// leaves the document alone. CheckComplete decides between the full path and the bare name as the
// source.
QString BuildImageSrc(const TFormImage& d) {
    const QString& source = d.CheckComplete ? d.EditComplete : d.EditFileonly;
    if (isBlank(source)) return {};
    const QString src = attributeText(source);
    if (!d.CheckMap) {
        return QStringLiteral("<img src=\"") + src + QStringLiteral("\" alt=\"") +
               attributeText(d.Alt) + QStringLiteral("\" style=\"width:") + QString::number(d.W) +
               QStringLiteral("px; height:") + QString::number(d.H) +
               QStringLiteral("px; border: 0; float: left\" title=\"") + attributeText(d.Title) +
               QStringLiteral("\" />");
    }
    const QString coords = ImageMapCoords(d);
    if (coords.isEmpty()) return {};
    // Used for both usemap and the map's name, which must match for the browser to connect them.
    const QString name = attributeText(d.MapName);
    return QStringLiteral("<img src=\"") + src +
           QStringLiteral("\"  border=\"0\" alt=\"My Image\" usemap=\"#") + name +
           QStringLiteral("\">") + kCrLf + QStringLiteral("<map name=\"") + name +
           QStringLiteral("\">") + kCrLf + QStringLiteral(" <area shape=\"") + d.ComboBox1 +
           QStringLiteral("\" coords=\"") + coords + QStringLiteral("\" href=\"") +
           attributeText(d.Href) + QStringLiteral("\" alt=\"") + attributeText(d.Alt) +
           QStringLiteral("\" title=\"") + attributeText(d.Title) + QStringLiteral("\"/></map>") +
           kCrLf;
}

void insertImage(TFormImage& dialog, EditorOps& editor, Interaction& ui, int language,
                 const PictureMeasure* measure) {
    dialog.Sprache = language;
    dialog.measure = measure;
    // The callback holds a reference to `ui`, which may not outlive this call, while the dialog
    // object does; it is therefore removed again once the dialog has closed.
    dialog.tell = [&ui](const QString& text) { ui.message(text, MessageKind::Error); };
    dialog.FormShow();
    const bool accepted = ui.runDialog(dialog);
    if (!accepted) dialog.FormClose(); // the close box leaves ImageSrc as the show left it
    dialog.tell = {};
    dialog.measure = nullptr;
    // FormShow emptied ImageSrc, so text in it now comes from this showing.
    if (dialog.ImageSrc.isEmpty()) return;
    // The element takes the place of the selected text, with a blank in front to part it from what
    // stands before.
    editor.replaceSelection(u' ' + dialog.ImageSrc);
}

void Image1Click(CommandContext& ctx) {
    insertImage(ctx.app.state<TFormImage>(), ctx.editor, ctx.ui, ctx.app.language,
                ctx.app.state<PictureService>().measure);
}

} // namespace brelto
