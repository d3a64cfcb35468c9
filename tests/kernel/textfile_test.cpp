#include "kernel/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text; // expected in memory, CR LF line ends
    TextFormat format;
};

TEST(TextFile, DecodesEveryEncodingAndWritesTheSameBytesBack) {
    using E = Encoding;
    using L = LineEnd;
    const QString ae = QStringLiteral("\u00e4");
    const std::vector<DecodeCase> cases = {
        {"empty file", "", u""_qs, {E::Utf8, false, L::Lf}},
        {"ascii without line end", "abc", u"abc"_qs, {E::Utf8, false, L::Lf}},
        {"utf8 lf, final line end",
         "a\xC3\xA4\nb\n",
         u"a"_qs + ae + u"\r\nb\r\n"_qs,
         {E::Utf8, false, L::Lf}},
        {"utf8 crlf", "a\r\n\r\nb", u"a\r\n\r\nb"_qs, {E::Utf8, false, L::CrLf}},
        {"utf8 with mark", "\xEF\xBB\xBFx\r\n", u"x\r\n"_qs, {E::Utf8, true, L::CrLf}},
        {"utf8 mark twice keeps the second",
         "\xEF\xBB\xBF\xEF\xBB\xBFx",
         u"\uFEFFx"_qs,
         {E::Utf8, true, L::Lf}},
        {"utf8 mark only", "\xEF\xBB\xBF", u""_qs, {E::Utf8, true, L::Lf}},
        {"utf16le",
         bytesOf({0xFF, 0xFE, 'a', 0, 0xE4, 0, '\n', 0}),
         u"a"_qs + ae + u"\r\n"_qs,
         {E::Utf16LE, true, L::Lf}},
        {"utf16le surrogate pair crlf",
         bytesOf({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, '\r', 0, '\n', 0}),
         u"\U0001F600\r\n"_qs,
         {E::Utf16LE, true, L::CrLf}},
        {"utf16be",
         bytesOf({0xFE, 0xFF, 0, 'a', 0, '\r', 0, '\n', 0, 0xE4}),
         u"a\r\n"_qs + ae,
         {E::Utf16BE, true, L::CrLf}},
        {"windows-1252 lf",
         "gr\xFC\xDF\n\x80\n",
         u"gr\u00fc\u00df\r\n\u20ac\r\n"_qs,
         {E::Windows1252, false, L::Lf}},
        {"windows-1252 crlf", "\xE4\r\n", ae + u"\r\n"_qs, {E::Windows1252, false, L::CrLf}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = decodeText(c.bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.format, c.format);
        bool lossy = true;
        EXPECT_EQ(encodeText(r.text, r.format, &lossy), c.bytes);
        EXPECT_FALSE(lossy);
    }
}

TEST(TextFile, LineEndStyleIsTheFirstOneFound) {
    const ReadResult crlfFirst = decodeText("a\r\nb\nc\rd");
    ASSERT_TRUE(crlfFirst.ok);
    EXPECT_EQ(crlfFirst.text, u"a\r\nb\r\nc\r\nd"_qs);
    EXPECT_EQ(crlfFirst.format.lineEnd, LineEnd::CrLf);
    EXPECT_EQ(encodeText(crlfFirst.text, crlfFirst.format), QByteArray("a\r\nb\r\nc\r\nd"));

    const ReadResult lfFirst = decodeText("a\nb\r\n\r\r\n");
    ASSERT_TRUE(lfFirst.ok);
    EXPECT_EQ(lfFirst.text, u"a\r\nb\r\n\r\n\r\n"_qs);
    EXPECT_EQ(lfFirst.format.lineEnd, LineEnd::Lf);

    // Lone line ends that reach the editor (a paste) are written in the file's style.
    TextFormat lf;
    EXPECT_EQ(encodeText(u"a\rb\nc\r\n"_qs, lf), QByteArray("a\nb\nc\n"));
}

// Every line end as CR LF, one character at a time.
QString withCrLf(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u"\r\n"_qs;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What reading gives for bytes without a mark, the plain way: the whole decoded at once,
// UTF-8 where the decoder takes it, then the line ends converted.
std::pair<QString, Encoding> referenceRead(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8,
                       QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = dec(bytes);
    if (dec.hasError()) text = decodeWindows1252(bytes);
    return {withCrLf(text), dec.hasError() ? Encoding::Windows1252 : Encoding::Utf8};
}

// Decoding and converting line ends happen in one pass over the segments between
// line ends; the result is that of decoding the whole text and converting after.
TEST(TextFile, LineEndsConvertWhileDecoding) {
    const auto reference = referenceRead;
    const QByteArray cases[] = {
        "\r",
        "\n\n",
        "\r\r\n",
        "a\rb\r",
        "\n\r",
        "x\r\n\ny\r",
        "\xF0\x9F\x98\x80\n\xC3\xA4\r\n\xE2\x82\xAC\r", // 4, 2 and 3 bytes
        "a\n\xEF\xBB\xBF"
        "b",          // a mark after a line end is text
        "ab\xC3\ncd", // a sequence cut by a line end
        "ok\r\n\xFC\n",
        "\x80\r\x81",
        "\xE2\x82\n\xAC",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const ReadResult r = decodeText(bytes);
        ASSERT_TRUE(r.ok);
        const auto [text, encoding] = reference(bytes);
        EXPECT_EQ(r.text, text);
        EXPECT_EQ(r.format.encoding, encoding);
    }
    // UTF-16 text is converted after decoding, as before.
    const ReadResult utf16 = decodeText(bytesOf({0xFF, 0xFE, 'a', 0, '\r', 0, 'b', 0, '\n', 0}));
    ASSERT_TRUE(utf16.ok);
    EXPECT_EQ(utf16.text, u"a\r\nb\r\n"_qs);
}

// A large text is decoded, and encoded, a piece at a time (64 KiB), giving back the bytes
// behind it as it goes: what lies across the edge of a piece (a CR LF, a character of
// several bytes, a lone CR or LF, a surrogate pair) comes out as from the whole at once,
// from bytes in memory and from a file alike.
TEST(TextFile, LargeTextsDecodeAndEncodeAsAWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray across[] = {
        "\r\n", "\r", "\n", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\xC3\xA4\n", "\n\r"};
    constexpr qsizetype kPiece = 64 * 1024;
    for (const QByteArray& middle : across) {
        for (const char* filler : {"a", "a\n", "\xC3\xA4\n", "\xFC\r\n"}) {
            for (const qsizetype shift : {-3, -2, -1, 0, 1}) {
                SCOPED_TRACE(middle.toHex().toStdString() + " in " +
                             QByteArray(filler).toHex().toStdString() + " at " +
                             std::to_string(shift));
                QByteArray bytes;
                while (bytes.size() < 2 * kPiece + shift)
                    bytes += filler;
                bytes.truncate(2 * kPiece + shift);
                // A filler cut in the middle of a character would only add a broken one.
                while (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0xC0)
                    bytes.chop(1);
                bytes += middle + QByteArray(filler).repeated(7);
                const auto [text, encoding] = referenceRead(bytes);
                const ReadResult r = decodeText(bytes);
                ASSERT_TRUE(r.ok);
                EXPECT_EQ(r.text, text);
                EXPECT_EQ(r.format.encoding, encoding);

                const QString path = dir.filePath(QStringLiteral("big.html"));
                ASSERT_TRUE(writeBytes(path, bytes));
                const ReadResult fromFile = readTextFile(path);
                ASSERT_TRUE(fromFile.ok) << fromFile.error.toStdString();
                EXPECT_EQ(fromFile.text, text);
                EXPECT_EQ(fromFile.format, r.format);

                // Written back, the bytes come back with every line end in the style
                // asked for (both encodings give each character the bytes it came from).
                for (const LineEnd style : {LineEnd::Lf, LineEnd::CrLf}) {
                    TextFormat format = r.format;
                    format.lineEnd = style;
                    QByteArray expected;
                    for (qsizetype i = 0; i < bytes.size(); ++i) {
                        if (bytes[i] != '\r' && bytes[i] != '\n') {
                            expected += bytes[i];
                            continue;
                        }
                        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                        expected += style == LineEnd::Lf ? "\n" : "\r\n";
                    }
                    EXPECT_EQ(encodeText(text, format), expected);
                }
            }
        }
    }
    // A surrogate pair across the edge of a piece that is encoded stays one character.
    QString pair = QString(kPiece - 1, u'x') + u"\U0001F600\r\nz"_qs;
    EXPECT_EQ(encodeText(pair, TextFormat{}), QString(pair).replace(u"\r\n"_qs, u"\n"_qs).toUtf8());
    TextFormat utf16{Encoding::Utf16BE, true, LineEnd::CrLf};
    pair = QString(kPiece - 2, u'x') + u"\r\n\U0001F600"_qs;
    const QByteArray be = encodeText(pair, utf16);
    ASSERT_EQ(be.size(), 2 * (pair.size() + 1));
    EXPECT_EQ(decodeText(be).text, pair);
}

// Reading tells UTF-8 from Windows-1252 before it decodes: it says UTF-8 for exactly
// the bytes the decoder takes without an error.
TEST(TextFile, TellsUtf8AsTheDecoderDoes) {
    const QByteArray sequences[] = {
        "\xC3\xA4",
        "\xC0\xAF",
        "\xC1\xBF",
        "\xC2\x80",
        "\xE0\x80\xAF",
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xEE\x80\x80",
        "\xEF\xBF\xBE",
        "\xEF\xBF\xBF",
        "\xEF\xB7\x90",
        "\xEF\xBB\xBF",
        "\xF0\x80\x80\x80",
        "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\x80",
        "\xBF",
        "\xC3",
        "\xE2\x82",
        "\xF0\x9F\x98",
        "\xC3\xA4\xA4",
    };
    for (const QByteArray& seq : sequences) {
        for (const QByteArray& bytes :
             {"a" + seq, "ab" + seq + "cd", QByteArray(70000, 'x') + seq}) {
            SCOPED_TRACE(bytes.left(4).toHex().toStdString() + " " + seq.toHex().toStdString());
            QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
            const QString decoded = dec(bytes);
            const ReadResult r = decodeText(bytes);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.format.encoding, dec.hasError() ? Encoding::Windows1252 : Encoding::Utf8);
            EXPECT_EQ(r.text, referenceRead(bytes).first);
        }
    }
}

TEST(TextFile, Windows1252RoundTripsEveryByte) {
    QByteArray all;
    for (int i = 1; i < 256; ++i)
        all.append(char(i));
    all.replace('\r', ' ').replace('\n', ' '); // line ends are covered elsewhere
    all.append(char(0x81));                    // not valid UTF-8 on its own, whatever came before
    const ReadResult r = decodeText(all);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.format.encoding, Encoding::Windows1252);
    bool lossy = true;
    EXPECT_EQ(encodeText(r.text, r.format, &lossy), all);
    EXPECT_FALSE(lossy);

    // The same characters as the system's converter, where it has one.
    QStringDecoder system("windows-1252");
    if (system.isValid()) {
        EXPECT_EQ(r.text, system(all));
    }
    // The bytes the code page leaves undefined survive as themselves.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const ReadResult one = decodeText(bytesOf({'x', b}));
        ASSERT_TRUE(one.ok);
        EXPECT_EQ(one.text.at(1).unicode(), b);
        EXPECT_EQ(encodeText(one.text, one.format), bytesOf({'x', b}));
    }
}

