/*
 * Hands documents and the configured FTP location to external programs through the launcher chosen
 * for the application state. Both commands first turn their setting or path into a URL, then start
 * a program, and report a failed start to the user with message 22. Whether the program later
 * manages to show the address is not known here.
 */
#include "tools/external.h"

#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "tools/launcher.h"

#include <QFileInfo>

namespace brelto {
namespace {

// `what` is the program or address that failed; it follows the message text after a blank.
void reportNotOpened(CommandContext& ctx, const QString& what) {
    ctx.ui.message(message(22, ctx.app.language) + u' ' + what, MessageKind::Error);
}

} // namespace

QUrl documentUrl(const QString& path) {
    // A relative path is resolved against the process's current folder first, as the started
    // program needs a complete address.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

void showInBrowser(CommandContext& ctx, const QString& path) {
    const QUrl url = documentUrl(path);
    ProgramLauncher& launcher = launcherFor(ctx.app);
    // A setting of nothing but blanks counts as no browser.
    const QString browser = ctx.app.settings.browserPath.trimmed();
    if (!browser.isEmpty()) {
        // When the configured browser does not start, the failure is reported; the desktop's
        // program is not tried in its place.
        if (!launcher.startDetached(browser, {url.toString(QUrl::FullyEncoded)}))
            reportNotOpened(ctx, browser);
        return;
    }
    // The message shows a local file as a plain path, without the percent encoding.
    if (!launcher.openUrl(url)) reportNotOpened(ctx, url.toString(QUrl::PreferLocalFile));
}

QUrl ftpLocation(const RuntimeSettings& settings) {
    const QString server = settings.ftpServer.trimmed();
    if (server.isEmpty()) return {};
    // A bare host name (with a port or folder) is an ftp address; a full URL keeps its scheme.
    const bool hasScheme = server.contains(QLatin1String("://"));
    QUrl url(hasScheme ? server : QStringLiteral("ftp://") + server, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    // A password typed into the server text is removed here.
    url.setPassword({});
    const QString user = settings.ftpUser.trimmed();
    // The user name from the settings replaces one in the server text; an anonymous login or an
    // empty setting clears it. Decoded mode takes the name literally, so an "@" in it is encoded
    // and cannot be read as the start of the host.
    if (settings.ftpLoginMode != kFtpAnonymous && !user.isEmpty())
        url.setUserName(user, QUrl::DecodedMode);
    else
        url.setUserName({});
    return url;
}

void FTP1Click(CommandContext& ctx) {
    const RuntimeSettings& settings = ctx.app.settings;
    // An empty setting is told apart from an unusable one: the first gets an information, the
    // second an error that quotes the text as entered.
    if (settings.ftpServer.trimmed().isEmpty()) {
        ctx.ui.message(message(215, ctx.app.language), MessageKind::Information);
        return;
    }
    const QUrl url = ftpLocation(settings);
    if (!url.isValid()) {
        reportNotOpened(ctx, settings.ftpServer.trimmed());
        return;
    }
    if (!launcherFor(ctx.app).openUrl(url)) reportNotOpened(ctx, url.toString());
}

} // namespace brelto
