// libFuzzer target for the style and DIV/SPAN builders and the style look-up. The
// first byte chooses the modes (one-line style, SPAN, ID selector); the rest, taken as
// UTF-8 and split at byte 0x01, is a script of user steps that set a field of either
// dialog or press a button. Whatever was typed, the opening tag keeps its attributes
// whole (a double quote never ends a value early), one-line style holds no rule, and
// a look-up shows text of the document, never more than its limit.

#include "styles/cssdialog.h"
#include "styles/divdialog.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "styles_fuzz: %s\n", what);
    __builtin_trap();
}

void checkDiv(const brelto::TFormDIV& d) {
    using namespace brelto;
    const QString tag = BuildHtmlCode(d);
    failIf(!tag.startsWith(d.Typ == 1 ? QStringLiteral("<span") : QStringLiteral("<div")),
           "tag without its name");
    failIf(!tag.endsWith(u'>'), "tag not closed");
    // id, class and style: two quotes each at most, and only the builder's own.
    const qsizetype quotes = tag.count(u'"');
    failIf(quotes % 2 != 0 || quotes > 6, "a quote broke the tag");
}

void checkCss(const brelto::TFormCss& d) {
    using namespace brelto;
    const QString style = BuildMyStyle(d);
    if (d.OneLine) {
        // Link rules have no place in a style attribute, ticked or not.
        TFormCss other = d;
        other.CheckBox1 = !d.CheckBox1;
        failIf(BuildMyStyle(other) != style, "a link rule in one-line mode");
        return;
    }
    failIf(!style.startsWith(QStringLiteral("<style type=\"text/css\">\r\n<!--\r\n")),
           "block without its tag");
    failIf(!style.endsWith(QStringLiteral("-->\r\n</style>")), "block not closed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    if (size < 1) return 0;
    TFormCss css;
    css.OneLine = data[0] & 1;
    css.RadioButton1 = !(data[0] & 4);
    css.FormShow();
    TFormDIV div;
    div.Typ = (data[0] & 2) ? 1 : 0;
    div.FormShow();

    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QStringList cssFields = css.fieldNames();
    const QStringList divFields = div.fieldNames();
    for (const QString& step : input.split(u'\x01')) {
        if (step.size() < 2) continue;
        const int pick = step[1].unicode();
        const QString value = step.mid(2);
        switch (step[0].unicode() % 4) {
        case 0:
            // MyStyle and OneLine are set by the caller, not typed.
            if (const QString name = cssFields[pick % cssFields.size()];
                name != u"MyStyle" && name != u"OneLine")
                css.setField(name, value);
            break;
        case 1:
            if (const QString name = divFields[pick % divFields.size()];
                name != u"HtmlCode" && name != u"HTMClose" && name != u"Typ")
                div.setField(name, value);
            break;
        case 2:
            css.click(css.buttonNames()[pick % 3], value);
            break;
        default: {
            const LookUpResult r = lookUpStyle(value, pick % 2 ? u'.' : u'#', step.left(2));
            failIf(r.text.size() > kMaxLookUpLength, "look-up past its limit");
            failIf(r.found != !r.text.isEmpty(), "found without text");
            failIf(!r.text.isEmpty() && !r.cut && !value.contains(r.text.trimmed().left(6)),
                   "look-up text not from the document");
            break;
        }
        }
        checkDiv(div);
    }
    checkCss(css);
    css.BitBtn1Click();
    div.BitBtn1Click();
    return 0;
}