TEST(TextFile, Windows1252MarksWhatItCannotStore) {
    TextFormat cp1252{Encoding::Windows1252, false, LineEnd::Lf};
    bool lossy = false;
    EXPECT_EQ(encodeText(u"\u00e4\u20ac\u4e2d\U0001F600\u0080!"_qs, cp1252, &lossy),
              QByteArray("\xE4\x80??"
                         "?!"));
    EXPECT_TRUE(lossy);
    lossy = true;
    EXPECT_EQ(encodeText(u"\u00ff\u0178"_qs, cp1252, &lossy), QByteArray("\xFF\x9F"));
    EXPECT_FALSE(lossy);
}

TEST(TextFile, RefusesBinaryAndBrokenData) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reasonPart;
    };
    const std::vector<Case> cases = {
        {"NUL in plain bytes", QByteArray("ab\0cd", 5), "binary"},
        {"NUL after a UTF-8 mark",
         QByteArray("\xEF\xBB\xBF"
                    "a\0",
                    5),
         "binary"},
        {"bad UTF-8 after mark",
         "\xEF\xBB\xBF"
         "a\xFF",
         "not valid UTF-8"},
        {"overlong UTF-8 after mark", "\xEF\xBB\xBF\xC0\xAF", "not valid UTF-8"},
        {"truncated UTF-8 after mark",
         "\xEF\xBB\xBF"
         "a\xE2\x82",
         "not valid UTF-8"},
        {"odd UTF-16 byte count", bytesOf({0xFF, 0xFE, 'a', 0, 'b'}), "odd number"},
        {"unpaired high surrogate", bytesOf({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), "surrogate"},
        {"unpaired low surrogate", bytesOf({0xFE, 0xFF, 0xDE, 0x00}), "surrogate"},
        {"high surrogate at the end", bytesOf({0xFF, 0xFE, 'a', 0, 0x3D, 0xD8}), "surrogate"},
        {"NUL character in UTF-16", bytesOf({0xFF, 0xFE, 'a', 0, 0, 0}), "binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = decodeText(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty());
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reasonPart))) << r.error.toStdString();
    }
    // A UTF-16 file may hold bytes of value 0: that is not binary.
    EXPECT_TRUE(decodeText(bytesOf({0xFF, 0xFE, 'a', 0})).ok);
    // Invalid UTF-8 without a mark is simply Windows-1252.
    EXPECT_EQ(decodeText("a\xFF").format.encoding, Encoding::Windows1252);
}

