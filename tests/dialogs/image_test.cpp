// The image dialog's model: the markup OK builds, the image-map coordinates from the
// slider, the fields and the mouse, what the preview draws, and the failed load.

#include "dialogs/image.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

#include <map>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;
using Kind = MapFigure::Kind;

// Measures from a table instead of decoding, so the rules are tested without pixels.
class FakeMeasure : public PictureMeasure {
public:
    std::map<QString, PictureInfo> pictures;
    PictureInfo measure(const QString& path) const override {
        // A path that is not in the table gives a default PictureInfo, which the dialog treats as
        // a failed load; the tests use broken.jpg and broken.png for that.
        const auto it = pictures.find(path);
        return it == pictures.end() ? PictureInfo{} : it->second;
    }
};

// Gives each test a dialog that has just been shown, a table of pictures and a list of the
// messages it raised. The dialog only points at measure, which is declared before it and so is
// destroyed after it.
class ImageDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are success, width, height and size in bytes. The square has even sides, the
        // wide picture odd ones so that halving has to round, and pic.png is small enough to check
        // its size in the markup.
        measure.pictures[u"/p/square.png"_s] = {true, 100, 100, 1234};
        measure.pictures[u"/p/wide.gif"_s] = {true, 101, 41, 77};
        measure.pictures[u"/p/pic.png"_s] = {true, 3, 2, 90};
        d.measure = &measure;
        // Messages are collected instead of shown, so a test can check their text and order.
        d.tell = [this](const QString& text) { told << text; };
        d.FormShow();
    }
    // The user: every named field in turn, as brelto-cli's --field does.
    void set(const std::vector<std::pair<const char16_t*, const char16_t*>>& fields) {
        // The order of the pairs matters: a field can be refused until an earlier one enables it,
        // and a new shape clears the coordinates. A failed ASSERT ends only this helper, not the
        // test that called it.
        for (const auto& [name, value] : fields)
            ASSERT_TRUE(d.setField(QString::fromUtf16(name), QString::fromUtf16(value)))
                << QString::fromUtf16(name).toStdString();
    }
    // For a circle the first three are centre x, centre y and radius. Bottom has no meaning then,
    // so circle checks take first(3).
    QStringList coords() const { return {d.Left, d.Top, d.Right, d.Bottom}; }

    FakeMeasure measure;
    TFormImage d;
    QStringList told;
};

TEST_F(ImageDialog, PlainImageElement) {
    // A 3 x 2 picture and nothing else: the file name, the default texts, its size.
    set({{u"Dateilong", u"/p/pic.png"}});
    // OK builds ImageSrc from the fields and then closes the dialog, so the markup has to outlast
    // the emptied path fields.
    d.ButtonOnlyClick();
    EXPECT_EQ(d.ImageSrc, u"<img src=\"pic.png\" alt=\"Comment\" style=\"width:3px; height:2px; "
                          u"border: 0; float: left\" title=\"Title\" />"_s);
    EXPECT_TRUE(d.EditComplete.isEmpty() && d.EditFileonly.isEmpty()) << "closing empties them";

    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, const char16_t*>> fields;
        QString want;
    };
    // Without a loaded picture there is no measured size, so both sides are written as 0.
    const QString tail = u"\" style=\"width:0px; height:0px; border: 0; float: left\" title=\""_s;
    const std::vector<Case> cases = {
        {"no path: nothing, whatever else is filled in", {{u"Alt", u"x"}}, u""_s},
        {"blank path", {{u"EditFileonly", u" \t "}}, u""_s},
        {"typed path, no picture loaded: 0 by 0",
         {{u"EditFileonly", u" a.png"}},
         u"<img src=\" a.png\" alt=\"Comment"_s + tail + u"Title\" />"_s},
        {"the full path when CheckComplete is on",
         {{u"EditFileonly", u"a.png"}, {u"EditComplete", u"/x/a.png"}, {u"CheckComplete", u"true"}},
         u"<img src=\"/x/a.png\" alt=\"Comment"_s + tail + u"Title\" />"_s},
        {"quotes in src, alt and title become &quot;, the rest stays as typed",
         {{u"EditFileonly", u"say \"hi\".png"}, {u"Alt", u"a \"b\" &amp; <c>"}, {u"Title", u"\""}},
         u"<img src=\"say &quot;hi&quot;.png\" alt=\"a &quot;b&quot; &amp; <c>"_s + tail +
             u"&quot;\" />"_s},
    };
    for (const Case& c : cases) {
        d.FormShow();
        // FormShow does not reset the path mode. Without this call, the case after the full-path
        // one would still take its src from EditComplete.
        d.CheckCompleteClick(false);
        set(c.fields);
        d.ButtonOnlyClick();
        EXPECT_EQ(utf8(d.ImageSrc), utf8(c.want)) << c.what;
    }
    const QString longText(10000, u'x');
    d.FormShow();
    set({{u"EditFileonly", u"a"}});
    // Set directly on the model instead of through setField; the builder has to take a text of
    // this length uncut.
    d.Alt = longText;
    d.ButtonOnlyClick();
    EXPECT_TRUE(d.ImageSrc.contains(u"alt=\""_s + longText + u'"')) << "10,000 characters kept";
}

