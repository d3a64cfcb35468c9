/*
 * Checks the settings file from its bytes up to the running program: the cipher and the
 * plain-or-enciphered test, the line reader and writer, then LoadSettings and SaveSettings on an
 * AppState. The meaning of a line lies in its position, counted from 0, so the tests build lists
 * of lines and replace single entries. Loading fills app.settings and app.language and leaves the
 * file as it is; saving replaces its own lines, keeps the others and writes the result enciphered.
 * Damaged files take the same path and must yield defaults where a value is unusable.
 */
#include "settings/settingsfile.h"

#include "kernel/appstate.h"
#include "lang/messages.h"
#include "tempconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brelto {
namespace {

using test::modeOf;
using test::readBytes;
using test::writeBytes;

// Nineteen lines as a user would write them by hand.
const QStringList kHandWritten = {u"Courier New"_qs, u"12"_qs,          u"false"_qs,
                                  u"joe"_qs,         u"s3cret pass"_qs, u"ftp.example.org/www"_qs,
                                  u"UserLogin"_qs,   u"UTF-8"_qs,       u"/usr/bin/firefox"_qs,
                                  u"255"_qs,         u"32768"_qs,       u"16711680;65280;0"_qs,
                                  u" r12 "_qs,       u"r13"_qs,         u"r14"_qs,
                                  u"1"_qs,           u" ASCII "_qs,     u"lftp"_qs,
                                  u"false"_qs};

// Gives each test its own data folder and an AppState pointing at it; no settings file exists
// until a test writes one.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.dataFolder = config.dataFolder();
        path = settingsFilePath(app.dataFolder);
    }
    // Puts the line end after the last line too, as the join sets it only between lines. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    void writePlain(const QStringList& lines, const char* eol = "\n") {
        ASSERT_TRUE(writeBytes(path, lines.join(QLatin1String(eol)).toUtf8() + eol));
    }
    void writeStored(const QStringList& lines) {
        ASSERT_TRUE(writeBytes(path, encodeSettings(lines)));
    }
    QStringList storedLines() const { return readSettingsFile(path).lines; }

    test::TempConfig config;
    AppState app;
    QString path;
};

TEST(SettingsCipher, EveryByteValueSurvivesAtEveryKeyPosition) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Each added x moves all 256 byte values one key position further; with a four-byte key, byte
    // 0 meets positions 0, 1, 2 and 3 in turn. All shifts together pair each value with each
    // position.
    for (qsizetype shift = 0; shift < settingsKey().size(); ++shift) {
        const QByteArray text = QByteArray(shift, 'x') + all;
        const QByteArray enciphered = EncipherText(text);
        EXPECT_EQ(enciphered.size(), text.size());
        EXPECT_NE(enciphered, text);
        EXPECT_EQ(DecipherText(enciphered), text);
    }
}

TEST(SettingsCipher, StoredFormOfTheDefaultKey) {
    if (settingsKey() != "qzvo") GTEST_SKIP() << "built with another key";
    // 'A'+'q', 'z'+'z', 0xFF+'v' wraps, 0+'o', then the key starts again.
    EXPECT_EQ(EncipherText(QByteArray("Az\xFF\0B", 5)), QByteArray("\xB2\xF4\x75\x6F\xB3", 5));
    // Windows-1252 bytes, enciphered, then CR LF; no break after the last line.
    EXPECT_EQ(encodeSettings({u"\u00e4"_qs, u"1"_qs}), QByteArray("\x55\x87\x80\xA0\r\n", 6));
}

struct EncipheredCase {
    const char* name;
    QString text;
    bool enciphered;
};

