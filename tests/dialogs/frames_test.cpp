// The frameset and inline-frame dialogs: the page and the element their OK builds.

#include "dialogs/frames.h"
#include "editor/textbuffer.h"
#include "kernel/scriptedinteraction.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Everything before the first frameset. It is the same for all layouts and both languages, so the
// tests differ only in what follows.
const QString kHead = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                      u"\"http://www.w3.org/TR/html4/frameset.dtd\">\r\n<html>\r\n<head>\r\n"
                      u"<title>Frame page</title>\r\n</head>\r\n"_s;
// Includes the closing tag of the outer frameset, so the expected pages must not add one. There is
// no line end after the last tag.
const QString kNoFramesEn =
    u"<noframes>\r\n<body>\r\n<p>Will be displayed if browser is unabled to handle "
    u"frames.</p>\r\n</body>\r\n</noframes>\r\n</frameset></html>"_s;

// Builds one expected frame line; the defaults are what the dialog gives for an untouched frame.
// The arg call with several strings replaces all markers in one pass, so a percent sign in a value
// is not taken for a marker. An empty rest leaves the blank before the closing bracket, as the
// dialog does.
QString frame(const char* src, const char* pos, const char* b = "1", const char* rest = "noresize",
              const char* scrolling = "auto", const char* width = "5", const char* height = "5") {
    return u"<frame src=\"%1\" name=\"%2\" scrolling=\"%3\" marginwidth=\"%4\" marginheight=\"%5\" "
           u"frameborder=\"%6\" %7>\r\n"_s.arg(
               QLatin1String(src), QLatin1String(pos), QLatin1String(scrolling),
               QLatin1String(width), QLatin1String(height), QLatin1String(b), QLatin1String(rest));
}

TEST(Frameset, ThreeLayoutsWithTheDefaults) {
    TFormFrames d;
    // FormShow puts the defaults in place; BasicFrameset then builds the page from the fields and
    // leaves it in FrameSeite.
    d.FormShow();
    d.BasicFrameset();
    // Every border value 1, margins 5, scrolling auto, noresize in every frame line.
    EXPECT_EQ(
        d.FrameSeite,
        kHead +
            u"<frameset cols=\"50%,50%\" frameborder=\"1\" framespacing=\"1\" border=\"1\">\r\n"_s +
            frame("Frame1.htm", "Left") + frame("Frame2.htm", "Right") + kNoFramesEn);
    // Choosing a layout is setting its radio button to true. Frame 1 takes the upper row, and
    // frames 2 and 3 share a nested frameset that carries no border values of its own.
    ASSERT_TRUE(d.setField(u"Frames3"_s, u"true"_s));
    d.BasicFrameset();
    EXPECT_EQ(
        d.FrameSeite,
        kHead +
            u"<frameset rows=\"20%,80%\" frameborder=\"1\" framespacing=\"1\" border=\"1\">\r\n"_s +
            frame("Frame1.htm", "Top") + u"<frameset cols=\"30%,70%\">\r\n"_s +
            frame("Frame2.htm", "Left") + frame("Frame3.htm", "Right") + u"</frameset>\r\n"_s +
            kNoFramesEn);
    ASSERT_TRUE(d.setField(u"Frames4"_s, u"true"_s));
    // Language 0 changes only the noframes text; the page title stays as in kHead.
    d.Sprache = 0;
    d.BasicFrameset();
    EXPECT_EQ(d.FrameSeite,
              kHead +
                  u"<frameset rows=\"20%,60%,20%\" frameborder=\"1\" framespacing=\"1\" "
                  u"border=\"1\">\r\n"_s +
                  frame("Frame1.htm", "Top") + u"<frameset cols=\"40%,60%\">\r\n"_s +
                  frame("Frame2.htm", "Left") + frame("Frame3.htm", "Right") +
                  u"</frameset>\r\n"_s + frame("Frame4.htm", "Bottom") +
                  u"<noframes>\r\n<body>\r\n<p>Wird angezeigt, wenn der Browser keine Frames "
                  u"darstellen kann.</p>\r\n</body>\r\n</noframes>\r\n</frameset></html>"_s);
    // A new showing drops the page built before, so a later cancel cannot hand on an old one.
    d.FormShow();
    EXPECT_TRUE(d.FrameSeite.isEmpty());
    d.Layout = 0; // no layout checked
    d.BasicFrameset();
    EXPECT_TRUE(d.FrameSeite.isEmpty());
}