TEST_F(ImageDialog, ImageMapMarkup) {
    // With the map on, the img element has a fixed alt text and no style; the Alt and Title fields
    // go to the area instead. The two blanks before border are part of the exact text.
    const QString img =
        u"<img src=\"square.png\"  border=\"0\" alt=\"My Image\" usemap=\"#MapName\">\r\n"
        u"<map name=\"MapName\">\r\n"_s;
    // The markers are shape, coordinates and link. The line also closes the map that img opens.
    const QString area = u" <area shape=\"%1\" coords=\"%2\" href=\"%3\" alt=\"Comment\" "
                         u"title=\"Title\"/></map>\r\n"_s;
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, const char16_t*>> fields;
        QString want;
    };
    // Left, Top and Right must not be blank, and Right must not be 0 even with blanks around it;
    // otherwise no markup is built. Bottom is not checked, so an empty one leaves a trailing comma
    // as in 1,2,3 followed by nothing. For poly the recorded presses count instead of the fields,
    // and with none of them the result is empty.
    const std::vector<Case> cases = {
        {"rect from the fields, untrimmed",
         {{u"Left", u" 1"}, {u"Top", u"2"}, {u"Right", u"3 "}, {u"Bottom", u""}},
         img + area.arg(u"rect"_s, u" 1,2,3 ,"_s, kImageHrefDefault)},
        {"circle: three numbers",
         {{u"ComboBox1", u"#1"}, {u"Left", u"5"}, {u"Top", u"6"}, {u"Right", u"7"}},
         img + area.arg(u"circle"_s, u"5,6,7"_s, kImageHrefDefault)},
        {"circle with Right 0 gives nothing", {{u"ComboBox1", u"#1"}, {u"Left", u"5"}}, u""_s},
        {"Right blank-padded 0 gives nothing", {{u"Left", u"1"}, {u"Right", u" 0 "}}, u""_s},
        {"blank Top gives nothing", {{u"Top", u" "}, {u"Right", u"9"}}, u""_s},
        {"letters go in as typed",
         {{u"Left", u"a"}, {u"Top", u"b"}, {u"Right", u"c"}, {u"Bottom", u"d"}},
         img + area.arg(u"rect"_s, u"a,b,c,d"_s, kImageHrefDefault)},
        {"poly without points gives nothing", {{u"ComboBox1", u"#2"}}, u""_s},
        {"poly: the presses in order",
         {{u"ComboBox1", u"#2"}, {u"Href", u"x.htm"}},
         u"(presses)"_s},
        {"a typed shape uses the presses, after the field check",
         {{u"ComboBox1", u"default"}, {u"Left", u"1"}, {u"Top", u"1"}, {u"Right", u"1"}},
         u"(presses)"_s},
        {"quotes in the name, href, alt and title; the shape as typed",
         {{u"MapName", u"m\"1"}, {u"Href", u"a\"b"}, {u"Right", u"4"}},
         u"<img src=\"square.png\"  border=\"0\" alt=\"My Image\" usemap=\"#m&quot;1\">\r\n"
         u"<map name=\"m&quot;1\">\r\n"_s +
             area.arg(u"rect"_s, u"0,0,4,0"_s, u"a&quot;b"_s)},
    };
    for (const Case& c : cases) {
        d.FormShow();
        // The shape lasts from one showing to the next.
        set({{u"Dateilong", u"/p/square.png"}, {u"CheckMap", u"true"}, {u"ComboBox1", u"#0"}});
        set(c.fields);
        QString want = c.want;
        // A marker, not markup: these cases need mouse presses, which the field list cannot
        // express. The presses come after the fields because setting the shape clears the map.
        if (want == u"(presses)") {
            // The worked example: three presses give six numbers.
            for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(30, 40)})
                ASSERT_TRUE(d.click(u"Image"_s, u"%1,%2"_s.arg(p.x()).arg(p.y())));
            // Shape and link are read back from the dialog, since the two cases use different
            // ones. The first point is not repeated at the end of the coordinates.
            want = img + area.arg(d.ComboBox1, u"10,10,50,10,30,40"_s, d.Href);
        }
        d.ButtonOnlyClick();
        EXPECT_EQ(utf8(d.ImageSrc), utf8(want)) << c.what;
    }
}

