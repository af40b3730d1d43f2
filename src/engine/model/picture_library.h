#pragma once
// Image files made into the bitmaps the database's icon and picture libraries keep, and the
// icon library's add. The readers are Qt's (PNG, BMP, GIF, ICO, JPEG); bytes they cannot read,
// and images above their allocation limit, give a null image and add nothing.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

// The icon an image becomes: where the image is fully transparent it shows magenta
// (255, 0, 255), the icon list's transparent colour; partly transparent points are laid
// over grey (220, 220, 220); an image without alpha is taken as it is.
QImage IconBitmapFromBytes(const QByteArray& bytes);
// A picture of the picture library: the image drawn on white.
QImage PictureBitmapFromBytes(const QByteArray& bytes);

// Stores the picture in the file, drawn on white, as a file element: a new one (mode add,
// id out) or over element id (mode replace). False when the file holds no image or the store
// failed.
bool StoreLibraryPicture(const QString& path, int16_t mode, int32_t& id);

// Adds the icon in the file to the library under the name (a generated one when it is
// shorter than two characters) and puts it into the main window's image list. The name it
// got; empty when nothing was added (a full library, no disk space, a file that holds no
// image, a store the file refused).
QString AddIconToLibrary(const QString& path, const QString& name);