TEST(Frameset, FieldsOfTheFrames) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, const char16_t*>> fields;
        QString left, right;
        // The border value expected in the outer frameset line. Cases that leave it out expect 1;
        // the frame lines carry their own copy through frame().
        QString b = u"1"_s;
    };
    // A value such as #2 picks a list entry by its index from 0, here no, while a blank scrolling
    // falls back to auto. Blank margins become 0, but a margin with text keeps even its leading
    // blank. Fields of frames 3 and 4 are accepted in a layout of two and simply not used.
    const std::vector<Case> cases = {
        {"no borders: every value 0",
         {{u"Borders", u"false"}},
         frame("Frame1.htm", "Left", "0"),
         frame("Frame2.htm", "Right", "0"),
         u"0"_s},
        {"blank margins give 0, a leading blank stays",
         {{u"EditWidth1", u"  "}, {u"EditHeight1", u""}, {u"EditWidth2", u" 7"}},
         frame("Frame1.htm", "Left", "1", "noresize", "auto", "0", "0"),
         frame("Frame2.htm", "Right", "1", "noresize", "auto", " 7")},
        {"without noresize a blank stays before the bracket",
         {{u"Noresize1", u"false"}},
         frame("Frame1.htm", "Left", "1", ""),
         frame("Frame2.htm", "Right")},
        {"scrolling from the list, typed, or blank",
         {{u"Scrolling1", u"#2"}, {u"Scrolling2", u" "}},
         frame("Frame1.htm", "Left", "1", "noresize", "no"),
         frame("Frame2.htm", "Right")},
        {"quotes in a source become &quot;, other fields stay as typed",
         {{u"Source1", u"a\"b.htm"}, {u"EditWidth2", u"<\"x"}},
         frame("a&quot;b.htm", "Left"),
         frame("Frame2.htm", "Right", "1", "noresize", "auto", "<\"x")},
        {"frames the layout does not name have no effect",
         {{u"Source3", u"x"}, {u"Noresize4", u"0"}},
         frame("Frame1.htm", "Left"),
         frame("Frame2.htm", "Right")},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no field carries over into the next one.
        TFormFrames d;
        d.FormShow();
        for (const auto& [name, value] : c.fields)
            ASSERT_TRUE(d.setField(QString::fromUtf16(name), QString::fromUtf16(value))) << c.what;
        d.BasicFrameset();
        // A single arg call replaces every %1, so one border value fills all three attributes.
        EXPECT_EQ(utf8(d.FrameSeite), utf8(kHead +
                                           u"<frameset cols=\"50%,50%\" frameborder=\"%1\" "
                                           u"framespacing=\"%1\" border=\"%1\">\r\n"_s.arg(c.b) +
                                           c.left + c.right + kNoFramesEn))
            << c.what;
    }

    // Built without FormShow: a new dialog already has the two-column layout, since frame 2 comes
    // out as Right. The long source must arrive uncut.
    TFormFrames d;
    const QString longSource(10000, u'q');
    ASSERT_TRUE(d.setField(u"Source2"_s, longSource));
    d.BasicFrameset();
    EXPECT_TRUE(d.FrameSeite.contains(u"<frame src=\""_s + longSource + u"\" name=\"Right\""_s));
    EXPECT_TRUE(d.FrameSeite.endsWith(u"</frameset></html>"_s)) << "no line end after it";

    // The digit after the name has to be 1 to 4 and stand alone, so a missing digit, 0, 5 and 12
    // are all refused, and so is a name the dialog does not have.
    for (const char16_t* bad :
         {u"Frames5", u"Source0", u"Source5", u"Source", u"Source12", u"Noresize9", u"EditTop1"})
        EXPECT_FALSE(d.setField(QString::fromUtf16(bad), u"1"_s))
            << QString::fromUtf16(bad).toStdString();
    EXPECT_FALSE(d.setField(u"Frames2"_s, u"false"_s)) << "a radio button is chosen, not unchosen";
    EXPECT_FALSE(d.setField(u"Borders"_s, u"maybe"_s));
    EXPECT_FALSE(d.setField(u"Scrolling1"_s, u"#3"_s));
    // The refused index left the old value in place.
    EXPECT_EQ(d.field(u"Scrolling1"_s), u"auto"_s);

    // The file buttons put only the file's name into their field.
    d.OpenSourceFile(2, u"/some/dir/page \"2\".htm"_s);
    // Frame numbers start at 1 and the array at 0, so button 2 fills frames[1]. The quotes stay in
    // the field; they are replaced only when the page is built.
    EXPECT_EQ(d.frames[1].Source, u"page \"2\".htm"_s);
    // A number above 4 ends up at the last frame, so the index stays inside the array.
    d.OpenSourceFile(9, u"/x/four.htm"_s);
    EXPECT_EQ(d.frames[3].Source, u"four.htm"_s);
    d.OpenSourceFile(1, QString());
    EXPECT_EQ(d.frames[0].Source, u"Frame1.htm"_s) << "a cancelled chooser changes nothing";
}