TEST(ImageRules, HalvesGoToTheEvenNeighbour) {
    // Each pair is a number and its half. 3 / 2 = 1.5 goes up to 2 while 5 / 2 = 2.5 goes down to
    // 2, and -3 / 2 = -1.5 goes to -2. Plain integer division would differ at 3, 7 and 103.
    const std::pair<qint64, qint64> cases[] = {{0, 0},   {1, 0},    {2, 1},    {3, 2},
                                               {5, 2},   {7, 4},    {-1, 0},   {-3, -2},
                                               {-5, -2}, {101, 50}, {103, 52}, {2000001, 1000000}};
    for (const auto& [n, half] : cases)
        EXPECT_EQ(halfRounded(n), half) << n;
}

TEST(ImageRules, CircleFromABox) {
    struct Case {
        qint64 l, t, r, b;
        // Centre x, centre y and radius; no value means the caller has to leave its fields alone.
        std::optional<std::array<qint64, 3>> want;
    };
    using A = std::array<qint64, 3>;
    // The centre is the left edge plus half the width and the bottom edge minus half the height,
    // each half rounded first; the radius is half the shorter side. For 80,80 to 20,40 the sides
    // are 60 and 40, so x = 20 + 30 = 50, y = 80 - 20 = 60 and the radius is 20. A coordinate of
    // exactly one million still counts.
    const Case cases[] = {
        {10, 10, 90, 90, A{50, 50, 40}},
        {0, 0, 0, 0, std::nullopt}, // r = b = 0: nothing changes
        {30, 40, 0, 0, std::nullopt},
        {0, 0, 101, 41, A{50, 21, 20}}, // 50.5 -> 50, 20.5 -> 20, 20.5 -> 20
        {0, 0, 3, 5, A{2, 3, 2}},       // 1.5 -> 2, 5 - 2.5 -> 5 - 2
        // Drawn up and to the left: the same circle as drawn the other way, radius > 0.
        {80, 80, 20, 40, A{50, 60, 20}},
        {20, 40, 80, 80, A{50, 60, 20}},
        {80, 10, 20, 50, A{50, 30, 20}},
        // Beyond a million: nothing, so no arithmetic on it can overflow.
        {0, 0, 1000001, 5, std::nullopt},
        {-2147483648LL, 0, 2147483647LL, 2147483647LL, std::nullopt},
        {-1000000, -1000000, 1000000, 1000000, A{0, 0, 1000000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circleFromBox(c.l, c.t, c.r, c.b), c.want)
            << c.l << "," << c.t << "," << c.r << "," << c.b;
}

TEST(ImageRules, StretchOnlyBetweenRealSizes) {
    // The result is 5 less than the area each way, 440 - 5 = 435 and 360 - 5 = 355, and the
    // proportions of the picture are not kept.
    EXPECT_EQ(stretchedSize({100, 50}, {440, 360}), QSize(435, 355));
    EXPECT_EQ(stretchedSize({1, 1}, {6, 6}), QSize(1, 1));
    // A picture side of 0, or an area that has nothing left after the 5 are taken off, gives no
    // size at all.
    for (const auto& [picture, area] :
         {std::pair{QSize(0, 0), QSize(440, 360)}, std::pair{QSize(100, 0), QSize(440, 360)},
          std::pair{QSize(100, 50), QSize(5, 360)}, std::pair{QSize(100, 50), QSize(440, -100)}})
        EXPECT_EQ(stretchedSize(picture, area), std::nullopt);
    EXPECT_EQ(pictureArea({780, 580}), QSize(440, 360));
    EXPECT_EQ(previewGroupTop(580), 410);
}

TEST_F(ImageDialog, SliderSetsTheCoordinates) {
    // The worked example: a square of 100 pixels.
    set({{u"Dateilong", u"/p/square.png"}, {u"CheckMap", u"true"}});
    // For a rectangle the slider runs over the full 100 pixels; for a circle only over half of
    // that, because its position is the inset from each edge.
    EXPECT_EQ(d.TrackBarMax, 100);
    set({{u"TrackBar1", u"60"}});
    // The slider value is the upper left corner and 100 - 60 = 40 the lower right one. Past the
    // middle the corners cross, and they are kept that way rather than swapped.
    EXPECT_EQ(coords(), QStringList({u"60"_s, u"60"_s, u"40"_s, u"40"_s}));
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Rectangle, {QPoint(60, 60), QPoint(40, 40)}}}));
    set({{u"ComboBox1", u"#1"}});
    EXPECT_EQ(d.TrackBarMax, 50);
    EXPECT_EQ(coords(), QStringList({u"0"_s, u"0"_s, u"0"_s, u"0"_s})) << "a new shape clears";
    set({{u"TrackBar1", u"10"}});
    // An inset of 10 leaves the box from 10 to 90: its centre is 50,50 and the radius 50 - 10 =
    // 40.
    EXPECT_EQ(coords().first(3), QStringList({u"50"_s, u"50"_s, u"40"_s}));
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Ellipse, {QPoint(10, 10), QPoint(90, 90)}}}));
    set({{u"TrackBar1", u"999"}});
    // A number that is too large is accepted and cut to the maximum, whereas text that is not a
    // number is refused.
    EXPECT_EQ(d.TrackBar1, 50) << "kept within the slider's range";
    EXPECT_FALSE(d.setField(u"TrackBar1"_s, u"ten"_s));
    EXPECT_FALSE(d.setField(u"Bottom"_s, u"1"_s)) << "hidden for a circle";

    // An odd picture: halves go to the even neighbour.
    d.FormShow();
    set({{u"Dateilong", u"/p/wide.gif"}, {u"CheckMap", u"true"}, {u"ComboBox1", u"#1"}});
    EXPECT_EQ(d.TrackBarMax, 20); // 41 / 2 = 20.5
    set({{u"TrackBar1", u"3"}});
    // Slider: 50, 20, 17; the optical redraw then sets them from the box (3,3,98,38):
    // 3 + 47.5 -> 51, 38 - 17.5 -> 20, 17.5 -> 18.
    EXPECT_EQ(coords().first(3), QStringList({u"51"_s, u"20"_s, u"18"_s}));

    // Poly: the slider is off and the manual mode is on.
    set({{u"ComboBox1", u"#2"}});
    // A polygon needs single points, which one slider value cannot give, so both the slider and
    // the optical mode refuse input.
    EXPECT_TRUE(d.UseText);
    EXPECT_FALSE(d.TrackBarEnabled || d.OpticalEnabled);
    EXPECT_FALSE(d.setField(u"TrackBar1"_s, u"1"_s));
    EXPECT_FALSE(d.setField(u"CheckBoxShow"_s, u"true"_s));
}

