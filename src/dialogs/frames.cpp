/*
 * Builds two kinds of HTML from dialog fields: a complete frameset page and an inline frame
 * element. Both dialogs work alike: the show empties the result text, fields are read and written
 * by name, and accepting runs a builder that turns the fields into the result. The dialog objects
 * outlive a showing, so the result has to be emptied before each run, or an earlier page could be
 * taken for a new one. The frameset page is handed back to the caller, while the inline frame goes
 * straight into the editor.
 */
#include "dialogs/frames.h"

#include "dialogs/attributetext.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QFileInfo>

#include <optional>

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Gives nullopt for text that is neither yes nor no, so that setField can refuse it instead of
// reading it as "off".
std::optional<bool> checkValue(const QString& value) {
    const QString v = asciiLower(trimWhite(value).toString());
    if (v == u"true" || v == u"1") return true;
    if (v == u"false" || v == u"0") return false;
    return std::nullopt;
}

// "Source3" and the like: the frame's number (1 to 4) behind `prefix`, or 0.
int frameNumber(const QString& name, QLatin1StringView prefix) {
    // Exactly one character may follow the prefix: "Source3" gives 3, while "Source12" fails on
    // its length and "Source7" on the range.
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix)) return 0;
    const int k = name.back().unicode() - u'0';
    return k >= 1 && k <= 4 ? k : 0;
}

// Only blank text is replaced; other text is passed on untrimmed.
QString orDefault(const QString& text, const QString& fallback) {
    return isBlank(text) ? fallback : text;
}

// The frame's name comes from its place in the layout, not from the user, and `border` comes from
// the caller so that each frame agrees with the frameset around it. An empty margin field is
// written as 0 and an empty scrolling field as "auto".
QString frameLine(const FrameFields& f, const char16_t* position, const QString& border) {
    return QStringLiteral("<frame src=\"") + attributeText(f.Source) +
           QStringLiteral("\" name=\"") + QString::fromUtf16(position) +
           QStringLiteral("\" scrolling=\"") + orDefault(f.Scrolling, QStringLiteral("auto")) +
           QStringLiteral("\" marginwidth=\"") + orDefault(f.EditWidth, QStringLiteral("0")) +
           QStringLiteral("\" marginheight=\"") + orDefault(f.EditHeight, QStringLiteral("0")) +
           QStringLiteral("\" frameborder=\"") + border + QStringLiteral("\" ") +
           (f.Noresize ? QStringLiteral("noresize") : QString()) + u'>';
}

} // namespace

// Each pair has the German text first and the English one second; Tr2 picks by `language`.
FramesTexts framesTexts(int language) {
    const Tr2 t{language};
    FramesTexts x;
    x.noresizeHint = t(u"Grösse kann nicht verändert werden", u"Not resizeable");
    x.marginHeightHint = t(u"Randhöhe", u"Margin height");
    x.marginWidthHint = t(u"Randbreite", u"Margin width");
    x.scrollingHint = t(u"Scrollbalken ein/aus", u"Scrollbars on/off");
    x.source = t(u"Quelle", u"Source");
    x.sourceHint = t(u"Datei angeben, die im aktuellen Frame angezeigt werden soll",
                     u"Url/File to be loaded into the frame");
    x.borders = t(u"Rahmen", u"Border");
    x.bordersHint = t(u"Rahmen anzeigen", u"Show borders");
    x.cancel = t(u"Abbrechen", u"Cancel");
    x.noFrames = t(u"<p>Wird angezeigt, wenn der Browser keine Frames darstellen kann.</p>",
                   u"<p>Will be displayed if browser is unabled to handle frames.</p>");
    return x;
}

