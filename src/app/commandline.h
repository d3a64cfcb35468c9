#pragma once

#include <QString>

#include <optional>

namespace brelto {

// The window program's command line. The application object takes Qt's own options
// (-reverse, -style, ...) wherever they stand; after "--" every argument is a file
// name, also one that looks like an option, and Qt never sees it.
struct WindowArguments {
    int qtCount = 0;             // argv[0] up to (not including) this go to Qt
    std::optional<QString> file; // the first argument after "--"
};
WindowArguments splitWindowArguments(int argc, const char* const* argv);

} // namespace brelto
