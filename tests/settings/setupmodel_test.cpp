/*
 * Tests the settings dialog at three levels: the table of charsets, the SetupModel that turns
 * stored lines into control values and back, and the whole path started by Settings2Click. That
 * path reads the file into the model, shows it through a scripted interaction, writes the lines on
 * OK and then reloads them into app.settings and app.language. The model stays in the AppState
 * afterwards, so the tests can inspect what was shown. Cancel skips the write but not the reload.
 */
#include "settings/setupmodel.h"

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "settings/settingsfile.h"
#include "tempconfig.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brelto {
namespace {

using test::modeOf;
using test::readBytes;
using test::writeBytes;

// Nineteen lines as the dialog writes them.
const QStringList kStored = {u"Courier New"_qs, u"12"_qs,           u"false"_qs,
                             u"joe"_qs,         u"s3cret"_qs,       u"ftp.example.org"_qs,
                             u"UserLogin"_qs,   u"Windows-1251"_qs, u"/usr/bin/firefox"_qs,
                             u"255"_qs,         u"32768"_qs,        u"16711680;65280;0"_qs,
                             u"r12"_qs,         u"r13"_qs,          u"r14"_qs,
                             u"1"_qs,           u"UTF-8"_qs,        u"lftp"_qs,
                             u"false"_qs};

// The editor's look is filled in beforehand because the dialog shows it when no settings file
// supplies font and colours.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.dataFolder = config.dataFolder();
        path = settingsFilePath(app.dataFolder);
        app.settings.editorLook.fontName = u"Courier New"_qs;
        app.settings.editorLook.fontPoints = 10;
        app.settings.editorLook.colours = {128, 8388608, 255, 32896, 16711680};
    }
    void click() {
        CommandContext ctx{editor, ui, app};
        Settings2Click(ctx);
    }

    test::TempConfig config;
    AppState app;
    TextBuffer editor;
    ScriptedInteraction ui;
    QString path;
};

TEST(SetupCharsets, ElevenInTheListOrderWithTheirRegions) {
    const QList<SetupCharset>& list = setupCharsets();
    ASSERT_EQ(list.size(), 11);
    // ComboISO is an index into this list, so its order fixes what a number selects: 0 is
    // ISO-8859-1, 5 UTF-8 and 7 Windows-1251.
    EXPECT_EQ(list.first().name, u"ISO-8859-1"_qs);
    EXPECT_EQ(list.first().region, u"West Europe"_qs);
    EXPECT_EQ(list.at(5).region, u"UTF-8"_qs);
    EXPECT_EQ(list.at(7).name, u"Windows-1251"_qs);
    EXPECT_EQ(list.at(7).region, u"Russian/Cyrillic"_qs);
    EXPECT_EQ(list.last().region, u"Arabic/Persian"_qs);
}

TEST(SetupLines, EachLineFillsItsControlAndOkWritesItBack) {
    SetupModel m;
    setupFromLines(m, kStored);
    EXPECT_EQ(m.Edit1, u"Courier New"_qs);
    EXPECT_EQ(m.Edit2, u"12"_qs);
    EXPECT_FALSE(m.ZeilenNummern);
    EXPECT_EQ(m.EditUser, u"joe"_qs);
    EXPECT_EQ(m.MaskEditPass, u"s3cret"_qs);
    EXPECT_EQ(m.EditServer, u"ftp.example.org"_qs);
    EXPECT_FALSE(m.CheckAnonym);
    EXPECT_EQ(m.charset(), u"Windows-1251"_qs);
    EXPECT_EQ(m.region(), u"Russian/Cyrillic"_qs);
    EXPECT_EQ(m.EditBrowser, u"/usr/bin/firefox"_qs);
    EXPECT_EQ(m.EditIdentifier, u"255"_qs);
    EXPECT_EQ(m.EditParameter, u"32768"_qs);
    EXPECT_EQ(m.EditValue, u"16711680"_qs);
    EXPECT_EQ(m.EditComment, u"65280"_qs);
    EXPECT_EQ(m.EditAnd, u"0"_qs);
    EXPECT_EQ(m.ReservedLines, (std::array<QString, 3>{u"r12"_qs, u"r13"_qs, u"r14"_qs}));
    EXPECT_EQ(m.PLanguage, 1);
    EXPECT_EQ(m.Aufloesung, u"UTF-8"_qs);
    EXPECT_EQ(m.EditClient, u"lftp"_qs);
    EXPECT_EQ(setupLines(m), kStored);
}