IFrameTexts iframeTexts(int language) {
    const Tr2 t{language};
    IFrameTexts x;
    x.nameHint = t(u"Name des iFrames", u"Name of the iframe");
    x.widthHint = t(u"Breite angeben", u"Width");
    x.heightHint = t(u"Höhe angeben", u"Height");
    x.sourceLabel = t(u"Quelle/URL", u"Resource/Url");
    x.sourceHint = t(u"Datei/Url angeben, die im iFrame angezeigt werden soll", u"Resource/Url");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

// The order counts: setField takes "#1" as an index into this list and stores "yes".
QStringList TFormFrames::scrollingItems() {
    return {QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")};
}

// Puts the page together line by line. The layout is settled first, because it fixes the outer
// frameset and how many of the four frames are used: two, three or four. Fields of unused frames
// are ignored but keep their values.
QString BuildFrameSeite(const TFormFrames& d) {
    const char16_t* head = nullptr;
    switch (d.Layout) {
    case 2:
        head = u"<frameset cols=\"50%,50%\" frameborder=\"";
        break;
    case 3:
        head = u"<frameset rows=\"20%,80%\" frameborder=\"";
        break;
    case 4:
        head = u"<frameset rows=\"20%,60%,20%\" frameborder=\"";
        break;
    default:
        // Leaving here keeps `head` from being null further down, and the empty text tells the
        // caller that no page was built.
        return {};
    }
    // One digit serves all three border attributes of the outer frameset and the frameborder of
    // each frame, so they can't disagree.
    const QString b = d.Borders ? QStringLiteral("1") : QStringLiteral("0");
    QStringList lines = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                       "\"http://www.w3.org/TR/html4/frameset.dtd\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Frame page</title>"),
        QStringLiteral("</head>"),
        QString::fromUtf16(head) + b + QStringLiteral("\" framespacing=\"") + b +
            QStringLiteral("\" border=\"") + b + QStringLiteral("\">"),
    };
    const auto& f = d.frames;
    // Two columns need no nesting. The other layouts have rows, and their second row is a frameset
    // of its own holding the left and right frames; it must be closed before a bottom frame can
    // follow as the third row.
    if (d.Layout == 2) {
        lines << frameLine(f[0], u"Left", b) << frameLine(f[1], u"Right", b);
    } else {
        lines << frameLine(f[0], u"Top", b)
              << (d.Layout == 3 ? QStringLiteral("<frameset cols=\"30%,70%\">")
                                : QStringLiteral("<frameset cols=\"40%,60%\">"))
              << frameLine(f[1], u"Left", b) << frameLine(f[2], u"Right", b)
              << QStringLiteral("</frameset>");
        if (d.Layout == 4) lines << frameLine(f[3], u"Bottom", b);
    }
    // The noframes block belongs inside the outer frameset, so that one is closed only in the last
    // line, together with the page. Its paragraph follows the dialog's language.
    lines << QStringLiteral("<noframes>") << QStringLiteral("<body>")
          << framesTexts(d.Sprache).noFrames << QStringLiteral("</body>")
          << QStringLiteral("</noframes>") << QStringLiteral("</frameset></html>");
    // Joining puts line breaks between the lines only; the page ends without one.
    return lines.join(kCrLf);
}

void TFormFrames::BasicFrameset() {
    FrameSeite = BuildFrameSeite(*this);
}

void TFormFrames::OpenSourceFile(int frame, const QString& chosen) {
    if (chosen.isEmpty()) return;
    // Any button but the first three fills the fourth field.
    const int k = frame >= 1 && frame <= 3 ? frame : 4;
    // The number was brought into 1 to 4 above, so the index stays within the array. A choice of
    // "/site/pages/menu.htm" is stored as "menu.htm".
    frames[size_t(k - 1)].Source = QFileInfo(chosen).fileName();
}

QStringList TFormFrames::fieldNames() const {
    QStringList names = {QStringLiteral("FrameSeite"), QStringLiteral("Sprache"),
                         QStringLiteral("Frames2"),    QStringLiteral("Frames3"),
                         QStringLiteral("Frames4"),    QStringLiteral("Borders")};
    // Makes "Noresize1" to "Noresize4" and so on, the same pattern that frameNumber takes apart in
    // field and setField. A new group of fields needs its prefix in all three places.
    for (const char* prefix : {"Noresize", "EditHeight", "EditWidth", "Scrolling", "Source"})
        for (int k = 1; k <= 4; ++k)
            names << QLatin1String(prefix) + QString::number(k);
    return names;
}

QString TFormFrames::field(const QString& name) const {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    if (name == u"FrameSeite") return FrameSeite;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"Borders") return flag(Borders);
    // The three radio buttons have no storage of their own. Each compares its number with Layout,
    // so at most one of them reads as "true".
    for (int layout = 2; layout <= 4; ++layout)
        if (name == QStringLiteral("Frames%1").arg(layout)) return flag(Layout == layout);
    if (int k = frameNumber(name, QLatin1StringView("Noresize")))
        return flag(frames[size_t(k - 1)].Noresize);
    if (int k = frameNumber(name, QLatin1StringView("EditHeight")))
        return frames[size_t(k - 1)].EditHeight;
    if (int k = frameNumber(name, QLatin1StringView("EditWidth")))
        return frames[size_t(k - 1)].EditWidth;
    if (int k = frameNumber(name, QLatin1StringView("Scrolling")))
        return frames[size_t(k - 1)].Scrolling;
    if (int k = frameNumber(name, QLatin1StringView("Source"))) return frames[size_t(k - 1)].Source;
    return {};
}