TEST(SettingsCipher, TellsPlainFromEnciphered) {
    const QString plain = kHandWritten.join(QLatin1String("\r\n"));
    // Odd characters are tolerated while they are few: one in nine still counts as plain, three in
    // five as enciphered. The LF case has three odd ones in seven; with CR LF the breaks drop out
    // and four letters remain. Text with nothing left to count is plain.
    const std::vector<EncipheredCase> cases = {
        {"empty", u""_qs, false},
        {"hand-written settings", plain, false},
        {"the same enciphered", QString::fromLatin1(EncipherText(plain.toLatin1())), true},
        {"only what is removed first", u"kQo KqO\t\r\n\r\n"_qs, false},
        {"nothing printable", u"\u00e4\u00f6\u00fc"_qs, true},
        {"a few odd characters among many", u"abcdefgh\u0001"_qs, false},
        {"mostly odd characters", u"ab\u0001\u0002\u0003"_qs, true},
        // Only CR LF pairs are line ends to the statistic.
        {"short lines ended by LF alone", u"a\nb\nc\nd"_qs, true},
        {"the same with CR LF", u"a\r\nb\r\nc\r\nd"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEnciphered(c.text), c.enciphered) << c.name;
}

struct FieldCase {
    QString s;
    int n;
    QString expected;
};

TEST(SettingsCipher, SemicolonFields) {
    // Fields count from 0 and lose the blanks around them. An empty field, one past the end and a
    // negative index all give an empty string, so the caller cannot tell them apart.
    const std::vector<FieldCase> cases = {
        {u"255;32768;0"_qs, 0, u"255"_qs}, {u"255;32768;0"_qs, 1, u"32768"_qs},
        {u"255;32768;0"_qs, 2, u"0"_qs},   {u"255;32768;0"_qs, 3, u""_qs},
        {u"255"_qs, 0, u"255"_qs},         {u"255"_qs, 1, u""_qs},
        {u" a ; b ;c "_qs, 1, u"b"_qs},    {u" a ; b ;c "_qs, 2, u"c"_qs},
        {u"a;;c"_qs, 1, u""_qs},           {u"a;"_qs, 1, u""_qs},
        {u"x;y"_qs, 1, u"y"_qs},           {u""_qs, 0, u""_qs},
        {u"a;b"_qs, -1, u""_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSemicolonField(c.s, c.n), c.expected) << c.s.toStdString() << " field " << c.n;
}

TEST_F(SettingsFileTest, HandWrittenPlainFileIsReadAndRewrittenEnciphered) {
    writePlain(kHandWritten);
    const SettingsLoad load = LoadSettings(app, u"de_DE"_qs);
    EXPECT_TRUE(load.fileFound);
    EXPECT_TRUE(load.unusableLines.isEmpty());
    const RuntimeSettings& s = app.settings;
    EXPECT_EQ(s.fontPointSize, 12);
    EXPECT_FALSE(s.showLineNumbers);
    EXPECT_EQ(s.ftpUser, u"joe"_qs);
    EXPECT_EQ(s.ftpPassword, u"s3cret pass"_qs);
    EXPECT_EQ(s.ftpServer, u"ftp.example.org/www"_qs);
    EXPECT_EQ(s.ftpLoginMode, kFtpUserLogin);
    EXPECT_EQ(s.charset, u"UTF-8"_qs);
    EXPECT_EQ(s.browserPath, u"/usr/bin/firefox"_qs);
    EXPECT_EQ(s.colours, (HighlightColours{255, 32768, 16711680, 65280, 0}));
    EXPECT_EQ(s.reservedLines, (std::array<QString, 3>{u"r12"_qs, u"r13"_qs, u"r14"_qs}));
    EXPECT_EQ(app.language, kEnglish);
    EXPECT_EQ(s.saveEncoding, u"ASCII"_qs);
    EXPECT_EQ(s.ftpClientPath, u"lftp"_qs);
    EXPECT_FALSE(s.settingsFlag);

    // At close: the window's lines change, every other line stays as written.
    app.language = kGerman;
    app.settings.settingsFlag = true;
    // An empty string means success; on failure SaveSettings returns a text.
    ASSERT_EQ(SaveSettings(app), QString());
    QStringList expected = kHandWritten;
    expected[12] = u"r12"_qs;
    expected[15] = u"0"_qs;
    expected[16] = u"ASCII"_qs;
    expected[18] = u"true"_qs;
    const QByteArray stored = readBytes(path);
    EXPECT_EQ(stored, EncipherText(expected.join(QLatin1String("\r\n")).toLatin1()) + "\r\n");
    EXPECT_TRUE(IsEnciphered(QString::fromLatin1(stored)));
    EXPECT_EQ(modeOf(path), 0600u);

    AppState again;
    again.dataFolder = app.dataFolder;
    LoadSettings(again, u"en_US"_qs);
    EXPECT_EQ(again.language, kGerman);
    EXPECT_EQ(again.settings.ftpPassword, u"s3cret pass"_qs);
    EXPECT_TRUE(again.settings.settingsFlag);
}

TEST_F(SettingsFileTest, FirstWriteWithoutAFile) {
    app.language = kEnglish;
    app.settings.saveEncoding = u"UTF-8"_qs;
    ASSERT_EQ(SaveSettings(app), QString());
    QStringList expected(19, u" "_qs);
    expected[15] = u"1"_qs;
    expected[16] = u"UTF-8"_qs;
    expected[17] = u""_qs;
    expected[18] = u"true"_qs;
    EXPECT_EQ(storedLines(), expected);
    EXPECT_EQ(modeOf(path), 0600u);

    // A blank login line means a user login; blanks elsewhere keep the defaults.
    AppState fresh;
    fresh.dataFolder = app.dataFolder;
    LoadSettings(fresh, u"de_DE"_qs);
    EXPECT_EQ(fresh.settings.ftpLoginMode, kFtpUserLogin);
    EXPECT_EQ(fresh.settings.charset, u"UTF-8"_qs);
    EXPECT_TRUE(fresh.settings.showLineNumbers);
    EXPECT_EQ(fresh.settings.fontPointSize, 0);
    EXPECT_EQ(fresh.language, kEnglish);
}

TEST_F(SettingsFileTest, ShortFileIsPaddedAndAWideModeNarrowed) {
    writePlain({u"Arial"_qs, u"10"_qs, u"true"_qs});
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(SaveSettings(app), QString());
    const QStringList lines = storedLines();
    // A file with fewer than nineteen lines grows to 21, whereas a first write makes nineteen;
    // added lines that SaveSettings does not fill hold one blank.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"Arial"_qs, u"10"_qs, u"true"_qs}));
    EXPECT_EQ(lines[3], u" "_qs);
    EXPECT_EQ(lines[20], u" "_qs);
    EXPECT_EQ(modeOf(path), 0600u);
}

struct ColourCase {
    QString line;
    HighlightColours expected;
    bool unusable;
};

TEST_F(SettingsFileTest, ThreeColoursOnOneLine) {
    const std::vector<ColourCase> cases = {
        {u"255;32768;0"_qs, {{}, {}, 255, 32768, 0}, false}, // entity black
        {u"255"_qs, {{}, {}, 255, {}, {}}, false},
        {u" ; 5 ;"_qs, {{}, {}, {}, 5, {}}, false},
        {u"red;5;6"_qs, {{}, {}, {}, 5, 6}, true},
        {u""_qs, {}, false},
    };
    for (const auto& c : cases) {
        QStringList lines = kHandWritten;
        lines[9] = lines[10] = u""_qs;
        lines[11] = c.line;
        writeStored(lines);
        AppState fresh;
        fresh.dataFolder = app.dataFolder;
        const SettingsLoad load = LoadSettings(fresh, u"en_US"_qs);
        EXPECT_EQ(fresh.settings.colours, c.expected) << c.line.toStdString();
        EXPECT_EQ(load.unusableLines.contains(11), c.unusable) << c.line.toStdString();
    }
}

struct LanguageCase {
    const char* name;
    std::optional<QString> line; // nullopt: no settings file at all
    QString locale;
    int language;
};

TEST_F(SettingsFileTest, StartUpLanguage) {
    // de_AT shows the two rules: German when the file exists with an empty line, English when
    // there is no file. A number such as 2 is kept as it is and not reduced to 0 or 1.
    const std::vector<LanguageCase> cases = {
        {"line 1", u"1"_qs, u"de_DE"_qs, 1},
        {"line 0", u"0"_qs, u"en_US"_qs, 0},
        {"any other value is English", u"2"_qs, u"de_DE"_qs, 2},
        {"empty line, German language", u""_qs, u"de_AT"_qs, kGerman},
        {"empty line, other language", u""_qs, u"en_GB"_qs, kEnglish},
        {"unreadable line counts as empty", u"Deutsch"_qs, u"de_CH"_qs, kGerman},
        {"no file, German (Germany)", std::nullopt, u"de_DE.UTF-8"_qs, kGerman},
        {"no file, German elsewhere", std::nullopt, u"de_AT"_qs, kEnglish},
        {"no file, English", std::nullopt, u"en_US"_qs, kEnglish},
    };
    for (const auto& c : cases) {
        // Removed first, so that a case without a line really starts without a file.
        QFile::remove(path);
        if (c.line) {
            QStringList lines = kHandWritten;
            lines[15] = *c.line;
            writeStored(lines);
        }
        AppState fresh;
        fresh.dataFolder = app.dataFolder;
        LoadSettings(fresh, c.locale);
        EXPECT_EQ(fresh.language, c.language) << c.name;
    }
    // A value other than 0 shows the English texts.
    EXPECT_EQ(message(57, 2), message(57, kEnglish));
}

// The reader tells plain from enciphered; no value the program writes may fool it.
TEST(SettingsCipher, EveryValueTheProgramWritesReadsBack) {
    struct Case {
        const char* name;
        QString value;
    };
    // The first text lies outside Windows-1252 and has to be stored as UTF-8. The third begins
    // with the characters whose Windows-1252 bytes are EF BB BF, the same as a UTF-8 mark, and
    // must not be taken for one.
    const std::vector<Case> cases = {
        {"replacement characters, UTF-8 enciphered to printable bytes", QString(20, QChar(0xFFFD))},
        {"accented letters enciphered to printable bytes", QString(40, QChar(0x00F1))},
        {"the UTF-8 mark read as Windows-1252", u"\u00ef\u00bb\u00bfabc"_qs},
        {"a mark as the first character", u"\uFEFFx"_qs},
        {"plain words", u"Courier New"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated on each line, the value alone decides the statistic; below, it stands first
        // among ordinary lines, at the start of the file where a mark would be.
        const QStringList alone(kSettingsLineCount, c.value);
        EXPECT_EQ(decodeSettings(encodeSettings(alone)), alone);
        QStringList mixed = kHandWritten;
        mixed[0] = c.value;
        EXPECT_EQ(decodeSettings(encodeSettings(mixed)), mixed);
    }
}

TEST_F(SettingsFileTest, TextsOutsideWindows1252RoundTrip) {
    const QStringList cp1252 = {u"Gr\u00fc\u00dfe \u20ac"_qs, u"x"_qs};
    ASSERT_EQ(writeSettingsFile(path, cp1252), QString());
    // One byte per character while the code page holds them: seven, CR LF, one, CR LF.
    EXPECT_EQ(readBytes(path).size(), 7 + 2 + 1 + 2);
    EXPECT_EQ(storedLines(), cp1252);

    // The two Chinese characters lie outside the code page; the umlauts on the next line must
    // survive the change of encoding. The line break inside the third text becomes a blank, since
    // it would otherwise split the line and shift those after it.
    const QStringList wide = {u"/home/\u7528\u6237/browser"_qs, u"Gr\u00fc\u00dfe"_qs,
                              u"two\nlines"_qs};
    ASSERT_EQ(writeSettingsFile(path, wide), QString());
    EXPECT_EQ(storedLines(), (QStringList{wide[0], wide[1], u"two lines"_qs}));
}

// Bad files: the program starts with defaults where a value is unusable, and
// the file is still there, unchanged, afterwards.
TEST_F(SettingsFileTest, EmptyFile) {
    ASSERT_TRUE(writeBytes(path, ""));
    const SettingsLoad load = LoadSettings(app, u"de_DE"_qs);
    // A file of zero bytes still counts as found; saving then pads it like any other short file.
    EXPECT_TRUE(load.fileFound);
    EXPECT_TRUE(load.unusableLines.isEmpty());
    EXPECT_EQ(app.settings.charset, u"UTF-8"_qs);
    EXPECT_EQ(app.language, kGerman);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(SaveSettings(app), QString());
    EXPECT_EQ(storedLines().size(), 21);
}

TEST_F(SettingsFileTest, BinaryFile) {
    // The fixed seed gives the same junk on each run; the zero byte set afterwards is there
    // whatever the generator yields.
    QRandomGenerator random(42);
    QByteArray junk(4096, Qt::Uninitialized);
    for (char& b : junk)
        b = char(random.bounded(256));
    junk[100] = '\0';
    ASSERT_TRUE(writeBytes(path, junk));
    const SettingsLoad load = LoadSettings(app, u"en_US"_qs);
    EXPECT_TRUE(load.fileFound);
    EXPECT_EQ(readBytes(path), junk);
    const RuntimeSettings& s = app.settings;
    // 0 means that no usable size was found; a size taken from the file lies between 4 and 200.
    EXPECT_TRUE(s.fontPointSize == 0 || (s.fontPointSize >= 4 && s.fontPointSize <= 200));
    EXPECT_FALSE(s.charset.isEmpty());
    for (const QString& value : {s.ftpUser, s.ftpPassword, s.ftpServer, s.browserPath, s.charset,
                                 s.saveEncoding, s.ftpClientPath})
        for (const QChar c : value)
            EXPECT_GE(c.unicode(), 0x20);

    // Closing still works, and what the junk held besides our lines stays.
    const qsizetype before = storedLines().size();
    ASSERT_EQ(SaveSettings(app), QString());
    const QStringList after = storedLines();
    EXPECT_EQ(after.size(), qMax<qsizetype>(before, 19) + (before < 19 ? 2 : 0));
    EXPECT_EQ(after[15], u"1"_qs);
}

TEST_F(SettingsFileTest, TruncatedFileKeepsWhatItHolds) {
    const QByteArray full = encodeSettings(kHandWritten);
    ASSERT_TRUE(writeBytes(path, full.left(full.size() / 2)));
    const SettingsLoad load = LoadSettings(app, u"de_AT"_qs);
    EXPECT_EQ(app.settings.ftpUser, u"joe"_qs);
    EXPECT_EQ(app.settings.charset, u"UTF-8"_qs);
    EXPECT_FALSE(app.settings.colours.value.has_value()); // line 11 is gone
    EXPECT_EQ(app.language, kGerman);                     // no language line: the locale decides
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(SettingsFileTest, TwentyThousandLines) {
    QStringList lines = kHandWritten;
    for (int i = lines.size(); i < 20000; ++i)
        lines.append(QStringLiteral("extra %1").arg(i));
    writeStored(lines);
    const SettingsLoad load = LoadSettings(app, u"en_US"_qs);
    EXPECT_TRUE(load.unusableLines.isEmpty());
    EXPECT_EQ(app.settings.ftpServer, u"ftp.example.org/www"_qs);
    EXPECT_EQ(app.language, kEnglish);
    ASSERT_EQ(SaveSettings(app), QString());
    const QStringList after = storedLines();
    ASSERT_EQ(after.size(), 20000);
    EXPECT_EQ(after.mid(19), lines.mid(19));
}

TEST_F(SettingsFileTest, MegabyteLinesAndNonNumbersKeepTheirDefaults) {
    QStringList lines = kHandWritten;
    const QString huge(1024 * 1024, u'x');
    lines[3] = huge;               // FTP user
    lines[7] = huge;               // charset
    lines[1] = u"twelve"_qs;       // font size
    lines[9] = u"0x00FF"_qs;       // colour
    lines[15] = u"99999999999"_qs; // language, beyond any integer
    for (const bool enciphered : {true, false}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        if (enciphered)
            writeStored(lines);
        else
            writePlain(lines, "\r\n");
        const QByteArray before = readBytes(path);
        AppState fresh;
        fresh.dataFolder = app.dataFolder;
        const SettingsLoad load = LoadSettings(fresh, u"en_US"_qs);
        // The list counts from 0, the message for the user from 1: 1, 3, 7, 9, 15 is shown as 2,
        // 4, 8, 10, 16.
        EXPECT_EQ(load.unusableLines, (QList<int>{1, 3, 7, 9, 15}));
        const RuntimeSettings& s = fresh.settings;
        EXPECT_EQ(s.fontPointSize, 0);
        EXPECT_EQ(s.ftpUser, u""_qs);
        EXPECT_EQ(s.charset, u"UTF-8"_qs);
        EXPECT_FALSE(s.colours.keyword.has_value());
        EXPECT_EQ(fresh.language, kEnglish);
        // Everything after the bad lines is still read.
        EXPECT_EQ(s.ftpPassword, u"s3cret pass"_qs);
        EXPECT_EQ(s.colours.identifier, 32768);
        EXPECT_EQ(s.ftpClientPath, u"lftp"_qs);
        EXPECT_FALSE(s.settingsFlag);
        EXPECT_EQ(readBytes(path), before);
        const QString text = settingsProblemText(load, path, kEnglish);
        EXPECT_TRUE(text.contains(u"line 2, 4, 8, 10, 16"_qs)) << text.toStdString();

        ASSERT_EQ(SaveSettings(fresh), QString());
        // The user line was ignored in memory but is not one that SaveSettings rewrites, so the
        // unusable text outlasts the save.
        EXPECT_EQ(storedLines()[3], huge);
    }
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsLeftAlone) {
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file belongs
    app.settings.charset = u"UTF-8"_qs;
    const SettingsLoad load = LoadSettings(app, u"de_DE"_qs);
    // A folder at the path counts as a found file with an error, not as a missing one, and the
    // locale decides the language.
    EXPECT_TRUE(load.fileFound);
    EXPECT_FALSE(load.error.isEmpty());
    EXPECT_EQ(app.language, kGerman);
    EXPECT_TRUE(settingsProblemText(load, path, kGerman).startsWith(u"Die Einstellungsdatei"_qs));
    EXPECT_FALSE(SaveSettings(app).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());

    // Without its folder nothing is written, and nothing is left behind.
    app.dataFolder = config.filePath(u"gone/"_qs);
    EXPECT_FALSE(SaveSettings(app).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(config.filePath(u"gone"_qs)));
}

} // namespace
} // namespace brelto
