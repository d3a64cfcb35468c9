#include "tools/external.h"

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"
#include "recordinglauncher.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

TEST(DocumentUrl, EveryCharacterOfThePathStaysInThePath) {
    const struct {
        const char16_t* path;
        const char* url;
    } cases[] = {
        {u"/home/me/My Pages/a b.html", "file:///home/me/My%20Pages/a%20b.html"},
        // "#" and "?" would start a fragment or a query, "%" an escape.
        {u"/srv/web/#1?page 100%.html", "file:///srv/web/%231%3Fpage%20100%25.html"},
        {u"/srv/web/Übersicht ä.htm", "file:///srv/web/%C3%9Cbersicht%20%C3%A4.htm"},
    };
    for (const auto& c : cases) {
        const QUrl url = documentUrl(QString::fromUtf16(c.path));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.url);
        EXPECT_EQ(url.toLocalFile(), QString::fromUtf16(c.path)) << c.url;
    }
}

TEST(FtpLocation, UserIsAnEncodedUrlPartAndThePasswordNeverAppears) {
    const struct {
        const char* server;
        const char* user;
        int mode;
        const char* url; // "" for no usable address
    } cases[] = {
        {"ftp.example.com", "me", kFtpUserLogin, "ftp://me@ftp.example.com"},
        {" ftp.example.com ", "me@example.com", kFtpUserLogin,
         "ftp://me%40example.com@ftp.example.com"},
        {"ftp.example.com:2121/pub/site", "a:b c", kFtpUserLogin,
         "ftp://a%3Ab%20c@ftp.example.com:2121/pub/site"},
        {"ftp.example.com", "me", kFtpAnonymous, "ftp://ftp.example.com"},
        {"ftp.example.com", "  ", kFtpUserLogin, "ftp://ftp.example.com"},
        // A full address keeps its scheme; a login typed into it is replaced.
        {"sftp://old:secret@host.example/www", "me", kFtpUserLogin, "sftp://me@host.example/www"},
        {"ftp://old:secret@host.example", "", kFtpUserLogin, "ftp://host.example"},
        {"not a host", "me", kFtpUserLogin, ""},
        {"ftp://", "me", kFtpUserLogin, ""},
    };
    for (const auto& c : cases) {
        RuntimeSettings s;
        s.ftpServer = QString::fromUtf8(c.server);
        s.ftpUser = QString::fromUtf8(c.user);
        s.ftpPassword = QStringLiteral("secret");
        s.ftpLoginMode = c.mode;
        const QUrl url = ftpLocation(s);
        EXPECT_EQ(url.isValid() ? url.toString(QUrl::FullyEncoded).toStdString() : std::string(),
                  c.url)
            << c.server;
        EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains(u"secret"_qs)) << c.server;
    }
}

class Ftp : public ::testing::Test {
protected:
    void SetUp() override {
        app.state<LauncherState>().launcher = &launcher;
        app.settings.ftpServer = u"ftp.example.com"_qs;
        app.settings.ftpUser = u"me@example.com"_qs;
        app.settings.ftpPassword = u"top secret"_qs;
        app.settings.ftpLoginMode = kFtpUserLogin;
    }
    test::RecordingLauncher launcher;
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
};

TEST_F(Ftp, OpensTheLocationWithTheDesktopWithoutThePassword) {
    FTP1Click(ctx);
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, u"xdg-open"_qs);
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList{u"ftp://me%40example.com@ftp.example.com"_qs});
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Ftp, NoServerIsToldAndNothingStarts) {
    for (const QString& server : {u""_qs, u" \t"_qs}) {
        app.settings.ftpServer = server;
        ScriptedInteraction told;
        CommandContext c{editor, told, app};
        FTP1Click(c);
        EXPECT_EQ(told.messages(), QStringList{message(215, app.language)});
    }
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(Ftp, AnAddressThatCannotBeOpenedIsReported) {
    app.language = kGerman;
    launcher.succeed = false;
    FTP1Click(ctx);
    EXPECT_EQ(ui.messages(),
              QStringList{message(22, kGerman) + u" ftp://me%40example.com@ftp.example.com"_qs});

    ScriptedInteraction told;
    CommandContext c{editor, told, app};
    app.settings.ftpServer = u"bad host"_qs;
    FTP1Click(c);
    EXPECT_EQ(told.messages(), QStringList{message(22, kGerman) + u" bad host"_qs});
    EXPECT_EQ(launcher.starts.size(), 1);
}

} // namespace
} // namespace brelto
