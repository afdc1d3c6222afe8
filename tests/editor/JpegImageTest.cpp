/*
 * Round-trips pictures through libjpeg to check DecodeJpeg and LoadPictureFile without stored
 * sample files. EncodeJpeg turns a QImage into JPEG bytes in memory, which go straight to
 * DecodeJpeg or through WriteFile into a temporary directory for LoadPictureFile. JPEG loses a
 * little colour, so decoded pixels are compared through Near, while the BMP is compared exactly.
 * Bad input has to end in an EBraskError.
 */
#include "editor/JpegImage.h"
#include "model/text/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace {

// Encodes a picture as JPEG (quality 100) so that tests have files to decode.
QByteArray EncodeJpeg(const QImage &source, bool grey)
{
    // The conversion settles the bytes libjpeg will read: one per pixel for grey, or three in the
    // order red, green, blue. It has to agree with input_components and in_color_space below.
    const QImage image = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after because
    // the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller, so it is freed
    // here, after the QByteArray has taken its copy.
    std::free(buffer);
    return bytes;
}

QImage TwoColours()
{
    // The colours meet at x = 16, on a JPEG block boundary, and the tests sample far from it, at x
    // = 2 and x = 29, where no blending reaches.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            image.setPixel(x, y, qRgb(20, 40, 220));
    return image;
}

bool Near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) <= 6 && std::abs(qGreen(a) - b.green()) <= 6 && std::abs(qBlue(a) - b.blue()) <= 6;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile destructor closes and flushes the file on return, so the caller can read the path
    // at once.
    return file.fileName();
}

} // namespace

TEST(JpegImage, DecodesColourAndGreyPicturesToRgb)
{
    const QImage colour = DecodeJpeg(EncodeJpeg(TwoColours(), false), u"two.jpg"_s);
    ASSERT_EQ(colour.size(), QSize(32, 16));
    EXPECT_TRUE(Near(colour.pixel(2, 2), QColor(200, 30, 30)));
    EXPECT_TRUE(Near(colour.pixel(29, 13), QColor(20, 40, 220)));

    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    const QImage decoded = DecodeJpeg(EncodeJpeg(grey, true), u"grey.jpg"_s);
    ASSERT_EQ(decoded.size(), QSize(8, 8));
    EXPECT_TRUE(Near(decoded.pixel(4, 4), QColor(90, 90, 90)));
}

TEST(JpegImage, DataThatIsNoJpegRaisesAnErrorNamingTheFile)
{
    for (const QByteArray &data : {QByteArray(), QByteArray("not a picture at all")}) {
        try {
            DecodeJpeg(data, u"bad.jpg"_s);
            ADD_FAILURE() << "decoded " << data.constData();
        } catch (const EBraskError &error) {
            EXPECT_TRUE(error.Message().startsWith(u"bad.jpg: JPEG error"_s)) << error.what();
        }
    }
}

TEST(JpegImage, LoadPictureFileChoosesTheDecoderByExtension)
{
    QTemporaryDir dir;
    const QByteArray jpeg = EncodeJpeg(TwoColours(), false);
    EXPECT_EQ(LoadPictureFile(WriteFile(dir, u"a.jpg"_s, jpeg)).size(), QSize(32, 16));
    EXPECT_EQ(LoadPictureFile(WriteFile(dir, u"b.JPEG"_s, jpeg)).size(), QSize(32, 16));
    const QString bmp = dir.filePath(u"c.bmp"_s);
    ASSERT_TRUE(TwoColours().save(bmp, "BMP"));
    const QImage fromBmp = LoadPictureFile(bmp);
    EXPECT_EQ(fromBmp.pixel(20, 3), qRgb(20, 40, 220));

    const QString failing[] = {
        WriteFile(dir, u"d.png"_s, jpeg),         // unknown extension
        WriteFile(dir, u"e.bmp"_s, jpeg),         // a JPEG named .bmp
        WriteFile(dir, u"f.jpg"_s, "BM garbage"), // a bitmap named .jpg
        dir.filePath(u"missing.jpg"_s),
    };
    // The extension picks the decoder and the content has to match it, so good JPEG bytes fail as
    // .png and as .bmp.
    for (const QString &file : failing)
        EXPECT_THROW(LoadPictureFile(file), EBraskError) << file.toStdString();
}
