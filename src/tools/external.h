#pragma once

#include <QString>
#include <QUrl>

namespace brelto {

struct CommandContext;
struct RuntimeSettings;

// The address a browser gets for a document file: a file:// URL whose path is
// percent-encoded, so blanks, "#", "?", "%" and non-ASCII letters stay part of the path.
QUrl documentUrl(const QString& path);

// Shows the file `path` in the configured browser (the settings' browser path) or,
// without one, in the desktop's program for its type. Message 22 with the program or
// address when nothing could be started.
void showInBrowser(CommandContext& ctx, const QString& path);

// The configured FTP location: scheme ftp unless the server names another, the user
// name as the URL's user part unless the login is anonymous. The password never goes
// into it: the file manager asks for it. Invalid (empty) when the server text is no
// usable address.
QUrl ftpLocation(const RuntimeSettings& settings);

// "FTP": opens the configured FTP location with the desktop's handler (the file
// manager). Message 215 without a server, message 22 with the address when it cannot
// be opened.
void FTP1Click(CommandContext& ctx);

} // namespace brelto
