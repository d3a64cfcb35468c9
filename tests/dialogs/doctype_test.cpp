/*
 * Tests the document type rules without editor or command: which declaration belongs to a code,
 * and how the dialog model gets from its two radio groups to that code. Fields go in as text
 * through setField, which refuses bad values; accept then computes DType, and reject sets it to 0.
 * The second test runs on one model from start to end, so its steps depend on their order.
 */
#include "dialogs/doctype.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

TEST(DocType, DeclarationForEveryCode) {
    // Ends without a blank because Strict continues directly with the slashes; the other two
    // variants bring their own blank.
    const QString html4 = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01");
    const QString xhtml = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 ");
    const QString html5 = QStringLiteral("<!DOCTYPE html>");
    struct Case {
        int code;
        QString expected;
    };
    // Codes other than 1 to 3 and 11 to 13 fall back to HTML5, negative ones included. The XHTML
    // Strict text has two blanks before its address, and the comparison is exact.
    const std::vector<Case> cases = {
        {1, html4 + u" Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">"_qs},
        {2, html4 + u"//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"_qs},
        {3, html4 + u" Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">"_qs},
        {11,
         xhtml +
             u"Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"_qs},
        {12, xhtml + u"Strict//EN\"  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"_qs},
        {13, xhtml + u"Frameset//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">"_qs},
        {0, html5},
        {4, html5},
        {10, html5},
        {14, html5},
        {21, html5},
        {22, html5},
        {23, html5},
        {-1, html5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocTypeText(c.code), c.expected) << "code " << c.code;
    EXPECT_EQ(xhtmlNamespace(), u"http://www.w3.org/1999/xhtml"_qs);
}

TEST(DocType, FieldsAndChoice) {
    DocTypeModel m;
    EXPECT_EQ(m.fieldNames(),
              (QStringList{u"Language"_qs, u"RadioGroup1"_qs, u"RadioGroup2"_qs, u"DType"_qs}));
    EXPECT_TRUE(m.setField(u"RadioGroup1"_qs, u"1"_qs));
    // Blanks around a number are accepted. With both groups set, accept computes 1 * 10 + 2 + 1 =
    // 13.
    EXPECT_TRUE(m.setField(u"RadioGroup2"_qs, u" 2 "_qs));
    EXPECT_TRUE(m.setField(u"Language"_qs, u"0"_qs));
    m.accept();
    EXPECT_EQ(m.field(u"DType"_qs), u"13"_qs);
    EXPECT_EQ(m.Language, 0);

    struct Bad {
        const char* name;
        const char* value;
    };
    // A refused value must leave the model as it was, which the two checks after the loop confirm.
    for (const Bad& b : std::vector<Bad>{{"RadioGroup1", "3"},
                                         {"RadioGroup2", "-1"},
                                         {"RadioGroup1", "x"},
                                         {"DType", "5"},
                                         {"DType", "24"},
                                         {"Language", ""},
                                         {"Unknown", "1"}})
        EXPECT_FALSE(m.setField(QLatin1String(b.name), QLatin1String(b.value)))
            << b.name << "=" << b.value;
    EXPECT_EQ(m.RadioGroup1, 1);
    EXPECT_EQ(m.DType, 13);
    EXPECT_TRUE(m.setField(u"DType"_qs, u"22"_qs));

    m.resetForShow();
    // One sum can check both groups because negative values are refused, so they cannot cancel
    // out.
    EXPECT_EQ(m.RadioGroup1 + m.RadioGroup2, 0);
    m.reject();
    EXPECT_EQ(m.DType, 0);
}

} // namespace
} // namespace brelto
