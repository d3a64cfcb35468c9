#pragma once

#include "editor/editorops.h"

#include <QString>
#include <ostream>
#include <string>

namespace brelto {

// Strings compared as UTF-8 with visible line ends, so that a failure shows the text.
// (A PrintTo for QString would not help: another test file's instantiation of the
// same comparison, made without it, may be the one the linker keeps.)
inline std::string utf8(const QString& s) {
    return s.toUtf8().replace("\r", "\\r").replace("\n", "\\n").toStdString();
}

inline void PrintTo(const Bookmark& b, std::ostream* os) {
    *os << "{set " << b.set << ", line " << b.line << ", column " << b.column << '}';
}
inline void PrintTo(const LineColumn& p, std::ostream* os) {
    *os << p.line << ':' << p.column;
}

} // namespace brelto