TEST_F(ImageDialog, SliderWithoutPictureDoesNothing) {
    set({{u"CheckMap", u"true"}, {u"TrackBar1", u"7"}});
    // The slider field itself is accepted here; with no picture there is no size to compute
    // corners from, so the coordinates stay 0.
    EXPECT_EQ(coords(), QStringList({u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_TRUE(d.figures.isEmpty());
}

TEST_F(ImageDialog, PressesAndDrags) {
    set({{u"Dateilong", u"/p/square.png"}});
    // The click returns true because its text is valid, even though it has no effect.
    ASSERT_TRUE(d.click(u"Image"_s, u"5,5"_s));
    EXPECT_TRUE(d.points.isEmpty()) << "the map box is off: a press does nothing";
    EXPECT_EQ(d.EditX, QString());

    // Optical rect: first press the corner, later ones the other corner, redrawn.
    set({{u"CheckMap", u"true"}});
    ASSERT_TRUE(d.click(u"Image"_s, u"10,20"_s));
    EXPECT_EQ(coords(), QStringList({u"10"_s, u"20"_s, u"0"_s, u"0"_s}));
    // In a picture of 100 pixels the positions run from 0 to 99, so -5 becomes 0 and 500 becomes
    // 99. The corner from the first press stays.
    ASSERT_TRUE(d.click(u"Image"_s, u"-5,500"_s));
    EXPECT_EQ(coords(), QStringList({u"10"_s, u"20"_s, u"0"_s, u"99"_s})) << "clamped";
    EXPECT_EQ(d.EditX + u' ' + d.EditY, u"0 99"_s);

    // Manual rect drag: a rubber band, erased and drawn again as it moves.
    set({{u"RadioButton1", u"true"}});
    // The > form is a whole drag in one string: press at 10,10 and release at 60,70.
    ASSERT_TRUE(d.click(u"Image"_s, u"10,10>60,70"_s));
    EXPECT_EQ(coords(), QStringList({u"10"_s, u"10"_s, u"60"_s, u"70"_s}));
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Rectangle, {QPoint(10, 10), QPoint(60, 70)}}}));
    // The same drag in single steps. The band to 30,30 must be gone once the mouse moves on, so
    // only the final rectangle joins the earlier one, with its end clamped to 99,0.
    d.ImageMouseDown({20, 20});
    d.ImageMouseMove({30, 30});
    d.ImageMouseMove({200, -3});
    d.ImageMouseUp({200, -3});
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Rectangle, {QPoint(10, 10), QPoint(60, 70)}},
                                           {Kind::Rectangle, {QPoint(20, 20), QPoint(99, 0)}}}));

    // Manual circle drawn up and to the left: centre and a positive radius.
    set({{u"ComboBox1", u"#1"}, {u"RadioButton1", u"true"}});
    ASSERT_TRUE(d.click(u"Image"_s, u"80,80>20,40"_s));
    // The sides are 60 and 40, which gives centre 50,60 and radius 20. The figure below keeps the
    // corners as they were dragged; only the fields are converted.
    EXPECT_EQ(coords().first(3), QStringList({u"50"_s, u"60"_s, u"20"_s}));
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Ellipse, {QPoint(80, 80), QPoint(20, 40)}}}));

    // Poly in manual mode: a line per drag, the presses in the list.
    set({{u"ComboBox1", u"#2"}});
    ASSERT_TRUE(d.click(u"Image"_s, u"1,1>9,9"_s));
    ASSERT_TRUE(d.click(u"Image"_s, u"9,9>1,9"_s));
    // Only the press of a drag is recorded, not its release. 9,9 is in the list because the second
    // drag starts there, and 1,9 is missing because no press follows.
    EXPECT_EQ(d.points, QList<QPoint>({{1, 1}, {9, 9}}));
    EXPECT_EQ(d.figures, QList<MapFigure>({{Kind::Line, {QPoint(1, 1), QPoint(9, 9)}},
                                           {Kind::Line, {QPoint(9, 9), QPoint(1, 9)}}}));

    // Clear empties everything the map had.
    ASSERT_TRUE(d.click(u"BitBtn2"_s, {}));
    EXPECT_TRUE(d.points.isEmpty() && d.figures.isEmpty() && d.EditX.isEmpty());
    // An incomplete pair, letters, a missing end after > and a number too large for an int are all
    // refused.
    for (const QString& bad : {u""_s, u"1"_s, u"a,b"_s, u"1,2>"_s, u"99999999999,1"_s})
        EXPECT_FALSE(d.click(u"Image"_s, bad)) << bad.toStdString();
    EXPECT_FALSE(d.click(u"Nothing"_s, {}));
}

