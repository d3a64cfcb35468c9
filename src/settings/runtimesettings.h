#pragma once

#include <QString>

namespace brelto {

// The values of the settings file that other commands read at run time.
struct RuntimeSettings {
    QString charset = QStringLiteral("ISO-8859-1");
    QString saveEncoding; // empty or "default": save in the document's own encoding
    bool showLineNumbers = true;
    int fontSize = 13; // pixels
    QString browserPath;
    QString ftpServer;
    QString ftpUser;
    QString ftpPassword;
    int ftpLoginMode = 0;
};

} // namespace brelto
