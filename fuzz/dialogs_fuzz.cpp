// libFuzzer target for the image-map and frameset builders. The first three bytes
// give the picture's width and height (0: no picture) and the frameset's layout; the
// rest, taken as UTF-8 and split at byte 0x01, is a script of user steps: set a field
// of the image dialog or of the frameset dialog, press or drag on the preview, move
// the slider, clear. Whatever the steps, every press lands on the picture, nothing is
// drawn past the coordinate bound, and a double quote typed into a quoted value never
// reaches the markup as one.

#include "dialogs/frames.h"
#include "dialogs/image.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "dialogs_fuzz: %s\n", what);
    __builtin_trap();
}

class FixedMeasure : public brelto::PictureMeasure {
public:
    brelto::PictureInfo info;
    brelto::PictureInfo measure(const QString& path) const override {
        return path.endsWith(QStringLiteral("/bad")) ? brelto::PictureInfo{} : info;
    }
};

qsizetype quotes(const QString& s) {
    return s.count(u'"');
}

// `pressedBefore`: the number of presses before the step; those of an earlier
// picture stay in the list, as a new picture does not clear the map.
void checkImage(const brelto::TFormImage& d, qsizetype pressedBefore) {
    using namespace brelto;
    const int w = d.hasPicture() ? d.W : TFormImage::previewSizeWithoutPicture();
    const int h = d.hasPicture() ? d.H : TFormImage::previewSizeWithoutPicture();
    for (qsizetype i = qMin(pressedBefore, d.points.size()); i < d.points.size(); ++i) {
        const QPoint p = d.points[i];
        failIf(p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h, "a press outside the picture");
    }
    for (const MapFigure& f : d.figures)
        for (const QPoint& p : f.points)
            failIf(qAbs(qint64(p.x())) > kMaxDrawnCoordinate ||
                       qAbs(qint64(p.y())) > kMaxDrawnCoordinate,
                   "a figure drawn past the bound");
    failIf(!d.hasPicture() && !d.figures.isEmpty(), "figures without a picture");
    failIf(d.TrackBar1 < 0 || d.TrackBar1 > qMax(0, d.TrackBarMax), "slider out of its range");

    const QString src = BuildImageSrc(d);
    if (src.isEmpty()) return;
    failIf(!src.startsWith(QStringLiteral("<img src=\"")), "markup without its img tag");
    // Only the fields that go into the markup unquoted may bring quotes of their own.
    if (!d.CheckMap) {
        failIf(quotes(src) != 8, "a quote broke the img tag");
    } else {
        failIf(quotes(src) != 20 + quotes(d.ComboBox1) + quotes(ImageMapCoords(d)),
               "a quote broke the image map");
        failIf(!src.endsWith(QStringLiteral("</map>\r\n")), "image map not closed");
    }
}

void checkFrames(const brelto::TFormFrames& d) {
    using namespace brelto;
    const QString page = BuildFrameSeite(d);
    if (d.Layout < 2 || d.Layout > 4) {
        failIf(!page.isEmpty(), "a page without a layout");
        return;
    }
    failIf(!page.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC")), "page without its type");
    failIf(!page.endsWith(QStringLiteral("</frameset></html>")), "page not closed");
    // The document type has 4 quotes, the outer frameset 8, the inner one 2, and
    // each frame 12 plus those typed into its unquoted fields.
    qsizetype want = 4 + 8 + (d.Layout == 2 ? 0 : 2);
    for (int k = 0; k < d.Layout; ++k) {
        const FrameFields& f = d.frames[size_t(k)];
        want += 12 + quotes(f.Scrolling) + quotes(f.EditWidth) + quotes(f.EditHeight);
    }
    failIf(quotes(page) != want, "a quote broke a frame line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    if (size < 3) return 0;
    FixedMeasure measure;
    measure.info = {data[0] > 0 && data[1] > 0, data[0], data[1], qint64(size)};

    TFormImage image;
    image.measure = &measure;
    image.FormShow();
    TFormFrames frames;
    frames.FormShow();
    frames.Layout = data[2] % 5; // 0 and 1: no layout chosen

    const QStringList imageFields = image.fieldNames();
    const QStringList frameFields = frames.fieldNames();
    const QStringList steps =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3))
            .split(u'\x01');
    for (const QString& step : steps) {
        if (step.size() < 2) continue;
        const int pick = step[1].unicode();
        const QString value = step.mid(2);
        const qsizetype pressedBefore = image.points.size();
        switch (step[0].unicode() % 8) {
        case 0:
            image.setField(imageFields[pick % imageFields.size()], value);
            break;
        case 1:
            image.click(QStringLiteral("Image"), value);
            break;
        case 2:
            image.ImageMouseDown(QPoint(pick * 7 - 500, int(value.size()) * 13 - 500));
            break;
        case 3:
            image.ImageMouseMove(QPoint(pick * 11 - 500, int(value.size()) * 3 - 500));
            break;
        case 4:
            image.ImageMouseUp(QPoint(pick - 100, int(value.size()) - 100));
            break;
        case 5:
            image.setField(QStringLiteral("Dateilong"),
                           pick % 2 ? QStringLiteral("/p/bad") : QStringLiteral("/p/pic"));
            break;
        case 6:
            image.redraw();
            break;
        default:
            frames.setField(frameFields[pick % frameFields.size()], value);
            break;
        }
        checkImage(image, pressedBefore);
    }
    image.ButtonOnlyClick();
    checkFrames(frames);
    return 0;
}
