#pragma once

#include "kernel/commands.h"

#include <QString>
#include <QStringView>

namespace brelto {

// "Remove LF", "Insert LF" and "Remove hyphenation": three commands that rewrite the
// layout of the whole document, each in one pass over the text (the blocks taken out
// and put back around the two line-break commands add one pass each) and as one edit.
//
// Line ends: the editor holds every line end as CR LF whatever the file has on disk
// (the document's own style, LF or CR LF, is restored when it is saved), so a line
// break inserted here is CR LF, and one removed is a CR LF pair or a lone CR or LF,
// which the editor shows as a line break too.

// Every line break removed, the lines joined without a blank, then every run of
// blanks (code 32; tabs stay) halved six times: a run of n blanks becomes
// ceil(n / 64) blanks.
QString JoinLines(QStringView text);
// Every ">" followed by a line break.
QString BreakAfterTags(QStringView text);

// The text of "Remove LF" and of "Insert LF": JoinLines or BreakAfterTags applied
// outside the script and style blocks, each block then back on a line of its own.
QString removeLineBreaks(const QString& text);
QString insertLineBreaks(const QString& text);

// Whether the hyphen at `position` (from 1) of `text` is part of an exception: the ten
// characters from position - 4 hold "-to-", "-of-", "Know-how" or "the-art", or the
// 25 characters from position - 15 hold "www." (a window that would start in front of
// the text starts at its first character). Letter case counts.
bool IsHyphenException(QStringView text, int position);

// "Remove hyphenation" of a whole text: behind the first "<body" (or from the start),
// every hyphen followed by a lower-case letter a-z is deleted unless it lies inside a
// tag or braces or is part of an exception. The exceptions are read in the text as it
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
