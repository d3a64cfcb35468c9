/*
 * Builds the help's command reference as one HTML string: a fixed head and introduction, then a
 * table row for each command in the order of the given table, then the closing tags. The helpers
 * turn the raw fields of a command into display text in the wanted language: captions lose their
 * mnemonic marks, menu paths and shortcuts are translated, and toolbars get a name. Text that goes
 * through these helpers stays plain until it is escaped at the point where it is put into the row.
 * Nothing is kept between calls except a constant map of menu titles.
 */
#include "tools/commandreference.h"

#include "kernel/commands.h"
#include "kernel/language.h"
#include "lang/messages.h"

#include <QStringList>
#include <map>

namespace brelto {
namespace {

// The ampersands go first: after escaping, "<" is "&lt;", and removing "&" then would leave "lt;"
// on the page.
QString escaped(QString text) {
    return text.remove(u'&').toHtmlEscaped();
}

// Captions keep a doubled "&&" as one "&"; a single one only marks the mnemonic.
QString plainCaption(const QString& caption) {
    // "&Open" gives "Open", and "Cut && Paste" gives "Cut & Paste": at a "&" the index moves on to
    // the next character, which is copied whatever it is. A "&" at the very end has no successor
    // and is copied itself.
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// Translates a menu path part by part and joins the parts with an arrow: "File/Export" becomes
// message 129, the arrow and "Export". A part must match a key of the map exactly, including case;
// without a match it is shown unchanged. An empty path gives an empty string.
QString menuTitle(const QString& path, int language) {
    // The menu titles that follow the language; the others stay as designed.
    static const std::map<QString, int> kTitles = {{QStringLiteral("File"), 129},
                                                   {QStringLiteral("Edit"), 130},
                                                   {QStringLiteral("Help"), 131},
                                                   {QStringLiteral("Sprache"), 179}};
    QStringList parts = path.split(u'/');
    for (QString& part : parts) {
        const auto found = kTitles.find(part);
        if (found != kTitles.end()) part = message(found->second, language);
    }
    return parts.join(QStringLiteral(" › "));
}

// The names tell where the bar sits in the window. A command without a toolbar gets an empty
// string and so an empty cell.
QString toolbarName(Toolbar bar, int language) {
    switch (bar) {
    case Toolbar::StandardTop:
        return tr2(language, QStringLiteral("obere Leiste"), QStringLiteral("upper bar"));
    case Toolbar::StandardBottom:
        return tr2(language, QStringLiteral("mittlere Leiste"), QStringLiteral("middle bar"));
    case Toolbar::Table:
        return tr2(language, QStringLiteral("untere Leiste"), QStringLiteral("lower bar"));
    case Toolbar::None:
        break;
    }
    return {};
}

// A shortcut as the keyboard labels it in the language.
QString shortcutText(const char* shortcut, int language) {
    // The German names replace the modifiers together with their plus sign, so "Ctrl+Shift+S"
    // becomes "Strg+Umschalt+S" and the key itself is left alone. Other languages keep the text of
    // the command table.
    QString text = QString::fromLatin1(shortcut);
    if (language == kGerman)
        text.replace(QLatin1String("Ctrl+"), QLatin1String("Strg+"))
            .replace(QLatin1String("Shift+"), QLatin1String("Umschalt+"));
    return text;
}

} // namespace

QString commandReferenceHtml(const std::vector<CommandDef>& table, int language) {
    const Tr2 t{language};
    QString html;
    // The relative addresses fix where the page has to lie: beside the language's index.html, one
    // folder below help.css. The first heading cell is empty because the first column holds the
    // icons; the heading cells must keep the order in which the rows below write theirs.
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"") +
            (language == kGerman ? QStringLiteral("de") : QStringLiteral("en")) +
            QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
            t(u"Befehlsübersicht", u"Command reference") +
            QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"../help.css\">\n"
                           "</head>\n<body>\n<p class=\"nav\"><a href=\"index.html\">") +
            t(u"Inhalt", u"Contents") + QStringLiteral("</a></p>\n<h1>") +
            t(u"Befehlsübersicht", u"Command reference") + QStringLiteral("</h1>\n<p>") +
            t(u"Jeder Befehl von Brelto mit seinem Menü, seiner Tastenkombination und seinem "
              u"Knopf in den Werkzeugleisten. Grau dargestellte Menüeinträge sind noch nicht "
              u"verfügbar.",
              u"Every command of Brelto with its menu, its shortcut and its toolbar button. "
              u"Menu items shown grey are not available yet.") +
            QStringLiteral("</p>\n<table>\n<tr><th></th><th>") + t(u"Befehl", u"Command") +
            QStringLiteral("</th><th>") + t(u"Menü", u"Menu") + QStringLiteral("</th><th>") +
            t(u"Taste", u"Shortcut") + QStringLiteral("</th><th>") +
            t(u"Werkzeugleiste", u"Toolbar") + QStringLiteral("</th><th>") +
            t(u"Hinweis", u"Hint") + QStringLiteral("</th></tr>\n");
    for (const CommandDef& command : table) {
        // Simplifying also turns line breaks and runs of blanks inside a caption into single
        // blanks.
        const QString caption = plainCaption(captionOf(command, language)).simplified();
        const QString hint = hintOf(command, language).trimmed();
        // The command's id becomes the row's anchor, so a link can lead straight to one command.
        html += QStringLiteral("<tr id=\"") + QString::fromLatin1(command.id) +
                QStringLiteral("\"><td>");
        // An empty icon name means no picture. The pointer is read here, so it must not be null.
        if (*command.icon)
            html += QStringLiteral("<img src=\"icon:") + QString::fromLatin1(command.icon) +
                    QStringLiteral("\" width=\"16\" height=\"16\" alt=\"\">");
        // A command whose caption is empty is listed under its hint, so that the row still has a
        // name.
        html += QStringLiteral("</td><td>") + (caption.isEmpty() ? hint : caption).toHtmlEscaped();
        // A command without a function to run is marked as not yet available.
        if (!command.run)
            html += QStringLiteral(" <small>(") + t(u"noch nicht", u"not yet") +
                    QStringLiteral(")</small>");
        // Escaping comes after the translation, so it covers translated titles as well as the
        // unchanged parts of the path.
        html += QStringLiteral("</td><td>") +
                menuTitle(QString::fromLatin1(command.menu), language).toHtmlEscaped() +
                QStringLiteral("</td><td>") +
                shortcutText(command.shortcut, language).toHtmlEscaped() +
                QStringLiteral("</td><td>") + toolbarName(command.toolbar, language) +
                QStringLiteral("</td><td>") + escaped(hint) + QStringLiteral("</td></tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

} // namespace brelto
