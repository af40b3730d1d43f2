#pragma once
// A picture file drawn onto a bitmap of a chosen size filled with a background colour, so
// that transparent parts show that colour.
#include <QImage>
#include <QString>

#include <cstdint>

// width or height -1: both become the picture's own size, and the caller sees them. With
// keepAspect the picture is fitted at the top left corner and the rest keeps the background.
// A file that cannot be read raises error 999, "Error loading picture " and the path.
QImage LoadPictureGdip(const QString& path, int32_t& width, int32_t& height, uint32_t backColor,
                       bool keepAspect);