// A drag on the empty preview fills the fields but draws no band: there is no
// picture to draw it on, and the next redraw would have nothing to erase it from.
TEST_F(ImageDialog, ADragWithoutAPictureDrawsNothing) {
    set({{u"CheckMap", u"true"}, {u"RadioButton1", u"true"}});
    ASSERT_FALSE(d.hasPicture());
    ASSERT_TRUE(d.click(u"Image"_s, u"10,10>60,70"_s));
    EXPECT_TRUE(d.figures.isEmpty());
    EXPECT_EQ(coords(), QStringList({u"10"_s, u"10"_s, u"60"_s, u"70"_s}));
}

TEST_F(ImageDialog, ManualRedrawReadsTheFields) {
    set({{u"Dateilong", u"/p/square.png"}, {u"CheckMap", u"true"}, {u"RadioButton1", u"true"}});
    struct Case {
        QStringList fields; // Left, Top, Right, Bottom
        QList<MapFigure> want;
    };
    const QList<MapFigure> none;
    // Blanks around a number are ignored when drawing. One million is the last value that is
    // drawn, the same bound that circleFromBox keeps.
    const Case cases[] = {
        {{u"1"_s, u" 2"_s, u"3 "_s, u"4"_s}, {{Kind::Rectangle, {QPoint(1, 2), QPoint(3, 4)}}}},
        {{u"-1000000"_s, u"0"_s, u"1000000"_s, u"0"_s},
         {{Kind::Rectangle, {QPoint(-1000000, 0), QPoint(1000000, 0)}}}},
        // Not a number, empty, blank, huge: nothing drawn, the fields keep their text.
        {{u"a"_s, u"2"_s, u"3"_s, u"4"_s}, none},
        {{u""_s, u"2"_s, u"3"_s, u"4"_s}, none},
        {{u"  "_s, u"2"_s, u"3"_s, u"4"_s}, none},
        {{u"1000001"_s, u"2"_s, u"3"_s, u"4"_s}, none},
        {{u"3000000000"_s, u"2"_s, u"-2147483648"_s, u"4"_s}, none},
        {{QString(10000, u'9'), u"2"_s, u"3"_s, u"4"_s}, none},
    };
    for (const Case& c : cases) {
        // Assigned directly, so the dialog does not react by itself and redraw has to be called.
        // It starts from an empty figure list; otherwise the figures of earlier cases would still
        // be there.
        d.Left = c.fields[0], d.Top = c.fields[1], d.Right = c.fields[2], d.Bottom = c.fields[3];
        d.redraw();
        EXPECT_EQ(d.figures, c.want) << c.fields.join(u'|').left(40).toStdString();
        EXPECT_EQ(coords(), c.fields) << "the fields keep what was typed";
    }
    // A circle from typed fields far out: the release leaves them as typed.
    set({{u"ComboBox1", u"#1"}, {u"RadioButton1", u"true"}});
    // The press fills Left and Top with 10, then Left is overwritten as if typed. The release sets
    // Right to 50, but the box now reaches beyond a million, so the step that would turn it into
    // centre and radius is left out.
    d.ImageMouseDown({10, 10});
    d.Left = u"2000000000"_s;
    d.ImageMouseUp({50, 50});
    EXPECT_EQ(coords().first(3), QStringList({u"2000000000"_s, u"10"_s, u"50"_s}));
}

