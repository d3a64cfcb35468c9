#pragma once

#include "kernel/commands.h"
#include "lang/messages.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace brelto {

// "Check HTML": rewrites a whole document into a tidier, XHTML-leaning form and reports
// what it repaired. Every step works on the whole text and its cost grows about
// linearly with the document, also on hostile input (no tag end, 100,000 nested
// elements, megabytes on one line).
//
// Where a function takes or returns a "position", it counts from 1 (the first
// character is position 1) and 0 means "none": these are the positions the check's
// rules are written in. Positions outside the text are treated as absent, never read.

// The script and style blocks taken out of the text while the rewriting runs, indexed
// from 0 as their markers "<!--script0-->", "<!--style3-->" name them.
struct ProtectedBlocks {
    std::vector<QString> script;
    std::vector<QString> style;
    // The check's comments and processing instructions ("<!--comment0-->").
    std::vector<QString> comment;
};

enum class BlockKind { Script = 0, Style = 1 };

// One change a step made: `removed` characters at offset `at` became `inserted` ones.
struct TextEdit {
    qsizetype at, removed, inserted;
};

// An opening the balance analysis found without its closing and left in place: where it
// stands (an offset into the text as the later steps change it), where its line number
// goes in the report, its element name, and whether it gets the "<!CheckThis>" marker.
struct UnclosedOpening {
    qsizetype at;
    qsizetype reportAt;
    QString name;
    bool mark;
    bool disabled = false; // "<b>" became "<!>"
};

// A repair or finding while the check runs: where it stands (an offset into the text as
// the later steps change it, moved along with the unclosed openings), its kind (one of
// the ids `findingText` knows) and what it names (a tag, an element).
struct TrackedFinding {
    qsizetype at;
    const char16_t* kind;
    QString detail;
};

// One repair or finding as the user sees it: its place in the checked text (the text
// after the check), line and column from 1, the column counted in characters (code
// points) of its line, and the offset from 0 in UTF-16 code units; a stable English
// kind ("removed-empty-element", "unclosed-element", ...), what it names, and its
// sentence in the run's language.
struct CheckFinding {
    int line = 1, column = 1;
    qsizetype offset = 0;
    QString kind, detail, text;
    bool operator==(const CheckFinding&) const = default;
};

// The sentence for a finding of `kind` naming `detail`, in `language`.
QString findingText(QStringView kind, QStringView detail, int language);

// What one run of the check keeps while it runs.
struct CheckRun {
    int language = kEnglish;
    QString report;        // the balance analysis's lines, without heading or summary
    int EmptyTagCount = 0; // elements the empty-element removal took out
    ProtectedBlocks blocks;
    // Whether the "<" and ">" of running text were taken out (see kTextLt).
    bool textBrackets = false;
    // Length of the text the editor holds while the new text is computed (the old
    // document): FindTextNoCase measures its limits against it, not against the text
    // it searches.
    int editorLength = 0;
    // An XHTML document stays well-formed: nothing is disabled, and a marker is a comment.
    bool xhtml = false;
    // The unclosed openings the report names, in text order once the balance is done;
    // every later step moves them along, and their lines go into the report at the end.
    std::vector<UnclosedOpening> unclosed;
    // The repairs and findings so far, in text order; every step moves them as it moves
    // the unclosed openings.
    std::vector<TrackedFinding> findings;
    std::vector<TrackedFinding> spareFindings; // memory for merging new ones in
    // Whether a step has to say what it changed: something is tracked.
    bool tracking() const { return !unclosed.empty() || !findings.empty(); }
    // Filled by finishReport: the unclosed openings and the findings with their places.
    std::vector<CheckFinding> finished;
};

// First occurrence of `sub` in `text` at or after position `start`, ignoring case;
// 0 when `text` or `sub` is blank, when `sub` is longer than `editorLength` or when
// `start` is not below `editorLength`. Only the first 100 characters of `sub` count.
int FindTextNoCase(const QString& sub, const QString& text, int start, int editorLength);
// From the first "<!DOCTYPE" to the first ">" behind it; empty when either is missing.
QString GetDocType(const QString& text, int editorLength);

QString ProtectBlocks(const QString& text, BlockKind kind, ProtectedBlocks& blocks);
// The first marker of each block of `kind` becomes a line break and the block; a
// further text that reads like the same marker (the page's own, say a comment
// "<!--script0-->") stays as it is. A block's own text is not searched for markers
// again. So every block comes back exactly once, and no page can make the check
// copy a block once per marker-like comment until memory runs out.
QString RestoreBlocks(const QString& text, BlockKind kind, const ProtectedBlocks& blocks);

