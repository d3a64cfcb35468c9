/*
 * Builds an HTML object element from the user's entries and puts it in front of the editor's
 * selection. Object1Click resets the model with FormShow, runs the dialog and inserts ObjectTag
 * unless it is blank. Choosing an object type replaces the fields with a template and changes the
 * label captions, which BuildObjectTag later writes as attribute names. The same handlers serve
 * the dialog window and the access by name through setField and click. A type choice clears what
 * was entered before, except width and height, so it has to come first.
 */
#include "forms/objectdialog.h"

#include "dialogs/attributetext.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "forms/fieldinput.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The plugin vendor's addresses the Flash template points at.
const QString kFlashCab =
    QStringLiteral("http://download.macromedia.com/flash2/cabs/swflash.cab#version=4,0,0,0");
const QString kFlashPluginPage = QStringLiteral(
    "http://www.macromedia.com/shockwave/download/download.cgi?P1_Prod_Version=ShockwaveFlash");

// Every line end of a typed text as the parameter text holds it: CR LF.
QString withCrLf(const QString& text) {
    // A CR LF pair counts as one line end, and a lone CR or LF as one each: "a", CR LF, "b", LF,
    // "c" comes out with a CR LF at both places.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += kCrLf;
            // Steps over the LF of a pair; otherwise the next round would add a second line break
            // for it.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

// The leading space lets the results be strung together directly behind the element's name. Only
// the value goes through attributeText; the name is written as given, so callers pass a label
// caption or a fixed attribute name.
QString attribute(const QString& name, const QString& value) {
    return u' ' + name + QStringLiteral("=\"") + attributeText(value) + u'"';
}

} // namespace

