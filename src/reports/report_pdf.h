#pragma once
// Recorded report pages written into a PDF file.
#include <QSizeF>
#include <QString>

#include <cstdint>

class ReportPages;

// The sheet of a paper code and orientation of the printer keys (prn_size, prn_orient), in
// twips; A4 for a code without a sheet.
QSizeF PaperTwips(int paperSize, int orientation);

// Pages first..last (from 0) of pages written to path, on the pages' paper at 720 dpi with the
// pages' title. The file is replaced only when every page went out: on a failure (the path
// cannot be written, the disk is full) a message names the file, the answer is false and no
// file is left or changed. False without a message when the range holds no page.
bool WriteReportPdf(ReportPages& pages, int32_t first, int32_t last, const QString& path);