TEST(SetupLines, EmptyAndOddLines) {
    struct Case {
        const char* name;
        int line;
        QString text;
        std::function<void(const SetupModel&)> check;
    };
    // Two habits to keep apart: some controls fall back to a default when the line is unusable
    // (charset, client), others keep what they held (user, server, browser, language). The dialog
    // takes a blank login line as anonymous, whereas LoadSettings reads it as a user login.
    const std::vector<Case> cases = {
        {"blank login line means anonymous", 6, u" "_qs,
         [](const SetupModel& m) { EXPECT_TRUE(m.CheckAnonym); }},
        {"login word in another case is anonymous", 6, u"userlogin"_qs,
         [](const SetupModel& m) { EXPECT_TRUE(m.CheckAnonym); }},
        {"charset compared exactly", 7, u"windows-1251"_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.charset(), u"UTF-8"_qs); }},
        {"unknown charset selects the default", 7, u"KOI8-R"_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.charset(), u"UTF-8"_qs); }},
        {"a listed charset is selected", 7, u"ISO-8859-1"_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.ComboISO, 0); }},
        {"one colour on the colour line sets only the values", 11, u"255"_qs,
         [](const SetupModel& m) {
             EXPECT_EQ(m.EditValue, u"255"_qs);
             EXPECT_EQ(m.EditComment, u"7"_qs);
             EXPECT_EQ(m.EditAnd, u"7"_qs);
         }},
        {"entity colour 0 is black, not empty", 11, u"255;32768;0"_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.EditAnd, u"0"_qs); }},
        {"empty language line keeps the window's language", 15, u""_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.PLanguage, 7); }},
        {"language 2 is kept as written", 15, u" 2 "_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.PLanguage, 2); }},
        {"no client names the desktop's opener", 17, u"  "_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.EditClient, defaultFtpClient()); }},
        {"empty user line keeps the previous showing's", 3, u"   "_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.EditUser, u"previous"_qs); }},
        {"control characters read as empty", 5, u"ftp\x01\x02"_qs,
         [](const SetupModel& m) { EXPECT_EQ(m.EditServer, u"previous"_qs); }},
        {"a megabyte line reads as empty", 8, QString(1 << 20, u'x'),
         [](const SetupModel& m) { EXPECT_EQ(m.EditBrowser, u"previous"_qs); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupModel m;
        // These values are recognisable: a control still holding 7 or previous was left alone by
        // setupFromLines.
        m.PLanguage = 7;
        m.EditValue = m.EditComment = m.EditAnd = u"7"_qs;
        m.EditUser = m.EditServer = m.EditBrowser = u"previous"_qs;
        // All other lines are empty, so just the one under test carries a value.
        QStringList lines(kSettingsLineCount);
        lines[c.line] = c.text;
        setupFromLines(m, lines);
        c.check(m);
    }
}

TEST(SetupFields, NamedAsTheControlsAndChecked) {
    SetupModel m;
    // What field returns must be accepted by setField, so a value read from the model can be put
    // back unchanged.
    for (const QString& name : m.fieldNames())
        EXPECT_TRUE(m.setField(name, m.field(name))) << name.toStdString();
    EXPECT_TRUE(m.setField(u"ComboISO"_qs, u"UTF-8"_qs));
    EXPECT_EQ(m.ComboISO, 5);
    EXPECT_FALSE(m.setField(u"ComboISO"_qs, u"utf-8"_qs));
    // Colours reach up to 16777215, which is FFFFFF in hex; one more is refused.
    EXPECT_TRUE(m.setField(u"EditAnd"_qs, u"16777215"_qs));
    EXPECT_FALSE(m.setField(u"EditAnd"_qs, u"16777216"_qs));
    EXPECT_FALSE(m.setField(u"EditValue"_qs, u"red"_qs));
    EXPECT_FALSE(m.setField(u"EditUser"_qs, u"two\nlines"_qs)); // would move every later line
    // Single reserved lines are addressed by an index in the name.
    EXPECT_TRUE(m.setField(u"ReservedLines[2]"_qs, u"r"_qs));
    EXPECT_EQ(m.ReservedLines[2], u"r"_qs);
    EXPECT_FALSE(m.setField(u"Nonsense"_qs, u"1"_qs));
}

TEST_F(SetupTest, FreshInstallationShowsTheEditorAndOkKeepsTheLanguage) {
    app.language = kEnglish;
    // No file exists yet, so the font and colours shown come from editorLook and the language from
    // app.language.
    click();
    const SetupModel& m = app.state<SetupModel>();
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(m.ShownLanguage, kEnglish);
    EXPECT_EQ(m.Edit1, u"Courier New"_qs);
    EXPECT_EQ(m.Edit2, u"10"_qs);
    EXPECT_EQ(m.EditIdentifier, u"128"_qs);
    EXPECT_EQ(m.EditAnd, u"16711680"_qs);
    EXPECT_TRUE(m.CheckAnonym);
    EXPECT_EQ(m.charset(), u"UTF-8"_qs);
    EXPECT_EQ(m.EditClient, defaultFtpClient());
    // These are set once OK has been carried out; after a Cancel or a failed write Schrift stays
    // empty.
    EXPECT_EQ(m.Schrift, u"Courier New"_qs);
    EXPECT_EQ(m.Sgroesse, u"10"_qs);

    // OK made the file: nineteen lines, enciphered, the owner's only, and the
    // language the window showed, not German.
    const QStringList lines = readSettingsFile(path).lines;
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    EXPECT_EQ(lines[1], u"10"_qs);
    EXPECT_EQ(lines[6], u"Anonymous"_qs);
    // The last three colours of editorLook share one line.
    EXPECT_EQ(lines[11], u"255;32896;16711680"_qs);
    EXPECT_EQ(lines[15], u"1"_qs);
    EXPECT_EQ(lines[17], defaultFtpClient());
    EXPECT_EQ(lines[18], u"false"_qs);
    EXPECT_TRUE(IsEnciphered(QString::fromLatin1(readBytes(path))));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(app.language, kEnglish);
    // The reload after writing brings the colours into the running settings.
    EXPECT_EQ(app.settings.colours.entity, 16711680);
}