// The captions of the first three fields have no text here because they are attribute names that
// go into the markup, so they must not follow the language. Their hints do.
ObjectTexts objectTexts(int language) {
    const Tr2 t{language};
    ObjectTexts x;
    x.classHint = t(u"Eindeutige ID der Objektklasse", u"Unique ID of the object class");
    x.codeHint = t(u"Codebasis", u"Code base");
    x.mapHint = t(u"Imagemap Name", u"Image map name");
    x.widthHint = t(u"Breite", u"Width");
    x.heightHint = t(u"Höhe", u"Height");
    x.borderHint = t(u"Rahmen", u"Border");
    x.paramNameHint = t(u"Parametername", u"Parameter name");
    x.valueHint = t(u"Wert", u"Value");
    x.parameterHint = t(u"Liste Parameter", u"List of parameters");
    x.typeHeading = t(u"Objecttyp auswählen", u"Select object type");
    x.add = t(u"Hinzufügen", u"Add");
    x.clear = t(u"Löschen", u"Delete");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

// The order must match the ObjectType enum: a position in this list is used directly as the type,
// in the switch of ComboBox1Change and in field.
QStringList TFormObject::objectTypes() {
    return {QStringLiteral("Flash"), QStringLiteral("Data"), QStringLiteral("Java"),
            QStringLiteral("ActiveX")};
}

QStringList TFormObject::mimeTypes() {
    // The static list is split once and then shared by later calls. Exactly one space may stand
    // between two items, also where one literal ends and the next begins: a missing one would join
    // two types, a doubled one would add an empty item and shift the positions behind it.
    static const QStringList items =
        QStringLiteral("application/acad application/applefile application/gzip "
                       "application/java application/java-vm "
                       "application/msexcel application/mshelp "
                       "application/mspowerpoint application/msword "
                       "application/octet-stream application/pdf "
                       "application/rtf application/vocaltec-media-desc "
                       "application/vocaltec-media-file application/xhtml+xml "
                       "application/xml application/x-httpd-php "
                       "application/x-javascript application/x-macbinary "
                       "application/x-shockwave-flash application/x-stuffit "
                       "application/x-tar application/zip audio/voxware "
                       "audio/x-aiff audio/x-midi audio/x-mpeg "
                       "audio/x-qt-stream audio/x-wav image/gif image/jpeg "
                       "image/png image/tiff image/x-freehand image/x-icon "
                       "message/http message/news multipart/encrypted "
                       "multipart/form-data multipart/mixed "
                       "text/comma-separated-values text/css text/html "
                       "text/javascript text/plain text/rtf text/xml "
                       "text/xml-external-parsed-entity video/mpeg "
                       "video/quicktime video/vnd.vivo video/x-msvideo "
                       "video/x-sgi-movie")
            .split(u' ');
    return items;
}

// Has to run before the dialog is shown. Clearing ObjectTag makes sure that a result from the
// previous command cannot be inserted again. The type is set directly and not through
// ComboBox1Change, as no template is wanted yet.
void TFormObject::FormShow() {
    ObjectTag.clear();
    ComboBox1 = kObjectNone;
    ComboBox2 = -1;
    LabelClass = QStringLiteral("classid");
    LabelCode = QStringLiteral("codebase");
    // The name label keeps the caption of the last type chosen.
    EditMapEnabled = false;
    ClearAll();
}

// Leaves width, height, the two list positions and the captions alone. The map goes back to "#",
// the value BuildObjectTag takes as no map, so a map typed for one object type does not reach the
// next.
void TFormObject::ClearAll() {
    EditClass.clear();
    EditCode.clear();
    EditName.clear();
    EditBorder.clear();
    EditPName.clear();
    EditPValue.clear();
    Memo1.clear();
    EditMap = QStringLiteral("#");
}

void TFormObject::ComboBox1Change(int index) {
    // With four types, 0 to 3 are kept; 4 or a negative index becomes kObjectNone, which empties
    // the fields and fills in no template.
    ComboBox1 = index >= 0 && index < objectTypes().size() ? index : kObjectNone;
    ClearAll();
    // ClearAll has kept both sizes, so they can go into the templates below. They are copied into
    // the parameter text at this moment: changing the width field afterwards changes the object
    // element's width but not the one inside that text.
    const QString W = attributeText(EditWidth);
    const QString H = attributeText(EditHeight);
    switch (ComboBox1) {
    case kObjectFlash:
        LabelClass = QStringLiteral("classid");
        LabelCode = QStringLiteral("codebase");
        LabelName = QStringLiteral("name");
        EditClass = QStringLiteral("CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000");
        EditCode = kFlashCab;
        EditMapEnabled = false;
        Memo1 = QStringLiteral("<param name=\"movie\" value=\"MyFlash.swf\">\r\n"
                               "    <param name=\"quality\" value=\"high\">\r\n"
                               "    <param name=\"scale\" value=\"exactfit\">\r\n"
                               "    <param name=\"menu\" value=\"true\">\r\n"
                               "    <param name=\"bgcolor\" value=\"#000000\">\r\n"
                               "    <embed src=\"MyFlash.swf\" quality=\"high\" "
                               "scale=\"exactfit\" menu=\"false\"\r\n"
                               "           bgcolor=\"#000000\" width=\"") +
                W + QStringLiteral("\" height=\"") + H +
                QStringLiteral("\" swLiveConnect=\"false\"") + kCrLf +
                QStringLiteral("           type=\"application/x-shockwave-flash\"") + kCrLf +
                QStringLiteral("           pluginspage=\"") + kFlashPluginPage +
                QStringLiteral("\">") + kCrLf + QStringLiteral("    </embed>") + kCrLf;
        break;
    // The one type that opens the map field. The class and code fields now stand for "data" and
    // "type", and ComboBox2Change writes a chosen MIME type into the latter.
    case kObjectData:
        LabelClass = QStringLiteral("data");
        LabelCode = QStringLiteral("type");
        LabelName = QStringLiteral("name");
        EditClass = QStringLiteral("MyFile.txt");
        EditCode = QStringLiteral("text/plain");
        EditMapEnabled = true;
        Memo1 = QStringLiteral("<param name=\"src\" value=\"MyFile.txt\">");
        break;
    // Here the name field carries the "codetype" attribute, which is why it is preset with a MIME
    // type and why ComboBox2Change writes to EditName for this type. EditCode stays empty, so no
    // codebase is written unless the user enters one.
    case kObjectJava:
        LabelClass = QStringLiteral("classid");
        LabelName = QStringLiteral("codetype");
        LabelCode = QStringLiteral("codebase");
        EditClass = QStringLiteral("java:myJava.class");
        EditName = QStringLiteral("application/java-vm");
        EditMapEnabled = false;
        Memo1 = QStringLiteral("<applet code=\"myJava.class\" width=\"") + W +
                QStringLiteral("\" height=\"") + H + QStringLiteral("\" alt=\"Java-Applet\">") +
                kCrLf + QStringLiteral("</applet>");
        break;
    case kObjectActiveX:
        LabelClass = QStringLiteral("classid");
        LabelCode = QStringLiteral("codebase");
        LabelName = QStringLiteral("name");
        EditName = QStringLiteral("Mediaplayer");
        EditClass = QStringLiteral("CLSID:05589FA1-C356-11CE-BF01-00AA0055595A");
        EditMapEnabled = false;
        Memo1 = QStringLiteral("<param name=\"filename\" value=\"MyVideo.mpg\">");
        break;
    default:
        break;
    }
}

void TFormObject::ComboBox2Change(int index) {
    // An invalid position only forgets the choice; a MIME type already written into a field stays
    // there.
    if (index < 0 || index >= mimeTypes().size()) {
        ComboBox2 = -1;
        return;
    }
    // The position is kept for every object type, so the list goes on showing the choice even
    // where no field takes it. Position 0 with the Data type puts "application/acad" into
    // EditCode.
    ComboBox2 = index;
    if (ComboBox1 == kObjectData)
        EditCode = mimeTypes().at(index);
    else if (ComboBox1 == kObjectJava)
        EditName = mimeTypes().at(index);
}

// An empty list becomes the line plus CR LF, and the next call adds directly behind that. The Data
// template ends without a line break, so there the break goes in front and the text again ends
// without one. Either way each param stands on its own line.
void TFormObject::ButtonAddClick() {
    const QString line = QStringLiteral("<param name=\"") + attributeText(EditPName) +
                         QStringLiteral("\" value=\"") + attributeText(EditPValue) +
                         QStringLiteral("\">");
    // A new line of the list: behind a last line that has text, after a line break.
    if (Memo1.isEmpty() || Memo1.endsWith(u'\n'))
        Memo1 += line + kCrLf;
    else
        Memo1 += kCrLf + line;
}

// Attributes come in a fixed order and blank ones are left out. The untouched Data template at 300
// by 300 gives data="MyFile.txt" type="text/plain" width="300" height="300", then the param line
// and the end tag; its empty name and border and the "#" map leave no trace.
QString BuildObjectTag(const TFormObject& d) {
    QString tag = QStringLiteral("\r\n<object");
    // The first of each pair points to the caption that names the attribute; null means the name
    // comes from fixedNames.
    const std::pair<const QString*, const QString*> attributes[] = {
        {&d.LabelName, &d.EditName}, {&d.LabelClass, &d.EditClass}, {&d.LabelCode, &d.EditCode},
        {nullptr, &d.EditWidth},     {nullptr, &d.EditHeight},      {nullptr, &d.EditBorder},
    };
    // Must stand in the same order as the null entries above, because they are matched by
    // counting.
    const QString fixedNames[] = {QStringLiteral("width"), QStringLiteral("height"),
                                  QStringLiteral("border")};
    int fixed = 0;
    for (const auto& [label, value] : attributes) {
        // The counter moves on for each null entry, also when the value turns out blank and is
        // skipped. With an empty width, the height still gets "height".
        const QString name = label ? *label : fixedNames[fixed++];
        if (!isBlank(*value)) tag += attribute(name, *value);
    }
    // "#" is the empty map; an emptied field still names one, an empty one.
    if (trimWhite(d.EditMap) != u"#") tag += attribute(QStringLiteral("usemap"), d.EditMap);
    tag += u'>' + kCrLf;
    if (!isBlank(d.Memo1)) tag += d.Memo1 + kCrLf;
    return tag + QStringLiteral("</object>") + kCrLf;
}

void TFormObject::MakeTag() {
    ObjectTag = BuildObjectTag(*this);
}

// The same names are handled in field and setField, so a new field has to be added in all three.
// The label captions and EditMapEnabled are not reachable by name.
QStringList TFormObject::fieldNames() const {
    return {QStringLiteral("ObjectTag"),  QStringLiteral("Sprache"),   QStringLiteral("ComboBox1"),
            QStringLiteral("ComboBox2"),  QStringLiteral("EditName"),  QStringLiteral("EditClass"),
            QStringLiteral("EditCode"),   QStringLiteral("EditWidth"), QStringLiteral("EditHeight"),
            QStringLiteral("EditBorder"), QStringLiteral("EditMap"),   QStringLiteral("EditPName"),
            QStringLiteral("EditPValue"), QStringLiteral("Memo1")};
}

// The two lists answer with the item's text, not its position. No choice gives an empty string,
// and so does an unknown name. The at() calls rely on the change handlers, which store only -1 or
// a position inside the list.
QString TFormObject::field(const QString& name) const {
    if (name == u"ObjectTag") return ObjectTag;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"ComboBox1") return ComboBox1 < 0 ? QString() : objectTypes().at(ComboBox1);
    if (name == u"ComboBox2") return ComboBox2 < 0 ? QString() : mimeTypes().at(ComboBox2);
    if (name == u"EditName") return EditName;
    if (name == u"EditClass") return EditClass;
    if (name == u"EditCode") return EditCode;
    if (name == u"EditWidth") return EditWidth;
    if (name == u"EditHeight") return EditHeight;
    if (name == u"EditBorder") return EditBorder;
    if (name == u"EditMap") return EditMap;
    if (name == u"EditPName") return EditPName;
    if (name == u"EditPValue") return EditPValue;
    if (name == u"Memo1") return Memo1;
    return {};
}

