/*
 * Turns a form of style properties into CSS text, either a whole style element or bare
 * declarations for a style attribute, and inserts the element into the document. Static tables
 * give the controls their names and CSS text, and the form's value arrays run parallel to them, so
 * an index found by name in a table also addresses the value. A caller sets the language and
 * OneLine, calls FormShow and runs the dialog; OK then builds MyStyle from the fields. Scripts use
 * the same fields by name through setField and click, which refuse unknown names and unfit values
 * by returning false.
 */
#include "styles/cssdialog.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringList items(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QLatin1String(s);
    return out;
}

// Letter case and outer blanks do not matter, so " True " gives true. Other words give nullopt,
// which setField turns into a refusal instead of taking them for false.
std::optional<bool> flagValue(const QString& value) {
    const QString v = asciiLower(trimWhite(value).toString());
    if (v == u"true" || v == u"1") return true;
    if (v == u"false" || v == u"0") return false;
    return std::nullopt;
}

// The name must match exactly, letter case included. The result indexes both cssProperties() and
// TFormCss::properties; it is -1 for an unknown name, so code that takes names from outside tests
// it before use.
int propertyIndex(QAnyStringView name) {
    const auto& all = cssProperties();
    for (size_t i = 0; i < all.size(); ++i)
        if (QAnyStringView::equal(QLatin1StringView(all[i].name), name)) return int(i);
    return -1;
}

int linkIndex(QAnyStringView name) {
    const auto& all = cssLinkStyles();
    for (size_t i = 0; i < all.size(); ++i)
        if (QAnyStringView::equal(QLatin1StringView(all[i].name), name)) return int(i);
    return -1;
}

// A list control takes "#N" for its item N; any other text is typed into it.
bool listValue(const QStringList& list, const QString& value, QString* out) {
    // An edit field has no items, so a colour such as "#FF0000" is stored as text and not read as
    // an item number.
    if (list.isEmpty() || !value.startsWith(u'#')) {
        *out = value;
        return true;
    }
    bool ok = false;
    const int index = value.mid(1).toInt(&ok);
    // With four items "#3" gives the last one, while "#4", "#-1" and "#x" are refused and *out
    // keeps its old text.
    if (!ok || index < 0 || index >= list.size()) return false;
    *out = list.at(index);
    return true;
}

} // namespace

