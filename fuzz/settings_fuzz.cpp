// libFuzzer target for the settings file: the input, taken as UTF-8 and split at LF,
// is the list of lines the program writes (values typed by the user, paths of any
// characters). Whatever the values, reading the written bytes must give them back;
// the input as a file of its own must read without a fault.

#include "settings/settingsfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// An empty line at the end reads as a missing one: both leave the value empty.
QStringList withoutEmptyEnd(QStringList lines) {
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');

    // What the file can hold: a CR inside a value becomes a blank.
    QStringList expected = lines;
    for (QString& line : expected)
        line.replace(u'\r', u' ');

    if (withoutEmptyEnd(decodeSettings(encodeSettings(lines))) != withoutEmptyEnd(expected)) {
        std::fprintf(stderr, "settings_fuzz: the lines read back differ from those written\n");
        __builtin_trap();
    }
    decodeSettings(bytes);
    return 0;
}