// Returns false for an unknown name or a value that is not accepted. Order matters to the caller:
// ComboBox1 overwrites most other fields, ComboBox2 acts on the object type already chosen, and
// EditMap is open only after Data.
bool TFormObject::setField(const QString& name, const QString& value) {
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"ComboBox1" || name == u"ComboBox2") {
        const bool types = name == u"ComboBox1";
        const std::optional<int> index =
            forms::fixedItem(value, types ? objectTypes() : mimeTypes());
        if (!index) return false;
        if (types)
            ComboBox1Change(*index);
        else
            ComboBox2Change(*index);
        return true;
    }
    if (name == u"EditMap") {
        if (!EditMapEnabled) return false;
        EditMap = value;
        return true;
    }
    if (name == u"Memo1") {
        Memo1 = withCrLf(value);
        return true;
    }
    // Picks the member that takes the text unchanged; an unknown name leaves the pointer null and
    // nothing is written.
    QString* text = name == u"ObjectTag"    ? &ObjectTag
                    : name == u"EditName"   ? &EditName
                    : name == u"EditClass"  ? &EditClass
                    : name == u"EditCode"   ? &EditCode
                    : name == u"EditWidth"  ? &EditWidth
                    : name == u"EditHeight" ? &EditHeight
                    : name == u"EditBorder" ? &EditBorder
                    : name == u"EditPName"  ? &EditPName
                    : name == u"EditPValue" ? &EditPValue
                                            : nullptr;
    if (!text) return false;
    *text = value;
    return true;
}

QStringList TFormObject::buttonNames() const {
    return {QStringLiteral("ButtonAdd"), QStringLiteral("Button1")};
}

bool TFormObject::click(const QString& name, const QString& value) {
    // The buttons take no value, so a click that brings one is refused before anything runs.
    if (!value.isEmpty()) return false;
    if (name == u"ButtonAdd") {
        ButtonAddClick();
        return true;
    }
    if (name == u"Button1") {
        Button1Click();
        return true;
    }
    return false;
}

void Object1Click(CommandContext& ctx) {
    TFormObject& dialog = ctx.app.state<TFormObject>();
    dialog.Sprache = ctx.app.language;
    dialog.FormShow();
    // A cancelled dialog or a blank result leaves the editor untouched.
    if (!ctx.ui.runDialog(dialog) || isBlank(dialog.ObjectTag)) return;
    // The selected text is read first and written back behind the element, since replaceSelection
    // alone would drop it.
    ctx.editor.replaceSelection(dialog.ObjectTag + ctx.editor.selectedText());
}

} // namespace brelto
