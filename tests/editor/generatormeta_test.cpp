// The generator line in XML syntax for XHTML documents, and what counts as one.

#include "editor/generatormeta.h"
#include "editor/textbuffer.h"
#include "editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(GeneratorMeta, XhtmlIsToldByDeclarationDoctypeOrNamespace) {
    struct Case {
        QString text;
        bool xhtml;
    };
    const Case cases[] = {
        {u"<?xml version=\"1.0\"?><html><head></head></html>"_s, true},
        {u"\uFEFF\r\n <?XML version='1.0'?>"_s, true},
        {u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html>"_s,
         true},
        {u"<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">"_s, true},
        {u"<HTML XMLNS=\"http://www.w3.org/1999/xhtml\">"_s, true},
        {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html lang=en>"_s, false},
        // The namespace counts on the html tag only; an XML declaration only in front.
        {u"<html><body><svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"_s, false},
        {u"<p>x</p><?xml version=\"1.0\"?>"_s, false},
        {u"<htmlx xmlns=\"a\"><html>"_s, false},
        {u""_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isXhtmlDocument(c.text), c.xhtml) << utf8(c.text);
}

TEST(GeneratorMeta, XhtmlGetsTheTagInXmlSyntax) {
    const QString xml = u"<meta name=\"generator\" content=\"Brelto\" />"_s;
    struct Case {
        QString before, after;
    };
    const QString xhtml = u"<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"_s;
    const Case cases[] = {
        {xhtml + u"</head>"_s, xhtml + xml + u"\r\n</head>"_s},
        // Another program's line, and the one an HTML stamp left, become the XML form.
        {xhtml + u"<meta name=\"generator\" content=\"Sphinx\"/></head>"_s,
         xhtml + xml + u"</head>"_s},
        {xhtml + u"<meta name=GENERATOR content=Brelto></head>"_s, xhtml + xml + u"</head>"_s},
        // An HTML document keeps the line as it was, also in place of the XML form.
        {u"<html><head><meta name=\"generator\" content=\"Brelto\" /></head>"_s,
         u"<html><head><meta name=GENERATOR content=Brelto></head>"_s},
    };
    for (const Case& c : cases) {
        TextBuffer editor(c.before);
        SetGeneratorMeta(editor);
        EXPECT_EQ(utf8(editor.text()), utf8(c.after));
    }
    // A document stamped already stays as it is, without an undo step.
    TextBuffer stamped(xhtml + xml + u"</head>"_s);
    SetGeneratorMeta(stamped);
    EXPECT_EQ(stamped.undoDepth(), 0);
}

} // namespace
} // namespace brelto