CssTexts cssTexts(int language) {
    const Tr2 t{language};
    CssTexts x;
    x.miscGroup = t(u"Verschiedenes/Position", u"Misc/Position");
    x.backgroundGroup = t(u"Hintergrund", u"Background");
    x.fontGroup = t(u"Schrift", u"Font");
    x.borderGroup = t(u"Rahmen", u"Border");
    x.useLinkStyles = t(u"Link Styles verwenden", u"Use link styles");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

// Built once, on first use. The position of an entry is also its index in TFormCss::properties, so
// adding or moving one means keeping that array's size in step. Each text carries its own colon;
// the image entry also opens a bracket that BuildMyStyle has to close.
const std::array<CssProperty, 21>& cssProperties() {
    static const std::array<CssProperty, 21> all = {{
        {"ComboBoxPosition", u"position:", items({"absolute", "relative", "static", "fixed"})},
        {"EditTop", u"top:", {}},
        {"EditLeft", u"left:", {}},
        {"EditWidth", u"width:", {}},
        {"EditMargin", u"margin:", {}},
        {"EditBorder", u"border-width:", items({"thin", "medium", "thick"})},
        {"EditBColor", u"border-color:", {}},
        {"ComboBStyle", u"border-style:",
         items({"solid", "dashed", "dotted", "double", "groove", "ridge", "inset", "outset", "none",
                "hidden", ""})},
        {"EditPadding", u"padding:", {}},
        {"EditFont", u"font-family:", {}},
        {"EditFontSize", u"font-size:", {}},
        {"ComboBoxWeight", u"font-weight:",
         items({"light", "lighter", "normal", "bold", "bolder"})},
        {"ComboBoxStyle", u"font-style:", items({"normal", "italic", "oblique"})},
        {"EditFColor", u"color:", {}},
        {"ComboBox1", u"text-decoration:",
         items({"none", "underline", "overline", "line-through", "blink"})},
        {"ComboBox2", u"text-align:", items({"left", "right", "center", "justify"})},
        {"EditBackUrl", u"background-image:url(", {}},
        {"ComboRepeat", u"background-repeat:",
         items({"no-repeat", "repeat", "repeat-x", "repeat-y"})},
        {"ComboPosition", u"background-position:",
         items({"bottom", "center", "left", "right", "top"})},
        {"ComboAttach", u"background-attachment:", items({"fixed", "scroll"})},
        {"EditBgColor", u"background-color:", {}},
    }};
    return all;
}

// Each selector ends in an open brace, which BuildMyStyle closes. The order matters to the
// browser: these rules weigh the same in CSS, so the later one wins, and a visited link under the
// mouse takes the hover colour.
const std::array<CssLinkStyle, 5>& cssLinkStyles() {
    static const std::array<CssLinkStyle, 5> all = {{
        {"Edit1", u"a:link {", u"font-weight:bold; color:blue; text-decoration:underline;"},
        {"Edit2", u"a:visited {", u"font-weight:bold; color:silver; text-decoration:underline;"},
        {"Edit3", u"a:focus {", u"font-weight:bold; color:red; text-decoration:underline;"},
        {"Edit4", u"a:hover {", u"font-weight:bold; color:purple; text-decoration:none; "},
        {"Edit5", u"a:active {", u"font-weight:bold; color:black; text-decoration:underline;"},
    }};
    return all;
}

// These defaults are set once here and not in FormShow, so what the user changes in them is still
// there at the next showing.
TFormCss::TFormCss() {
    property("EditFont") = QStringLiteral("Arial,Helvetica");
    property("EditFontSize") = QStringLiteral("12px");
    for (size_t i = 0; i < linkStyles.size(); ++i)
        linkStyles[i] = QString::fromUtf16(cssLinkStyles()[i].preset);
}

// The name must be one of cssProperties(), because the index is used without a test. The callers
// here pass fixed names from that table.
QString& TFormCss::property(const char* name) {
    return properties[size_t(propertyIndex(QLatin1StringView(name)))];
}

const QString& TFormCss::property(const char* name) const {
    return properties[size_t(propertyIndex(QLatin1StringView(name)))];
}

// Empties the last result, so that a cancelled showing cannot hand over old text. The three colour
// fields and their panels are reset together because they have to agree; the other property fields
// stay as they were.
void TFormCss::FormShow() {
    CheckBox1 = false;
    MyStyle.clear();
    property("EditFColor").clear();
    property("EditBgColor").clear();
    property("EditBColor").clear();
    Panel1 = Panel2 = Panel3 = kNoColor;
}

// The order of the two tests decides the result: ".#x" loses only its dot and gives "#x", as the
// "#" test has already passed by then.
QString selectorName(const QString& text) {
    QStringView name = trimWhite(text);
    if (name.startsWith(u'#')) name = name.sliced(1);
    if (name.startsWith(u'.')) name = name.sliced(1);
    return name.toString();
}

// With only EditWidth filled, as "5px", and the class ".box", block mode writes the opening lines,
// ".box{", "width:5px;" and "}", each on its own line, then the closing lines. One-line mode gives
// just "width:5px;".
QString BuildMyStyle(const TFormCss& d, QString* selector) {
    const QString b = d.OneLine ? QString() : kCrLf;
    QString out;
    if (!d.OneLine)
        out = QStringLiteral("<style type=\"text/css\">") + kCrLf + QStringLiteral("<!--") + kCrLf;
    const QString name = selectorName(d.EditClass);
    // A selector of blanks, or of a prefix alone, names no rule: none is written.
    if (d.OneLine || !name.isEmpty()) {
        // The prefix follows the radio button and not the typed text: with RadioButton1 false,
        // ".box" becomes "#box", and the caller gets that spelling back for the selector field.
        const QString sel = QChar(d.RadioButton1 ? u'.' : u'#') + name;
        // An empty name gets this far only in one-line mode. The caller's text is then left alone
        // instead of being replaced by a bare prefix.
        if (selector && !name.isEmpty()) *selector = sel;
        if (!d.OneLine) out += sel + u'{' + kCrLf;
        const auto& all = cssProperties();
        for (size_t i = 0; i < all.size(); ++i) {
            const QString& value = d.properties[i];
            if (isBlank(value)) continue;
            out += QString::fromUtf16(all[i].text) + value;
            // The image entry needs its bracket closed before the semicolon: "bg.png" gives
            // background-image:url(bg.png);
            out += QLatin1StringView(all[i].name) == u"EditBackUrl" ? QStringLiteral(");")
                                                                    : QStringLiteral(";");
            out += b;
        }
        if (!d.OneLine) out += QStringLiteral("}") + kCrLf + kCrLf;
        // Link state rules inside a style attribute would be invalid CSS.
        if (d.CheckBox1 && !d.OneLine) {
            for (size_t i = 0; i < d.linkStyles.size(); ++i) {
                // A blank field drops its whole rule. Otherwise the text is written between the
                // selector's own open brace and the closing one added here.
                if (isBlank(d.linkStyles[i])) continue;
                out += QString::fromUtf16(cssLinkStyles()[i].selector) + d.linkStyles[i] + u'}' + b;
            }
        }
    }
    // The closing lines are written even if no rule was, so in block mode the result is not blank
    // after OK.
    if (!d.OneLine) out += QStringLiteral("-->") + kCrLf + QStringLiteral("</style>");
    return out;
}

// The local starts with the field's own text because BuildMyStyle writes to it only when it finds
// a name; otherwise the field would be emptied here.
void TFormCss::BitBtn1Click() {
    QString selector = EditClass;
    MyStyle = BuildMyStyle(*this, &selector);
    EditClass = selector;
}

// The colour goes to a number and back, so the field and its panel come from the same value. Panel
// numbers do not follow button numbers, and an unknown button changes nothing.
void TFormCss::colorChosen(const char* button, const QString& color) {
    const int value = HTML2Color(color);
    const QString code = Color2HTML(value);
    const QLatin1StringView b(button);
    if (b == u"BitBtn4") {
        property("EditFColor") = code;
        Panel2 = value;
    } else if (b == u"BitBtn3") {
        property("EditBgColor") = code;
        Panel1 = value;
    } else if (b == u"BitBtn5") {
        property("EditBColor") = code;
        Panel3 = value;
    }
}

bool TFormCss::BitBtn4Click(Interaction& ui) {
    if (!ui.runDialog(ColorDialog1)) return false;
    colorChosen("BitBtn4", ColorDialog1.Color);
    return true;
}

bool TFormCss::BitBtn3Click(Interaction& ui) {
    if (!ui.runDialog(ColorDialog1)) return false;
    colorChosen("BitBtn3", ColorDialog1.Color);
    return true;
}

bool TFormCss::BitBtn5Click(Interaction& ui) {
    if (!ui.runDialog(ColorDialog1)) return false;
    colorChosen("BitBtn5", ColorDialog1.Color);
    return true;
}

// Both radio buttons are listed although they share one bool. A fixed name added here also needs
// its branch in field() and, if it can be set, in setField().
QStringList TFormCss::fieldNames() const {
    QStringList names = {QStringLiteral("MyStyle"),      QStringLiteral("OneLine"),
                         QStringLiteral("Sprache"),      QStringLiteral("EditClass"),
                         QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2")};
    for (const CssProperty& p : cssProperties())
        names << QLatin1String(p.name);
    names << QStringLiteral("CheckBox1");
    for (const CssLinkStyle& l : cssLinkStyles())
        names << QLatin1String(l.name);
    return names;
}

QString TFormCss::field(const QString& name) const {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    if (name == u"MyStyle") return MyStyle;
    if (name == u"OneLine") return flag(OneLine);
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"EditClass") return EditClass;
    if (name == u"RadioButton1") return flag(RadioButton1);
    if (name == u"RadioButton2") return flag(!RadioButton1);
    if (name == u"CheckBox1") return flag(CheckBox1);
    // Table names come after the fixed ones. No name stands in both tables or among the fixed
    // names, so the order of these tests does not change the result.
    if (const int i = propertyIndex(name); i >= 0) return properties[size_t(i)];
    if (const int i = linkIndex(name); i >= 0) return linkStyles[size_t(i)];
    return {};
}

bool TFormCss::setField(const QString& name, const QString& value) {
    if (name == u"MyStyle") {
        MyStyle = value;
        return true;
    }
    if (name == u"EditClass") {
        EditClass = value;
        return true;
    }
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"OneLine" || name == u"CheckBox1" || name == u"RadioButton1" ||
        name == u"RadioButton2") {
        const std::optional<bool> on = flagValue(value);
        if (!on) return false;
        if (name == u"OneLine") {
            OneLine = *on;
        } else if (name == u"CheckBox1") {
            // The answer depends on OneLine, so a script that sets both has to set OneLine first.
            // In one-line mode even "false" is refused.
            if (!CheckBox1Enabled()) return false;
            CheckBox1 = *on;
        } else {
            // A radio button is chosen, not unchosen: the other one does that.
            if (!*on) return false;
            // Setting RadioButton2 to "1" stores false in RadioButton1, the only state the pair
            // has.
            RadioButton1 = name == u"RadioButton1";
        }
        return true;
    }
    if (const int i = propertyIndex(name); i >= 0)
        return listValue(cssProperties()[size_t(i)].items, value, &properties[size_t(i)]);
    if (const int i = linkIndex(name); i >= 0) {
        linkStyles[size_t(i)] = value;
        return true;
    }
    return false;
}

