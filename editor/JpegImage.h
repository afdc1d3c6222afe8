#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG picture with libjpeg: the header first, then every scanline as RGB.
// Raises EBraskError naming the file when the data is not a JPEG it can decode.
QImage DecodeJpeg(const QByteArray &data, const QString &fileName);

// Loads an event or flag picture by its extension: ".jpg" and ".jpeg" through DecodeJpeg,
// ".bmp" as a Windows bitmap. Raises EBraskError for a file that cannot be read or decoded
// and for any other extension.
QImage LoadPictureFile(const QString &fileName);