TEST(IFrame, ElementWithFallbackLink) {
    TFormIFrame d;
    d.FormShow();
    // The source and the name are each used twice, in the element and in the fallback link.
    d.MakeFrame();
    EXPECT_EQ(d.iFrameSource,
              u"<iframe src=\"Seite.htm\" width=\"400\" height=\"400\" name=\"Inline Page\">\r\n"
              u"<p>Your browser is unable to display inline frames:\r\n"
              u"Use a simple link instead:<a href=\"Seite.htm\">Inline Page</a></p>\r\n"
              u"</iframe>\r\n"_s);
    // Nothing trimmed or checked; quotes in the quoted values become &quot;.
    for (const auto& [name, value] :
         {std::pair{u"EditName", u"My \"Frame\""}, std::pair{u"EditBreite", u""},
          std::pair{u"EditHohe", u" 50% "}, std::pair{u"EditSource", u"a\"b.htm"}})
        ASSERT_TRUE(d.setField(QString::fromUtf16(name), QString::fromUtf16(value)));
    // The name is written in two ways: with &quot; inside the attribute, but with plain quotes as
    // the text of the link. An empty width still gives the attribute, with nothing in it.
    d.MakeFrame();
    EXPECT_EQ(d.iFrameSource,
              u"<iframe src=\"a&quot;b.htm\" width=\"\" height=\" 50% \" "
              u"name=\"My &quot;Frame&quot;\">\r\n"
              u"<p>Your browser is unable to display inline frames:\r\n"
              u"Use a simple link instead:<a href=\"a&quot;b.htm\">My \"Frame\"</a></p>\r\n"
              u"</iframe>\r\n"_s);
    EXPECT_FALSE(d.setField(u"EditWidth"_s, u"1"_s));
    d.chooseSource(u"/dir/other.htm"_s);
    EXPECT_EQ(d.EditSource, u"other.htm"_s);
    // Cancelling empties the markup built above, which leaves nothing to insert.
    d.reject();
    EXPECT_TRUE(d.iFrameSource.isEmpty());
}

TEST(IFrame, CommandKeepsTheSelectedTextBehindTheElement) {
    TFormIFrame d;
    d.EditSource = u"s.htm"_s;
    // The expected element is built in advance by the same dialog object. The command shows the
    // dialog again, so the source set here has to survive that showing.
    d.MakeFrame();
    const QString element = d.iFrameSource;
    for (const bool cancel : {false, true}) {
        TextBuffer editor(u"a word b"_s);
        // Selects word. After OK it has to stand unchanged behind the element, and after a cancel
        // the whole text stays as it was.
        editor.select(2, 4);
        ScriptedInteraction ui;
        ui.setCancelDialogs(cancel);
        insertIFrame(d, editor, ui, 0);
        EXPECT_EQ(utf8(editor.text()),
                  utf8(cancel ? u"a word b"_s : u"a "_s + element + u"word b"_s));
    }
}

} // namespace
} // namespace brelto
