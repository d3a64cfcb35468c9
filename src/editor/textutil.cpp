#include "editor/textutil.h"

namespace brelto {

QString asciiLower(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z') c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return out;
}

} // namespace brelto
