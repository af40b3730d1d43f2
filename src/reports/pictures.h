#pragma once
// Pictures of stored files on report surfaces: fitted into a box with their proportions
// kept, centred, smoothly scaled, straight from the stored file's bytes into the display
// list. A picture is decoded once per run and shared by every page that shows it.
#include "reports/report_surface.h"

#include <QImage>
#include <QString>

#include <cstdint>

// Decoded pictures larger than this are refused by the decoder (megabytes of pixels).
inline constexpr int kPictureDecodeLimitMB = 256;

// The picture of a stored-file description, decoded once and kept until the cache is
// cleared (a report run starts); a null picture when it cannot be loaded.
QImage StoredPicture(const QString& fileDescription);
// The picture of bytes, with the decoder's limit.
QImage DecodeStoredPicture(const QByteArray& bytes);
// Every picture and missing name kept for the run is forgotten (a report run starts).
void ResetStoredPictures();
// The picture of the picture library's element, decoded once a run; null when it cannot be
// loaded.
QImage LibraryPicture(int32_t id);
// True the first time a run meets a library name that is missing.
bool NoteMissingLibraryPicture(const QString& name);

// Draws the picture of the stored file fitted into the box (twips): never enlarged beyond
// the box nor distorted, at least 50 twips a side, centred. False when nothing was drawn
// (a picture that cannot be loaded, a side of 0, a box of height 0).
bool DrawElementPicture(ReportSurface& surface, double x, double y, double width, double height,
                        const QString& fileDescription);
// The same for a picture at hand.
bool DrawPictureInBox(ReportSurface& surface, double x, double y, double width, double height,
                      const QImage& picture);
// The size a picture takes in a box as DrawElementPicture draws it; (0, 0) when it draws none.
QSizeF FitPicture(QSize picture, double width, double height);
// Copies the source rectangle of the picture stretched into the destination rectangle (pixels
// of the surface), smoothly; falls back to the surface's picture painting in twips.
int StretchPicture(ReportSurface& destination, int x, int y, int width, int height, const QImage& source,
                   int sx, int sy, int sWidth, int sHeight, unsigned int rop, double twipsPerPixelX,
                   double twipsPerPixelY);