TEST_F(ImageDialog, FailedLoadClearsThePicture) {
    set({{u"Dateilong", u"/p/square.png"}, {u"CheckMap", u"true"}, {u"TrackBar1", u"5"}});
    // Makes sure there is a figure, so that the empty list after the failed load proves something.
    ASSERT_FALSE(d.figures.isEmpty());
    // Language 0 selects the German message; 1, set further down, selects the English one.
    d.Sprache = 0;
    set({{u"Dateilong", u"/p/broken.jpg"}});
    EXPECT_EQ(told, QStringList({u"Ungültiges Grafikformat"_s}));
    EXPECT_TRUE(d.Dateilong.isEmpty() && d.EditComplete.isEmpty() && d.EditFileonly.isEmpty());
    EXPECT_FALSE(d.hasPicture());
    EXPECT_TRUE(d.figures.isEmpty());
    // The three label texts are joined, so one comparison covers them all.
    EXPECT_EQ(d.LabelWidth + d.LabelHeight + d.LabelFSize, u"000000000"_s);
    // Neither the slider nor OK works on the picture that went.
    set({{u"TrackBar1", u"9"}});
    EXPECT_TRUE(d.figures.isEmpty());
    // The failed load emptied the path fields, and without a path OK builds no markup.
    d.ButtonOnlyClick();
    EXPECT_EQ(d.ImageSrc, QString());
    // A load without a graphics service fails the same way.
    d.measure = nullptr;
    d.Sprache = 1;
    set({{u"Dateilong", u"/p/square.png"}});
    EXPECT_EQ(told.last(), u"Invalid image format"_s);
}