QStringList TFormCss::buttonNames() const {
    return {QStringLiteral("BitBtn4"), QStringLiteral("BitBtn3"), QStringLiteral("BitBtn5")};
}

// Acts as a colour button without opening the colour dialog: the value is the answer that dialog
// would have given. A text that is no valid colour is refused before anything changes.
bool TFormCss::click(const QString& name, const QString& value) {
    if (!buttonNames().contains(name)) return false;
    if (value == u"cancel") return true; // the colour dialog was cancelled: nothing changes
    const QString color = strictHtmlColor(value);
    if (color.isEmpty()) return false;
    // Kept in the shared model too, so the script's colour leaves the same state behind as one
    // chosen in the dialog.
    ColorDialog1.Color = color;
    colorChosen(name.toLatin1().constData(), color);
    return true;
}

void Font2Click(CommandContext& ctx) {
    TFormCss& dialog = ctx.app.state<TFormCss>();
    dialog.Sprache = ctx.app.language;
    // The DIV dialog runs this same object with OneLine set to true, so the mode has to be set
    // again for each showing.
    dialog.OneLine = false;
    dialog.FormShow();
    if (!ctx.ui.runDialog(dialog) || isBlank(dialog.MyStyle)) return;
    EditorOps& editor = ctx.editor;
    const qsizetype head = indexOfTerm(editor.text(), u"</head>", 0, false);
    // Selecting nothing in front of the tag makes the replacement below a pure insertion. Without
    // the tag the user's selection stays, and its text is written back behind the style element.
    if (head >= 0) editor.select(int(head), 0);
    editor.replaceSelection(kCrLf + dialog.MyStyle + kCrLf + editor.selectedText());
}

} // namespace brelto