TEST_F(SetupTest, OkWritesTheChoiceAndTheWindowReloadsIt) {
    ASSERT_TRUE(writeBytes(path, encodeSettings(kStored)));
    // The file holds 1, so the reload after OK turns this back to English, though no field for the
    // language was touched.
    app.language = kGerman; // switched in this session, not stored
    // The scripted interaction enters these values while the dialog is shown and then confirms
    // with OK.
    ui.setField(u"Edit2"_qs, u"16"_qs);
    ui.setField(u"ZeilenNummern"_qs, u"true"_qs);
    ui.setField(u"EditAnd"_qs, u"65535"_qs);
    ui.setField(u"CheckAnonym"_qs, u"true"_qs);
    ui.setField(u"ComboISO"_qs, u"UTF-8"_qs);
    click();
    QStringList expected = kStored;
    expected[1] = u"16"_qs;
    expected[2] = u"true"_qs;
    expected[6] = u"Anonymous"_qs;
    expected[7] = u"UTF-8"_qs;
    expected[11] = u"16711680;65280;65535"_qs;
    EXPECT_EQ(readSettingsFile(path).lines, expected);

    const RuntimeSettings& s = app.settings;
    EXPECT_EQ(s.fontPointSize, 16);
    EXPECT_TRUE(s.showLineNumbers);
    EXPECT_EQ(s.colours, (HighlightColours{255, 32768, 16711680, 65280, 65535}));
    EXPECT_EQ(s.charset, u"UTF-8"_qs);
    EXPECT_EQ(s.ftpLoginMode, kFtpAnonymous);
    EXPECT_EQ(app.language, kEnglish); // as stored
}

TEST_F(SetupTest, CancelWritesNothing) {
    ASSERT_TRUE(writeBytes(path, encodeSettings(kStored)));
    const QByteArray before = readBytes(path);
    ui.setCancelDialogs(true);
    app.language = kGerman;
    click();
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(app.language, kEnglish); // the reload reads the stored language
    EXPECT_TRUE(app.state<SetupModel>().Schrift.isEmpty());

    // Without a file a Cancel changes no language either.
    ASSERT_TRUE(QFile::remove(path));
    app.language = kGerman;
    // With no file there is no stored language to read, so the one in use stays.
    click();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(app.language, kGerman);
}

TEST_F(SetupTest, FileThatCannotBeWrittenIsLeftAndReported) {
    // A folder where the file belongs: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(path));
    // The file inside keeps the folder from being empty, and its content shows that the failed
    // save removed nothing.
    ASSERT_TRUE(writeBytes(path + u"/keep"_qs, "kept"));
    app.language = kEnglish;
    click();
    // One message comes from reading before the dialog, the other from writing after OK, in that
    // order.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages().at(0).startsWith(u"The settings file "_qs));
    EXPECT_TRUE(ui.messages().at(1).startsWith(u"The settings cannot be saved to "_qs));
    EXPECT_FALSE(app.state<SetupModel>().WriteError.isEmpty());
    EXPECT_TRUE(app.state<SetupModel>().Schrift.isEmpty());
    EXPECT_EQ(readBytes(path + u"/keep"_qs), QByteArray("kept"));
    EXPECT_EQ(app.language, kEnglish);
}

TEST_F(SetupTest, JunkFileShowsUsableValuesOnly) {
    // Binary junk deciphers to anything; none of it may reach a field.
    QByteArray junk;
    // 7 and 256 share no factor, so the 4096 bytes run through each byte value 16 times in a fixed
    // order.
    for (int i = 0; i < 4096; ++i)
        junk.append(char(i * 7 % 256));
    ASSERT_TRUE(writeBytes(path, junk));
    // Cancelled so that nothing is written and the comparison at the end still sees the junk.
    ui.setCancelDialogs(true);
    click();
    const SetupModel& m = app.state<SetupModel>();
    for (const QString& name : m.fieldNames()) {
        const QString value = m.field(name);
        // A field may hold at most 4096 characters, and no control character below 0x20 but the
        // tab.
        EXPECT_LE(value.size(), 4096) << name.toStdString();
        for (const QChar c : value)
            EXPECT_TRUE(c.unicode() >= 0x20 || c == u'\t') << name.toStdString();
    }
    EXPECT_EQ(readBytes(path), junk); // Cancel: the file stays as it was
}

} // namespace
} // namespace brelto
