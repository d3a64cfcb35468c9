#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace brelto::filesearch {

// The file name patterns a folder is loaded with unless the user names others.
QStringList defaultPatterns();
// "*.html *.htm" or "*.html,*.htm" as a list; blanks and commas separate.
QStringList splitPatterns(const QString& text);

struct CollectOptions {
    QStringList patterns = defaultPatterns(); // matched against the name, ignoring case
};

struct Collected {
    QStringList files;        // in order: each path as given, each folder's files sorted by name
    QSet<QString> fromFolder; // the files that came from a folder
    QStringList messages;
    qsizetype special = 0; // devices, pipes, sockets and broken links found in folders
};

// Loads files and folders: a file is taken as it is; a folder adds its files that
// match a pattern, recursively, passing over hidden folders, everything that is not a
// regular file, and any folder reached a second time (a link loop). Messages are in
// `language`. Files from folders over a size limit are passed over by the run
// (RunRequest::folderMaxSize), which looks at each file's size anyway.
Collected collectFiles(const QStringList& paths, const CollectOptions& options, int language);

} // namespace brelto::filesearch
