/*
 * Turns JPEG and BMP files into QImages and reports failure as an exception with a readable
 * message. LoadPictureFile picks the decoder by extension, and DecodeJpeg wraps the plain C calls
 * made in Decompress. A libjpeg error travels from JpegErrorExit by longjmp back into Decompress,
 * comes out as false with a message, and only then becomes an EBraskError, so no exception has to
 * pass through the C library.
 */
#include "editor/JpegImage.h"

#include "model/text/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back
// to the decoder with the message kept.
struct TJpegErrorManager
{
    // Must stay the first member: libjpeg hands back only a pointer to this part, and
    // JpegErrorExit casts it to the whole struct.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<TJpegErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->Message);
    std::longjmp(manager->Jump, 1);
}

void JpegOutputMessage(j_common_ptr)
{
    // Warnings are not shown.
}

// Runs the decompression; false with `message` set when libjpeg failed. Kept free of C++
// objects with destructors, since a failure leaves it by longjmp.
bool Decompress(const unsigned char *bytes, unsigned long size, QImage &image, char *message)
{
    jpeg_decompress_struct info;
    TJpegErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = JpegErrorExit;
    errors.Base.output_message = JpegOutputMessage;
    errors.Message[0] = '\0';
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.Message);
        return false;
    }
    // Comes after setjmp, because creating the decompressor can already raise an error, which
    // needs a valid place to jump to.
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which puts in a default, and starting, which acts on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported colour format");
        return false;
    }
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "picture too large");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // QImage pads rows to four bytes, so a row of 5 pixels holds 15 bytes but takes 16;
        // scanLine finds each start. Reading a row advances output_scanline, which ends the loop.
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray &data, const QString &fileName)
{
    if (data.isEmpty())
        throw EBraskError(u"%1: JPEG error: empty file"_s.arg(fileName));
    QImage image;
    char message[JMSG_LENGTH_MAX] = {};
    // A picture half filled before an error is dropped, as the throw leaves without returning it.
    if (!Decompress(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()),
                    image, message))
        throw EBraskError(u"%1: JPEG error: %2"_s.arg(fileName, QString::fromLocal8Bit(message)));
    return image;
}

QImage LoadPictureFile(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension != u"jpg"_s && extension != u"jpeg"_s && extension != u"bmp"_s)
        throw EBraskError(u"Unknown picture file extension (.%1)"_s.arg(QFileInfo(fileName).suffix()));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(u"Cannot open file \"%1\". %2"_s.arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    if (extension != u"bmp"_s)
        return DecodeJpeg(data, fileName);
    QImage image;
    if (!image.loadFromData(data, "BMP"))
        throw EBraskError(u"%1: Bitmap image is not valid"_s.arg(fileName));
    return image;
}