// Every comment ("<!--" to the first "-->" behind it) and processing instruction ("<?"
// to the first ">"; a server script's "<?php", "<?=" or "<? " to the first "?>") outside
// script and style blocks, taken out in text order and put back exactly as it was: no
// step of the check changes them. Block markers in the text are passed over. An
// unterminated one stays, and so does everything behind it.
QString ProtectComments(const QString& text, ProtectedBlocks& blocks);
QString RestoreComments(const QString& text, const ProtectedBlocks& blocks);
// Every "<" and ">" of running text replaced by a stand-in that no step touches, and so
// is every "<", ">" and line break inside a quoted attribute value. A "<" starts a tag
// when a letter, "/", "!" or "?" follows it, or blanks, the name of an HTML element,
// blanks and ">" ("< p >", but not inside a template's "{{ ... }}" or "{% ... %}"); a run
// of "<" is decided by its last one ("<<p>"). A tag ends at its first ">" outside quoted
// values; a ">" right behind a tag's ">" belongs to the tag too (">>"). Every other "<"
// and ">" is text.
QString ProtectTextBrackets(const QString& text);

// Whether position `position` lies inside a tag: no ">" follows, or a ">" follows
// before the next "<".
bool IsInsideTag(QStringView text, int position);
// Every line break inside a tag becomes one blank (of two in a row only the first).
QString joinLineBreaksInTags(const QString& text);
// The replacement table of the check, row by row.
QString applyReplacementTable(const QString& text);
// html, head, body and title completed where they are missing.
QString completeSkeleton(const QString& text, int editorLength);

// The first tag of `s`: from its first "<" (or its start) to its first ">"; empty
// when there is no ">" or the ">" lies in front of the first "<".
QString FirstTag(QStringView s);
// The first tag of `s` in lower case with every attribute value in double quotes and
// in its own letter case (at most eleven values; the rest is lower-cased).
QString RewriteTag(QStringView s);
// Every tag of the text rewritten, and br, hr, img and input closed as "... />".
QString rewriteTags(const QString& text);

// One tag kind's openings (a lower-case prefix such as "<div" or "<b>") paired with
// its closings; surplus closings blanked out, each repair reported in `run.report`. An
// element whose end tag may be left out (td, tr, li, p, ...) is never unclosed. Any other
// unclosed opening is reported with its line (in the text returned); it is disabled only
// where that hides nothing (no attributes, and nothing but white space and closing tags
// up to the end of its table cell or of the text), never in XHTML, and a structural one
// (div, span, table, ul) stays for the command to mark. The text keeps its length.
QString BalanceTags(const QString& text, const QString& opening, const QString& closing,
                    CheckRun& run);
// The opening prefix at `position` disabled ("<div" to "<!iv"), or the closing tag
// there blanked out; found by searching from position - 1.
QString DisableTag(const QString& text, int position, const QString& tag);
// The disabled openings behind the first "<body" restored, each marked "<!CheckThis>";
// `disabled` is "<!iv", "<!pan", "<!able", "<!d", "<!r", "<!l" or "<!body". The text is
// trimmed first.
QString MarkDisabledTags(const QString& text, const QString& disabled);
// Elements of one kind whose content is empty or a non-breaking space taken out, unless
// they carry an id or a name (a link's target); adds to `EmptyTagCount`.
QString RemoveEmptyElements(const QString& text, const QString& opening, const QString& closing,
                            int& EmptyTagCount);

// The new text of the check's analysis; appends the balance lines to `run.report`.
QString CleanHtmlCode(const QString& text, CheckRun& run);

// The line numbers of `run.unclosed` in `text` put into `run.report`, and every unclosed
// opening and finding put into `run.finished` with its line and column; both lists are
// emptied.
void finishReport(CheckRun& run, QStringView text);

// The whole check of a document text: the analysis, the empty-element removal, the
// restoring of disabled tags and the generator line, with the selection the stamp left.
struct CheckedText {
    QString text;
    QString report; // the complete report as the user sees it
    int selStart = 0, selLength = 0;
    std::vector<CheckFinding> findings; // in text order
};
CheckedText checkHtmlText(const QString& text, int language);

// What the last Check HTML of the document found, for the shells to show or print; empty
// when it did not run on the text (blank, not an HTML file).
struct CheckFindings {
    std::vector<CheckFinding> list;
    int runs = 0; // how often the command ran: a shell sees a new list by it
};

// The command: the editor's document rewritten as one undo step, the report shown, the
// findings left in the state CheckFindings.
void Paragraph1Click(CommandContext& ctx);

} // namespace brelto
