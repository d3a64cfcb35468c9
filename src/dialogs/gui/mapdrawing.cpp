#include "dialogs/gui/mapdrawing.h"

#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>

namespace brelto {
namespace {

// The box between two corners given in any order, both corners inside it. (QRect's
// own normalisation reads reversed corners as a negative size and loses a pixel.)
QRect boxBetween(QPoint a, QPoint b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

QImage drawMapFigures(const QImage& clean, const QList<MapFigure>& figures) {
    if (clean.isNull()) return {};
    // The raster operations work on 32-bit pixels only.
    QImage out = clean.convertToFormat(QImage::Format_RGB32);
    if (figures.isEmpty()) return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const MapFigure& f : figures) {
        if (f.points.isEmpty()) continue;
        switch (f.kind) {
        case MapFigure::Kind::Rectangle:
            if (f.points.size() == 2)
                painter.drawRect(boxBetween(f.points[0], f.points[1]).adjusted(0, 0, -1, -1));
            break;
        case MapFigure::Kind::Ellipse:
            if (f.points.size() == 2)
                painter.drawEllipse(boxBetween(f.points[0], f.points[1]).adjusted(0, 0, -1, -1));
            break;
        case MapFigure::Kind::Line:
            if (f.points.size() == 2) painter.drawLine(f.points[0], f.points[1]);
            break;
        case MapFigure::Kind::Polyline:
            painter.drawPolyline(f.points.constData(), int(f.points.size()));
            break;
        }
    }
    return out;
}

} // namespace brelto
