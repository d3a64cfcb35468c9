#include "markup/htmlcolor.h"

namespace brelto {
namespace {

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

QString Color2HTML(int color) {
    if (color < 0) return {};
    // Written as six digits blue-green-red, then the pairs turned round.
    const QString digits =
        QStringLiteral("%1").arg(uint(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    return u'#' + digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

int HTML2Color(const QString& text) {
    QString rest = text.trimmed();
    if (rest.isEmpty()) return kNoColor;
    if (rest.front() == u'#') rest.remove(0, 1);
    // Pairs 5-6, 3-4, 1-2 make one number, so that "#FF0000" is 255, the value of red.
    const QString number = rest.mid(4, 2) + rest.mid(2, 2) + rest.mid(0, 2);
    if (number.isEmpty()) return kNoColor;
    for (QChar c : number)
        if (!isHexDigit(c)) return kNoColor;
    return int(number.toUInt(nullptr, 16));
}

QString strictHtmlColor(const QString& text) {
    if (text.size() != 7 || text.front() != u'#') return {};
    for (qsizetype i = 1; i < 7; ++i)
        if (!isHexDigit(text[i])) return {};
    return text.toUpper();
}

} // namespace brelto
