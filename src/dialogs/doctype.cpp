/*
 * Turns two radio choices into one number and that number into a declaration line. Choices arrive
 * by name through setField, accept() combines them into DType, and DocTypeText maps such a code to
 * its text. The family sits in the tens of the code and the variant in its units, so family 1 with
 * variant 2 becomes 10 * 1 + 2 + 1 = 13, the XHTML Frameset line.
 */
#include "dialogs/doctype.h"

namespace brelto {
namespace {

// Accepts what accept() can produce from the two groups, 1 to 3, 11 to 13 and 21 to 23, and the 0
// that reject() stores.
bool isDocTypeCode(int code) {
    return code == 0 || (code >= 1 && code <= 3) || (code >= 11 && code <= 13) ||
           (code >= 21 && code <= 23);
}

} // namespace

QStringList DocTypeModel::fieldNames() const {
    return {QStringLiteral("Language"), QStringLiteral("RadioGroup1"),
            QStringLiteral("RadioGroup2"), QStringLiteral("DType")};
}

QString DocTypeModel::field(const QString& name) const {
    if (name == QLatin1String("Language")) return QString::number(Language);
    if (name == QLatin1String("RadioGroup1")) return QString::number(RadioGroup1);
    if (name == QLatin1String("RadioGroup2")) return QString::number(RadioGroup2);
    if (name == QLatin1String("DType")) return QString::number(DType);
    return {};
}

bool DocTypeModel::setField(const QString& name, const QString& value) {
    int v = 0;
    if (!parseInt(value, &v)) return false;
    if (name == QLatin1String("Language")) {
        Language = v; // every value other than German means English
        return true;
    }
    if (name == QLatin1String("RadioGroup1") || name == QLatin1String("RadioGroup2")) {
        // A number past 2 would let accept() build a code of another family: variant 10 under HTML
        // 4 would give 11.
        if (v < 0 || v > 2) return false;
        (name == QLatin1String("RadioGroup1") ? RadioGroup1 : RadioGroup2) = v;
        return true;
    }
    if (name == QLatin1String("DType")) {
        if (!isDocTypeCode(v)) return false;
        DType = v;
        return true;
    }
    return false;
}

// The HTML 5 codes 21 to 23 share the default branch, so the variant makes no difference there; 0
// and unknown codes get the same line.
QString DocTypeText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                              "\"http://www.w3.org/TR/html4/loose.dtd\">");
    case 2:
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                              "\"http://www.w3.org/TR/html4/strict.dtd\">");
    case 3:
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                              "\"http://www.w3.org/TR/html4/frameset.dtd\">");
    case 11:
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    case 12:
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"  "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
    case 13:
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">");
    default:
        return QStringLiteral("<!DOCTYPE html>");
    }
}

QString xhtmlNamespace() {
    return QStringLiteral("http://www.w3.org/1999/xhtml");
}

} // namespace brelto