TEST(TextFile, ReadRefusesWhatIsNotARegularReadableFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.html"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(256) * 1024 * 1024 + 1)); // sparse: costs no disk
    }
    const QString binary = dir.filePath(QStringLiteral("image.png"));
    ASSERT_TRUE(writeBytes(binary, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));

    struct Case {
        QString path;
        const char* reasonPart;
    };
    const std::vector<Case> cases = {
        {dir.path(), "folder"},
        {fifo, "not a regular file"},
        {QStringLiteral("/dev/null"), "not a regular file"},
        {dir.filePath(QStringLiteral("missing.html")), "does not exist"},
        {big, "256 MiB"},
        {binary, "binary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ReadResult r = readTextFile(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reasonPart))) << r.error.toStdString();
    }

    const QString exact = dir.filePath(QStringLiteral("exact.html"));
    ASSERT_TRUE(writeBytes(exact, "<p>\xC3\xA4</p>\n"));
    const ReadResult ok = readTextFile(exact);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, u"<p>\u00e4</p>\r\n"_qs);
}

TEST(TextFile, ReadRefusesAFileWithoutReadPermission) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file; the missing-file case covers the open error";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.html"));
    ASSERT_TRUE(writeBytes(path, "x"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    const ReadResult r = readTextFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("Permission denied")));
}

