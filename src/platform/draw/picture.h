#pragma once
// Pictures: loading BMP, JPEG, PNG, GIF and ICO from a file or from bytes in memory, and
// saving BMP, JPEG (with a quality) and PNG. A picture is a QImage; a null image is the
// failure value.
#include "platform/draw/color.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace draw {

// Reads the picture by its content, whatever the file is called.
QImage LoadPicture(const QString& path);
QImage LoadPictureFromMemory(const QByteArray& bytes);
// Files holding several pictures (icon files with several sizes, animated GIFs): how many,
// and one of them by its number from 0; a null picture when there is no such one.
int PictureFrameCount(const QString& path);
QImage LoadPictureFrame(const QString& path, int index);
// The picture laid on a background colour, so that transparent parts show that colour;
// a width or height of -1 keeps the picture's own size, others scale it to that size.
QImage LoadPictureOnBackground(const QString& path, ColorRef background, int width = -1, int height = -1);
QImage FlattenOnBackground(const QImage& picture, ColorRef background);

enum class PictureFormat { Bmp, Jpeg, Png };
// The format a file name asks for by its extension; BMP for anything else.
PictureFormat PictureFormatOfPath(const QString& path);
// Quality 0..100 applies to JPEG; -1 takes the encoder's default.
bool SavePicture(const QImage& picture, const QString& path, PictureFormat format, int quality = -1);
// Saves in the format the extension names.
bool SavePicture(const QImage& picture, const QString& path);
QByteArray EncodePicture(const QImage& picture, PictureFormat format, int quality = -1);
// As QImage::save writes the file (the same bytes), but whole or not at all: a full disk
// leaves no short picture, and false says so. A device or a folder of that name stays.
bool SaveImageWhole(const QImage& image, const QString& path, const char* format, int quality = -1);

}  // namespace draw
