/*
 * Strings together pieces drawn from fixed lists with a seeded engine, so a failing text can be
 * had again from its seed, method and piece count. Pieces are drawn without regard to the ones
 * before them, so tags come out unclosed, crossed or cut short. Both text methods advance the same
 * engine, so on one object a second call gives another text than a first one.
 */
#pragma once

// Random texts for the line-break and hyphenation commands: letters, hyphens in every
// neighbourhood the rules look at (tags, braces, "www.", the exception words, line
// breaks, "<body"), script and style blocks (nested, unterminated, tiny), preformatted
// and code elements, inline and block tags, tags across lines with quoted values, runs
// of blanks of every length, tabs, lone CR and LF, and text that looks like the
// blocks' markers.

#include <QString>
#include <initializer_list>
#include <random>

namespace brelto::lbgen {

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    // A round adds either one to four blanks, or a separator and a word, each optional list then
    // joining in 40 of 100 cases; 0 pieces give an empty text.
    QString hyphenText(int pieces) {
        QString out;
        for (int i = 0; i < pieces; ++i) {
            if (chance(8)) {
                out += blanks(1 + below(4));
                continue;
            }
            out += pick({u"-", u"-", u"--", u"x-", u"-y", u"\r\n", u"-\r\n", u"\r\n-", u"\t"});
            // "ben" or "up" right behind a hyphen lets it go, while "Sil", "3" and "ä" hold it,
            // since only a to z count.
            out += pick({u"Sil", u"ben", u"a", u"e", u"Z", u"3", u"ä", u"😀", u"a-b-c-d", u"h-o-w",
                         u"&nbsp;", u"up", u"date", u"state"});
            if (chance(40))
                out +=
                    pick({u"<body>", u"<BODY>", u"<body", u"<p>", u"</p>", u"<", u">", u"{", u"}",
                          u"<a title=\"Sil-ben\">", u"<pre>", u"</pre>", u"<code>", u"</CODE>",
                          u"<script>", u"</script>", u"<textarea>", u"<!--", u"-->"});
            // Behind the word "up", "-to-" gives "up-to-", whose two hyphens an exception keeps.
            if (chance(40))
                out += pick({u"www.", u"ww",   u"w.",      u"w",        u"-to-", u"to", u"t",
                             u"o",    u"-of-", u"of",      u"Know-how", u"Know", u"Kn", u"ow",
                             u"how",  u"know", u"the-art", u"the",      u"th",   u"art"});
        }
        return out;
    }

    QString blockText(int pieces) {
        QString out;
        for (int i = 0; i < pieces; ++i) {
            // The draw is 0 to 6, so the default branch takes 5 and 6 and comes up twice as often
            // as each case.
            switch (below(7)) {
            case 0:
                // One run in ten may reach 300 blanks, far past the 64 that six halvings bring
                // down to one: 300 end as five.
                out += blanks(chance(10) ? 1 + below(300) : 1 + below(5));
                break;
            case 1:
                out += pick({u"\r\n", u"\r", u"\n", u"\r\n\r\n", u"\n\r", u"\r\r\n\n", u"\t",
                             u" \r\n ", u" \t "});
                break;
            case 2:
                out += pick({u"<script>", u"</script>", u"<SCRIPT type=\"x\">", u"</Script>",
                             u"<script", u"<style>", u"</style>", u"<STYLE media=x>", u"</STYLE>",
                             u"<style", u"<script</script>", u"<style</style>"});
                break;
            case 3:
                out += pick({u"<!--script0-->", u"<!--style0-->", u"<!--SCRIPT1-->",
                             u"<!--style1-->", u"<!--scr", u"ipt0-->", u"<!-- x -->"});
                break;
            case 4:
                // The link breaks its line once between attributes, where joining applies, and
                // once inside a quoted value, which must stay.
                out += pick({u"<pre>",
                             u"</pre>",
                             u"<textarea>",
                             u"</textarea>",
                             u"<xmp>",
                             u"</xmp>",
                             u"<code>",
                             u"</code>",
                             u"<b>",
                             u"</b>",
                             u"<I>",
                             u"</i>",
                             u"<img src=x>",
                             u"<div>",
                             u"</div>",
                             u"<td>",
                             u"<a\r\nhref=\"x\r\ny\">",
                             u"<p  class='a  b'\r\n>",
                             u"\"",
                             u"'",
                             u"<!DOCTYPE html>",
                             u"</ x>"});
                break;
            default:
                out += pick({u"<p>", u"</p>", u"<br>", u">", u"<", u"a", u"word", u"Wörter",
                             u"if (a > b)", u"x=\"a>b\"", u"{ }", u"😀", u"-", u"<body>"});
                break;
            }
        }
        return out;
    }

private:
    // Gives 0 to n - 1, both included; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }
    QString pick(std::initializer_list<const char16_t*> items) {
        return QString::fromUtf16(items.begin()[below(int(items.size()))]);
    }
    static QString blanks(int n) { return QString(n, u' '); }

    std::mt19937 m_rng;
};

} // namespace brelto::lbgen
