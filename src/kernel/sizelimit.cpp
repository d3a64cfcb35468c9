#include "kernel/sizelimit.h"

#include <QtGlobal>

namespace brelto {

std::optional<qint64> parseSizeLimit(QStringView value) {
    QStringView v = value.trimmed();
    qint64 unit = 1;
    // "512M", "512 MiB" and "512MB" all mean 512 MiB: nobody sets a limit in powers of ten.
    for (const QLatin1StringView tail : {QLatin1StringView("iB"), QLatin1StringView("B")}) {
        if (v.size() > 1 && v.endsWith(tail, Qt::CaseInsensitive)) {
            v.chop(tail.size());
            break;
        }
    }
    if (!v.isEmpty()) {
        switch (v.back().toUpper().unicode()) {
        case u'K':
            unit = qint64(1) << 10;
            break;
        case u'M':
            unit = qint64(1) << 20;
            break;
        case u'G':
            unit = qint64(1) << 30;
            break;
        default:
            break;
        }
        if (unit > 1) v.chop(1);
    }
    v = v.trimmed();
    if (v.isEmpty()) return std::nullopt;
    qint64 number = 0;
    for (const QChar c : v) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // Past the ceiling the exact number no longer matters.
        number = qMin(number * 10 + (c.unicode() - u'0'), kMaxTextFileSizeLimit + 1);
    }
    if (number == 0) return std::nullopt;
    if (number > kMaxTextFileSizeLimit / unit) return kMaxTextFileSizeLimit;
    return number * unit;
}

qint64 textFileSizeLimit() {
    // Read each time, so that tests and a long-running window see a change.
    const QString value = qEnvironmentVariable(kSizeLimitVariable);
    if (value.isEmpty()) return kDefaultTextFileSizeLimit;
    return parseSizeLimit(value).value_or(kDefaultTextFileSizeLimit);
}

QString sizeText(qint64 bytes, bool german) {
    if (bytes > 0 && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes > 0 && bytes % 1024 == 0) return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 %2").arg(bytes).arg(german ? QStringLiteral("Bytes")
                                                         : QStringLiteral("bytes"));
}

} // namespace brelto