TEST_F(ImageDialog, ShowingAndControls) {
    set({{u"Dateilong", u"/p/square.png"}, {u"CheckComplete", u"true"}, {u"CheckMap", u"true"}});
    // The byte count comes from the measured PictureInfo, and the path is split into the full one
    // and the bare file name.
    EXPECT_EQ(d.LabelFSize, u"1234 Bytes"_s);
    EXPECT_EQ(d.EditComplete, u"/p/square.png"_s);
    EXPECT_EQ(d.EditFileonly, u"square.png"_s);
    EXPECT_FALSE(d.CheckBox1Enabled) << "no stretching while drawing a map";
    EXPECT_FALSE(d.setField(u"CheckBox1"_s, u"true"_s));
    set({{u"Alt", u"mine"}, {u"CheckMap", u"false"}});
    // Switching the box off replaces the typed text with the default, so Alt and Title have to be
    // set after CheckMap.
    EXPECT_EQ(d.Alt, u"Comment"_s) << "the map box resets Alt and Title";
    for (const char16_t* name : {u"MapName", u"Left", u"Href", u"ComboBox1", u"RadioButton1"})
        EXPECT_FALSE(d.setField(QString::fromUtf16(name), u"1"_s)) << "disabled without the map";
    EXPECT_FALSE(d.setField(u"CheckMap"_s, u"yes please"_s));
    EXPECT_FALSE(d.setField(u"EditX"_s, u"1"_s));
    // The shape list ends at #2; a higher index is refused, not clamped as the slider is.
    EXPECT_FALSE(d.setField(u"ComboBox1"_s, u"#3"_s));

    d.FormClose();
    d.FormShow();
    // The path mode is the only choice checked here that outlives closing; the picture, its path
    // and the markup start empty again.
    EXPECT_TRUE(d.CheckComplete) << "the path mode lasts";
    EXPECT_FALSE(d.CheckFileOnly());
    EXPECT_FALSE(d.hasPicture());
    EXPECT_TRUE(d.ImageSrc.isEmpty() && d.Dateilong.isEmpty());

    d.EditComplete = u"/tmp/x.png"_s;
    // The chooser opens where the last picture was, with the path split into folder and name. The
    // folder is offered only if it exists, so the made-up one below gives an empty string.
    EXPECT_EQ(d.openPreset().folder, u"/tmp"_s);
    EXPECT_EQ(d.openPreset().name, u"x.png"_s);
    d.EditComplete = u"/no/such/folder/x.png"_s;
    EXPECT_EQ(d.openPreset().folder, QString());
    // Upper and lower case in the extension do not matter. An extension that is not known, or none
    // at all, falls back to bmp.
    EXPECT_EQ(pictureFormatFor(u"a.JPEG"_s), "jpeg");
    EXPECT_EQ(pictureFormatFor(u"a.Gif"_s), "gif");
    EXPECT_EQ(pictureFormatFor(u"a.png"_s), "png");
    EXPECT_EQ(pictureFormatFor(u"a.tiff"_s), "bmp");
    EXPECT_EQ(pictureFormatFor(u"noextension"_s), "bmp");
}

