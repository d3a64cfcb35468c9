// The preview's inverting pen on real pixels: one pixel wide, unfilled, and a figure
// drawn twice leaves the picture as it was.

#include "dialogs/gui/mapdrawing.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using Kind = MapFigure::Kind;

QImage picture() {
    // Not one colour, so that an inversion that missed a pixel would show.
    QImage image(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 6, y * 8, 128));
    return image;
}

QRgb inverse(QRgb c) {
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

TEST(MapDrawing, RectangleInvertsItsOutlineOnly) {
    const QImage clean = picture().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = drawMapFigures(picture(), {{Kind::Rectangle, {{30, 20}, {5, 4}}}});
    ASSERT_EQ(drawn.format(), QImage::Format_RGB32);
    for (const QPoint p :
         {QPoint(5, 4), QPoint(30, 4), QPoint(5, 20), QPoint(30, 20), QPoint(17, 4)})
        EXPECT_EQ(drawn.pixel(p), inverse(clean.pixel(p))) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(6, 5), QPoint(17, 12), QPoint(31, 21), QPoint(4, 3)})
        EXPECT_EQ(drawn.pixel(p), clean.pixel(p)) << p.x() << "," << p.y();
}

TEST(MapDrawing, EveryFigureDrawnTwiceLeavesNoTrace) {
    const QImage clean = picture().convertToFormat(QImage::Format_RGB32);
    const std::vector<MapFigure> figures = {
        {Kind::Rectangle, {{2, 3}, {20, 25}}},
        {Kind::Ellipse, {{10, 5}, {30, 25}}},
        {Kind::Ellipse, {{39, 29}, {0, 0}}},
        {Kind::Line, {{0, 29}, {39, 0}}},
        {Kind::Polyline, {{10, 10}, {39, 10}, {30, 29}, {10, 10}}},
        // Far outside the picture: clipped, nothing else.
        {Kind::Rectangle, {{-1000000, -1000000}, {1000000, 1000000}}},
    };
    for (const MapFigure& f : figures) {
        const QImage once = drawMapFigures(clean, {f});
        const QImage twice = drawMapFigures(clean, {f, f});
        EXPECT_EQ(twice, clean) << int(f.kind);
        if (f.points.first().x() > -1000000) {
            EXPECT_NE(once, clean) << int(f.kind);
        }
    }
    EXPECT_EQ(drawMapFigures(clean, {}), clean);
    EXPECT_TRUE(drawMapFigures(QImage(), {figures.front()}).isNull());
}

} // namespace
} // namespace brelto
