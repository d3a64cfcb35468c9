/*
 * Cuts the argument list at the first exact "--"; without one, all argc arguments go to Qt and no
 * file is named.
 */
#include "app/commandline.h"

#include <QFile>

#include <cstring>

namespace brelto {

WindowArguments splitWindowArguments(int argc, const char* const* argv) {
    WindowArguments result;
    result.qtCount = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0) continue;
        result.qtCount = i;
        if (i + 1 < argc) result.file = QFile::decodeName(argv[i + 1]);
        break;
    }
    return result;
}

} // namespace brelto
