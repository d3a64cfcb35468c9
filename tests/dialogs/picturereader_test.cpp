// Reading a picture for the image dialog: the decoder named by the extension, and
// every file that is no picture (empty, cut short, too large, a FIFO, gone) refused.

#include "dialogs/gui/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Two frames of 2 x 1 pixels: white-black, then black-white.
const unsigned char kAnimatedGif[] = {
    'G',  'I',  'F', '8',  '9',  'a',  2, 0, 1, 0, 0x80, 0, 0,             // screen, 2 colours
    0,    0,    0,   0xFF, 0xFF, 0xFF,                                     // black, white
    0x21, 0xF9, 4,   0,    10,   0,    0, 0,                               // 0.1 s
    0x2C, 0,    0,   0,    0,    2,    0, 1, 0, 0, 2,    2, 0x0C, 0x0A, 0, // pixels 1, 0
    0x21, 0xF9, 4,   0,    10,   0,    0, 0,                               //
    0x2C, 0,    0,   0,    0,    2,    0, 1, 0, 0, 2,    2, 0x44, 0x0A, 0, 0x3B}; // pixels 0, 1

class PictureReader : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    }
    QTemporaryDir dir;
};

TEST_F(PictureReader, DecoderByExtension) {
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QByteArray png = encoded(small, "PNG");
    struct Case {
        QString name;
        QByteArray bytes;
        bool ok;
    };
    const Case cases[] = {
        {u"pic.png"_s, png, true},
        {u"PIC.PNG"_s, png, true},
        {u"pic.jpg"_s, encoded(small, "JPEG"), true},
        {u"pic.jpeg"_s, encoded(small, "JPEG"), true},
        {u"pic.bmp"_s, encoded(small, "BMP"), true},
        {u"pic.dib"_s, encoded(small, "BMP"), true}, // any other extension: a bitmap
        {u"pic"_s, encoded(small, "BMP"), true},
        {u"anim.gif"_s,
         QByteArray(reinterpret_cast<const char*>(kAnimatedGif), sizeof kAnimatedGif), true},
        // The content does not match the extension's decoder.
        {u"png.jpg"_s, png, false},
        {u"png.bmp"_s, png, false},
        {u"png.gif"_s, png, false},
        // Empty, cut short, text.
        {u"empty.png"_s, {}, false},
        {u"empty.gif"_s, {}, false},
        {u"half.png"_s, png.left(png.size() / 2), false},
        {u"header.png"_s, png.left(30), false},
        {u"half.gif"_s, QByteArray(reinterpret_cast<const char*>(kAnimatedGif), 20), false},
        {u"text.bmp"_s, "<html>not a picture</html>", false},
        {u"say \"hi\".png"_s, png, true},
    };
    for (const Case& c : cases) {
        const LoadedPicture got = loadPicture(write(c.name, c.bytes));
        EXPECT_EQ(got.info.ok, c.ok) << c.name.toStdString();
        EXPECT_EQ(got.image.isNull(), !c.ok) << c.name.toStdString();
        if (c.ok && c.name != u"anim.gif") {
            EXPECT_EQ(got.info.width, 3) << c.name.toStdString();
            EXPECT_EQ(got.info.height, 2) << c.name.toStdString();
            EXPECT_EQ(got.info.fileSize, c.bytes.size()) << c.name.toStdString();
        }
        if (!c.ok) {
            EXPECT_EQ(got.info.width + got.info.height, 0) << c.name.toStdString();
        }
    }
    // An animated picture gives its first frame.
    const LoadedPicture gif = loadPicture(path(u"anim.gif"_s));
    ASSERT_TRUE(gif.info.ok);
    EXPECT_EQ(QSize(gif.info.width, gif.info.height), QSize(2, 1));
    EXPECT_EQ(gif.image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(gif.image.pixel(1, 0) & 0xFFFFFF, 0u);
    // The interface the dialog sees gives the same answer.
    EXPECT_EQ(QtPictureMeasure().measure(path(u"pic.png"_s)).width, 3);
}

TEST_F(PictureReader, NoRegularFileIsRead) {
    EXPECT_FALSE(loadPicture(path(u"gone.png"_s)).info.ok) << "vanished after choosing";
    EXPECT_FALSE(loadPicture(QString()).info.ok);
    EXPECT_FALSE(loadPicture(dir.path()).info.ok) << "a folder";
    // A FIFO without a writer: refused at once instead of waiting for one.
    const QString fifo = path(u"fifo.png"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(loadPicture(fifo).info.ok);
    EXPECT_FALSE(loadPicture(u"/dev/zero"_s).info.ok);
}

TEST_F(PictureReader, LargePictures) {
    // A camera photo of 8000 x 6000 takes some 190 MiB decoded: it loads.
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString jpeg = write(u"photo.jpg"_s, encoded(photo, "JPEG"));
    photo = QImage();
    const LoadedPicture big = loadPicture(jpeg);
    EXPECT_TRUE(big.info.ok);
    EXPECT_EQ(QSize(big.info.width, big.info.height), QSize(8000, 6000));

    // 20000 x 20000 would take 1.5 GiB: refused from its header, with the usual failure.
    QByteArray bmp("BM");
    const auto le32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    le32(54 + 3 * 20000 * 20000u);
    le32(0);
    le32(54);
    for (quint32 v : {40u, 20000u, 20000u, 1u | (24u << 16), 0u, 0u, 0u, 0u, 0u, 0u})
        le32(v);
    const LoadedPicture refused = loadPicture(write(u"huge.bmp"_s, bmp));
    EXPECT_FALSE(refused.info.ok);
    EXPECT_TRUE(refused.image.isNull());
}

} // namespace
} // namespace brelto
