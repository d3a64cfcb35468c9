#pragma once

#include "kernel/commands.h"

#include <QString>
#include <QStringView>

namespace brelto {

// "Remove LF", "Insert LF" and "Remove hyphenation": three commands that rewrite the
// layout of the whole document, each in one pass over the text (html::Scanner's, then
// one that writes the new text) and as one edit. The two line-break commands leave
// what a browser shows as it was.
//
// Line ends: the editor holds every line end as CR LF whatever the file has on disk
// (the document's own style, LF or CR LF, is restored when it is saved), so a line
// break inserted here is CR LF, and one removed is a CR LF pair or a lone CR or LF,
// which the editor shows as a line break too.

// The text of "Remove LF": the document on as few lines as a browser shows the same
// way. Line breaks go where they show nothing (beside a block's tags, next to other
// white space); a run of them that is the only white space between two visible things
// becomes one blank; runs of blanks are halved six times (ceil(n / 64) are left); in a
// tag a line break becomes a blank. Preformatted text (pre, textarea, xmp), scripts,
// styles and quoted attribute values keep every character.
QString removeLineBreaks(const QString& text);
// The text of "Insert LF": a line break behind every tag, comment and declaration,
// except inside preformatted text, scripts and styles, and where it would be the only
// white space between two visible things (between an inline element and the word it
// touches), which would show as a blank.
QString insertLineBreaks(const QString& text);

// Whether the hyphen at `position` (from 1) of `text` is part of an exception: the ten
// characters from position - 4 hold "-to-", "-of-", "Know-how" or "the-art", or the
// 25 characters from position - 15 hold "www." (a window that would start in front of
// the text starts at its first character). Letter case counts.
bool IsHyphenException(QStringView text, int position);

// "Remove hyphenation" of a whole text: behind the first "<body" (or from the start),
// every hyphen followed by a lower-case letter a-z is deleted unless it lies inside a
// tag or braces, inside preformatted text, code, a script or a style, or is part of an
// exception. The exceptions are read in the text as it
// is when the hyphen is reached, with the hyphens in front of it already deleted.
struct HyphenRemoval {
    QString text;
    int hyphenCount = 0;
    // Offsets from 0 in the old text of the first and the last deleted hyphen; -1 when
    // none was deleted. Everything outside that span is unchanged.
    qsizetype first = -1;
    qsizetype last = -1;
};
HyphenRemoval removeHyphenation(const QString& text);

// The commands. Each changes the document in one step that one Undo takes back, and
// leaves it alone when there is nothing to change.
void NoLineFeed1Click(CommandContext& ctx);
void InsertLineFeeds1Click(CommandContext& ctx);
// Always reports the count, also 0.
void RemoveHyphenation1Click(CommandContext& ctx);

} // namespace brelto