TEST_F(ImageDialog, CommandReplacesTheSelectionWithABlankAndTheMarkup) {
    const QString img = u"<img src=\"pic.png\" alt=\"Comment\" style=\"width:3px; height:2px; "
                        u"border: 0; float: left\" title=\"Title\" />"_s;
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> fields;
        bool cancel;
        QString want;
        QStringList messages;
    };
    // One of the two blanks before the markup belongs to the document, the other is put in by the
    // command. The cases share one dialog, so the third also shows that the path of an earlier
    // showing is not used again.
    const std::vector<Case> cases = {
        {"a picture", {{u"Dateilong"_s, u"/p/pic.png"_s}}, false, u"ab  "_s + img + u" cd"_s, {}},
        {"cancelled", {{u"Dateilong"_s, u"/p/pic.png"_s}}, true, u"ab SEL cd"_s, {}},
        {"no picture chosen", {}, false, u"ab SEL cd"_s, {}},
        {"a picture that does not load",
         {{u"Dateilong"_s, u"/p/broken.png"_s}, {u"Alt"_s, u"x"_s}},
         false,
         u"ab SEL cd"_s,
         {u"Invalid image format"_s}},
    };
    for (const Case& c : cases) {
        TextBuffer editor(u"ab SEL cd"_s);
        // Selects SEL, which is replaced only when OK has built markup; an empty result leaves the
        // selection in place.
        editor.select(3, 3);
        ScriptedInteraction ui;
        for (const auto& [name, value] : c.fields)
            ui.setField(name, value);
        ui.setCancelDialogs(c.cancel);
        // The fields are handed over through ui and applied during the showing. Language 1 gives
        // the English message of the last case, which arrives in ui.messages().
        insertImage(d, editor, ui, 1, &measure);
        EXPECT_EQ(utf8(editor.text()), utf8(c.want)) << c.what;
        EXPECT_EQ(ui.messages(), c.messages) << c.what;
        EXPECT_TRUE(d.EditComplete.isEmpty() && d.EditFileonly.isEmpty()) << "emptied on closing";
        // The command must take its pointer back afterwards, since the dialog lives longer than
        // the service is guaranteed to.
        EXPECT_EQ(d.measure, nullptr) << "the service is the command's for one showing";
    }
}

TEST_F(ImageDialog, MenuCommandUsesTheProgramsPictureServiceAndLanguage) {
    AppState app;
    app.language = 0;
    TextBuffer editor(u"x"_s);
    ScriptedInteraction ui;
    CommandContext ctx{editor, ui, app};
    // Set once and used by both calls below, so only the service differs between them.
    ui.setField(u"Dateilong"_s, u"/p/pic.png"_s);
    Image1Click(ctx); // no service yet: every picture fails, in German
    EXPECT_EQ(ui.messages(), QStringList{u"Ungültiges Grafikformat"_s});
    EXPECT_EQ(editor.text(), u"x"_s);

    // The command looks the service up in the app state at each call, so one registered later
    // works without making a new dialog.
    app.state<PictureService>().measure = &measure;
    Image1Click(ctx);
    EXPECT_TRUE(editor.text().startsWith(u" <img src=\"pic.png\""_s));
    EXPECT_TRUE(editor.text().contains(u"width:3px; height:2px;"_s));
    // The dialog is kept in the app state as well, and the command has passed the program's
    // language on to it.
    EXPECT_EQ(app.state<TFormImage>().Sprache, 0);
}

} // namespace
} // namespace brelto