TEST(TextFile, AtomicWriteReplacesAndKeepsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(writeBytes(path, "old"));
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    EXPECT_EQ(writeFileAtomic(path, "new text"), QString());
    EXPECT_EQ(readBytes(path), QByteArray("new text"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left over

    const QString fresh = dir.filePath(QStringLiteral("new.html"));
    EXPECT_EQ(writeFileAtomic(fresh, ""), QString());
    EXPECT_TRUE(QFileInfo(fresh).isFile());

    // A link stays a link; the file it names gets the bytes and keeps its mode.
    const QString link = dir.filePath(QStringLiteral("link.html"));
    ASSERT_TRUE(QFile::link(QStringLiteral("page.html"), link));
    EXPECT_EQ(writeFileAtomic(link, "through the link"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(path), QByteArray("through the link"));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The temporary name stays within the 255-byte limit whatever the target's length.
    const QString longName = dir.filePath(QString(255, u'n'));
    EXPECT_EQ(writeFileAtomic(longName, "long"), QString());
    EXPECT_EQ(readBytes(longName), QByteArray("long"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST(TextFile, NewFilesFollowTheUmaskOrAreTheOwnersAlone) {
    QTemporaryDir dir;
    const mode_t saved = ::umask(0);
    const QString document = dir.filePath(QStringLiteral("page.html"));
    const QString secret = dir.filePath(QStringLiteral("Html.ini"));
    EXPECT_EQ(writeFileAtomic(document, "x"), QString());
    EXPECT_EQ(writeFileAtomic(secret, "x", kEnglish, NewFileMode::OwnerOnly), QString());
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(document).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A private file that someone opened up is closed again when it is replaced.
    ASSERT_TRUE(QFile::setPermissions(secret, QFile::Permissions(0x6666)));
    EXPECT_EQ(writeFileAtomic(secret, "y", kEnglish, NewFileMode::OwnerOnly), QString());
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TextFile, FailedAtomicWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.html"));
    ASSERT_TRUE(writeBytes(kept, "precious"));
    const QString folder = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(folder));

    struct Case {
        QString target;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {folder, "It is a folder, not a file."},
        {dir.filePath(QStringLiteral("missing/page.html")),
         "It cannot be written (The folder does not exist)."},
        {dir.filePath(QString(256, u'n')), "It cannot be written (File name too long)."},
        {QStringLiteral("/dev/null"), "It is not a regular file (a device, pipe or socket)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(writeFileAtomic(c.target, "new"), QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(readBytes(kept), QByteArray("precious"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked.html"));
        ASSERT_TRUE(writeBytes(locked, "keep"));
        ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
        EXPECT_FALSE(writeFileAtomic(locked, "new").isEmpty());
        EXPECT_EQ(readBytes(locked), QByteArray("keep"));
    }
}

} // namespace
} // namespace brelto
