// Writes a generated legacy page of about BYTES bytes (UTF-8, CR LF) to FILE, for
// bench/check-vs-tidy.sh.

#include "legacypage.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_pagegen BYTES FILE\n");
        return 2;
    }
    const qsizetype bytes = std::atoll(argv[1]);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (bytes <= 0 || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "check_pagegen: cannot write %s\n", argv[2]);
        return 1;
    }
    const QByteArray page = brelto::bench::legacyPage(bytes).toUtf8();
    return out.write(page) == page.size() && out.flush() ? 0 : 1;
}