bool TFormFrames::setField(const QString& name, const QString& value) {
    if (name == u"FrameSeite") {
        FrameSeite = value;
        return true;
    }
    if (name == u"Sprache") return parseInt(value, &Sprache);
    // Parsed before the name is known; a nullopt matters only to the fields that are switches, and
    // the text fields below ignore it.
    const std::optional<bool> on = checkValue(value);
    for (int layout = 2; layout <= 4; ++layout) {
        if (name != QStringLiteral("Frames%1").arg(layout)) continue;
        if (!on || !*on) return false; // a radio button is chosen, not unchosen
        Layout = layout;
        return true;
    }
    if (name == u"Borders") {
        if (!on) return false;
        Borders = *on;
        return true;
    }
    if (int k = frameNumber(name, QLatin1StringView("Noresize"))) {
        if (!on) return false;
        frames[size_t(k - 1)].Noresize = *on;
        return true;
    }
    if (int k = frameNumber(name, QLatin1StringView("Scrolling"))) {
        QString text = value;
        // A leading "#" picks a list item by position: "#2" stores "no", and "#3" is refused
        // because the list has three items. Without it the value is stored as typed, so it need
        // not be in the list.
        if (value.startsWith(u'#')) {
            bool ok = false;
            const int index = value.mid(1).toInt(&ok, 10);
            if (!ok || index < 0 || index >= scrollingItems().size()) return false;
            text = scrollingItems().at(index);
        }
        frames[size_t(k - 1)].Scrolling = text;
        return true;
    }
    // What remains are plain text fields. The pointer stays null when no name matches, which is
    // how an unknown name is told from a stored value.
    QString* text = nullptr;
    if (int k = frameNumber(name, QLatin1StringView("EditHeight")))
        text = &frames[size_t(k - 1)].EditHeight;
    else if (int k2 = frameNumber(name, QLatin1StringView("EditWidth")))
        text = &frames[size_t(k2 - 1)].EditWidth;
    else if (int k3 = frameNumber(name, QLatin1StringView("Source")))
        text = &frames[size_t(k3 - 1)].Source;
    if (!text) return false;
    *text = value;
    return true;
}

// The source is used twice, as the frame's address and as the target of the fallback link, so it
// is prepared once for both. The closing line break puts text that follows the element on a line
// of its own.
QString BuildIFrame(const TFormIFrame& d) {
    const QString src = attributeText(d.EditSource);
    return QStringLiteral("<iframe src=\"") + src + QStringLiteral("\" width=\"") + d.EditBreite +
           QStringLiteral("\" height=\"") + d.EditHohe + QStringLiteral("\" name=\"") +
           attributeText(d.EditName) + QStringLiteral("\">") + kCrLf +
           QStringLiteral("<p>Your browser is unable to display inline frames:") + kCrLf +
           QStringLiteral("Use a simple link instead:<a href=\"") + src + QStringLiteral("\">") +
           d.EditName + QStringLiteral("</a></p>") + kCrLf + QStringLiteral("</iframe>") + kCrLf;
}

void TFormIFrame::MakeFrame() {
    iFrameSource = BuildIFrame(*this);
}

// An empty choice, as from a cancelled chooser, keeps the present source.
void TFormIFrame::chooseSource(const QString& chosen) {
    if (!chosen.isEmpty()) EditSource = QFileInfo(chosen).fileName();
}

QStringList TFormIFrame::fieldNames() const {
    return {QStringLiteral("iFrameSource"), QStringLiteral("Sprache"),
            QStringLiteral("EditName"),     QStringLiteral("EditBreite"),
            QStringLiteral("EditHohe"),     QStringLiteral("EditSource")};
}

QString TFormIFrame::field(const QString& name) const {
    if (name == u"iFrameSource") return iFrameSource;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"EditName") return EditName;
    if (name == u"EditBreite") return EditBreite;
    if (name == u"EditHohe") return EditHohe;
    if (name == u"EditSource") return EditSource;
    return {};
}

// Sprache is a number and is handled first; the rest are texts, so finding the member by name is
// enough and one assignment serves them all.
bool TFormIFrame::setField(const QString& name, const QString& value) {
    if (name == u"Sprache") return parseInt(value, &Sprache);
    QString* f = name == u"iFrameSource" ? &iFrameSource
                 : name == u"EditName"   ? &EditName
                 : name == u"EditBreite" ? &EditBreite
                 : name == u"EditHohe"   ? &EditHohe
                 : name == u"EditSource" ? &EditSource
                                         : nullptr;
    if (!f) return false;
    *f = value;
    return true;
}

QString showFrameset(TFormFrames& dialog, Interaction& ui, int language) {
    dialog.Sprache = language;
    // Must come before the dialog runs: it removes the page of the previous showing, which would
    // otherwise still be there if OK built nothing.
    dialog.FormShow();
    if (!ui.runDialog(dialog)) return {};
    return dialog.FrameSeite;
}

void insertIFrame(TFormIFrame& dialog, EditorOps& editor, Interaction& ui, int language) {
    dialog.Sprache = language;
    dialog.FormShow();
    if (!ui.runDialog(dialog) || dialog.iFrameSource.isEmpty()) return;
    // Replacing would lose the selected text, so it is read first and appended behind the element
    // in the same edit.
    editor.replaceSelection(dialog.iFrameSource + editor.selectedText());
}

void iFrame1Click(CommandContext& ctx) {
    // The dialog comes from the application state, so what was typed last time is there again.
    insertIFrame(ctx.app.state<TFormIFrame>(), ctx.editor, ctx.ui, ctx.app.language);
}

} // namespace brelto
